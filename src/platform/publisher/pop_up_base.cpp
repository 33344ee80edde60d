/*
 * Runs a pop-up from building its template to the closed callback. Show and Close each set the
 * flags, call their hook and play a state if the animator has it; the end of the animation, or the
 * same call when there is none, leads to OnShowComplete or FinishClose. The back subscription is
 * held from Show until FinishClose or OnDestroy.
 */
#include "platform/publisher/pop_up_base.h"

#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/publisher/ui_animator.h"
#include "platform/window/back_action.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a provider can be set at any point of
// start-up.
std::function<Transform*()>& DefaultParent() {
    static std::function<Transform*()> provider;
    return provider;
}

}  // namespace

void PopUpBase::SetDefaultParent(std::function<Transform*()> provider) { DefaultParent() = std::move(provider); }

PopUpBase* PopUpBase::ShowPopup(std::string_view templatePath, Callback closedCallback, Transform* parent) {
    // The provider is asked for each pop-up, so it may return a different parent each time.
    if (!parent && DefaultParent()) parent = DefaultParent()();
    GameObject* object = Instantiate(templatePath, parent);
    if (!object) return nullptr;  // Instantiate has logged why
    auto* popUp = object->GetComponentInChildren<PopUpBase>(true);
    if (!popUp) {
        Log::Error(object->Path(), "template \"" + std::string(templatePath) + "\" has no pop-up");
        return nullptr;
    }
    popUp->Show(std::move(closedCallback));
    return popUp;
}

UIAnimator* PopUpBase::Animator() const { return GetComponent<UIAnimator>(); }

void PopUpBase::ListenForBack(bool listen) {
    // A listener id of 0 means not subscribed, which makes repeated calls harmless in both
    // directions. HandlesBack is asked only here, when subscribing.
    if (listen && m_backListener == 0 && HandlesBack()) {
        m_backListener = BackAction::Subscribe([this] {
            // A closing pop-up is on its way out: the back goes to what is under it.
            if (m_closing) return false;
            OnBackPressed();
            return true;
        });
    } else if (!listen && m_backListener != 0) {
        BackAction::Unsubscribe(m_backListener);
        m_backListener = 0;
    }
}

// The subscription captures this, so it must not outlive the component.
void PopUpBase::OnDestroy() { ListenForBack(false); }

void PopUpBase::Show(Callback closedCallback) {
    m_closed = std::move(closedCallback);
    m_showing = true;
    m_closing = false;
    ListenForBack(true);
    OnShow();
    UIAnimator* animator = Animator();
    if (animator && !m_showState.empty() && animator->HasState(m_showState)) {
        animator->PlayAnimation(m_showState, [this] { OnShowComplete(); });
    } else {
        OnShowComplete();
    }
}

void PopUpBase::Close() {
    if (!m_showing || m_closing) return;
    m_closing = true;
    OnClose();
    UIAnimator* animator = Animator();
    if (animator && !m_hideState.empty() && animator->HasState(m_hideState)) {
        animator->PlayAnimation(m_hideState, [this] { FinishClose(); });
    } else {
        FinishClose();
    }
}

void PopUpBase::FinishClose() {
    ListenForBack(false);
    m_showing = false;
    m_closing = false;
    // Moved to a local so the callback does not depend on this object after Destroy, and cannot
    // run twice. It runs last, when the pop-up no longer counts as showing.
    Callback closed = std::move(m_closed);
    m_closed = {};
    if (m_destroyOnClose) world().Destroy(&gameObject());
    if (closed) closed();
}

}  // namespace engine
