/*
 * Plays nothing: a voice's state is worked out from the clock whenever someone asks. Start records
 * a start time and a pass length, and Refresh compares them with m_clock to retire a voice that
 * has run out, so no timer or thread is involved. Ids pair a slot with a generation, which Find
 * checks when a voice is addressed. SetPaused and SetLooping shift startClock so that the same
 * subtraction still holds afterwards.
 */
#include "platform/audio/simulated_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/world.h"

namespace engine {

SimulatedAudioBackend::SimulatedAudioBackend(std::function<double()> clock) : m_clock(std::move(clock)) {
    if (!m_clock) {
        m_clock = [] {
            World* w = World::Current();
            return w ? w->time().unscaledTime : 0.0;
        };
    }
}

VoiceId SimulatedAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) {
    if (!clip) return {};
    // The first inactive slot is reused; the list grows only when every slot is taken.
    size_t slot = 0;
    while (slot < m_voices.size() && m_voices[slot].active) ++slot;
    if (slot == m_voices.size()) m_voices.emplace_back();
    Voice& v = m_voices[slot];
    v = Voice{};
    v.clip = clip;
    // A new generation cuts off old ids of a reused slot: once slot 0 passes from generation 1 to
    // 4, Find rejects {0, 1}.
    v.generation = m_nextGeneration++;
    v.active = true;
    v.loop = start.loop;
    v.volume = start.volume;
    // The sign is dropped and the size floored at 1e-4 to keep the division finite. A 3-second
    // clip takes 1.5 seconds at pitch 2 or -2.
    const float pitch = std::fabs(start.pitch) > 1e-4f ? std::fabs(start.pitch) : 1e-4f;
    v.passSeconds = static_cast<double>(clip->length()) / pitch;
    v.startClock = m_clock() + std::max(0.0, start.delaySeconds);
    m_started.push_back({clip->name(), start.volume, start.pitch, start.loop});
    return {static_cast<int32_t>(slot), v.generation};
}

SimulatedAudioBackend::Voice* SimulatedAudioBackend::Find(VoiceId id) {
    if (id.slot < 0 || static_cast<size_t>(id.slot) >= m_voices.size()) return nullptr;
    Voice& v = m_voices[static_cast<size_t>(id.slot)];
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const SimulatedAudioBackend::Voice* SimulatedAudioBackend::Find(VoiceId id) const {
    return const_cast<SimulatedAudioBackend*>(this)->Find(id);
}

void SimulatedAudioBackend::Refresh(Voice& v) {
    // A voice still in its start delay has a negative elapsed time, so it stays active.
    if (!v.active || v.paused || v.loop) return;
    if (m_clock() - v.startClock >= v.passSeconds) {
        v.active = false;
        v.clip.reset();
    }
}

void SimulatedAudioBackend::Stop(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->active = false;
        v->clip.reset();
    }
}

void SimulatedAudioBackend::SetPaused(VoiceId id, bool paused) {
    Voice* v = Find(id);
    if (!v) return;
    Refresh(*v);
    if (!v->active || v->paused == paused) return;
    // Started at 10, paused at 12 and resumed at 20, a voice gets startClock 18 and so has played
    // 2 seconds.
    const double now = m_clock();
    if (paused) {
        v->pausedAt = now;
    } else {
        v->startClock += now - v->pausedAt;  // the paused stretch does not count
    }
    v->paused = paused;
}

void SimulatedAudioBackend::SetVolume(VoiceId id, float volume) {
    if (Voice* v = Find(id)) v->volume = volume;
}

void SimulatedAudioBackend::SetLooping(VoiceId id, bool loop) {
    Voice* v = Find(id);
    if (!v || v->loop == loop) return;
    if (!loop && v->passSeconds > 0.0) {
        // Keep the position within the current pass so the voice ends when the pass does.
        const double now = v->paused ? v->pausedAt : m_clock();
        // With 2-second passes begun at 0 and now at 5, the remainder is 1, startClock becomes 4
        // and the voice ends at 6.
        const double elapsed = now - v->startClock;
        if (elapsed > 0.0) v->startClock = now - std::fmod(elapsed, v->passSeconds);
    }
    v->loop = loop;
    Refresh(*v);
}

bool SimulatedAudioBackend::IsActive(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return false;
    Refresh(*v);
    return v->active;
}

float SimulatedAudioBackend::VolumeOf(VoiceId id) {
    if (!IsActive(id)) return -1.0f;
    return Find(id)->volume * m_master;
}

bool SimulatedAudioBackend::IsPaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

bool SimulatedAudioBackend::IsLooping(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->loop;
}

int SimulatedAudioBackend::activeCount() {
    int n = 0;
    for (Voice& v : m_voices) {
        Refresh(v);
        n += v.active ? 1 : 0;
    }
    return n;
}

}  // namespace engine
