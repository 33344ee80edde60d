#pragma once
// Output through SDL_mixer. Open() tries the system's sound card first; when that
// fails it quits SDL's audio, switches to SDL's "dummy" driver and tries again,
// saying so once. A pitch other than 1 plays a resampled copy of the clip.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace engine {

struct AudioOpenResult {
    std::unique_ptr<AudioBackend> backend;  // null when not even the dummy driver opens
    bool fellBack = false;
    std::string message;  // what went wrong on the way, empty when nothing did
};

// forceDummy skips the sound card and opens the dummy driver straight away.
AudioOpenResult OpenSdlAudio(bool forceDummy);

}  // namespace engine
