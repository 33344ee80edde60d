#pragma once
// Reports the finger's offset from its press point while a touch area is pressed
// (screen widths times m_factor), to an IOffsetControllable: the joystick without a
// follow distance and without a graphic. Nothing is reported until the offset first
// leaves the dead zone; from then on every frame reports until the release.
//
// Editor fields: "m_deadZone" (screen widths, default 0.05), "m_factor" (default 1).
#include "crowd/control/controllable_slot.h"
#include "crowd/control/controllables.h"
#include "crowd/control/touch_area.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace ZBGameplay {

class OffsetControl : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<OffsetControl>& t) {
        t.Field("m_deadZone", &OffsetControl::m_deadZone).Field("m_factor", &OffsetControl::m_factor);
    }

    void RegisterControllable(IOffsetControllable* controllable) { m_controllable.Set(controllable); }
    void DeregisterControllble() { m_controllable.Clear(); }
    // While down, the offset is measured from where the finger is now.
    void ResetOffset();

    bool isDown() const { return m_mouseDown; }
    bool isMoving() const { return m_moving; }

    float m_deadZone = 0.05f;
    float m_factor = 1.0f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    void OnInput(PressType press);
    void Press();
    engine::Vector3 Pointer() const;

    ControllableSlot<IOffsetControllable> m_controllable;
    bool m_mouseDown = false;
    engine::Vector3 m_initialMousePress;
    bool m_moving = false;
};

}  // namespace ZBGameplay
