#pragma once
// Reports how far the finger moved since the previous frame while a touch area is
// pressed (screen widths times m_factor), to an IDragControllable. Like the joystick,
// nothing is reported until the finger first moves further than the dead zone from
// the press point; from then on every frame reports.
//
// Editor fields: "m_deadZone" (screen widths, default 0.05), "m_factor" (default 1).
#include "crowd/control/controllable_slot.h"
#include "crowd/control/controllables.h"
#include "crowd/control/touch_area.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

namespace ZBGameplay {

class DragControl : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<DragControl>& t) {
        t.Field("m_deadZone", &DragControl::m_deadZone).Field("m_factor", &DragControl::m_factor);
    }

    void RegisterControllable(IDragControllable* controllable) { m_controllable.Set(controllable); }
    void DeregisterControllble() { m_controllable.Clear(); }
    // While down, the next report starts from where the finger is now.
    void ResetOffset();

    bool isDown() const { return m_mouseDown; }
    bool isMoving() const { return m_moving; }

    float m_deadZone = 0.05f;
    float m_factor = 1.0f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnInput(PressType press);
    engine::Vector3 Pointer() const;

    ControllableSlot<IDragControllable> m_controllable;
    bool m_mouseDown = false;
    engine::Vector3 m_initialMousePress;
    bool m_moving = false;
};

}  // namespace ZBGameplay
