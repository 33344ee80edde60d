#pragma once
// A full-screen black cover for hiding a change of scene or screen: it fades in,
// lets the caller swap what is underneath, and fades out again.
#include <functional>

#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/publisher/ui_animator.h"

class PopUpFullScreenFade : public engine::PopUpBase {
public:
    static constexpr const char* POPUP_PATH = "Prefabs/Popups/PopUpFullScreenFade";
    static constexpr const char* ANIM_IDLE = "Idle";
    static constexpr const char* ANIM_FADEIN = "FadeIn";
    static constexpr const char* ANIM_FADEOUT = "FadeOut";

    static void DescribeFields(engine::FieldTable<PopUpFullScreenFade>& t) {
        t.Inherit<engine::PopUpBase>().Field("m_animator", &PopUpFullScreenFade::m_animator);
    }

    // In, afterFadeInCallback, out, then Idle, finishedCallBack and Close. Ignored
    // (neither callback runs) while an earlier DoFade is still going.
    void DoFade(Callback afterFadeInCallback, Callback finishedCallBack = {});
    // Only the way in; the cover stays up.
    void DoUpFade(Callback afterFadeInCallback);
    // Only the way out; then closes, or with close false removes the cover without
    // running the closed callback.
    void DoDownFade(Callback afterFadeInCallback, bool close = true);

    bool doingFade() const { return m_doingFade; }
    // The cover only hides a change underneath: the back control passes it by.
    bool HandlesBack() const override { return false; }

    engine::Handle<engine::UIAnimator> m_animator;

private:
    // Plays a state; without an animator the flow goes straight on.
    void Play(const char* state, engine::UIAnimator::Callback onFinished = {});

    bool m_doingFade = false;
};
