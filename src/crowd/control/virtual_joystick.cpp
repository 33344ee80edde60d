/*
 * Turns touch area presses into start, change and stop calls on one controllable. Press and
 * Release switch the state, and Tick, driven by either the frame or the physics step, measures the
 * pointer against a movable centre and reports the offset. Enabling connects to the shared touch
 * event, and disabling or destroying disconnects and ends a press in progress. An optional graphic
 * follows the centre.
 */
#include "crowd/control/virtual_joystick.h"

#include "platform/core/game_object.h"
#include "platform/input/input_system.h"
#include "platform/ui/rect_transform.h"

namespace ZBGameplay {

void VirtualJoystick::RegisterControllable(IJoyControllable* controllable, bool useFixedUpdate) {
    m_controllable.Set(controllable);
    m_useFixedUpdate = useFixedUpdate;
}

void VirtualJoystick::DeregisterControllble() { m_controllable.Clear(); }

void VirtualJoystick::RegisterUIVisuals(engine::GameObject* visuals) {
    m_uiVisuals = visuals;
    // A graphic registered in the middle of a press appears at once, and otherwise starts hidden.
    if (visuals) visuals->SetActive(m_mouseDown);
}

engine::Vector2 VirtualJoystick::Pointer() const { return engine::InputSystem::Of(world()).PointerPosition(); }

void VirtualJoystick::ResetStickPosition() {
    // The zero goes out whether or not the stick is down. The state flags are untouched, so a
    // stick already moving keeps reporting from the new centre.
    if (auto* c = m_controllable.get()) c->ControlChanged(engine::Vector2::zero());
    engine::Vector2 p = Pointer();
    m_initialMousePress = {p.x, p.y, 0.0f};
    PlaceVisuals();
}

void VirtualJoystick::OnEnable() {
    // Connecting twice would handle each press twice.
    if (!m_events.empty()) return;
    m_events += TouchArea::Input.Connect(InputEvent::Bind<&VirtualJoystick::OnInput>(this));
}

void VirtualJoystick::OnDisable() {
    m_events.reset();
    // Once disconnected, no release event arrives here, so the controllable is stopped now.
    // Clearing m_mouseDown afterwards keeps OnDestroy from stopping it again.
    if (m_mouseDown) {
        if (auto* c = m_controllable.get()) c->ControlStop();
    }
    m_mouseDown = false;
    m_moving = false;
}

void VirtualJoystick::OnDestroy() {
    m_events.reset();
    if (m_mouseDown) {
        if (auto* c = m_controllable.get()) c->ControlStop();
        m_mouseDown = false;
    }
}

void VirtualJoystick::Start() {
    // A controllable registered before Start takes precedence over one found on the same object.
    if (!m_controllable) m_controllable.Set(gameObject().GetComponent<IJoyControllable>());
    if (m_controllable && TouchArea::IsInputDown()) Press();
}

void VirtualJoystick::OnInput(PressType press) {
    if (press == PressType::DOWN) {
        Press();
    } else {
        Release();
    }
}

void VirtualJoystick::Press() {
    IJoyControllable* c = m_controllable.get();
    // Without a controllable the press is dropped and m_mouseDown stays false, so Tick stays idle
    // until a later Press succeeds.
    if (!c) return;
    m_mouseDown = true;
    c->ControlStart();
    engine::Vector2 p = Pointer();
    m_initialMousePress = {p.x, p.y, 0.0f};
    if (auto* visuals = m_uiVisuals.get()) visuals->SetActive(true);
    PlaceVisuals();
}

void VirtualJoystick::Release() {
    m_mouseDown = false;
    m_moving = false;
    if (auto* c = m_controllable.get()) c->ControlStop();
    if (auto* visuals = m_uiVisuals.get()) visuals->SetActive(false);
}

void VirtualJoystick::Update() {
    // m_useFixedUpdate lets exactly one of the two callbacks tick, so an offset is not reported
    // from both.
    if (!m_useFixedUpdate) Tick();
}

void VirtualJoystick::FixedUpdate() {
    if (m_useFixedUpdate) Tick();
}

void VirtualJoystick::Tick() {
    IJoyControllable* c = m_controllable.get();
    if (!m_mouseDown || !c) return;
    engine::InputSystem& input = engine::InputSystem::Of(world());
    const float width = static_cast<float>(input.ScreenWidth());
    engine::Vector2 p = input.PointerPosition();
    engine::Vector3 o = (engine::Vector3{p.x, p.y, 0.0f} - m_initialMousePress) / width;
    float length = o.magnitude();
    // m_moving latches until the press ends, so a finger coming back to the centre still reports
    // its small offsets, down to zero.
    if (length > m_deadZone) {
        m_moving = true;
    } else if (!m_moving) {
        return;
    }
    // With a width of 1000 and a follow distance of 0.3, a finger 400 pixels right of the centre
    // reports 0.3 before m_factor, and the centre moves 100 pixels right to sit 300 behind it.
    if (length > m_followDistance) {
        engine::Vector3 n = o / length;
        o = n * m_followDistance;
        m_initialMousePress = engine::Vector3{p.x, p.y, 0.0f} - n * (m_followDistance * width);
        PlaceVisuals();
    }
    c->ControlChanged(engine::Vector2{o.x, o.y} * m_factor);
}

void VirtualJoystick::PlaceVisuals() {
    engine::GameObject* visuals = m_uiVisuals.get();
    if (!visuals) return;
    auto* rect = visuals->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // The graphic sits in its canvas's units, from the canvas's bottom-left corner.
    engine::Canvas* canvas = m_canvas.get();
    if (!canvas) canvas = engine::Canvas::RootOf(*visuals);
    // Falls back to 1 without a canvas or a positive scale, which keeps the division below valid.
    // At scale 2, a centre at pixel (400, 200) is placed at (200, 100).
    float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::zero());
    rect->SetAnchoredPosition(engine::Vector2{m_initialMousePress.x, m_initialMousePress.y} / scale);
}

}  // namespace ZBGameplay
