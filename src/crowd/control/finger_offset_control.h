#pragma once
// What the drag and offset controls share: while a touch area is pressed, the
// finger's offset from an anchor (screen widths times m_factor) goes to a
// controllable. Nothing is reported until the offset first leaves the dead zone;
// from then on every frame reports until the release. The drag control moves its
// anchor to the finger after each report (so it reports per-frame movement), the
// offset control keeps the press point. The drag control listens to the touch area
// from creation to destruction; the offset control, like the joystick, only while it
// is enabled, and disabling it while down stops its controllable.
//
// Editor fields: "m_deadZone" (screen widths, default 0.05), "m_factor" (default 1).
#include "crowd/control/controllable_slot.h"
#include "crowd/control/touch_area.h"
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"

namespace ZBGameplay {

template <class Controllable, class Derived>
class FingerOffsetControl : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<Derived>& t) {
        t.Field("m_deadZone", static_cast<float Derived::*>(&FingerOffsetControl::m_deadZone))
            .Field("m_factor", static_cast<float Derived::*>(&FingerOffsetControl::m_factor));
    }

    void RegisterControllable(Controllable* controllable) { m_controllable.Set(controllable); }
    void DeregisterControllble() { m_controllable.Clear(); }
    // While down, the next report is measured from where the finger is now.
    void ResetOffset() {
        if (m_mouseDown) m_anchor = Pointer();
    }

    bool isDown() const { return m_mouseDown; }
    bool isMoving() const { return m_moving; }

    float m_deadZone = 0.05f;
    float m_factor = 1.0f;

protected:
    enum class Listening { WhileAlive, WhileEnabled };
    // followFinger: the anchor moves to the finger after each report.
    FingerOffsetControl(bool followFinger, Listening listening)
        : m_followFinger(followFinger), m_listening(listening) {}

    void Awake() override {
        if (m_listening == Listening::WhileAlive) Listen(true);
    }
    void OnEnable() override {
        if (m_listening == Listening::WhileEnabled) Listen(true);
    }
    void OnDisable() override {
        if (m_listening != Listening::WhileEnabled) return;
        Listen(false);
        if (m_mouseDown) Release();
    }
    void OnDestroy() override { Listen(false); }

    void Update() override {
        Controllable* c = m_controllable.get();
        if (!m_mouseDown || !c) return;
        const float width = static_cast<float>(engine::InputSystem::Of(world()).ScreenWidth());
        const engine::Vector3 pointer = Pointer();
        const engine::Vector3 o = (pointer - m_anchor) / width;
        if (o.magnitude() > m_deadZone) {
            m_moving = true;
        } else if (!m_moving) {
            return;
        }
        c->ControlChanged(engine::Vector2{o.x, o.y} * m_factor);
        if (m_followFinger) m_anchor = pointer;
    }

    void Press() {
        Controllable* c = m_controllable.get();
        if (!c) return;
        m_mouseDown = true;
        c->ControlStart();
        m_anchor = Pointer();
    }

    Controllable* controllable() const { return m_controllable.get(); }

private:
    void Listen(bool on) {
        if (!on) {
            m_input.reset();
        } else if (!m_input.connected()) {
            m_input = TouchArea::Input.Connect(InputEvent::Bind<&FingerOffsetControl::OnInput>(this));
        }
    }
    void OnInput(PressType press) {
        if (press == PressType::DOWN) {
            Press();
        } else {
            Release();
        }
    }
    void Release() {
        m_mouseDown = false;
        m_moving = false;
        if (Controllable* c = m_controllable.get()) c->ControlStop();
    }

    engine::Vector3 Pointer() const {
        const engine::Vector2 p = engine::InputSystem::Of(world()).PointerPosition();
        return {p.x, p.y, 0.0f};
    }

    const bool m_followFinger;
    const Listening m_listening;
    ControllableSlot<Controllable> m_controllable;
    bool m_mouseDown = false;
    engine::Vector3 m_anchor;
    bool m_moving = false;
    Subscription m_input;
};

}  // namespace ZBGameplay
