#pragma once
// One raw happening of the pointer, a touch or the keyboard, as the window or the
// scripted finger hands it to the input system. Positions are screen pixels with
// the origin at the bottom-left corner and y growing upwards, the convention of
// every pointer position the input system reports.
#include <cstdint>
#include <string>

#include "platform/core/vector.h"

namespace engine {

struct InputEvent {
    enum class Kind : uint8_t {
        MouseDown,  // button, position
        MouseUp,    // button, position
        MouseMove,  // position
        TouchDown,  // touchId, position
        TouchMove,  // touchId, position
        TouchUp,    // touchId, position
        KeyDown,    // key
        KeyUp,      // key
    };

    Kind kind = Kind::MouseMove;
    int button = 0;       // 0 primary (left), 1 secondary (right), 2 middle
    int64_t touchId = 0;  // the platform's finger id, unique while the finger is down
    Vector2 position;     // pixels, bottom-left origin, y up
    std::string key;      // lower-case key name: "a", "space", "escape", "left shift"

    static InputEvent Mouse(Kind kind, int button, Vector2 position) {
        InputEvent e;
        e.kind = kind;
        e.button = button;
        e.position = position;
        return e;
    }
    static InputEvent Touch(Kind kind, int64_t touchId, Vector2 position) {
        InputEvent e;
        e.kind = kind;
        e.touchId = touchId;
        e.position = position;
        return e;
    }
    static InputEvent Key(Kind kind, std::string key) {
        InputEvent e;
        e.kind = kind;
        e.key = std::move(key);
        return e;
    }
};

}  // namespace engine
