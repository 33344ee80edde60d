#pragma once
// The counter of one named resource: counts towards each new value the way the money
// counter does, in steps of game time (it pauses while the game is paused), with
// thousands separators and no sound. The resource must be registered first.
#include <cstdint>
#include <string>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/haptics/haptics_manager.h"
#include "platform/tasks/timed_task.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

class ResourcesWidget : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<ResourcesWidget>& t);

    // Re-reads the resource and shows it at once.
    void Init();
    void SetValue(int64_t newValue, bool animate);
    int64_t value() const { return m_value; }
    int64_t shownValue() const { return m_followValue; }

    engine::Handle<engine::Text> m_currentValue;
    std::string m_resource;
    std::string m_resourceSuffix;
    std::string m_resourcePrefix;
    int m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;
    bool m_hapticsEnabled = false;
    float m_timeBetweenHaptics = 0.2f;
    ZBHaptics::HapticType m_hapticType = ZBHaptics::HapticType::LIGHT;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::TimedTask Count();
    void OnResourceValueChanged(const std::string& resource, int64_t newValue);
    void WriteText();

    float m_hapticTimer = 0.0f;
    int64_t m_value = 0;
    int64_t m_followValue = 0;
    SubscriptionSet m_events;
};

}  // namespace ZBGameplay
