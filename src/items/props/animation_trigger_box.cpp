#include "items/props/animation_trigger_box.h"

#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/physics/collider.h"

void AnimationTriggerBox::DescribeFields(engine::FieldTable<AnimationTriggerBox>& t) {
    t.Field("m_animationTriggers", &AnimationTriggerBox::m_animationTriggers)
        .Field("m_triggerType", &AnimationTriggerBox::m_triggerType)
        .Field("m_stopAnimationDelay", &AnimationTriggerBox::m_stopAnimationDelay);
}

// Before the first tick: contacts can arrive in the fixed steps of the first frame.
void AnimationTriggerBox::Awake() {
    m_pickupLayerMask = engine::ProjectSettings::NameToLayer(PICKUP_LAYER);
    m_pawnLayerMask = engine::ProjectSettings::NameToLayer(CHARACTER_LAYER);
}

bool AnimationTriggerBox::Watched(const engine::Collider& other) const {
    const int layer = m_triggerType == TriggerType::PICKUPS ? m_pickupLayerMask : m_pawnLayerMask;
    return layer >= 0 && other.gameObject().layer() == layer;
}

void AnimationTriggerBox::PlayAll(bool active) const {
    for (const AnimationTriggerData& trigger : m_animationTriggers) {
        engine::Animator* animator = trigger.TargetAnimator.get();
        const std::string& state = active ? trigger.ActiveAnimationName : trigger.DeactiveAnimationName;
        if (animator && !state.empty()) animator->Play(state);
    }
}

void AnimationTriggerBox::OnTriggerEnter(engine::Collider& other) {
    if (!Watched(other)) return;
    StopTask(m_stopAnimsTask);
    PlayAll(true);
}

void AnimationTriggerBox::OnTriggerExit(engine::Collider& other) {
    if (!Watched(other)) return;
    m_stopAnimsTask = StartTask(StopAnimations());
}

engine::TimedTask AnimationTriggerBox::StopAnimations() {
    co_await engine::WaitForSeconds(m_stopAnimationDelay);
    PlayAll(false);
}
