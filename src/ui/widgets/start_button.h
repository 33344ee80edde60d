#pragma once
// A world-space start target with a collider; pressing it only leaves a trace.
#include "platform/core/component.h"

class StartButton : public engine::Component {
public:
    static constexpr const char* PRESSED_MESSAGE = "OnMouseDown";

    // Called when the pointer goes down on the object's collider.
    void OnMouseDown();
};
