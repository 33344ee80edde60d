#pragma once
// Plays animations while goods (or characters) are inside its trigger: an entry plays
// every trigger's active state, an exit schedules the inactive states after
// m_stopAnimationDelay. It keeps no count of what is inside: any exit schedules the
// stop and the next entry cancels the most recently scheduled one.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/tasks/timed_task.h"

class AnimationTriggerBox : public engine::Component {
public:
    static constexpr const char* CHARACTER_LAYER = "CharacterReference";
    static constexpr const char* PICKUP_LAYER = "Pickupable";

    enum class TriggerType : int { PICKUPS = 0, CHARACTERS = 1 };

    struct AnimationTriggerData {
        static void DescribeFields(engine::FieldTable<AnimationTriggerData>& t) {
            t.Field("TargetAnimator", &AnimationTriggerData::TargetAnimator)
                .Field("ActiveAnimationName", &AnimationTriggerData::ActiveAnimationName)
                .Field("DeactiveAnimationName", &AnimationTriggerData::DeactiveAnimationName);
        }
        engine::Handle<engine::Animator> TargetAnimator;
        std::string ActiveAnimationName;
        std::string DeactiveAnimationName;
    };

    static void DescribeFields(engine::FieldTable<AnimationTriggerBox>& t);

    std::vector<AnimationTriggerData> m_animationTriggers;
    TriggerType m_triggerType = TriggerType::PICKUPS;
    float m_stopAnimationDelay = 0.5f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    bool Watched(const engine::Collider& other) const;
    void PlayAll(bool active) const;
    engine::TimedTask StopAnimations();

    int m_pickupLayerMask = -1;
    int m_pawnLayerMask = -1;
    engine::TaskHandle m_stopAnimsTask;
};

template <>
struct engine::EnumNames<AnimationTriggerBox::TriggerType> {
    static constexpr bool defined = true;
    static constexpr std::pair<AnimationTriggerBox::TriggerType, const char*> values[] = {
        {AnimationTriggerBox::TriggerType::PICKUPS, "PICKUPS"},
        {AnimationTriggerBox::TriggerType::CHARACTERS, "CHARACTERS"},
    };
};
