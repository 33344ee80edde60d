#pragma once
// Lets the control tutorial start the round: its animation or button calls GOEvent,
// which starts the game as the start screen's button does.
#include "platform/core/component.h"

class ControlFTUE : public engine::Component {
public:
    void GOEvent();
};
