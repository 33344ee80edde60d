#pragma once
// The base of pop-ups. ShowPopup builds a pop-up from its template, shows it and
// remembers the closed callback; Close plays the hide state (when the pop-up's
// UIAnimator has one), then runs the callback once and destroys the pop-up.
//
// A showing pop-up answers the back control (Esc) before the screens under it:
// OnBackPressed, which closes it unless a pop-up says otherwise.
//
// Editor fields: "m_showState" and "m_hideState" (UIAnimator states, empty for
// none), "m_destroyOnClose" (default true).
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/field_table.h"

namespace engine {

class Transform;
class UIAnimator;

class PopUpBase : public Component {
public:
    using Callback = std::function<void()>;

    static void DescribeFields(FieldTable<PopUpBase>& t) {
        t.Field("m_showState", &PopUpBase::m_showState)
            .Field("m_hideState", &PopUpBase::m_hideState)
            .Field("m_destroyOnClose", &PopUpBase::m_destroyOnClose);
    }

    // Builds the template (under parent, else under the default parent) and shows
    // the first PopUpBase on it. Null, logged, when the template cannot be built or
    // has no pop-up.
    static PopUpBase* ShowPopup(std::string_view templatePath, Callback closedCallback = {},
                                Transform* parent = nullptr);
    template <class T>
    static T* ShowPopup(std::string_view templatePath, Callback closedCallback = {}, Transform* parent = nullptr) {
        return dynamic_cast<T*>(ShowPopup(templatePath, std::move(closedCallback), parent));
    }
    // Where pop-ups go when no parent is given (the screen stack's canvas).
    static void SetDefaultParent(std::function<Transform*()> provider);

    // Shows an already built pop-up.
    void Show(Callback closedCallback = {});
    // Closes once; later calls do nothing.
    virtual void Close();

    // The UIAnimator states played on showing and closing (empty for none).
    void SetAnimationStates(std::string showState, std::string hideState) {
        m_showState = std::move(showState);
        m_hideState = std::move(hideState);
    }

    // The back control while this pop-up is the newest one showing. Closes it.
    virtual void OnBackPressed() { Close(); }
    // False for pop-ups the back control passes by (a fade that only covers the screen).
    virtual bool HandlesBack() const { return true; }

    bool IsShowing() const { return m_showing; }
    bool IsClosing() const { return m_closing; }

protected:
    void OnDestroy() override;
    virtual void OnShow() {}
    virtual void OnShowComplete() {}
    virtual void OnClose() {}

private:
    void FinishClose();
    void ListenForBack(bool listen);
    UIAnimator* Animator() const;

    std::string m_showState;
    std::string m_hideState;
    bool m_destroyOnClose = true;

    Callback m_closed;
    bool m_showing = false;
    bool m_closing = false;
    int m_backListener = 0;
};

}  // namespace engine
