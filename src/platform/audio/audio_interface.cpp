/*
 * Supplies the audio manager with a mixer and a sound list, either loaded from assets or handed in
 * ready made. The four snapshot getters share one lookup by name in the mixer.
 */
#include "platform/audio/audio_interface.h"

#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"

namespace ZBAudio {

AudioInterface::AudioInterface(std::string mixerPath, std::string soundListPath) {
    std::string error;
    m_mixer = engine::AudioMixer::Load(mixerPath, &error);
    if (!m_mixer) engine::Log::Error("audio: " + error);
    // Runs whether or not the mixer loaded, so either asset can be present without the other.
    m_hasSoundList = AudioSoundList::Load(soundListPath, m_soundList, error);
    if (!m_hasSoundList) engine::Log::Error("audio: " + error);
}

AudioInterface::AudioInterface(std::shared_ptr<engine::AudioMixer> mixer, AudioSoundList soundList)
    : m_mixer(std::move(mixer)), m_soundList(std::move(soundList)), m_hasSoundList(true) {}

AudioInterface::~AudioInterface() = default;

// Null without a mixer, or when the mixer has no snapshot of that name; callers have to check.
engine::AudioMixerSnapshot* AudioInterface::Snapshot(const char* name) {
    return m_mixer ? m_mixer->FindSnapshot(name) : nullptr;
}
engine::AudioMixerSnapshot* AudioInterface::GetAllSnapshot() { return Snapshot(SNAPSHOT_ALL); }
engine::AudioMixerSnapshot* AudioInterface::GetNoneSnapshot() { return Snapshot(SNAPSHOT_NONE); }
engine::AudioMixerSnapshot* AudioInterface::GetMusicSnapshot() { return Snapshot(SNAPSHOT_MUSIC); }
engine::AudioMixerSnapshot* AudioInterface::GetSFXSnapshot() { return Snapshot(SNAPSHOT_SFX); }

}  // namespace ZBAudio
