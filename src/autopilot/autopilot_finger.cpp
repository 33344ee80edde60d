/*
 * Turns requests to steer, hold, lift or tap into touch events of one finger, pushing at most one
 * event per call. Steering and holding first pass a shared gate that may spend the call on lifting
 * a tap or pressing down, so a drag starts on a later call. The remembered anchor and position
 * follow the pushed events and are the base for the next one.
 */
#include "autopilot/autopilot_finger.h"

#include <algorithm>
#include <cmath>

#include "crowd/control/leader_stick.h"
#include "platform/core/mathf.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_finger.h"

namespace {
using Kind = engine::InputEvent::Kind;
constexpr int64_t kTouchId = engine::ScriptedFinger::kTouchId;
}  // namespace

// At yaw 90 the ground direction (1, 0, 0) becomes (0, 1), straight up the screen.
engine::Vector2 AutopilotFinger::StickForGround(engine::Vector3 direction, float yawDegrees) {
    const float yaw = yawDegrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(yaw), s = std::sin(yaw);
    return {direction.x * c - direction.z * s, direction.x * s + direction.z * c};
}

// Any throttle above 0 starts at the dead zone's edge, so a gentle push still registers; 0 stays
// on the anchor.
float AutopilotFinger::StickOffset(float throttle, float screenHeight) {
    const float t = std::clamp(throttle, 0.0f, 1.0f);
    // Just inside full throttle at t = 1, so rounding never lets the anchor trail.
    const float fraction =
        leader_stick::DEAD_ZONE_RADIUS + t * (leader_stick::MAX_RADIUS - leader_stick::DEAD_ZONE_RADIUS) * 0.999f;
    return t > 0.0f ? fraction * screenHeight : 0.0f;
}

void AutopilotFinger::Down(engine::InputSystem& input, engine::Vector2 at) {
    input.Push(engine::InputEvent::Touch(Kind::TouchDown, kTouchId, at));
    m_down = true;
    m_anchor = at;
    m_position = at;
}

void AutopilotFinger::Move(engine::InputSystem& input, engine::Vector2 to) {
    if (to == m_position) return;
    input.Push(engine::InputEvent::Touch(Kind::TouchMove, kTouchId, to));
    m_position = to;
}

// The anchor passed in only matters on the call that presses down; later calls drag around the
// stored one.
bool AutopilotFinger::ReadyToSteer(engine::InputSystem& input, engine::Vector2 anchor) {
    if (m_tapping) {
        Lift(input);
        return false;
    }
    if (!m_down) {
        Down(input, anchor);
        return false;
    }
    return true;
}

void AutopilotFinger::Steer(engine::InputSystem& input, engine::Vector2 anchor, engine::Vector3 direction,
                            float yawDegrees) {
    if (!ReadyToSteer(input, anchor)) return;
    const engine::Vector2 stick = StickForGround(direction, yawDegrees);
    const float throttle = std::min(1.0f, stick.magnitude());
    const engine::Vector2 offset = stick.normalized() * StickOffset(throttle, static_cast<float>(input.ScreenHeight()));
    Move(input, m_anchor + offset);
}

void AutopilotFinger::Hold(engine::InputSystem& input, engine::Vector2 anchor) {
    if (ReadyToSteer(input, anchor)) Move(input, m_anchor);
}

void AutopilotFinger::Lift(engine::InputSystem& input) {
    if (!m_down) return;
    input.Push(engine::InputEvent::Touch(Kind::TouchUp, kTouchId, m_position));
    m_down = false;
    m_tapping = false;
}

// True means pressed, not released: the release comes with the next call to Tap, Steer, Hold or
// Lift. After false the caller has to ask again.
bool AutopilotFinger::Tap(engine::InputSystem& input, engine::Vector2 point) {
    if (m_down) {
        Lift(input);
        return false;
    }
    Down(input, point);
    m_tapping = true;
    ++m_taps;
    return true;
}
