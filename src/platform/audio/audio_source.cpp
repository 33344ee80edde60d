/*
 * Drives one main voice and a list of one-shot voices on the shared output, all by voice id.
 * Volumes are worked out here from the source, the one-shot scale and the mixer gains, then pushed
 * to the output. Update() drops voices that ended, runs the finished callback and pushes volumes
 * again when the mixer gain has moved.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"

namespace engine {

AudioSource::~AudioSource() {
    // A source destroyed without its callbacks (world teardown) must not leave voices behind.
    if (AudioOutput::IsOpen()) StopAll();
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (m_main.valid()) AudioOutput::Backend().SetLooping(m_main, loop);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    m_group = group;
    // The group is a raw pointer owned by its mixer, so the source shares ownership of the mixer
    // for as long as it points there.
    m_mixerKeepAlive = group ? group->audioMixer().shared_from_this() : nullptr;
    ApplyVolumes();
}

float AudioSource::GroupGain() const { return m_group ? m_group->audioMixer().EffectiveGain(*m_group) : 1.0f; }

void AudioSource::ApplyVolumes() {
    if (!m_main.valid() && m_oneShots.empty()) return;
    AudioBackend& out = AudioOutput::Backend();
    const float gain = GroupGain();
    m_appliedGain = gain;
    if (m_main.valid()) out.SetVolume(m_main, m_volume * gain);
    // The clamp comes before the group gain: volume 0.5 with scale 3 gives 1.5, cut to 1, and a
    // gain of 0.5 then makes 0.5.
    for (const OneShot& s : m_oneShots) out.SetVolume(s.voice, std::clamp(m_volume * s.scale, 0.0f, 1.0f) * gain);
}

void AudioSource::Play(uint64_t delaySamples) {
    // An inactive source would never notice its clip end or be silenced when it goes.
    if (!isActiveAndEnabled()) return;
    AudioBackend& out = AudioOutput::Backend();
    // The old voice goes even when no clip is set, and clearing m_mainRunning means a restart does
    // not count as a finish.
    if (m_main.valid()) out.Stop(m_main);
    m_main = {};
    m_mainRunning = false;
    m_paused = false;
    if (!m_clip) return;
    VoiceStart start;
    start.volume = m_volume * GroupGain();
    start.pitch = m_pitch;
    start.loop = m_loop;
    if (delaySamples > 0 && m_clip->frequency() > 0) {
        // For example, 22050 samples of a 44100 Hz clip make a delay of 0.5 seconds.
        start.delaySeconds = static_cast<double>(delaySamples) / m_clip->frequency();
    }
    m_main = out.Start(m_clip, start);
    m_mainRunning = m_main.valid();
    // One-shots paused with the source resume with it.
    for (const OneShot& s : m_oneShots) out.SetPaused(s.voice, false);
}

void AudioSource::Stop() {
    m_mainRunning = false;
    StopAll();
    m_paused = false;
}

void AudioSource::StopAll() {
    AudioBackend& out = AudioOutput::Backend();
    if (m_main.valid()) out.Stop(m_main);
    m_main = {};
    for (const OneShot& s : m_oneShots) out.Stop(s.voice);
    m_oneShots.clear();
}

void AudioSource::Pause() {
    if (m_paused) return;
    m_paused = true;
    AudioBackend& out = AudioOutput::Backend();
    if (m_main.valid()) out.SetPaused(m_main, true);
    for (const OneShot& s : m_oneShots) out.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    AudioBackend& out = AudioOutput::Backend();
    if (m_main.valid()) out.SetPaused(m_main, false);
    for (const OneShot& s : m_oneShots) out.SetPaused(s.voice, false);
}

bool AudioSource::isPlaying() const {
    if (m_paused) return false;
    AudioBackend& out = AudioOutput::Backend();
    if (m_main.valid() && out.IsActive(m_main)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(), [&](const OneShot& s) { return out.IsActive(s.voice); });
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioBackend& out = AudioOutput::Backend();
    // Ended one-shots are dropped here as well, so many calls within one frame do not pile up dead
    // entries.
    std::erase_if(m_oneShots, [&](const OneShot& s) { return !out.IsActive(s.voice); });
    VoiceStart start;
    start.volume = std::clamp(m_volume * volumeScale, 0.0f, 1.0f) * GroupGain();
    start.pitch = m_pitch;
    VoiceId voice = out.Start(clip, start);
    // The scale is kept rather than the finished volume, so ApplyVolumes() can work it out again
    // after a change.
    if (voice.valid()) m_oneShots.push_back({voice, volumeScale});
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vector3 /*position*/, float volume) {
    if (!clip) return;
    VoiceStart start;
    start.volume = std::clamp(volume, 0.0f, 1.0f);
    // The voice id is dropped, so this sound cannot be stopped or changed through a source later.
    AudioOutput::Backend().Start(clip, start);
}

float AudioSource::heardVolume() const { return m_main.valid() ? m_volume * GroupGain() : 0.0f; }

void AudioSource::Update() {
    AudioBackend& out = AudioOutput::Backend();
    if (!m_oneShots.empty()) std::erase_if(m_oneShots, [&](const OneShot& s) { return !out.IsActive(s.voice); });
    if (m_main.valid() && !out.IsActive(m_main)) {
        // The voice and the running flag are cleared before the callback, so the callback can call
        // Play() and its new voice is kept.
        m_main = {};
        if (m_mainRunning) {
            m_mainRunning = false;
            if (m_onFinished) {
                auto callback = m_onFinished;  // the callback may replace itself
                callback();
            }
        }
    }
    // Snapshot transitions move the group gains without telling anyone.
    if (std::fabs(GroupGain() - m_appliedGain) > 1e-6f) ApplyVolumes();
}

void AudioSource::OnDisable() {
    m_mainRunning = false;
    StopAll();
    m_paused = false;
}

void AudioSource::OnDestroy() { StopAll(); }

}  // namespace engine
