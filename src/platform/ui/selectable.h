#pragma once
// A control the pointer can press. It is interactable when its own flag is set and
// every canvas group above it is interactable. While pressed it tints its target
// graphic with the pressed colour; a non-interactable control shows the disabled
// colour. Pointer-down and pointer-up reach the control (with the pointer id) even
// when it is not interactable, as the raw events they are; only an interactable
// control is selected by a press. A Button adds onClick, raised by a click on an
// interactable button.
//
// Selectable editor fields: "m_interactable", "m_targetGraphic" (a Graphic; the one
// on the same object when not set), "m_transition" ("None" | "ColorTint"),
// "m_normalColor", "m_pressedColor", "m_disabledColor".
#include <utility>

#include "platform/core/bound_event.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace engine {

enum class SelectableTransition { None, ColorTint };

template <>
struct EnumNames<SelectableTransition> {
    static constexpr bool defined = true;
    static constexpr std::pair<SelectableTransition, const char*> values[] = {
        {SelectableTransition::None, "None"},
        {SelectableTransition::ColorTint, "ColorTint"},
    };
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void DescribeFields(FieldTable<Selectable>& t) {
        t.Field("m_interactable", &Selectable::m_interactable)
            .Field("m_targetGraphic", &Selectable::m_targetGraphic)
            .Field("m_transition", &Selectable::m_transition)
            .Field("m_normalColor", &Selectable::m_normalColor)
            .Field("m_pressedColor", &Selectable::m_pressedColor)
            .Field("m_disabledColor", &Selectable::m_disabledColor);
    }

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Own flag and every canvas group above, and the object active and enabled.
    bool IsInteractable() const;
    bool isPointerDown() const { return m_pressCount > 0; }

    Graphic* targetGraphic() const { return m_targetGraphic.get(); }
    void SetTargetGraphic(Graphic* graphic) { m_targetGraphic = graphic; }

    // Raised after the control's own handling, with the pointer's id and position.
    UiEvent<const PointerEventData&>& onPointerDown() { return m_onPointerDown; }
    UiEvent<const PointerEventData&>& onPointerUp() { return m_onPointerUp; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

    // Refreshes the target graphic's tint from the state (the UI calls it every layout).
    void ApplyTransition();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    UiEvent<const PointerEventData&> m_onPointerDown;
    UiEvent<const PointerEventData&> m_onPointerUp;
    Handle<Graphic> m_targetGraphic;
    SelectableTransition m_transition = SelectableTransition::ColorTint;
    Color m_normalColor = Color::white();
    Color m_pressedColor{0.78431374f, 0.78431374f, 0.78431374f, 1.0f};
    Color m_disabledColor{0.78431374f, 0.78431374f, 0.78431374f, 0.5f};
    int m_pressCount = 0;  // pointers holding this control down
    bool m_interactable = true;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    // "m_onClick": the calls an asset binds to the click (see bound_event.h); they run
    // before the listeners code adds.
    static void DescribeFields(FieldTable<Button>& t) {
        t.Inherit<Selectable>().Field("m_onClick", &Button::m_boundOnClick);
    }

    UiEvent<>& onClick() { return m_onClick; }
    const BoundEvent& boundOnClick() const { return m_boundOnClick; }
    void OnPointerClick(const PointerEventData& eventData) override;
    // Clicks the button from code, as a press and release on it would.
    void Press();

private:
    void Click();

    UiEvent<> m_onClick;
    BoundEvent m_boundOnClick;
};

}  // namespace engine
