/*
 * Starts and ends the red animation by playing one of two states on the UIAnimator of the
 * component's own object. Without an animator an error naming the object is logged and nothing
 * plays.
 */
#include "economy/timer/time_actions.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/publisher/ui_animator.h"

namespace ZBGameplay {

namespace {
void Play(engine::Component& owner, const char* state) {
    if (auto* animator = owner.gameObject().GetComponent<engine::UIAnimator>()) {
        animator->PlayAnimation(state);
    } else {
        engine::Log::Error("TimeActions on '" + owner.gameObject().name() + "': no UIAnimator");
    }
}
}  // namespace

void TimeActions::PlayRedAnim() { Play(*this, ANIM_TIMEWIDGET); }
void TimeActions::StopRedAnim() { Play(*this, ANIM_IDLE); }

}  // namespace ZBGameplay
