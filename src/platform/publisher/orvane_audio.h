#pragma once
// The publisher layer's sound front: a thin front of the one AudioManager it owns.
// The manager is built on first use in the current world (and built again in a new
// world, or when its channel objects are gone), so start-up only has to call
// Initialise once the world exists.
//
//   engine::Orvane::Audio().PlaySFX(&list->UpgradeButton);
//   engine::Orvane::Audio().SetMusicEnabled(false);
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_manager.h"
#include "platform/core/world_id.h"
#include "platform/publisher/orvane.h"

namespace engine {

class World;

class OrvaneAudio {
public:
    OrvaneAudio();
    ~OrvaneAudio();
    OrvaneAudio(const OrvaneAudio&) = delete;
    OrvaneAudio& operator=(const OrvaneAudio&) = delete;

    void Initialise() { Manager(); }
    ZBAudio::AudioManager& Manager();
    // Replaces the audio set-up (the default reads "Audio/MainMixer" and
    // "Audio/AudioSoundList"); the manager is rebuilt on next use.
    void SetDelegate(std::unique_ptr<ZBAudio::AudioManager::IDelegate> del);
    // Drops the manager and its channels; the next use builds them again.
    void Reset();

    void PlaySFX(const ZBAudio::AudioClipReference* clipRef, uint64_t delay = 0, bool force = true,
                 bool looping = false, std::function<void()> callback = {},
                 int channel = ZBAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    void PlayMusic(const ZBAudio::AudioClipReference* clipRef, uint64_t delay = 0, bool force = true,
                   bool looping = true, std::function<void()> callback = {},
                   int channel = ZBAudio::AudioManager::CHANNEL_MUSIC, float pitch = 1.0f);
    void StopSFX(int channel = ZBAudio::AudioManager::CHANNEL_SFX);
    void PlayOneShotSFX(const ZBAudio::AudioClipReference* clip, float volume = 1.0f,
                        int channel = ZBAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    // Picks one uniformly with the world's random source; an empty list plays nothing.
    void PlayRandomOneShotSFX(const std::vector<ZBAudio::AudioClipReference>& clips, float volume = 1.0f,
                              int channel = ZBAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    // These three throw std::out_of_range for a channel outside the list.
    ZBAudio::AudioChannel& GetChannel(int channel);
    void SetChannelVolume(int channel, float volume);
    void SetChannelVolumeInTime(int channel, float volume, float time);

    bool SFXEnabled() { return Manager().SFXEnabled(); }
    void SetSFXEnabled(bool enabled) { Manager().SetSFXEnabled(enabled); }
    bool MusicEnabled() { return Manager().MusicEnabled(); }
    void SetMusicEnabled(bool enabled) { Manager().SetMusicEnabled(enabled); }
    // Null when the sound list asset did not load.
    const ZBAudio::AudioSoundList* AudioSoundList() { return Manager().GetAudioSoundList(); }

    void HandleAdStartedShow() { Manager().HandleAdStartedShow(); }
    void HandleAdShown(const std::string& placement) { Manager().HandleAdShown(placement); }
    void HandleAdFailedShow() { Manager().HandleAdFailedShow(); }

private:
    std::unique_ptr<ZBAudio::AudioManager::IDelegate> m_delegate;
    std::unique_ptr<ZBAudio::AudioManager> m_manager;
    WorldId m_world;  // the world the manager's channels were made in
};

}  // namespace engine
