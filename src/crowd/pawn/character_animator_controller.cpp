/*
 * Writes one bool and one blend value to switch a character between running and idle. Both calls
 * do nothing while no animator is attached.
 */
#include "crowd/pawn/character_animator_controller.h"

#include "platform/anim/animator.h"
#include "platform/core/world.h"

void CharacterAnimatorController::DescribeFields(engine::FieldTable<CharacterAnimatorController>& t) {
    t.Field("m_characterAnimator", &CharacterAnimatorController::m_characterAnimator);
}

void CharacterAnimatorController::Awake() {
    if (!m_characterAnimator) m_characterAnimator = GetComponent<engine::Animator>();
}

void CharacterAnimatorController::PlayRunningAnim() {
    engine::Animator* animator = m_characterAnimator.get();
    if (!animator) return;
    animator->SetBool(PARAM_RUNNING2, true);
    animator->SetFloat(PARAM_RUN_WALK_BLEND, 1.0f);
}

void CharacterAnimatorController::PlayIdleAnim() {
    engine::Animator* animator = m_characterAnimator.get();
    if (!animator) return;
    animator->SetBool(PARAM_RUNNING2, false);
    // A fresh random blend on each call keeps characters that stop together from idling in step.
    animator->SetFloat(PARAM_IDLE_BLEND, world().random().Range(0.0f, 1.0f));
}
