/*
 * Relays touch area presses to a controllable as start, change and stop calls. OnInput and Press
 * set the down state and the press point, and Update measures the pointer against that point each
 * frame while the state holds.
 */
#include "crowd/control/offset_control.h"

#include "platform/input/input_system.h"

namespace ZBGameplay {

engine::Vector3 OffsetControl::Pointer() const {
    engine::Vector2 p = engine::InputSystem::Of(world()).PointerPosition();
    return {p.x, p.y, 0.0f};
}

void OffsetControl::ResetOffset() {
    // The next offset is measured from here, while m_moving is kept, so reporting goes on without
    // leaving the dead zone again.
    if (m_mouseDown) m_initialMousePress = Pointer();
}

void OffsetControl::Awake() { TouchArea::Input.Subscribe(InputEvent::Bind<&OffsetControl::OnInput>(this)); }

// The event is static and outlives this component, so a binding left behind would call into a
// destroyed object.
void OffsetControl::OnDestroy() { TouchArea::Input.Unsubscribe(InputEvent::Bind<&OffsetControl::OnInput>(this)); }

void OffsetControl::Start() {
    if (m_controllable && TouchArea::IsInputDown()) Press();
}

void OffsetControl::OnInput(PressType press) {
    if (press == PressType::DOWN) {
        Press();
    } else {
        m_mouseDown = false;
        m_moving = false;
        if (auto* c = m_controllable.get()) c->ControlStop();
    }
}

void OffsetControl::Press() {
    IOffsetControllable* c = m_controllable.get();
    if (!c) return;
    m_mouseDown = true;
    c->ControlStart();
    m_initialMousePress = Pointer();
}

void OffsetControl::Update() {
    IOffsetControllable* c = m_controllable.get();
    if (!m_mouseDown || !c) return;
    const float width = static_cast<float>(engine::InputSystem::Of(world()).ScreenWidth());
    engine::Vector3 o = (Pointer() - m_initialMousePress) / width;
    // With a width of 1000 and a dead zone of 0.05, the first report needs more than 50 pixels;
    // after that, smaller offsets are reported too.
    if (o.magnitude() > m_deadZone) {
        m_moving = true;
    } else if (!m_moving) {
        return;
    }
    c->ControlChanged(engine::Vector2{o.x, o.y} * m_factor);
}

}  // namespace ZBGameplay
