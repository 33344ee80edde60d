#!/usr/bin/env python3
"""Synthesizes the game's sound effects and music loops as small WAV files.

Every sound is built from a few oscillators and envelopes, so the output is the
same on every run (22050 Hz, mono, 16-bit). Usage:

    tools/make_sounds/make_sounds.py [output directory, default assets/Audio]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, wave_shape="sine", attack=0.005, release=0.05, gain=1.0, slide_to=None):
    """One note with a linear attack and an exponential-ish release."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if slide_to is None else freq + (slide_to - freq) * (i / max(1, n - 1))
        phase += TAU * f / RATE
        if wave_shape == "sine":
            s = math.sin(phase)
        elif wave_shape == "square":
            s = 1.0 if math.sin(phase) >= 0 else -1.0
            s *= 0.5
        elif wave_shape == "triangle":
            s = 2.0 / math.pi * math.asin(math.sin(phase))
        else:  # saw
            s = ((phase / TAU) % 1.0) * 2.0 - 1.0
            s *= 0.6
        env = 1.0
        if t < attack:
            env = t / attack
        remaining = seconds - t
        if remaining < release:
            env *= max(0.0, remaining / release) ** 2
        out.append(s * env * gain)
    return out


def noise(seconds, gain=1.0, seed=1, lowpass=0.0, attack=0.01, release=0.1, sweep=None):
    """Filtered white noise; sweep=(start, end) moves the low-pass amount over time."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    y = 0.0
    for i in range(n):
        t = i / RATE
        a = lowpass if sweep is None else sweep[0] + (sweep[1] - sweep[0]) * (i / max(1, n - 1))
        x = rng.uniform(-1.0, 1.0)
        y = a * y + (1.0 - a) * x
        env = min(1.0, t / attack) if attack > 0 else 1.0
        remaining = seconds - t
        if remaining < release:
            env *= max(0.0, remaining / release)
        out.append(y * env * gain)
    return out


def mix(*tracks, offsets=None):
    offsets = offsets or [0.0] * len(tracks)
    length = max(int(o * RATE) + len(t) for t, o in zip(tracks, offsets))
    out = [0.0] * length
    for track, offset in zip(tracks, offsets):
        start = int(offset * RATE)
        for i, s in enumerate(track):
            out[start + i] += s
    return out


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def normalise(samples, peak=0.8):
    top = max((abs(s) for s in samples), default=0.0)
    if top <= 0.0:
        return samples
    return [s * peak / top for s in samples]


def write(directory, name, samples, peak=0.8):
    samples = normalise(samples, peak)
    path = os.path.join(directory, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
        w.writeframes(frames)
    return os.path.getsize(path)


def note(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


# --- effects -----------------------------------------------------------------

def click():
    return mix(tone(1800, 0.025, "square", attack=0.001, release=0.02, gain=0.6),
               noise(0.02, gain=0.4, seed=3, lowpass=0.3, attack=0.0005, release=0.015))


def pop():
    return tone(500, 0.09, "sine", attack=0.002, release=0.07, slide_to=1100)


def coin():
    return seq(tone(note(14), 0.06, "square", attack=0.002, release=0.02, gain=0.7),
               tone(note(19), 0.22, "square", attack=0.002, release=0.18, gain=0.7))


def whoosh():
    return noise(0.45, gain=1.0, seed=7, attack=0.15, release=0.25, sweep=(0.97, 0.75))


def button_positive():
    return seq(tone(note(3), 0.07, "triangle", release=0.03), tone(note(10), 0.14, "triangle", release=0.1))


def button_negative():
    return seq(tone(note(0), 0.08, "triangle", release=0.03), tone(note(-5), 0.16, "triangle", release=0.12))


def upgrade():
    notes = [0, 4, 7, 12]
    return seq(*[tone(note(n + 3), 0.07, "square", release=0.04, gain=0.6) for n in notes[:-1]],
               tone(note(notes[-1] + 3), 0.2, "square", release=0.15, gain=0.6))


def talk():
    return tone(900, 0.03, "square", attack=0.001, release=0.02, gain=0.5)


def new_record():
    melody = [(0, 0.1), (4, 0.1), (7, 0.1), (12, 0.35)]
    lead = seq(*[tone(note(n + 3), d, "square", release=0.05, gain=0.55) for n, d in melody])
    pad = tone(note(-9), 0.65, "triangle", attack=0.02, release=0.3, gain=0.4)
    return mix(lead, pad)


def prize_coins():
    tracks = [coin() for _ in range(4)]
    return mix(*tracks, offsets=[0.0, 0.07, 0.15, 0.24])


def prize_top_reward():
    sparkle = seq(*[tone(note(n), 0.05, "sine", release=0.03, gain=0.5) for n in (15, 19, 22, 27, 31)])
    chord = mix(*[tone(note(n), 0.5, "triangle", attack=0.01, release=0.35, gain=0.35) for n in (3, 7, 10)])
    return mix(chord, sparkle, offsets=[0.0, 0.1])


def key_unlocked():
    return seq(tone(note(10), 0.06, "sine", release=0.03), tone(note(17), 0.06, "sine", release=0.03),
               tone(note(22), 0.25, "sine", release=0.2))


def target_hit():
    return mix(tone(note(7), 0.3, "triangle", release=0.25), tone(note(14), 0.3, "sine", release=0.25, gain=0.5))


def tally_up():
    return tone(note(12), 0.04, "square", attack=0.001, release=0.03, gain=0.5, slide_to=note(14))


def tally_down():
    return tone(note(9), 0.04, "square", attack=0.001, release=0.03, gain=0.5, slide_to=note(7))


# --- music -------------------------------------------------------------------

def music_loop(bpm, bars, progression, melody_steps, lead_shape="square"):
    """A loop of `bars` bars of 4 beats: bass on every beat, a chord pad, hats and a lead."""
    beat = 60.0 / bpm
    total = bars * 4 * beat
    tracks, offsets = [], []
    for bar in range(bars):
        root = progression[bar % len(progression)]
        bar_start = bar * 4 * beat
        tracks.append(mix(*[tone(note(root + i - 12), 4 * beat, "triangle", attack=0.05, release=0.2, gain=0.18)
                            for i in (0, 4, 7)]))
        offsets.append(bar_start)
        for b in range(4):
            tracks.append(tone(note(root - 24), beat * 0.9, "sine", attack=0.005, release=0.1, gain=0.55))
            offsets.append(bar_start + b * beat)
            tracks.append(noise(0.04, gain=0.12, seed=11 + b, lowpass=0.1, attack=0.001, release=0.035))
            offsets.append(bar_start + b * beat + beat / 2)
    step = beat / 2
    for i, n in enumerate(melody_steps * (bars * 8 // len(melody_steps))):
        if n is None:
            continue
        tracks.append(tone(note(n), step * 0.9, lead_shape, attack=0.005, release=0.05, gain=0.22))
        offsets.append(i * step)
    out = mix(*tracks, offsets=offsets)
    n_total = int(total * RATE)
    out = (out + [0.0] * n_total)[:n_total]
    return out


def music_main():
    return music_loop(128, 4, [3, -2, 0, -4],
                      [15, None, 19, 22, 19, None, 15, 17, 14, None, 17, 22, 17, None, 14, 12])


def music_menu():
    return music_loop(96, 2, [0, -5],
                      [12, None, 15, None, 19, None, 15, None, 10, None, 14, None, 17, None, 14, None],
                      lead_shape="triangle")


SOUNDS = {
    "Click": click,
    "Pop": pop,
    "Coin": coin,
    "Whoosh": whoosh,
    "ButtonPositive": button_positive,
    "ButtonNegative": button_negative,
    "Upgrade": upgrade,
    "Talk": talk,
    "NewRecord": new_record,
    "PrizeBoxCoins": prize_coins,
    "PrizeBoxTopReward": prize_top_reward,
    "KeyUnlocked": key_unlocked,
    "TargetHit": target_hit,
    "CoinTallyUp": tally_up,
    "CoinTallyDown": tally_down,
    "MusicMain": music_main,
    "MusicMenu": music_menu,
}


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Audio")
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for name, make in SOUNDS.items():
        size = write(out_dir, name, make(), peak=0.6 if name.startswith("Music") else 0.8)
        total += size
        print(f"{name}.wav {size} bytes")
    print(f"total {total} bytes")


if __name__ == "__main__":
    main()
