#pragma once
// The money counter. It shows the bank's balance of one currency and, when the
// balance changes, counts the number on screen towards it in steps (a quarter of
// the gap per step by default, every 0.03 s of real time, so it keeps counting while
// the game is paused), with the tally sound and optional light haptic ticks.
//
// A second change during a count restarts the count from the previous target, not
// from the number on screen. The text is prefix + plain digits + suffix.
#include <cstdint>
#include <string>

#include "economy/widgets/tally.h"
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/tasks/timed_task.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

class CoinWidget : public engine::Component {
public:
    static constexpr const char* TEXT_PROPERTY = "text";
    static constexpr const char* MONEY_FORMAT = "Generic.MoneyFormat";

    static void DescribeFields(engine::FieldTable<CoinWidget>& t);

    void SetValue(int64_t newValue, bool animate);
    int64_t value() const { return m_value; }
    int64_t shownValue() const { return m_followValue; }
    bool tallySoundPlaying() const { return m_audioPlayed; }

    std::string m_currencyID;
    engine::Handle<engine::GameObject> m_currentMoney;
    std::string m_currencySuffix;
    std::string m_currencyPrefix;
    int m_valueInterpSpeed = 4;
    float m_valueDelay = 0.03f;
    bool m_hapticsEnabled = false;
    float m_timeBetweenHaptics = 0.2f;
    ZBHaptics::HapticType m_hapticType = ZBHaptics::HapticType::LIGHT;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::TimedTask Count();
    void CountStep();
    void OnMoneyValueChanged(int64_t newValue);
    void WriteText();

    float m_hapticTimer = 0.0f;
    int64_t m_value = 0;
    int64_t m_followValue = 0;
    bool m_audioPlayed = false;
    engine::Handle<engine::Text> m_textComponent;
    SubscriptionSet m_events;
};

}  // namespace ZBGameplay
