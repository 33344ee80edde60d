/*
 * Holds the arithmetic of a number that counts towards a target, in functions that keep no state.
 * The callers own the shown value, the real value and the haptic timer and pass them in: Retarget
 * sets up a count, then Step and TickHaptics carry it on.
 */
#include "economy/widgets/tally.h"

#include "services/facade/zembrik.h"

namespace ZBGameplay::Tally {

int64_t Step(int64_t shown, int64_t real, int speed) {
    if (shown == real) return shown;
    const int64_t divisor = speed < 1 ? 1 : speed;
    // The gap itself may not fit in 64 bits when the two have opposite signs.
    const bool up = real > shown;
    // Unsigned subtraction wraps, so the distance comes out right across zero: from -5 to 3 it is
    // 8.
    const uint64_t gap = up ? static_cast<uint64_t>(real) - static_cast<uint64_t>(shown)
                            : static_cast<uint64_t>(shown) - static_cast<uint64_t>(real);
    uint64_t step = gap / static_cast<uint64_t>(divisor);
    // A gap of 3 at speed 4 divides to 0, and the count would never finish.
    if (step == 0) step = 1;
    return up ? static_cast<int64_t>(static_cast<uint64_t>(shown) + step)
              : static_cast<int64_t>(static_cast<uint64_t>(shown) - step);
}

void Retarget(int64_t& shown, int64_t& real, int64_t newValue, bool animate) {
    if (!animate) {
        real = newValue;
        shown = newValue;
    } else if (newValue != real) {
        shown = real;
        real = newValue;
    }
}

void TickHaptics(bool enabled, float interval, ZBHaptics::HapticType type, float& timer, float dt) {
    if (!enabled) return;
    timer += dt;
    if (timer < interval) return;
    Zembrik::TriggerHaptics(type);
    // The excess carries over: at an interval of 0.2, a timer of 0.23 restarts from 0.03.
    timer = interval > 0.0f ? timer - interval : 0.0f;
}

}  // namespace ZBGameplay::Tally
