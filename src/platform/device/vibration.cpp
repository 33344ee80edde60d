/*
 * Finds one rumble device, keeps it open and plays pulses on it. Available, Pulse and DeviceName
 * reach the shared state through Opened, which probes once, so whichever runs first pays for the
 * search. Shutdown closes what was opened and resets that state.
 */
#include "platform/device/vibration.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine::Vibration {
namespace {

struct Device {
    bool probed = false;
    bool subsystems = false;
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;
    std::string name = "none";
};

Device& State() {
    static Device device;
    return device;
}

// Sets probed before the early returns, so a failed or disabled search isn't repeated on each
// call; only Shutdown allows another.
void Probe(Device& d) {
    d.probed = true;
    const char* env = std::getenv("AISLEMOB_HAPTICS");
    if (env && (std::string_view(env) == "none" || std::string_view(env) == "off")) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) return;
    d.subsystems = true;
    for (int i = 0; i < SDL_NumHaptics() && !d.haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // A haptic device is kept only once its rumble is initialised, which SDL requires before
        // SDL_HapticRumblePlay.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            d.haptic = h;
            const char* n = SDL_HapticName(i);
            d.name = std::string("sdl-haptic: ") + (n ? n : "unnamed");
        } else {
            SDL_HapticClose(h);
        }
    }
    // Controllers are a fallback, tried only when no haptic device was kept.
    if (d.haptic) return;
    for (int i = 0; i < SDL_NumJoysticks() && !d.controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c) == SDL_TRUE) {
            d.controller = c;
            const char* n = SDL_GameControllerName(c);
            d.name = std::string("controller: ") + (n ? n : "unnamed");
        } else {
            SDL_GameControllerClose(c);
        }
    }
}

Device& Opened() {
    Device& d = State();
    if (!d.probed) Probe(d);
    return d;
}

}  // namespace

bool Available() {
    Device& d = Opened();
    return d.haptic || d.controller;
}

void Pulse(float strength, uint32_t milliseconds) {
    Device& d = Opened();
    strength = std::clamp(strength, 0.0f, 1.0f);
    if (d.haptic) {
        SDL_HapticRumblePlay(d.haptic, strength, milliseconds);
    } else if (d.controller) {
        // Scales to SDL's 16-bit range: 0.5 gives 32767. The clamp above keeps the cast from
        // overflowing.
        const auto level = static_cast<Uint16>(strength * 0xFFFF);
        SDL_GameControllerRumble(d.controller, level, level, milliseconds);
    }
}

std::string DeviceName() { return Opened().name; }

// Reads State rather than Opened, so shutting down never starts a probe. Devices are closed before
// their subsystems quit.
void Shutdown() {
    Device& d = State();
    if (d.haptic) SDL_HapticClose(d.haptic);
    if (d.controller) SDL_GameControllerClose(d.controller);
    if (d.subsystems) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    d = Device{};
}

}  // namespace engine::Vibration
