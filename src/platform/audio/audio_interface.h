#pragma once
// The game's audio set-up: the mixer asset (groups master, music, effects and the
// snapshots "All", "None", "Music", "SFX") and the sound list asset. A missing or
// broken asset is logged once; the manager then runs with what did load.
#include <memory>
#include <string>

#include "platform/audio/audio_manager.h"

namespace engine {
class AudioMixer;
}

namespace ZBAudio {

class AudioInterface final : public AudioManager::IDelegate {
public:
    static constexpr const char* MIXER_PATH = "Audio/MainMixer";
    static constexpr const char* SNAPSHOT_ALL = "All";
    static constexpr const char* SNAPSHOT_NONE = "None";
    static constexpr const char* SNAPSHOT_MUSIC = "Music";
    static constexpr const char* SNAPSHOT_SFX = "SFX";

    AudioInterface(std::string mixerPath = MIXER_PATH, std::string soundListPath = AudioSoundList::RESOURCE_PATH);
    // Uses the given mixer and sound list as they are.
    AudioInterface(std::shared_ptr<engine::AudioMixer> mixer, AudioSoundList soundList);
    ~AudioInterface() override;

    engine::AudioMixer* GetAudioMixer() override { return m_mixer.get(); }
    engine::AudioMixerSnapshot* GetAllSnapshot() override;
    engine::AudioMixerSnapshot* GetNoneSnapshot() override;
    engine::AudioMixerSnapshot* GetMusicSnapshot() override;
    engine::AudioMixerSnapshot* GetSFXSnapshot() override;
    const AudioSoundList* GetAudioSoundList() override { return m_hasSoundList ? &m_soundList : nullptr; }

private:
    engine::AudioMixerSnapshot* Snapshot(const char* name);

    std::shared_ptr<engine::AudioMixer> m_mixer;
    AudioSoundList m_soundList;
    bool m_hasSoundList = false;
};

}  // namespace ZBAudio
