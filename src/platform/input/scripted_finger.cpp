/*
 * Turns a JSON script or recorded session into a checked list of events and plays it into the
 * input system frame by frame. Load reads the text and hands it to Parse, which takes any session
 * settings first and then each event in order through an EventReader, carrying the previous time
 * and the finger's up or down state along. The first broken rule ends the parse with null and a
 * message, so Parse returns a player only for a wholly valid script. Poll then walks the list
 * once, with a cursor that only moves forward, pushing what has come due.
 */
#include "platform/input/scripted_finger.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/core/json_text.h"
#include "platform/core/world.h"

namespace engine {

namespace {

// Lets events written at a frame's time fire on that frame despite summing float steps.
constexpr double kTimeTolerance = 1e-6;
// Beyond any screen, even for a mouse dragged off the window.
constexpr double kMaxPixel = 1e6;
// A recorded frame longer than this is not one a run could have stepped.
constexpr double kMaxFrameSeconds = 60.0;

// Checks one JSON event and copies it into an Event. It refers to the item and to the caller's
// error string, so it must not outlive either. After a failure the Event may be half filled and
// has to be dropped, as Parse does.
struct EventReader {
    const nlohmann::json& item;
    std::string prefix;  // "<file>: event <i>: "
    std::string& error;

    // Returns false so that a check can record its message and leave in one statement.
    bool Fail(const std::string& what) {
        error = prefix + what;
        return false;
    }

    bool ReadFraction(const char* field, float& out) {
        auto it = item.find(field);
        const std::string message = std::string("'") + field + "' must be a number from 0 to 1";
        if (it == item.end() || !it->is_number()) return Fail(message);
        double v = it->get<double>();
        // The negated range also refuses NaN, which fails both comparisons. The test is made on
        // the double: 1.00000001 is refused here although it would round to 1.0f.
        if (!(v >= 0.0 && v <= 1.0)) return Fail(message);
        out = static_cast<float>(v);
        return true;
    }

    // The exact pixels a recording adds to a position; both or neither.
    bool ReadPixels(ScriptedFinger::Event& out) {
        auto px = item.find("px"), py = item.find("py");
        // Having neither is fine. With just one of them, the loop below meets the end iterator and
        // fails.
        if (px == item.end() && py == item.end()) return true;
        // Relies on hasPosition, so Read must call this after its switch on the type. Pixels on a
        // key event, or on an "up" without x and y, are refused here.
        if (!out.hasPosition) return Fail("'px' and 'py' go with 'x' and 'y'");
        for (auto it : {px, py}) {
            // The end test has to come first, since an end iterator must not be dereferenced.
            // Negative pixels are accepted, as a drag can leave the screen on either side.
            if (it == item.end() || !it->is_number() || !(std::fabs(it->get<double>()) <= kMaxPixel)) {
                return Fail("'px' and 'py' must both be numbers of pixels");
            }
        }
        out.hasPixels = true;
        out.px = px->get<float>();
        out.py = py->get<float>();
        return true;
    }

