#pragma once
// Vibration on the desktop: a force-feedback device through SDL's haptic API, or a
// game controller's rumble. The first device found is opened on first use; with
// none (or with AISLEMOB_HAPTICS=none) Available() is false and Pulse does nothing.
#include <cstdint>
#include <string>

namespace engine::Vibration {

bool Available();
// strength 0 to 1.
void Pulse(float strength, uint32_t milliseconds);
// "sdl-haptic: <name>", "controller: <name>" or "none".
std::string DeviceName();
// Closes the device; the next use looks again.
void Shutdown();

}  // namespace engine::Vibration
