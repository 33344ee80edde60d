#include "crowd/control/touch_area.h"

namespace ZBGameplay {

void TouchArea::OnPointerDown(const engine::PointerEventData& eventData) {
    if (!m_supportMultiTouch) {
        if (s_pressed) return;
        m_lastTouchID = eventData.pointerId;
    }
    s_pressed = true;
    SendInputEvent(PressType::DOWN);
}

void TouchArea::OnPointerUp(const engine::PointerEventData& eventData) {
    if (!m_supportMultiTouch && eventData.pointerId != m_lastTouchID) return;
    s_pressed = false;
    SendInputEvent(PressType::UP);
}

void TouchArea::OnDisable() {
    // A press that can no longer end on this area ends now.
    if (!s_pressed) return;
    s_pressed = false;
    SendInputEvent(PressType::UP);
}

}  // namespace ZBGameplay