    // previousT is the time of the event before, 0 for the first. fingerDown is carried from call
    // to call and changes only after every other check has passed.
    bool Read(ScriptedFinger::Event& out, double previousT, bool& fingerDown) {
        if (!item.is_object()) {
            return Fail("must be an object such as {\"t\": 0, \"type\": \"down\", \"x\": 0.5, \"y\": 0.5}");
        }
        // A misspelt optional field, such as "Px", is reported here instead of being silently
        // ignored.
        for (auto it = item.begin(); it != item.end(); ++it) {
            const std::string& k = it.key();
            if (k != "t" && k != "type" && k != "x" && k != "y" && k != "px" && k != "py" && k != "key") {
                return Fail("unknown field '" + k + "'");
            }
        }
        auto t = item.find("t");
        if (t == item.end() || !t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0.0) {
            return Fail("'t' must be a number of seconds from 0");
        }
        out.t = t->get<double>();
        // Equal times are allowed: two events at 0.5 fire in the same poll, in list order.
        if (out.t < previousT) return Fail("'t' must not be earlier than the event before it");

        auto type = item.find("type");
        // A missing type or one that is not a string gives a blank name, which ends in the same
        // message as an unknown type.
        std::string name = type != item.end() && type->is_string() ? type->get<std::string>() : std::string();
        if (name == "down")
            out.type = ScriptedFinger::Type::Down;
        else if (name == "move")
            out.type = ScriptedFinger::Type::Move;
        else if (name == "up")
            out.type = ScriptedFinger::Type::Up;
        else if (name == "key")
            out.type = ScriptedFinger::Type::Key;
        else
            return Fail("'type' must be one of \"down\", \"move\", \"up\", \"key\"");

        bool hasX = item.contains("x"), hasY = item.contains("y");
        switch (out.type) {
            case ScriptedFinger::Type::Down:
            case ScriptedFinger::Type::Move:
                if (!ReadFraction("x", out.x) || !ReadFraction("y", out.y)) return false;
                out.hasPosition = true;
                break;
            case ScriptedFinger::Type::Up:
                // Either coordinate makes both required. With neither, hasPosition stays false and
                // Poll lifts the finger at its last position.
                if (hasX || hasY) {
                    if (!ReadFraction("x", out.x) || !ReadFraction("y", out.y)) return false;
                    out.hasPosition = true;
                }
                break;
            case ScriptedFinger::Type::Key:
                if (hasX) return Fail("'x' is not used by a \"key\" event");
                if (hasY) return Fail("'y' is not used by a \"key\" event");
                break;
        }
        if (!ReadPixels(out)) return false;
        auto key = item.find("key");
        if (out.type == ScriptedFinger::Type::Key) {
            if (key == item.end() || !key->is_string() || key->get<std::string>().empty()) {
                return Fail("'key' must be a key name such as \"a\"");
            }
            // Window key events pass through the same normalising, so a scripted key and a real
            // one carry the same name.
            out.key = InputSystem::NormaliseKeyName(key->get<std::string>());
        } else if (key != item.end()) {
            return Fail("'key' is only used by a \"key\" event");
        }

        // The finger has to be down to move or lift, and up to go down.
        if (out.type == ScriptedFinger::Type::Down) {
            // The state spans the whole list: down, up, down passes, while down, move, down fails
            // at the third event.
            if (fingerDown) return Fail("'type' is \"down\" but the finger is already down");
            fingerDown = true;
        } else if (out.type == ScriptedFinger::Type::Move) {
            if (!fingerDown) return Fail("'type' is \"move\" but the finger is up (no \"down\" before it)");
        } else if (out.type == ScriptedFinger::Type::Up) {
            if (!fingerDown) return Fail("'type' is \"up\" but the finger is already up");
            fingerDown = false;
        }
        return true;
    }
};

// The fields of a recorded session around its events (see the header).
bool ReadSettings(const nlohmann::json& doc, const std::string& name, ScriptedFinger::RunSettings& out,
                  std::string& error) {
    auto fail = [&](const std::string& what) {
        error = name + ": " + what;
        return false;
    };
    // An absent field counts as success and leaves value unset. Both bounds are inclusive.
    auto readInt = [&](const char* field, int64_t min, int64_t max, std::optional<int64_t>& value) {
        auto it = doc.find(field);
        if (it == doc.end()) return true;
        // A number written as 2.0 is a float to the JSON library and is refused. An unsigned value
        // too big for int64_t, such as 9223372036854775808, converts to a negative one and falls
        // below min, which is 0 or more in every call here.
        if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max) {
            return fail(std::string("'") + field + "' must be a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max));
        }
        value = it->get<int64_t>();
        return true;
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (k != "seed" && k != "level" && k != "stage" && k != "frames" && k != "width" && k != "height" &&
            k != "frameTimes" && k != "events") {
            return fail("unknown field '" + k + "'");
        }
    }
    // Read apart from readInt because a seed may use the full unsigned 64-bit range, beyond what
    // int64_t holds.
    if (auto seed = doc.find("seed"); seed != doc.end()) {
        if (!seed->is_number_unsigned() && !(seed->is_number_integer() && seed->get<int64_t>() >= 0)) {
            return fail("'seed' must be a non-negative whole number");
        }
        out.seed = seed->get<uint64_t>();
    }
    std::optional<int64_t> level, stage, frames, width, height;
    if (!readInt("level", 0, ScriptedFinger::kMaxLevelOrStage, level) ||
        !readInt("stage", 0, ScriptedFinger::kMaxLevelOrStage, stage) ||
        !readInt("frames", 0, std::numeric_limits<int64_t>::max(), frames) ||
        !readInt("width", ScriptedFinger::kMinScreenSide, ScriptedFinger::kMaxScreenSide, width) ||
        !readInt("height", ScriptedFinger::kMinScreenSide, ScriptedFinger::kMaxScreenSide, height)) {
        return false;
    }
    // Half a pair is an error, so below it is enough to test level or width before reading both.
    // The bounds already checked make the casts to int lossless.
    if (level.has_value() != stage.has_value()) return fail("'level' and 'stage' go together");
    if (width.has_value() != height.has_value()) return fail("'width' and 'height' go together");
    if (level) {
        out.level = static_cast<int>(*level);
        out.stage = static_cast<int>(*stage);
    }
    if (width) {
        out.width = static_cast<int>(*width);
        out.height = static_cast<int>(*height);
    }
    out.frames = frames;
    if (auto times = doc.find("frameTimes"); times != doc.end()) {
        if (!times->is_array()) return fail("'frameTimes' must be a list of seconds");
        out.frameTimes.reserve(times->size());
        for (size_t i = 0; i < times->size(); ++i) {
            const nlohmann::json& t = (*times)[i];
            // Both ends are allowed, so a frame of 0 seconds and one of exactly 60 pass.
            if (!t.is_number() || !std::isfinite(t.get<double>()) || t.get<double>() < 0.0 ||
                t.get<double>() > kMaxFrameSeconds) {
                return fail("'frameTimes' entry " + std::to_string(i) + " must be a number of seconds from 0 to " +
                            std::to_string(static_cast<int>(kMaxFrameSeconds)));
            }
            out.frameTimes.push_back(t.get<float>());
        }
    }
    return true;
}

}  // namespace

// A missing file gets a fixed wording, while any other read failure, such as a refused size,
// passes on the reader's own reason.
std::unique_ptr<ScriptedFinger> ScriptedFinger::Load(const std::string& path, std::string& error) {
    std::string text;
    const FileReadResult read = ReadRegularFile(path, kMaxFileBytes, text);
    if (!read.ok()) {
        error = path + (read.status == FileReadStatus::Missing ? std::string(": cannot be read") : ": " + read.reason);
        return nullptr;
    }
    return Parse(text, path, error);
}

std::unique_ptr<ScriptedFinger> ScriptedFinger::Parse(std::string_view text, const std::string& name,
                                                      std::string& error) {
    // Drops a message left from an earlier call, so error is empty after a success.
    error.clear();
    nlohmann::json doc;
    const JsonText::ParseOutcome outcome = JsonText::Parse(text, doc);
    if (!outcome.ok()) {
        error = name + ": is not valid JSON: " + outcome.message;
        return nullptr;
    }
    RunSettings settings;
    // Points at doc itself for a bare array, or into it for a recording, so doc must stay alive
    // and unchanged until the events are read.
    const nlohmann::json* list = &doc;
    // An object is a recording only with its list of events; anything else is a
    // mistaken script.
    if (doc.is_object() && doc.contains("events")) {
        if (!ReadSettings(doc, name, settings, error)) return nullptr;
        list = &doc["events"];
    }
    // Comparing the pointer with &doc tells which of the two forms was read, and so which message
    // fits.
    if (!list->is_array()) {
        error =
            name + (list != &doc ? ": 'events' must be a JSON array of events" : ": must be a JSON array of events");
        return nullptr;
    }
    std::vector<Event> events;
    events.reserve(list->size());
    bool fingerDown = false;
    double previousT = 0.0;
    for (size_t i = 0; i < list->size(); ++i) {
        // The reader writes straight into the caller's error, so on failure there is nothing left
        // to do but return null.
        EventReader reader{(*list)[i], name + ": event " + std::to_string(i) + ": ", error};
        Event e;
        if (!reader.Read(e, previousT, fingerDown)) return nullptr;
        previousT = e.t;
        events.push_back(std::move(e));
    }
    // For a bare array the settings are still at their defaults, with every optional unset and no
    // frame times.
    return std::make_unique<ScriptedFinger>(std::move(events), std::move(settings));
}

// On a 540 x 960 screen, fractions 0.5 and 0.8 give about (270, 192), counted from the
// bottom-left. Recorded pixels replace that result only when both sides match the recording.
Vector2 ScriptedFinger::PositionOf(const Event& e, float width, float height) const {
    // Exact float comparison works here because whole numbers up to kMaxScreenSide have exact
    // float values.
    const bool recordedScreen = m_settings.width && m_settings.height &&
                                static_cast<float>(*m_settings.width) == width &&
                                static_cast<float>(*m_settings.height) == height;
    if (e.hasPixels && recordedScreen) return {e.px, e.py};
    return ToPixels(e.x, e.y, width, height);
}

void ScriptedFinger::Poll(InputSystem& input, const World& world) {
    using K = InputEvent::Kind;
    const double now = world.time().unscaledTime;
    const float w = static_cast<float>(input.ScreenWidth());
    const float h = static_cast<float>(input.ScreenHeight());
    // One long frame can release several events, in list order. With the tolerance, an event at
    // 0.5 fires when now is 0.4999995. m_next is kept between calls, so no event fires twice, and
    // once it reaches the end Poll pushes nothing more.
    for (; m_next < m_events.size() && m_events[m_next].t <= now + kTimeTolerance; ++m_next) {
        const Event& e = m_events[m_next];
        // Must precede the push: an "up" without a position then reuses the place the last down or
        // move left here.
        if (e.hasPosition) m_lastPosition = PositionOf(e, w, h);
        switch (e.type) {
            case Type::Down: input.Push(InputEvent::Touch(K::TouchDown, kTouchId, m_lastPosition)); break;
            case Type::Move: input.Push(InputEvent::Touch(K::TouchMove, kTouchId, m_lastPosition)); break;
            case Type::Up: input.Push(InputEvent::Touch(K::TouchUp, kTouchId, m_lastPosition)); break;
            case Type::Key:
                // Both halves are pushed in the same poll, in this order, since no later event in
                // the script releases the key.
                input.Push(InputEvent::Key(K::KeyDown, e.key));
                input.Push(InputEvent::Key(K::KeyUp, e.key));
                break;
        }
    }
}

}  // namespace engine
