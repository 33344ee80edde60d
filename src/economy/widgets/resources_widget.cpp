/*
 * Shows one resource, picked by name, as a formatted number that counts towards its real value.
 * Awake subscribes, shows the current value and starts a count task that loops without end.
 * Resource events only move the target through SetValue, and the Tally functions work out each
 * step. Code that changes m_followValue must call WriteText afterwards, or the screen keeps the
 * old number.
 */
#include "economy/widgets/resources_widget.h"

#include "economy/number_format.h"
#include "economy/resources/resources_manager.h"
#include "economy/widgets/tally.h"

namespace ZBGameplay {

void ResourcesWidget::DescribeFields(engine::FieldTable<ResourcesWidget>& t) {
    t.Field("m_currentValue", &ResourcesWidget::m_currentValue)
        .Field("m_resource", &ResourcesWidget::m_resource)
        .Field("m_resourceSuffix", &ResourcesWidget::m_resourceSuffix)
        .Field("m_resourcePrefix", &ResourcesWidget::m_resourcePrefix)
        .Field("m_valueInterpSpeed", &ResourcesWidget::m_valueInterpSpeed)
        .Field("m_valueDelay", &ResourcesWidget::m_valueDelay)
        .Field("m_hapticsEnabled", &ResourcesWidget::m_hapticsEnabled)
        .Field("m_timeBetweenHaptics", &ResourcesWidget::m_timeBetweenHaptics)
        .Field("m_hapticType", &ResourcesWidget::m_hapticType);
}

void ResourcesWidget::Awake() {
    m_events += ResourcesManager::ResourceValueChanged.Connect(
        StringLongDelegate::Bind<&ResourcesWidget::OnResourceValueChanged>(this));
    Init();
    StartTask(Count());
}

void ResourcesWidget::OnDestroy() { m_events.reset(); }

// Call this again after changing m_resource; otherwise the old resource's number stays until the
// new one next changes.
void ResourcesWidget::Init() {
    ResourcesManager* resources = ResourcesManager::Instance();
    // An unregistered resource is logged by the manager and shows as 0.
    SetValue(resources && resources->IsRegistered(m_resource) ? resources->GetResource(m_resource) : 0, false);
}

void ResourcesWidget::OnResourceValueChanged(const std::string& resource, int64_t newValue) {
    if (resource == m_resource) SetValue(newValue, true);
}

void ResourcesWidget::SetValue(int64_t newValue, bool animate) {
    // With 40 on screen on the way to 80, an animated change to 200 shows 80 at once and counts on
    // from there.
    Tally::Retarget(m_followValue, m_value, newValue, animate);
    WriteText();
}

engine::TimedTask ResourcesWidget::Count() {
    for (;;) {
        co_await engine::WaitForSeconds{m_valueDelay};
        // Idle rounds also skip the haptics, so m_hapticTimer keeps its value from one count to
        // the next.
        if (m_followValue == m_value) continue;
        // Step itself treats a speed below 1 as 1, so m_valueInterpSpeed needs no clamp here.
        m_followValue = Tally::Step(m_followValue, m_value, m_valueInterpSpeed);
        // Scaled time, to match the game-time wait above.
        Tally::TickHaptics(m_hapticsEnabled, m_timeBetweenHaptics, m_hapticType, m_hapticTimer,
                           world().time().deltaTime);
        WriteText();
    }
}

void ResourcesWidget::WriteText() {
    if (engine::Text* text = m_currentValue.get()) {
        text->SetText(m_resourcePrefix + NumberFormat::Format(m_followValue, "N0") + m_resourceSuffix);
    }
}

}  // namespace ZBGameplay
