#pragma once
// Plays clips on the sound output. One main clip at a time (Play / Stop / Pause),
// plus any number of one-shots layered over it (PlayOneShot). The heard volume is
// the source's volume (times a one-shot's scale) times the gains of its mixer group
// chain; it follows volume and snapshot changes from frame to frame.
//
// Finished callbacks come from the frame's Update, never from the audio thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/vector.h"

namespace engine {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_clip = std::move(clip); }
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    float pitch() const { return m_pitch; }
    // Applies from the next Play.
    void SetPitch(float pitch) { m_pitch = pitch; }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    // The mixer is kept alive by the source while routed to one of its groups.
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    AudioMixerGroup* outputAudioMixerGroup() const { return m_group; }

    // delaySamples counts samples of the clip's own rate before the clip starts.
    // An inactive or disabled source plays nothing.
    void Play(uint64_t delaySamples = 0);
    void Stop();
    void Pause();
    void UnPause();
    // True while the main clip or a one-shot is playing and the source is not paused.
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Called in the frame after the main clip ends by itself (not after Stop).
    void SetFinishedCallback(std::function<void()> callback) { m_onFinished = std::move(callback); }

    // A free-standing sound with no source or mixer group: plays once and is forgotten.
    static void PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vector3 position, float volume = 1.0f);

    // The volume the output is told for the main clip now (tests and meters).
    float heardVolume() const;
    VoiceId mainVoice() const { return m_main; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float GroupGain() const;
    void ApplyVolumes();
    void StopAll();

    std::shared_ptr<const AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_paused = false;
    AudioMixerGroup* m_group = nullptr;
    std::shared_ptr<AudioMixer> m_mixerKeepAlive;
    bool m_mainRunning = false;  // the main clip was playing at the last look
    VoiceId m_main;
    std::vector<OneShot> m_oneShots;
    float m_appliedGain = -1.0f;
    std::function<void()> m_onFinished;
};

}  // namespace engine
