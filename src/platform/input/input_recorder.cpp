/*
 * Turns the input state of successive frames into a list of script events and prints that list as
 * JSON. CaptureFrame compares the pointer with what was last recorded, adds at most one pointer
 * event, then adds the keys pressed. It has to run once per frame, after the input system's
 * BeginFrame and with times that don't decrease, because the list is kept sorted by time. ToJson
 * only reads what has been gathered.
 */
#include "platform/input/input_recorder.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/input/input_system.h"

namespace engine {

namespace {

const char* TypeName(ScriptedFinger::Type type) {
    switch (type) {
        case ScriptedFinger::Type::Down: return "down";
        case ScriptedFinger::Type::Move: return "move";
        case ScriptedFinger::Type::Up: return "up";
        case ScriptedFinger::Type::Key: return "key";
    }
    return "key";
}

nlohmann::json EventJson(const ScriptedFinger::Event& e) {
    nlohmann::json j = nlohmann::json::object();
    j["t"] = e.t;
    j["type"] = TypeName(e.type);
    if (e.hasPosition) {
        j["x"] = static_cast<double>(e.x);
        j["y"] = static_cast<double>(e.y);
    }
    if (e.hasPixels) {
        j["px"] = static_cast<double>(e.px);
        j["py"] = static_cast<double>(e.py);
    }
    if (e.type == ScriptedFinger::Type::Key) j["key"] = e.key;
    return j;
}

}  // namespace

// Example: pixel 240 of 960 is 0.25, or 0.75 counted from the top. A pointer outside the screen is
// clamped to the edge. The negated test also sends a NaN size to 0.
float InputRecorder::FractionFor(float pixel, float size, bool fromTop) {
    if (!(size > 0.0f)) return 0.0f;
    const float share = pixel / size;
    return std::clamp(fromTop ? 1.0f - share : share, 0.0f, 1.0f);
}

void InputRecorder::Add(ScriptedFinger::Type type, double time, Vector2 position, float width, float height) {
    ScriptedFinger::Event e;
    e.t = time;
    e.type = type;
    e.hasPosition = true;
    e.x = FractionFor(position.x, width, false);
    // The pointer's y grows upwards while the script's fraction counts down from the top, so only
    // y is flipped. The raw pixels below keep the input system's direction.
    e.y = FractionFor(position.y, height, true);
    e.hasPixels = true;
    e.px = position.x;
    e.py = position.y;
    m_events.push_back(std::move(e));
    m_last = position;
}

void InputRecorder::CaptureFrame(const InputSystem& input, double time, double previousTime,
                                 bool escapeRaisedBeforeFrame) {
    using Type = ScriptedFinger::Type;
    const float w = static_cast<float>(input.ScreenWidth());
    const float h = static_cast<float>(input.ScreenHeight());
    const Vector2 pointer = input.PointerPosition();
    // At most one change of the pointer per frame: pressed and released never share one.
    if (input.PointerPressed() && !m_down) {
        Add(Type::Down, time, pointer, w, h);
        m_down = true;
    } else if (input.PointerReleased() && m_down) {
        Add(Type::Up, time, pointer, w, h);
        // Moves are compared with the last recorded position, so a finger at rest adds no events.
        m_down = false;
    } else if (input.PointerHeld() && m_down && !(pointer == m_last)) {
        Add(Type::Move, time, pointer, w, h);
    }
    for (const std::string& key : input.keysPressed()) {
        ScriptedFinger::Event e;
        e.type = Type::Key;
        e.key = key;
        e.t = escapeRaisedBeforeFrame && key == "escape" ? previousTime : time;
        // Written a frame early, it goes before this frame's pointer change.
        auto at = std::upper_bound(m_events.begin(), m_events.end(), e.t,
                                   [](double t, const ScriptedFinger::Event& other) { return t < other.t; });
        m_events.insert(at, std::move(e));
    }
}

std::string InputRecorder::ToJson(ScriptedFinger::RunSettings settings) const {
    // In a fixed order, the run's facts first, so a person can read the head of the file.
    std::vector<std::pair<const char*, nlohmann::json>> head;
    if (settings.seed) head.emplace_back("seed", *settings.seed);
    // Level and stage are written only as a pair, and so are width and height below.
    if (settings.level && settings.stage) {
        head.emplace_back("level", *settings.level);
        head.emplace_back("stage", *settings.stage);
    }
    if (settings.frames) head.emplace_back("frames", *settings.frames);
    if (settings.width && settings.height) {
        head.emplace_back("width", *settings.width);
        head.emplace_back("height", *settings.height);
    }
    if (!m_frameTimes.empty()) {
        nlohmann::json times = nlohmann::json::array();
        for (float t : m_frameTimes) times.push_back(static_cast<double>(t));
        head.emplace_back("frameTimes", std::move(times));
    }
    std::string out = "{";
    // Joined by hand because an nlohmann::json object would sort its names alphabetically. Each
    // value still goes through dump, which does the quoting and escaping.
    for (const auto& [name, value] : head) out += "\"" + std::string(name) + "\": " + value.dump() + ",\n ";
    out += "\"events\": [";
    for (size_t i = 0; i < m_events.size(); ++i) out += (i ? ",\n  " : "\n  ") + EventJson(m_events[i]).dump();
    out += m_events.empty() ? "]}\n" : "\n]}\n";
    return out;
}

}  // namespace engine
