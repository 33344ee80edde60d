#include "items/props/animation_trigger_box.h"

#include "items/pickupable.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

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

// Goods change layers as they sleep and wake ("PickupableSleep", their own "Item"), so
// a goods box knows them by their body, not by a layer: a solid collider of a body
// that is one of the goods (its hand zones are triggers and do not count).
bool AnimationTriggerBox::Watched(const engine::Collider& other) const {
    const int layer = other.gameObject().layer();
    if (m_triggerType == TriggerType::CHARACTERS) return m_pawnLayerMask >= 0 && layer == m_pawnLayerMask;
    if (m_pickupLayerMask >= 0 && layer == m_pickupLayerMask) return true;
    if (other.isTrigger()) return false;
    const engine::Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject().GetComponent<Pickupable>() != nullptr;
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
