#pragma once
// The level-progress bar: fills with the "game_bank" resource towards the game
// manager's level target, closing a quarter of the gap per frame (single units at
// the end), and plays its level-up state once the target is passed.
#include <cstdint>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/ui_animator.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class LevelBar : public engine::Component {
public:
    static constexpr const char* LEVEL_BAR_IDLE_ANIM = "LevelBarIdle";
    static constexpr const char* LEVEL_BAR_LEVEL_UP_ANIM = "LevelBarLevelUp";

    static void DescribeFields(engine::FieldTable<LevelBar>& t);

    void SetValue(int64_t newValue, bool animate);
    int64_t shownValue() const { return m_followValue; }

    engine::Handle<engine::Text> m_leveltText;
    engine::Handle<engine::Image> m_progressImg;
    engine::Handle<engine::UIAnimator> m_uiAnimator;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Configure();
    void OnResourceValueChanged(const std::string& resource, int64_t newValue);
    void WriteFill();

    int64_t m_target = 0;
    int64_t m_currentValue = 0;
    int64_t m_followValue = 0;
    SubscriptionSet m_events;
};
