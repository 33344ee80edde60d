/*
 * Plays clips through SDL_mixer, one voice per channel. Start() gets a chunk for the clip, takes a
 * free channel and returns its number with a fresh generation; later calls look the voice up by
 * both, so an id outlived by its voice does nothing. Finish reports wait in a queue until Drain()
 * runs from Start() or IsActive(), which is also when delayed voices are launched. OpenSdlAudio()
 * opens the device before it builds the backend, and the backend's destructor closes it.
 */
#include "platform/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {
namespace {

constexpr int kVoiceCount = 32;

// SDL_mixer reports a finished channel on its audio thread (or inside a halt call);
// the report is only queued here and read on the main thread.
struct FinishedQueue {
    // Atomic because Start() writes it while the finish callback may be reading it on the audio
    // thread.
    std::array<std::atomic<uint32_t>, kVoiceCount> generation{};
    std::mutex mutex;
    std::vector<std::pair<int, uint32_t>> finished;
};
FinishedQueue g_finished;

void SDLCALL OnChannelFinished(int channel) {
    if (channel < 0 || channel >= kVoiceCount) return;
    // The generation goes into the report so that Drain() can tell a late report about an earlier
    // voice from one about the voice now on the channel.
    uint32_t gen = g_finished.generation[static_cast<size_t>(channel)].load();
    std::lock_guard<std::mutex> lock(g_finished.mutex);
    g_finished.finished.emplace_back(channel, gen);
}

// Scales 0..1 to SDL_mixer's 0..128: 0.5 becomes 64, and 1.5 becomes 192, cut to 128.
int ToMixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(std::string driver) : m_driver(std::move(driver)) {
        Mix_AllocateChannels(kVoiceCount);
        Mix_ChannelFinished(OnChannelFinished);
    }
    ~SdlAudioBackend() override {
        // The order matters: the callback is removed so that halting queues nothing, and channels
        // are halted before the chunks they play from are freed.
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : m_chunks) Mix_FreeChunk(chunk);
        for (auto& [clip, byPitch] : m_pitched) {
            for (auto& [key, pitched] : byPitch) Mix_FreeChunk(pitched.chunk);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::lock_guard<std::mutex> lock(g_finished.mutex);
        // The queue outlives this backend while generations start again at 1 in the next one, so a
        // leftover report could match a new voice.
        g_finished.finished.clear();
    }

