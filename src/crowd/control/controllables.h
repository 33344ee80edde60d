#pragma once
// What the toolkit's touch controls drive. Each control talks to one controllable:
// ControlStart when a press begins, ControlChanged with the control's offset while it
// moves (fractions of the screen width times the control's factor), ControlStop when
// the press ends or the control goes away.
#include "platform/core/vector.h"

namespace ZBGameplay {

class IJoyControllable {
public:
    virtual ~IJoyControllable() = default;
    virtual void ControlChanged(engine::Vector2 offset) = 0;
    virtual void ControlStop() = 0;
    virtual void ControlStart() = 0;
};

class IDragControllable {
public:
    virtual ~IDragControllable() = default;
    virtual void ControlChanged(engine::Vector2 offset) = 0;
    virtual void ControlStop() = 0;
    virtual void ControlStart() = 0;
};

class IOffsetControllable {
public:
    virtual ~IOffsetControllable() = default;
    virtual void ControlChanged(engine::Vector2 offset) = 0;
    virtual void ControlStop() = 0;
    virtual void ControlStart() = 0;
};

}  // namespace ZBGameplay
