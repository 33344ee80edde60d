/*
 * Turns pointer movement during a press into offsets for one controllable. OnInput opens and
 * closes the press, and Update measures from the stored point and then moves that point to the
 * pointer.
 */
#include "crowd/control/drag_control.h"

#include "platform/input/input_system.h"

namespace ZBGameplay {

engine::Vector3 DragControl::Pointer() const {
    engine::Vector2 p = engine::InputSystem::Of(world()).PointerPosition();
    return {p.x, p.y, 0.0f};
}

void DragControl::ResetOffset() {
    // Without a press there is nothing to reset, since the next one stores its own starting point.
    if (m_mouseDown) m_initialMousePress = Pointer();
}

void DragControl::Awake() { TouchArea::Input.Subscribe(InputEvent::Bind<&DragControl::OnInput>(this)); }

void DragControl::OnDestroy() { TouchArea::Input.Unsubscribe(InputEvent::Bind<&DragControl::OnInput>(this)); }

void DragControl::OnInput(PressType press) {
    if (press == PressType::DOWN) {
        IDragControllable* c = m_controllable.get();
        // A press with no controllable is ignored as a whole; registering one later does not start
        // it.
        if (!c) return;
        m_mouseDown = true;
        c->ControlStart();
        m_initialMousePress = Pointer();
    } else {
        m_mouseDown = false;
        m_moving = false;
        if (auto* c = m_controllable.get()) c->ControlStop();
    }
}

void DragControl::Update() {
    IDragControllable* c = m_controllable.get();
    if (!m_mouseDown || !c) return;
    const float width = static_cast<float>(engine::InputSystem::Of(world()).ScreenWidth());
    engine::Vector3 pointer = Pointer();
    engine::Vector3 o = (pointer - m_initialMousePress) / width;
    // With a width of 1000 and a dead zone of 0.05, a pointer 40 pixels from the press gives 0.04
    // and reports nothing. The stored point stays put, so slow movement adds up: at 60 pixels,
    // 0.06 is reported, and 5 pixels more in the next frame report 0.005.
    if (o.magnitude() > m_deadZone) {
        m_moving = true;
    } else if (!m_moving) {
        return;
    }
    c->ControlChanged(engine::Vector2{o.x, o.y} * m_factor);
    m_initialMousePress = pointer;
}

}  // namespace ZBGameplay
