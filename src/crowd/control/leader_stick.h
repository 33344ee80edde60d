#pragma once
// The leader's floating stick: the drag from the touch-down point, measured in
// fractions of the screen height so that it feels the same on every screen, turned
// into a direction on the ground; and the leash that keeps the leader near its crowd.
#include "platform/core/vector.h"

namespace leader_stick {

// Fractions of the screen height.
inline constexpr float DEAD_ZONE_RADIUS = 25.0f / 1101.0f;
inline constexpr float MAX_RADIUS = 75.0f / 1101.0f;
inline constexpr float DRAG_RADIUS = 125.0f / 1101.0f;
// World units between the leader and its nearest crowd pawn at most.
inline constexpr float LEASH_LENGTH = 4.0f;

// The stick for the pointer (pixels) held away from the anchor: its direction is the
// drag's, its length the throttle (0 inside the dead zone, 1 from MAX_RADIUS on). A
// finger further than DRAG_RADIUS away pulls the anchor along behind it, so turning
// back never needs a long way home; the throttle uses the distance before that pull.
engine::Vector2 Track(engine::Vector3& anchor, engine::Vector2 pointer, float screenHeight);

// The stick as a ground direction seen from a camera whose heading is yawDegrees:
// up on the screen is the camera's forward.
engine::Vector3 ToWorld(engine::Vector2 stick, float yawDegrees);

// The velocity that moves the leader as asked but, when that would leave it more
// than LEASH_LENGTH (horizontally) from the nearest pawn after dt, puts it exactly
// that far from the pawn instead.
engine::Vector3 Leash(engine::Vector3 leaderPosition, engine::Vector3 velocity, float dt,
                      engine::Vector3 nearestPawnPosition);

}  // namespace leader_stick
