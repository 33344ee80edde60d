#pragma once
// Pointer events of the UI. A component that wants them derives from the handler
// interfaces below next to Component; the UI sends each event to the first object,
// from the one hit upwards through its parents, that has an enabled component
// handling it. The release goes to the object that took the press; a click follows
// when the release lands on the same object.
#include <cstdint>

#include "platform/core/vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
    // -1 for the mouse's primary button, the finger id for a touch.
    int64_t pointerId = 0;
    // Pixels from the screen's bottom-left corner, y up (as the input system's).
    Vector2 position;
    Vector2 pressPosition;
    GameObject* pointerPress = nullptr;           // the object that took the press, if any
    GameObject* pointerCurrentRaycast = nullptr;  // what is under the pointer now
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
