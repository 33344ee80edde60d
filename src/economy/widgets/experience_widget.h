#pragma once
// The experience bar: the level and the next level as texts, and a fill that grows
// towards the progress in steps of game time (never less than m_stepValue, never
// animating a decrease). After a level-up it starts again from the new level.
#include <functional>
#include <string>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/tasks/timed_task.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

class ExperienceWidget : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<ExperienceWidget>& t);

    // Re-reads the level and progress and shows them at once.
    void Init();
    void SetValue(float newValue, bool animate);
    float value() const { return m_value; }
    float shownValue() const { return m_followValue; }

    engine::Handle<engine::Text> m_levelText;
    engine::Handle<engine::Text> m_nextLevelText;
    engine::Handle<engine::Image> m_progressImage;
    std::string m_suffix;
    std::string m_prefix;
    int m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;
    float m_stepValue = 0.02f;
    bool m_resetOnLevelUp = true;
    std::function<void()> ProgressAnimationEnded;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::TimedTask Bar();
    void OnXPChanged(float normalized);
    void OnLevelUp(int level);
    void WriteFill();

    bool m_leveledUp = false;
    float m_value = 0.0f;
    float m_followValue = 0.0f;
    SubscriptionSet m_events;
};

}  // namespace ZBGameplay