    std::string Name() const override { return "sdl:" + m_driver; }
    bool audible() const override { return m_driver != "dummy"; }

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceStart& start) override {
        // Voices that have ended give up their channels here, before the search for a free one.
        Drain();
        Mix_Chunk* chunk = clip ? ChunkFor(*clip, start.pitch) : nullptr;
        if (!chunk) return {};
        int channel = -1;
        for (int c = 0; c < kVoiceCount; ++c) {
            // A delayed voice holds its channel although SDL_mixer sees it as idle, so both are
            // checked. With all 32 taken, the new sound is dropped and no running one is cut off.
            if (!m_voices[static_cast<size_t>(c)].active && !Mix_Playing(c)) {
                channel = c;
                break;
            }
        }
        if (channel < 0) return {};
        Voice& v = m_voices[static_cast<size_t>(channel)];
        v = Voice{};
        v.clip = clip;
        v.chunk = chunk;
        v.active = true;
        v.loop = start.loop;
        // Milliseconds for one pass at the played pitch: a 2-second clip at pitch 2 takes 2 * 1000
        // / 2 = 1000. The pitch limits match those in ChunkFor().
        v.passMs =
            static_cast<double>(clip->length()) * 1000.0 / std::clamp(static_cast<double>(start.pitch), 0.1, 4.0);
        v.generation = ++m_generationCounter;
        // Must be stored before Launch(), or a very short clip could report its end under the
        // channel's previous generation.
        g_finished.generation[static_cast<size_t>(channel)].store(v.generation);
        Mix_Volume(channel, ToMixVolume(start.volume));
        if (start.delaySeconds > 0.0) {
            // Nothing sounds yet: the first Drain() at or after this tick launches the voice, so
            // 0.5 seconds means at least 500 ms.
            v.pendingUntil = SDL_GetTicks64() + static_cast<uint64_t>(start.delaySeconds * 1000.0);
            v.pending = true;
        } else {
            Launch(channel, v);
        }
        return {channel, v.generation};
    }

    void Stop(VoiceId id) override {
        if (Voice* v = Find(id)) {
            v->active = false;
            v->clip.reset();
            // The halt queues a finish report, which Drain() ignores because the voice is no
            // longer active or the channel has a newer generation.
            Mix_HaltChannel(id.slot);
        }
    }
    void SetPaused(VoiceId id, bool paused) override {
        Voice* v = Find(id);
        if (!v || v->paused == paused) return;
        v->paused = paused;
        // A delayed voice has no sound to pause yet; Launch() acts on the flag when it starts.
        if (v->pending) return;
        if (paused) {
            Mix_Pause(id.slot);
            v->pausedTicks = SDL_GetTicks64();
        } else {
            Mix_Resume(id.slot);
            // Moves the start forward by the length of the pause. Started at 1000, paused at 1500
            // and resumed at 1800, it becomes 1300, so 500 ms still count as played.
            v->startTicks += SDL_GetTicks64() - v->pausedTicks;
        }
    }
    void SetVolume(VoiceId id, float volume) override {
        if (Find(id)) Mix_Volume(id.slot, ToMixVolume(volume));
    }
    void SetLooping(VoiceId id, bool loop) override {
        Voice* v = Find(id);
        if (!v || v->loop == loop) return;
        v->loop = loop;
        if (v->pending || loop) return;  // a voice that starts looping is restarted when its pass ends
        // SDL_mixer cannot change a playing channel's loop count: let it end with the current pass.
        const double passMs = v->passMs;
        if (passMs <= 0.0) return;
        const double elapsed = static_cast<double>(SDL_GetTicks64() - v->startTicks);
        // What is left of the current pass: with passes of 1000 ms and 2300 ms elapsed, 1000 - 300
        // + 1 = 701 ms.
        const int remaining = static_cast<int>(passMs - std::fmod(elapsed, passMs)) + 1;
        Mix_ExpireChannel(id.slot, remaining);
    }
    bool IsActive(VoiceId id) override {
        Drain();
        return Find(id) != nullptr;
    }
    void SetMasterVolume(float volume) override { Mix_MasterVolume(ToMixVolume(volume)); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        uint32_t generation = 0;
        bool active = false;
        bool loop = false;
        bool paused = false;
        bool pending = false;
        // Whether SDL_mixer was given the endless loop count at launch; loop may have been changed
        // since.
        bool launchedLooping = false;
        uint64_t pendingUntil = 0;
        uint64_t startTicks = 0;
        uint64_t pausedTicks = 0;
        double passMs = 0.0;
    };

    Voice* Find(VoiceId id) {
        if (id.slot < 0 || id.slot >= kVoiceCount) return nullptr;
        Voice& v = m_voices[static_cast<size_t>(id.slot)];
        // Once channel 3 passes from generation 7 to 8, an id holding 3 and 7 finds nothing, so
        // its owner cannot touch the new sound.
        return v.active && v.generation == id.generation ? &v : nullptr;
    }

    void Launch(int channel, Voice& v) {
        v.pending = false;
        v.launchedLooping = v.loop;
        v.startTicks = SDL_GetTicks64();
        // A loop count of -1 repeats endlessly and 0 plays once. On failure the voice is released,
        // so the id that Start() returns is already inactive.
        if (Mix_PlayChannel(channel, v.chunk, v.loop ? -1 : 0) < 0) {
            v.active = false;
            v.clip.reset();
            return;
        }
        if (v.paused) {
            Mix_Pause(channel);
            // No time has been played yet, so resuming moves the start by the whole pause.
            v.pausedTicks = v.startTicks;
        }
    }

    // Applies queued finish reports and starts delayed voices whose time has come.
    void Drain() {
        std::vector<std::pair<int, uint32_t>> finished;
        {
            std::lock_guard<std::mutex> lock(g_finished.mutex);
            // Taking the whole queue at once frees the mutex before Launch() calls into SDL_mixer,
            // whose finish callback needs the same mutex.
            finished.swap(g_finished.finished);
        }
        for (auto [channel, gen] : finished) {
            Voice& v = m_voices[static_cast<size_t>(channel)];
            // A voice still waiting for its delay has not sounded, so a report cannot be about it.
            if (!v.active || v.generation != gen || v.pending) continue;
            if (v.loop && !v.launchedLooping) {
                Launch(channel, v);  // looping was switched on during the pass
                continue;
            }
            v.active = false;
            v.clip.reset();
        }
        const uint64_t now = SDL_GetTicks64();
        for (int c = 0; c < kVoiceCount; ++c) {
            Voice& v = m_voices[static_cast<size_t>(c)];
            if (v.active && v.pending && now >= v.pendingUntil) Launch(c, v);
        }
    }

    // Returns null only when the clip cannot be decoded. If a pitched copy cannot be made, the
    // base chunk is returned, so the clip is heard at its own pitch rather than not at all.
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
        Mix_Chunk* base = nullptr;
        if (auto it = m_chunks.find(&clip); it != m_chunks.end()) {
            base = it->second;
        } else {
            const std::string& bytes = clip.wavBytes();
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            // The 1 makes SDL_mixer close the reader, whether or not loading works.
            base = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            if (!base) return nullptr;
            m_chunks.emplace(&clip, base);
        }
        // Pitch is played as a resampled copy, kept per hundredth of pitch.
        const int key = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100.0f));
        // Pitch 1.004 rounds to 100 and shares the base chunk, while 1.25 gets a copy under 125.
        if (key == 100) return base;
        auto& byPitch = m_pitched[&clip];
        if (auto it = byPitch.find(key); it != byPitch.end()) return it->second.chunk;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels <= 0) return base;
        // A frame is one sample for each channel: 176400 bytes of 16-bit stereo are 44100 frames,
        // and at pitch 1.5 they become 29400.
        const size_t frames = base->alen / (sizeof(int16_t) * static_cast<size_t>(channels));
        const double step = key / 100.0;
        const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / step);
        // Blending needs two neighbouring frames, and frames - 2 would wrap round for fewer.
        if (frames < 2 || outFrames == 0) return base;
        Pitched pitched;
        pitched.samples.resize(outFrames * static_cast<size_t>(channels));
        const auto* in = reinterpret_cast<const int16_t*>(base->abuf);
        for (size_t f = 0; f < outFrames; ++f) {
            const double at = static_cast<double>(f) * step;
            // Each output frame blends two input frames: at step 1.5, frame 3 reads position 4.5,
            // halfway between 4 and 5. The limits keep i + 1 inside the clip: with 4 frames at
            // step 0.5, frame 7 reads 3.5, which becomes i = 2 and t = 1, the last frame.
            const size_t i = std::min(static_cast<size_t>(at), frames - 2);
            const double t = std::min(1.0, at - static_cast<double>(i));
            for (int c = 0; c < channels; ++c) {
                const double a = in[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
                const double b = in[(i + 1) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
                pitched.samples[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                    static_cast<int16_t>(std::lround(a + (b - a) * t));
            }
        }
        pitched.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pitched.samples.data()),
                                          static_cast<Uint32>(pitched.samples.size() * sizeof(int16_t)));
        if (!pitched.chunk) return base;
        Mix_Chunk* chunk = pitched.chunk;
        // Moving the vector keeps its buffer at the same address, so the chunk still points at
        // valid samples.
        byPitch.emplace(key, std::move(pitched));
        return chunk;
    }

    std::string m_driver;
    std::array<Voice, kVoiceCount> m_voices{};
    uint32_t m_generationCounter = 0;
    struct Pitched {
        std::vector<int16_t> samples;  // the chunk plays from this buffer without owning it
        Mix_Chunk* chunk = nullptr;
    };
    // Clips are cached for the process, so their addresses stay valid as keys.
    std::unordered_map<const AudioClip*, Mix_Chunk*> m_chunks;
    std::unordered_map<const AudioClip*, std::unordered_map<int, Pitched>> m_pitched;
};

