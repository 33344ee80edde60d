/*
 * Times a pointer press from start to release and raises the event list that matches the movement.
 * Update records the start position and time, and on release passes the differences to Classify,
 * which checks speed and distance before direction.
 */
#include "crowd/control/swipe_detector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace ZBGameplay {

namespace {

float AngleBetween(engine::Vector2 unitA, engine::Vector2 unitB) {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    float dot = std::clamp(engine::Vector2::Dot(unitA, unitB), -1.0f, 1.0f);
    return std::acos(dot) * engine::Mathf::Rad2Deg;
}

}  // namespace

SwipeDetector::Swipe SwipeDetector::Classify(engine::Vector2 delta, float seconds) const {
    float distance = delta.magnitude();
    // A flick within one instant is as fast as can be.
    bool fastEnough = seconds > 0.0f ? distance / seconds > m_minSpeed : distance > 0.0f;
    if (!fastEnough || !(distance > m_minDist)) return Swipe::None;
    engine::Vector2 n = delta / distance;
    float a = AngleBetween(n, {-1.0f, 0.0f});
    // With the defaults, (-200, 20) in 0.1 seconds is about 201 pixels at 2010 per second and 5.7
    // degrees from screen left, so it yields Right.
    if (a < m_maxAngleDiff) return Swipe::Right;
    // The angle to the opposite direction is the supplement, so one acos serves both horizontal
    // cases.
    if (180.0f - a < m_maxAngleDiff) return Swipe::Left;
    float b = AngleBetween(n, {0.0f, 1.0f});
    if (b < m_maxAngleDiff) return Swipe::Up;
    if (180.0f - b < m_maxAngleDiff) return Swipe::Down;
    return Swipe::None;
}

void SwipeDetector::Update() {
    engine::InputSystem& input = engine::InputSystem::Of(world());
    // Gestures are timed in real seconds, so a slowed game does not make them slow.
    const double now = world().time().unscaledTime;
    if (input.PointerPressed() && !input.PointerClaimed()) {
        m_startPos = input.PointerPosition();
        m_mouseDownTime = now;
        m_tracking = true;
    }
    // A release counts only if its press was accepted above, so one that began on a claimed
    // pointer raises nothing.
    if (!input.PointerReleased() || !m_tracking) return;
    m_tracking = false;
    switch (Classify(input.PointerPosition() - m_startPos, static_cast<float>(now - m_mouseDownTime))) {
        case Swipe::Up: m_onSwipeUp.Invoke(); break;
        case Swipe::Down: m_onSwipeDown.Invoke(); break;
        case Swipe::Left: m_onSwipeLeft.Invoke(); break;
        case Swipe::Right: m_onSwipeRight.Invoke(); break;
        case Swipe::None: break;
    }
}

}  // namespace ZBGameplay
