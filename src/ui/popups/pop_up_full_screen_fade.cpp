/*
 * Runs full-screen fades as chains of animator states, each step started by the finish callback of
 * the one before. Every step goes through Play.
 */
#include "ui/popups/pop_up_full_screen_fade.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

void PopUpFullScreenFade::Play(const char* state, engine::UIAnimator::Callback onFinished) {
    // Looked up on first use and again whenever the handle is empty.
    if (!m_animator) m_animator = GetComponent<engine::UIAnimator>();
    if (engine::UIAnimator* animator = m_animator.get()) {
        animator->PlayAnimation(state, std::move(onFinished));
        return;
    }
    engine::Log::Error(gameObject().Path(), "PopUpFullScreenFade has no UIAnimator");
    // Calling back without an animator keeps the chain going, so a caller waiting on the fade is
    // not left hanging.
    if (onFinished) onFinished();
}

void PopUpFullScreenFade::DoFade(Callback afterFadeInCallback, Callback finishedCallBack) {
    // A call during a running fade is ignored and its callbacks never run.
    if (m_doingFade) return;
    m_doingFade = true;
    Play(ANIM_FADEIN, [this, after = std::move(afterFadeInCallback), finished = std::move(finishedCallBack)]() mutable {
        if (after) after();
        Play(ANIM_FADEOUT, [this, finished = std::move(finished)] {
            Play(ANIM_IDLE);
            m_doingFade = false;
            if (finished) finished();
            Close();
        });
    });
}

void PopUpFullScreenFade::DoUpFade(Callback afterFadeInCallback) {
    Play(ANIM_FADEIN, [after = std::move(afterFadeInCallback)] {
        if (after) after();
    });
}

// The callback runs after the fade-out, whatever its parameter name says.
void PopUpFullScreenFade::DoDownFade(Callback afterFadeInCallback, bool close) {
    Play(ANIM_FADEOUT, [this, after = std::move(afterFadeInCallback), close] {
        if (after) after();
        if (close) {
            Close();
        } else {
            world().Destroy(&gameObject());
        }
    });
}
