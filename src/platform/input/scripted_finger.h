#pragma once
// A finger replayed from a file (the --input option): a JSON array of events
//   {"t": 0.5, "type": "down", "x": 0.5, "y": 0.8}
//   {"t": 1.0, "type": "move", "x": 0.5, "y": 0.6}
//   {"t": 2.0, "type": "up"}
//   {"t": 2.5, "type": "key", "key": "a"}
// t: seconds since the start of the run, counted in the run's unscaled game time, so
// a paused game does not stop the finger; events in time order.
// x, y: fractions of the screen from the left and from the top; needed by down and
// move, optional on up (the finger lifts where it is). A down or a move holds the
// finger there until the next event. key: the key is pressed at t and released one
// frame later.
//
// The finger is touch 0 and so the primary pointer. A file that breaks any of these
// rules is refused as a whole, the message naming the event (its index in the array,
// from 0) and the field.
//
// A recorded session (--record) is an object around the same list, carrying what the
// run needs to be played again exactly; every field but "events" is optional:
//   {"seed": 7, "level": 0, "stage": 1, "frames": 3960, "width": 540, "height": 960,
//    "frameTimes": [0.0166, 0.0171, ...], "events": [...]}
// frameTimes: the seconds each frame stepped, for a session that ran on the wall
// clock; a replay steps them in turn (then the fixed frame time). A recorded event's
// "px", "py" (beside x and y) are the pixels the game saw, from the bottom-left; a
// replay on a screen of the recorded width and height uses them, since no fraction
// gives back every pixel exactly.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_system.h"

namespace engine {

class ScriptedFinger : public InputSource {
public:
    enum class Type { Down, Move, Up, Key };
    struct Event {
        using Type = ScriptedFinger::Type;
        double t = 0.0;
        Type type = Type::Down;
        bool hasPosition = false;
        float x = 0.0f, y = 0.0f;  // fractions of the screen, y from the top
        std::string key;
        bool hasPixels = false;
        float px = 0.0f, py = 0.0f;  // pixels of the recorded screen, bottom-left origin
    };
    // What a recorded session says about the run it came from; unset: not said.
    struct RunSettings {
        std::optional<uint64_t> seed;
        std::optional<int> level, stage;
        std::optional<int64_t> frames;
        std::optional<int> width, height;
        std::vector<float> frameTimes;
    };
    static constexpr int64_t kTouchId = 0;
    // The bounds a recorded level, stage and screen side are held to.
    static constexpr int kMaxLevelOrStage = 1000000;
    static constexpr int kMinScreenSide = 64;
    static constexpr int kMaxScreenSide = 8192;
    // Larger scripts are refused unread: an hour of recorded play is well under 1 MiB.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    explicit ScriptedFinger(std::vector<Event> events, RunSettings settings = {})
        : m_events(std::move(events)), m_settings(std::move(settings)) {}

    // Null with error "<path>: event <i>: ..." when the file is unreadable or malformed.
    static std::unique_ptr<ScriptedFinger> Load(const std::string& path, std::string& error);
    // The same for text already read; name stands for the file in messages.
    static std::unique_ptr<ScriptedFinger> Parse(std::string_view text, const std::string& name, std::string& error);

    // Hands the input system every event that is due by the world's unscaled time.
    void Poll(InputSystem& input, const World& world) override;

    const std::vector<Event>& events() const { return m_events; }
    const RunSettings& settings() const { return m_settings; }
    bool finished() const { return m_next >= m_events.size(); }

    // Where an event puts the finger on a screen of width x height pixels.
    Vector2 PositionOf(const Event& e, float width, float height) const;
    // Where an event's fractions put the finger on a screen of width x height pixels
    // (bottom-left origin); the recorder inverts exactly this.
    static Vector2 ToPixels(float x, float y, float width, float height) { return {x * width, (1.0f - y) * height}; }

private:
    std::vector<Event> m_events;
    RunSettings m_settings;
    size_t m_next = 0;
    Vector2 m_lastPosition;
};

}  // namespace engine
