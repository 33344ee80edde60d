#pragma once
// The counting step the money and resource counters share: instead of jumping, the
// number on screen closes a fraction of the gap to the real value per step, and the
// last few units count one by one. Light haptic ticks go with it while it counts.
#include <cstdint>

#include "platform/haptics/haptics_manager.h"

namespace ZBGameplay::Tally {

// The shown value after one step towards real: the gap divided by speed (at least 1),
// truncated towards zero, and at least one unit.
int64_t Step(int64_t shown, int64_t real, int speed);

// A new real value: without animation the shown value jumps to it; with animation
// an unfinished count first jumps to its old target and counts on from there.
void Retarget(int64_t& shown, int64_t& real, int64_t newValue, bool animate);

// Adds dt to timer; when it reaches interval, triggers one haptic of type and takes
// the interval off. Nothing happens while disabled.
void TickHaptics(bool enabled, float interval, ZBHaptics::HapticType type, float& timer, float dt);

}  // namespace ZBGameplay::Tally
