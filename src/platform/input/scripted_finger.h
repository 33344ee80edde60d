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
#include <memory>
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
    };
    static constexpr int64_t kTouchId = 0;
    // Larger scripts are refused unread: an hour of recorded play is well under 1 MiB.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    explicit ScriptedFinger(std::vector<Event> events) : m_events(std::move(events)) {}

    // Null with error "<path>: event <i>: ..." when the file is unreadable or malformed.
    static std::unique_ptr<ScriptedFinger> Load(const std::string& path, std::string& error);
    // The same for text already read; name stands for the file in messages.
    static std::unique_ptr<ScriptedFinger> Parse(std::string_view text, const std::string& name, std::string& error);

    // Hands the input system every event that is due by the world's unscaled time.
    void Poll(InputSystem& input, const World& world) override;

    const std::vector<Event>& events() const { return m_events; }
    bool finished() const { return m_next >= m_events.size(); }

private:
    std::vector<Event> m_events;
    size_t m_next = 0;
    Vector2 m_lastPosition;
};

}  // namespace engine
