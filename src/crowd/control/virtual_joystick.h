#pragma once
// A floating joystick: a press on a touch area sets its centre under the finger, and
// while the finger is down it reports the finger's offset from the centre, in screen
// widths times m_factor, to its controllable. Nothing is reported until the offset
// first leaves the dead zone; from then on every tick reports until the release. A
// finger further than m_followDistance from the centre drags the centre after it.
//
// Editor fields: "m_followDistance" (screen widths, default 0.3), "m_deadZone"
// ("Joystick dead area in screen terms [0,1]", default 0.05), "m_factor" ("Factor
// multiplier for the output (optional)", default 1), "m_canvas" ("Canvas
// (optional)": the canvas of the stick graphic).
#include "crowd/control/controllable_slot.h"
#include "crowd/control/controllables.h"
#include "crowd/control/touch_area.h"
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"
#include "platform/ui/canvas.h"

namespace ZBGameplay {

class VirtualJoystick : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<VirtualJoystick>& t) {
        t.Field("m_followDistance", &VirtualJoystick::m_followDistance)
            .Field("m_deadZone", &VirtualJoystick::m_deadZone)
            .Field("m_factor", &VirtualJoystick::m_factor)
            .Field("m_canvas", &VirtualJoystick::m_canvas);
    }

    // useFixedUpdate: report once per physics step instead of once per frame.
    void RegisterControllable(IJoyControllable* controllable, bool useFixedUpdate);
    void DeregisterControllble();
    // The stick graphic, shown at the centre while pressed (optional).
    void RegisterUIVisuals(engine::GameObject* visuals);
    // Reports a zero offset and recentres the stick under the finger.
    void ResetStickPosition();

    bool isDown() const { return m_mouseDown; }
    bool isMoving() const { return m_moving; }
    engine::Vector3 centre() const { return m_initialMousePress; }

    float m_followDistance = 0.3f;
    float m_deadZone = 0.05f;
    float m_factor = 1.0f;
    engine::Handle<engine::Canvas> m_canvas;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void OnInput(PressType press);
    void Press();
    void Release();
    void Tick();
    void PlaceVisuals();
    engine::Vector2 Pointer() const;

    ControllableSlot<IJoyControllable> m_controllable;
    engine::Handle<engine::GameObject> m_uiVisuals;
    bool m_mouseDown = false;
    engine::Vector3 m_initialMousePress;
    bool m_moving = false;
    bool m_useFixedUpdate = false;
    SubscriptionSet m_events;
};

}  // namespace ZBGameplay
