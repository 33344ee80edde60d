#pragma once
// Where the manager places crowd pawn number i around a base point: seven rings
// of 8, 10, 12, 15, 18, 22 and 36 places, ring k at radius k. Beyond the 121st
// place further rings of 36 places follow at radius 8, 9, ..., so every pawn still
// gets a place of its own instead of standing inside another.
#include "platform/core/vector.h"

namespace crowd_rings {

inline constexpr int RING_SIZES[] = {8, 10, 12, 15, 18, 22, 36};
inline constexpr int TABLE_PLACES = 121;
inline constexpr int OUTER_RING_SIZE = 36;

engine::Vector3 Offset(int place);

}  // namespace crowd_rings
