#pragma once
// The sound output: voices that play clips. Two implementations exist: the SDL
// mixer (a real sound card or SDL's dummy driver) and a silent simulation that
// keeps the same state against a clock, for runs with audio switched off and for
// tests. All calls come from the main thread; an implementation that hears of
// finished voices on another thread queues them until the main thread asks.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

struct VoiceId {
    int32_t slot = -1;
    uint32_t generation = 0;
    constexpr bool valid() const { return generation != 0; }
    constexpr bool operator==(const VoiceId&) const = default;
};

struct VoiceStart {
    float volume = 1.0f;  // final gain, 0 to 1
    float pitch = 1.0f;
    bool loop = false;
    double delaySeconds = 0.0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // "sdl:<driver>" or "none".
    virtual std::string Name() const = 0;
    virtual bool audible() const = 0;

    // An invalid id when no voice is free.
    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // A looping voice told to stop looping ends after its current pass.
    virtual void SetLooping(VoiceId voice, bool loop) = 0;
    // True while the voice is started and has not finished or been stopped; a
    // paused voice counts as playing here.
    virtual bool IsActive(VoiceId voice) = 0;
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine
