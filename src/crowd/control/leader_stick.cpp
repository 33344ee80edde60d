/*
 * Stateless maths for a floating stick. Track turns the pointer into a vector whose length is the
 * throttle and may move the caller's anchor, ToWorld rotates that vector by a heading, and Leash
 * limits a velocity for one time step.
 */
#include "crowd/control/leader_stick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"

namespace leader_stick {

engine::Vector2 Track(engine::Vector3& anchor, engine::Vector2 pointer, float screenHeight) {
    if (!(screenHeight > 0.0f)) return engine::Vector2::zero();
    engine::Vector2 d{pointer.x - anchor.x, pointer.y - anchor.y};
    float length = d.magnitude();
    engine::Vector2 n = length > 0.0f ? d / length : engine::Vector2::zero();
    float m = length / screenHeight;
    // At height 1101, a pointer 200 pixels right of the anchor pulls the anchor 75 pixels right,
    // leaving it 125 behind.
    if (m > DRAG_RADIUS) {
        engine::Vector2 dragged = pointer - n * (DRAG_RADIUS * screenHeight);
        anchor = {dragged.x, dragged.y, anchor.z};
    }
    // At height 1101, a 50 pixel drag gives (50 - 25) / (75 - 25) = 0.5.
    float throttle =
        m <= DEAD_ZONE_RADIUS ? 0.0f : std::min(1.0f, (m - DEAD_ZONE_RADIUS) / (MAX_RADIUS - DEAD_ZONE_RADIUS));
    return n * throttle;
}

engine::Vector3 ToWorld(engine::Vector2 stick, float yawDegrees) {
    float yaw = yawDegrees * engine::Mathf::Deg2Rad;
    float c = std::cos(yaw), s = std::sin(yaw);
    // At yaw 90, stick (0, 1) becomes (1, 0, 0), so screen up leads along world +x.
    return {stick.x * c + stick.y * s, 0.0f, -stick.x * s + stick.y * c};
}

engine::Vector3 Leash(engine::Vector3 leaderPosition, engine::Vector3 velocity, float dt,
                      engine::Vector3 nearestPawnPosition) {
    if (!(dt > 0.0f)) return velocity;
    engine::Vector3 d = leaderPosition + velocity * dt - nearestPawnPosition;
    d.y = 0.0f;
    float length = d.magnitude();
    if (length <= LEASH_LENGTH) return velocity;
    // The length exceeds LEASH_LENGTH here, so it cannot be zero as a divisor.
    engine::Vector3 target = nearestPawnPosition + d / length * LEASH_LENGTH;
    return (target - leaderPosition) / dt;
}

}  // namespace leader_stick
