#pragma once
// The autopilot's one finger, as touch 0 (the primary pointer, like the scripted
// finger): it presses and drags the way a player does, so the leader is steered by the
// very controls a player uses and the user interface sees ordinary presses.
//
// Steering holds the finger down at an anchor and keeps it off the anchor by the
// stick: a ground direction turned into the screen by the camera's heading (the
// inverse of what the leader's control does with a drag), its length the throttle.
// The finger stays within the stick's full radius, so the anchor never trails it.
// A tap lifts a steering finger first. Each call hands the input system at most one
// change of the finger, since it takes one per frame.
#include <cstdint>

#include "platform/core/vector.h"

namespace engine {
class InputSystem;
}

class AutopilotFinger {
public:
    // The screen direction (x right, y up) of a ground direction seen from a camera
    // whose heading is yawDegrees; the length is kept.
    static engine::Vector2 StickForGround(engine::Vector3 direction, float yawDegrees);
    // How far from the anchor (in pixels) the finger is held for a throttle in 0..1.
    static float StickOffset(float throttle, float screenHeight);

    // Holds the finger at anchor + the stick for this ground direction (length: throttle).
    // A finger that is up goes down at the anchor first.
    void Steer(engine::InputSystem& input, engine::Vector2 anchor, engine::Vector3 direction, float yawDegrees);
    // Keeps the finger down without steering (the leader stops), or lifts it.
    void Hold(engine::InputSystem& input, engine::Vector2 anchor);
    void Lift(engine::InputSystem& input);
    // Presses and releases at a point (pixels, bottom-left origin); false while the
    // finger is still busy lifting or with an earlier tap.
    bool Tap(engine::InputSystem& input, engine::Vector2 point);

    bool down() const { return m_down; }
    // Whether the finger is down for steering (not for a tap).
    bool steering() const { return m_down && !m_tapping; }
    int64_t taps() const { return m_taps; }

private:
    // Puts the finger down at the anchor (lifting a tap first); true once it is down to steer.
    bool ReadyToSteer(engine::InputSystem& input, engine::Vector2 anchor);
    void Down(engine::InputSystem& input, engine::Vector2 at);
    void Move(engine::InputSystem& input, engine::Vector2 to);

    bool m_down = false;
    bool m_tapping = false;
    engine::Vector2 m_anchor;
    engine::Vector2 m_position;
    int64_t m_taps = 0;
};
