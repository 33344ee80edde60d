#pragma once
// A user-interface element laid over the play area that tells the touch controls
// when the screen is pressed. It does not claim the pointer: presses on it are meant
// for the game. All touch areas share one pressed flag.
//
// Editor field: "m_supportMultiTouch" (default true: every finger presses and every
// lift releases; false: one finger at a time, and only its lift releases).
#include <cstdint>

#include "flow/events/delegate.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/ui/pointer_events.h"

namespace ZBGameplay {

enum class PressType { DOWN = 0, UP = 1 };
using InputEvent = Delegate<void(PressType press)>;

class TouchArea : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static void DescribeFields(engine::FieldTable<TouchArea>& t) {
        t.Field("m_supportMultiTouch", &TouchArea::m_supportMultiTouch);
    }

    static inline constinit MulticastEvent<InputEvent> Input;
    static inline bool s_pressed = false;

    static bool IsInputDown() { return s_pressed; }
    static void SendInputEvent(PressType press) { Input.Raise(press); }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    bool m_supportMultiTouch = true;
    int64_t m_lastTouchID = 0;

protected:
    void OnDisable() override;
};

}  // namespace ZBGameplay