// Opens the audio subsystem and the mixer; the error text when either fails.
bool TryOpen(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // Undoes the successful init above, so a failed attempt leaves the subsystem count as it
        // was.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

// Tries the normal driver unless the dummy is forced, then the dummy. A forced dummy that opens
// leaves the message empty; when both fail, the backend stays null and the message names the last
// error.
AudioOpenResult OpenSdlAudio(bool forceDummy) {
    AudioOpenResult result;
    std::string error;
    bool open = false;
    if (!forceDummy) {
        open = TryOpen(error);
        if (!open) {
            result.fellBack = true;
            result.message = "no sound device could be opened (" + error + "); using SDL's dummy audio driver";
        }
    }
    if (!open) {
        // An override, so that an SDL_AUDIODRIVER naming a missing driver cannot block the fall-back.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open = TryOpen(error);
        if (!open) {
            result.message = "not even SDL's dummy audio driver opened (" + error + ")";
            return result;
        }
    }
    // The name of the driver really in use decides audible(), so a dummy chosen by SDL's own
    // settings also counts as silent.
    const char* driver = SDL_GetCurrentAudioDriver();
    // A later reopen tries the real device again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    result.backend = std::make_unique<SdlAudioBackend>(driver ? driver : "unknown");
    return result;
}

}  // namespace engine
