#pragma once
// Silent output that keeps every voice's state against a clock: which clip plays,
// at what volume, whether it loops, when it ends. Used when audio is switched off
// (AISLEMOB_AUDIO=none), when no device opens at all, and by tests. The default
// clock is the current world's real (unscaled) time.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace engine {

class SimulatedAudioBackend final : public AudioBackend {
public:
    struct Started {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
    };

    explicit SimulatedAudioBackend(std::function<double()> clock = {});

    std::string Name() const override { return "none"; }
    bool audible() const override { return false; }
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLooping(VoiceId voice, bool loop) override;
    bool IsActive(VoiceId voice) override;
    void SetMasterVolume(float volume) override { m_master = volume; }

    // Every voice started so far, oldest first.
    const std::vector<Started>& started() const { return m_started; }
    void ClearStarted() { m_started.clear(); }
    // The gain of a voice (master applied), or -1 when it is not active.
    float VolumeOf(VoiceId voice);
    bool IsPaused(VoiceId voice) const;
    bool IsLooping(VoiceId voice) const;
    int activeCount();
    float masterVolume() const { return m_master; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        uint32_t generation = 0;
        bool active = false;
        bool paused = false;
        bool loop = false;
        float volume = 1.0f;
        double passSeconds = 0.0;  // one pass at this pitch
        double startClock = 0.0;   // when the first pass starts (after the delay)
        double pausedAt = 0.0;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Refresh(Voice& v);

    std::function<double()> m_clock;
    std::vector<Voice> m_voices;
    std::vector<Started> m_started;
    uint32_t m_nextGeneration = 1;
    float m_master = 1.0f;
};

}  // namespace engine
