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


_TABLES = {}
TABLE_SIZE = 2048


def _wavetable(shape, freq):
    """One cycle of a band-limited square, saw or triangle: only harmonics below the
    Nyquist frequency, so high notes do not fold back into harsh inharmonic tones."""
    top = max(1, min(40, int((RATE / 2 - 1) // max(freq, 1.0))))
    key = (shape, top)
    table = _TABLES.get(key)
    if table is not None:
        return table
    table = []
    for i in range(TABLE_SIZE):
        x = TAU * i / TABLE_SIZE
        v = 0.0
        for k in range(1, top + 1):
            if shape == "square" and k % 2 == 1:
                v += math.sin(k * x) / k
            elif shape == "saw":
                v += math.sin(k * x) / k * (1 if k % 2 else -1)
            elif shape == "triangle" and k % 2 == 1:
                v += math.sin(k * x) / (k * k) * (1 if (k // 2) % 2 == 0 else -1)
        table.append(v)
    peak = max(abs(v) for v in table) or 1.0
    scale = {"square": 0.5, "saw": 0.6, "triangle": 1.0}[shape]
    table = [v / peak * scale for v in table]
    _TABLES[key] = table
    return table


def tone(freq, seconds, wave_shape="sine", attack=0.005, release=0.05, gain=1.0, slide_to=None):
    """One note with a linear attack and an exponential-ish release."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    table = None if wave_shape == "sine" else _wavetable(wave_shape, max(freq, slide_to or freq))
    for i in range(n):
        t = i / RATE
        f = freq if slide_to is None else freq + (slide_to - freq) * (i / max(1, n - 1))
        phase += TAU * f / RATE
        if table is None:
            s = math.sin(phase)
        else:
            s = table[int(phase / TAU * TABLE_SIZE) % TABLE_SIZE]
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


# --- game events ----------------------------------------------------------------

def bell(freq, seconds, gain=1.0):
    """A bright struck tone: a sine with two inharmonic partials, quick decay."""
    return mix(tone(freq, seconds, "sine", attack=0.002, release=seconds * 0.9, gain=gain),
               tone(freq * 2.76, seconds * 0.6, "sine", attack=0.002, release=seconds * 0.5, gain=gain * 0.35),
               tone(freq * 5.4, seconds * 0.3, "sine", attack=0.001, release=seconds * 0.25, gain=gain * 0.15))


def thud(seconds=0.12, freq=110, gain=1.0, seed=21):
    """A soft body hit: a low sine falling in pitch with a puff of filtered noise."""
    return mix(tone(freq, seconds, "sine", attack=0.002, release=seconds * 0.8, gain=gain, slide_to=freq * 0.5),
               noise(seconds * 0.5, gain=gain * 0.35, seed=seed, lowpass=0.85, attack=0.001, release=seconds * 0.4))


def tap_to_play():
    """Tap to play: a quick rising major arpeggio ending on a bright bell."""
    notes = [3, 7, 10]
    run = seq(*[tone(note(n + 12), 0.055, "square", attack=0.002, release=0.03, gain=0.45) for n in notes])
    return mix(run, bell(note(27), 0.45, gain=0.8), offsets=[0.0, 0.165])


def join():
    """A pawn joins the crowd: a round 'bloop' sliding up."""
    return mix(tone(330, 0.13, "sine", attack=0.004, release=0.08, slide_to=880),
               tone(660, 0.1, "triangle", attack=0.004, release=0.07, gain=0.3, slide_to=1320))


def fall():
    """A pawn falls over: a cartoon 'whoop' down and a bump on the floor."""
    whoop = tone(740, 0.22, "triangle", attack=0.005, release=0.06, gain=0.7, slide_to=220)
    return mix(whoop, thud(0.14, 130, 0.9), offsets=[0.0, 0.2])


def bump():
    """A pawn bumps into something: a short soft thud."""
    return thud(0.09, 160, 1.0, seed=5)


def grab():
    """A shopper grabs an item: a short bright pluck."""
    return mix(tone(note(19), 0.07, "triangle", attack=0.001, release=0.06, gain=0.8, slide_to=note(24)),
               noise(0.015, gain=0.25, seed=9, lowpass=0.2, attack=0.0005, release=0.012))


def land():
    """An item lands in the truck's bin: a hollow thunk and a little bell."""
    return mix(thud(0.16, 90, 1.0, seed=13), bell(note(22), 0.35, gain=0.5), offsets=[0.0, 0.04])


def coin_burst():
    """The truck shoots a burst of coins: a cascade of coin chimes over a shimmer."""
    chimes = [bell(note(n), 0.25, gain=0.55) for n in (26, 29, 31, 34, 38)]
    shimmer = noise(0.35, gain=0.12, seed=17, lowpass=0.05, attack=0.01, release=0.3)
    return mix(*chimes, shimmer, offsets=[0.0, 0.045, 0.09, 0.135, 0.18, 0.0])


def fanfare(melody, chord_roots, beat, tail):
    lead = seq(*[tone(note(n), beat * d, "square", attack=0.004, release=beat * d * 0.4, gain=0.45)
                 for n, d in melody])
    length = sum(d for _, d in melody) * beat
    chords = []
    offsets = []
    t = 0.0
    for root, d in chord_roots:
        chords.append(mix(*[tone(note(root + i), beat * d, "triangle", attack=0.01, release=beat * d * 0.5,
                                 gain=0.22) for i in (0, 4, 7)]))
        offsets.append(t)
        t += beat * d
    final = bell(note(melody[-1][0] + 12), tail, gain=0.6)
    return mix(lead, *chords, final, offsets=[0.0] + offsets + [length - beat])


def stage_complete():
    """Stage complete: a short bright fanfare."""
    return fanfare([(15, 1), (19, 1), (22, 1), (27, 3)], [(3, 3), (8, 3)], 0.11, 0.6)


def level_complete():
    """Level complete: a longer fanfare with a drum roll under the last chord."""
    body = fanfare([(15, 1), (15, 1), (19, 1), (22, 2), (19, 1), (22, 1), (27, 4)],
                   [(3, 3), (8, 2), (10, 2), (3, 4)], 0.12, 0.9)
    roll = seq(*[noise(0.03, gain=0.18, seed=30 + i, lowpass=0.3, attack=0.001, release=0.025) for i in range(16)])
    return mix(body, roll, offsets=[0.0, 0.84])


# --- music -------------------------------------------------------------------

def kick(gain=0.9):
    return tone(150, 0.16, "sine", attack=0.001, release=0.12, gain=gain, slide_to=45)


def snare(seed, gain=0.35):
    return mix(noise(0.12, gain=gain, seed=seed, lowpass=0.25, attack=0.001, release=0.1),
               tone(200, 0.06, "triangle", attack=0.001, release=0.05, gain=gain * 0.6))


def hat(seed, gain=0.1):
    return noise(0.035, gain=gain, seed=seed, lowpass=0.0, attack=0.0005, release=0.03)


def music_loop(bpm, bars, progression, melody_steps, lead_shape="square", drums=True):
    """A loop of `bars` bars of 4 beats: a bouncing bass, off-beat chord stabs, drums
    and a lead melody in eighth notes; every note ends inside the loop so it repeats cleanly."""
    beat = 60.0 / bpm
    total = bars * 4 * beat
    tracks, offsets = [], []
    for bar in range(bars):
        root = progression[bar % len(progression)]
        bar_start = bar * 4 * beat
        for b in range(4):
            at = bar_start + b * beat
            # Bass: root on the beat, its octave on the off-beat.
            tracks.append(tone(note(root - 24), beat * 0.45, "triangle", attack=0.003, release=0.06, gain=0.5))
            offsets.append(at)
            tracks.append(tone(note(root - 12), beat * 0.35, "triangle", attack=0.003, release=0.05, gain=0.3))
            offsets.append(at + beat / 2)
            # Chord stab on the off-beat.
            tracks.append(mix(*[tone(note(root + i), beat * 0.3, "square", attack=0.003, release=0.08, gain=0.06)
                                for i in (0, 4, 7)]))
            offsets.append(at + beat / 2)
            if drums:
                if b % 2 == 0:
                    tracks.append(kick())
                else:
                    tracks.append(snare(40 + bar * 4 + b))
                offsets.append(at)
                tracks.append(hat(60 + b))
                offsets.append(at + beat / 2)
    step = beat / 2
    for i, n in enumerate(melody_steps * (bars * 8 // len(melody_steps))):
        if n is None:
            continue
        tracks.append(tone(note(n), step * 0.85, lead_shape, attack=0.004, release=0.05, gain=0.2))
        offsets.append(i * step)
    out = mix(*tracks, offsets=offsets)
    n_total = int(total * RATE)
    out = (out + [0.0] * n_total)[:n_total]
    return out


def music_main():
    # C, G, Am, F at a running pace: the round.
    return music_loop(132, 4, [3, -2, 0, -4],
                      [15, 19, 22, 19, 27, None, 26, 22, 14, 17, 22, 17, 26, None, 24, 22,
                       12, 15, 19, 15, 24, None, 22, 19, 8, 12, 15, 19, 20, 19, 17, 15])


def music_menu():
    # C, Am, F, G, relaxed and bouncy: the start screen.
    return music_loop(104, 4, [3, 0, -4, -2],
                      [15, None, 19, None, 22, 19, None, 15, 12, None, 15, None, 19, None, 15, None,
                       8, None, 12, None, 15, 12, None, 8, 10, None, 14, None, 17, 19, 17, 14],
                      lead_shape="triangle", drums=True)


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
    "TapToPlay": tap_to_play,
    "Join": join,
    "Fall": fall,
    "Bump": bump,
    "Grab": grab,
    "Land": land,
    "CoinBurst": coin_burst,
    "StageComplete": stage_complete,
    "LevelComplete": level_complete,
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
