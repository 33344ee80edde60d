/*
 * Keeps the process's single sound output in a function-local slot that Backend() fills on first
 * use. The environment is read at every opening, so a reopen after Shutdown() can choose a
 * different output. References handed out by Backend() end with Shutdown() or Use().
 */
#include "platform/audio/audio_output.h"

#include <cstdlib>
#include <string_view>

#include "platform/audio/sdl_audio_backend.h"
#include "platform/audio/simulated_audio_backend.h"
#include "platform/core/log.h"

namespace engine::AudioOutput {
namespace {

std::unique_ptr<AudioBackend>& Slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

std::unique_ptr<AudioBackend> Open() {
    const char* env = std::getenv("AISLEMOB_AUDIO");
    const std::string_view mode = env ? env : "";
    if (mode == "none" || mode == "off") return std::make_unique<SimulatedAudioBackend>();
    AudioOpenResult opened = OpenSdlAudio(mode == "dummy");
    if (!opened.message.empty()) Log::Info("audio: " + opened.message);
    if (!opened.backend) {
        Log::Info("audio: sound is off for this run");
        return std::make_unique<SimulatedAudioBackend>();
    }
    return std::move(opened.backend);
}

}  // namespace

AudioBackend& Backend() {
    auto& slot = Slot();
    if (!slot) slot = Open();
    return *slot;
}

bool IsOpen() { return Slot() != nullptr; }

void Shutdown() { Slot().reset(); }

void Use(std::unique_ptr<AudioBackend> backend) {
    // A null argument leaves the slot empty, so the next Backend() opens an output from the
    // environment.
    Slot().reset();
    Slot() = std::move(backend);
}

}  // namespace engine::AudioOutput
