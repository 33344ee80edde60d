#pragma once
// The process's one sound output, opened on first use:
//  - AISLEMOB_AUDIO=none (or off): no device; voices are simulated silently so
//    every flag, snapshot and clip choice still behaves as with sound;
//  - AISLEMOB_AUDIO=dummy: SDL's dummy driver straight away;
//  - otherwise the sound card, falling back to SDL's dummy driver (said once),
//    and to the silent simulation when even that does not open.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace engine::AudioOutput {

AudioBackend& Backend();
bool IsOpen();
// Closes the device; the next use opens it again.
void Shutdown();
// Installs an output (tests, tools); the previous one is closed.
void Use(std::unique_ptr<AudioBackend> backend);

}  // namespace engine::AudioOutput
