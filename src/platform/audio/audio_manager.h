#pragma once
// The game's sound: one channel per group of the audio mixer (master, music,
// effects, in the mixer's order), music and effects switched on and off through
// the mixer's four snapshots, and the two stored flags behind those switches.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_channel.h"
#include "platform/audio/audio_clip_reference.h"
#include "platform/audio/audio_sound_list.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

namespace engine {
class AudioMixer;
class AudioMixerSnapshot;
class AudioSource;
class GameObject;
}  // namespace engine

namespace ZBAudio {

class AudioManager {
public:
    static constexpr int CHANNEL_ONESHOT = -1;
    static constexpr int CHANNEL_MASTER = 0;
    static constexpr int CHANNEL_MUSIC = 1;
    static constexpr int CHANNEL_SFX = 2;
    static constexpr const char* MUSIC_ENABLED_KEY = "MUSIC_ENABLED";
    static constexpr const char* SFX_ENABLED_KEY = "SFX_ENABLED";

    // The set-up that supplies the mixer, its snapshots (everything audible, nothing,
    // music only, effects only) and the sound list.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual engine::AudioMixer* GetAudioMixer() = 0;
        virtual engine::AudioMixerSnapshot* GetAllSnapshot() = 0;
        virtual engine::AudioMixerSnapshot* GetNoneSnapshot() = 0;
        virtual engine::AudioMixerSnapshot* GetMusicSnapshot() = 0;
        virtual engine::AudioMixerSnapshot* GetSFXSnapshot() = 0;
        virtual const AudioSoundList* GetAudioSoundList() = 0;
    };

    AudioManager() = default;
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Builds the channels in the current world (replacing any built before) and
    // applies the stored flags. Without a delegate there are no channels.
    void Initialise(IDelegate* del);

    bool MusicEnabled() const { return m_musicEnabled; }
    void SetMusicEnabled(bool enabled);
    bool SFXEnabled() const { return m_sfxEnabled; }
    void SetSFXEnabled(bool enabled);
    const AudioSoundList* GetAudioSoundList() const;

    // Any channel number is accepted: outside the channel list the clip plays once,
    // free-standing, at full volume, with no callback and no looping.
    void Play(const AudioClipReference* clipRef, int channel = CHANNEL_SFX, uint64_t delay = 0, bool force = true,
              bool looping = false, std::function<void()> callback = {}, float pitch = 1.0f);
    void Stop(int channel);
    void PlayOneShot(const AudioClipReference* clip, int channel = CHANNEL_SFX, float volume = 1.0f,
                     float pitch = 1.0f);
    static void PlayClipAtPoint(const AudioClipReference& clip, engine::Vector3 position);

    // These require a channel in [0, channel count) and throw std::out_of_range otherwise.
    AudioChannel& GetChannel(int channel);
    engine::AudioSource* GetAudioSourceForChannel(int channel);
    void SetLooping(int channel, bool looping);
    void PauseChannel(int channel, float time = 0.0f);
    void UnpauseChannel(int channel, float time = 0.0f);
    // Fades the channel's current volume over time seconds of game time (0: at once).
    // The next Play sets the volume afresh from the clip reference and base volume.
    void SetChannelVolumeInTime(int channel, float volume, float time);

    // Around an advert: silence everything, then restore what the flags say.
    void HandleAdStartedShow();
    void HandleAdShown(const std::string& placement);
    void HandleAdFailedShow();

    int channelCount() const { return static_cast<int>(m_channels.size()); }
    IDelegate* GetDelegate() const { return m_delegate; }
    // True while every channel object still exists (they go with their world).
    bool ChannelsAlive() const;

private:
    void UpdateChannels();
    void DestroyChannels();
    void MuteForAds();
    void WriteFlags();
    void CheckChannel(int channel, const char* operation) const;

    IDelegate* m_delegate = nullptr;
    std::vector<engine::Handle<AudioChannel>> m_channels;
    bool m_sfxEnabled = true;
    bool m_musicEnabled = true;
};

}  // namespace ZBAudio
