#pragma once
// Recognises a quick straight flick of the primary pointer and raises one of four
// event lists. A flick counts when it is longer than m_minDist pixels, faster than
// m_minSpeed pixels per second, and within m_maxAngleDiff degrees of one of the four
// screen directions. The horizontal lists are named after the direction the content
// moves to, not the finger: a flick to the left raises m_onSwipeRight and a flick to
// the right raises m_onSwipeLeft; up and down match the finger.
//
// Editor fields: "m_maxAngleDiff" (degrees, default 45), "m_minDist" (pixels, default
// 60), "m_minSpeed" (pixels per second, default 1500), and the four event lists
// "m_onSwipeUp", "m_onSwipeDown", "m_onSwipeLeft", "m_onSwipeRight", bound in assets
// to registered operations (engine::BoundEvent); code may add listeners too.
#include "platform/core/bound_event.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace ZBGameplay {

class SwipeDetector : public engine::Component {
public:
    enum class Swipe { None, Up, Down, Left, Right };

    static void DescribeFields(engine::FieldTable<SwipeDetector>& t) {
        t.Field("m_maxAngleDiff", &SwipeDetector::m_maxAngleDiff)
            .Field("m_minDist", &SwipeDetector::m_minDist)
            .Field("m_minSpeed", &SwipeDetector::m_minSpeed)
            .Field("m_onSwipeUp", &SwipeDetector::m_onSwipeUp)
            .Field("m_onSwipeDown", &SwipeDetector::m_onSwipeDown)
            .Field("m_onSwipeLeft", &SwipeDetector::m_onSwipeLeft)
            .Field("m_onSwipeRight", &SwipeDetector::m_onSwipeRight);
    }

    // Which list a finger movement of delta pixels over seconds raises.
    Swipe Classify(engine::Vector2 delta, float seconds) const;

    float m_maxAngleDiff = 45.0f;
    float m_minDist = 60.0f;
    float m_minSpeed = 1500.0f;
    engine::BoundEvent m_onSwipeUp;
    engine::BoundEvent m_onSwipeDown;
    engine::BoundEvent m_onSwipeLeft;
    engine::BoundEvent m_onSwipeRight;

protected:
    void Update() override;

private:
    engine::Vector2 m_startPos;
    double m_mouseDownTime = 0.0;
    bool m_tracking = false;
};

}  // namespace ZBGameplay
