#pragma once
// One output channel of the audio manager: an audio source routed to one mixer
// group, with its own base volume, a finished callback and pause fades.
#include <cstdint>
#include <functional>

#include "platform/audio/audio_clip_reference.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class AudioMixerGroup;
}

namespace ZBAudio {

class AudioChannel : public engine::Component {
public:
    // Adds the channel's audio source and routes it to the group.
    void Init(engine::AudioMixerGroup* mixerGroup);
    void SetVolume(float volume) { m_baseVolume = volume; }
    float GetVolume() const { return m_baseVolume; }
    bool GetChannelPaused() const { return m_channelPaused; }
    void SetLooping(bool looping);
    // Skipped for an empty clip, and while playing unless force is set. The callback
    // runs one clip length (game time) after the start, unless a later play on this
    // channel has replaced this one by then.
    void Play(const AudioClipReference& clip, uint64_t delay, bool force, bool looping, std::function<void()> callback,
              float pitch);
    // Layered over whatever plays, at clip.volume * volume; the pitch is set afterwards.
    void PlayOneShot(const AudioClipReference& clip, float volume, float pitch);
    void Stop();
    engine::AudioSource* GetAudioSource() const { return m_audioSource.get(); }
    engine::AudioMixerGroup* GetAudioMixerGroup() const { return m_audioMixerGroup; }
    // time 0 pauses (or resumes) at once; otherwise fades to silence (or back to the
    // base volume) over time seconds of game time.
    void Pause(float time);
    void Unpause(float time);

private:
    engine::TimedTask FadeTask(float target, float time);
    engine::TimedTask CallbackTask(float seconds, uint64_t play);
    void StopFade();

    float m_baseVolume = 1.0f;
    engine::Handle<engine::AudioSource> m_audioSource;
    std::function<void()> m_callback;
    engine::AudioMixerGroup* m_audioMixerGroup = nullptr;
    bool m_channelPaused = false;
    engine::TaskHandle m_pauseFn;
    uint64_t m_playCount = 0;
};

}  // namespace ZBAudio
