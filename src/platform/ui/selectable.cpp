/*
 * Keeps a control's pressed and interactable state and shows it as a tint on the target graphic.
 * Pointer events change a press count, ApplyTransition derives the tint from the current state,
 * and listeners run last, so they see the state already updated.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"

namespace engine {

void Selectable::Awake() {
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // The release may not arrive once the control is disabled; a count left over would show it
    // pressed when enabled again.
    m_pressCount = 0;
    ApplyTransition();
}

void Selectable::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) {
        // A control that stops being interactable lets go of the selection.
        if (EventSystem::Exist() && EventSystem::current()->currentSelectedGameObject() == &gameObject()) {
            EventSystem::current()->SetSelectedGameObject(nullptr);
        }
    }
    ApplyTransition();
}

bool Selectable::IsInteractable() const {
    if (!m_interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the control's own object, so a group there counts too. Disabled groups
    // are skipped.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject().GetComponents<CanvasGroup>(groups);
        for (const CanvasGroup* g : groups) {
            if (g->enabled() && !g->interactable()) return false;
        }
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
    // Counts pointers, not just a flag: with two fingers down, lifting one leaves 1 and the
    // control still pressed.
    ++m_pressCount;
    if (IsInteractable()) EventSystem::current()->SetSelectedGameObject(&gameObject());
    ApplyTransition();
    m_onPointerDown.Invoke(eventData);
}

void Selectable::OnPointerUp(const PointerEventData& eventData) {
    if (m_pressCount > 0) --m_pressCount;
    ApplyTransition();
    m_onPointerUp.Invoke(eventData);
}

void Selectable::ApplyTransition() {
    Graphic* graphic = m_targetGraphic.get();
    if (!graphic) return;
    if (m_transition == SelectableTransition::None) {
        // White clears a tint left from before the transition was turned off.
        graphic->SetTransitionTint(Color::white());
        return;
    }
    Color tint = m_normalColor;
    if (!IsInteractable())
        tint = m_disabledColor;
    else if (m_pressCount > 0)
        tint = m_pressedColor;
    graphic->SetTransitionTint(tint);
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) { Click(); }

void Button::Press() { Click(); }

// Pointer clicks and Press both end here, so code cannot click a non-interactable button either.
void Button::Click() {
    if (!IsInteractable()) return;
    m_boundOnClick.Invoke();
    onClick().Invoke();
}

}  // namespace engine
