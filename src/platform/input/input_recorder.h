#pragma once
// Writes a run's input as a finger script (the --record option), so that --input plays
// the session again exactly. It reads the input system's state after each frame, the
// state the game itself read, rather than the raw events: what reached the game is
// what has to be replayed, and each change lands on the frame it landed on live.
//
// The primary pointer becomes the script's finger (down, move, up), each key pressed a
// "key" event. Positions are written as fractions of the screen and as the very pixels
// the game saw, which a replay on the same screen uses. A window raises the back action for Esc before the frame the
// key reaches (a replayed Esc is raised after its frame), so a live Esc is written on the frame before.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/vector.h"
#include "platform/input/scripted_finger.h"

namespace engine {

class InputRecorder {
public:
    // The frame that ended at time (unscaled seconds) after previousTime, as the input
    // system holds it now. escapeRaisedBeforeFrame: Esc was handled by a window.
    void CaptureFrame(const InputSystem& input, double time, double previousTime, bool escapeRaisedBeforeFrame);
    // The seconds the frame stepped, for a session on the wall clock.
    void AddFrameTime(float seconds) { m_frameTimes.push_back(seconds); }

    const std::vector<ScriptedFinger::Event>& events() const { return m_events; }

    // The script: settings (frame times from AddFrameTime) and the events, one a line.
    // The width and height should be the screen's: the exact pixels are used only there.
    std::string ToJson(ScriptedFinger::RunSettings settings) const;

    // The fraction of size at pixel, within 0..1. fromTop: y, counted from the top.
    static float FractionFor(float pixel, float size, bool fromTop);

private:
    void Add(ScriptedFinger::Type type, double time, Vector2 position, float width, float height);

    std::vector<ScriptedFinger::Event> m_events;
    std::vector<float> m_frameTimes;
    bool m_down = false;
    Vector2 m_last;
};

}  // namespace engine
