/*
 * Keeps two numbers, the real balance and the one on screen, and moves the second towards the
 * first from a repeating task. OnEnable reads the balance and starts the task, and Start
 * subscribes to the bank's changes. A change only sets a new target through SetValue; CountStep
 * does the moving, the sound and the haptics. OnDisable ends the task, while the subscription is
 * held until OnDestroy.
 */
#include "economy/widgets/coin_widget.h"

#include <limits>

#include "economy/bank/base_bank.h"
#include "platform/core/game_object.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_audio.h"
#include "services/facade/zembrik.h"

namespace ZBGameplay {

void CoinWidget::DescribeFields(engine::FieldTable<CoinWidget>& t) {
    t.Field("m_currencyID", &CoinWidget::m_currencyID)
        .Field("m_currentMoney", &CoinWidget::m_currentMoney)
        .Field("m_currencySuffix", &CoinWidget::m_currencySuffix)
        .Field("m_currencyPrefix", &CoinWidget::m_currencyPrefix)
        .Field("m_valueInterpSpeed", &CoinWidget::m_valueInterpSpeed)
        .Field("m_valueDelay", &CoinWidget::m_valueDelay)
        .Field("m_hapticsEnabled", &CoinWidget::m_hapticsEnabled)
        .Field("m_timeBetweenHaptics", &CoinWidget::m_timeBetweenHaptics)
        .Field("m_hapticType", &CoinWidget::m_hapticType);
}

void CoinWidget::Awake() {
    // The "text" property of the money object's text component, found once.
    if (engine::GameObject* money = m_currentMoney.get()) m_textComponent = money->GetComponent<engine::Text>();
}

// Both numbers get the same balance, so enabling shows it at once with nothing to count. Without a
// bank the counter shows 0.
void CoinWidget::OnEnable() {
    const int64_t balance = BaseBank::Instance() ? BaseBank::Instance()->Money(m_currencyID) : 0;
    m_value = balance;
    m_followValue = balance;
    WriteText();
    // Written back to the field: a configured 0 or negative speed becomes 1, which closes the
    // whole gap in one step.
    if (m_valueInterpSpeed < 1) m_valueInterpSpeed = 1;
    StartTask(Count());
}

void CoinWidget::OnDisable() {
    StopAllTasks();
    // A count cut short leaves no tally sound running behind it.
    if (m_audioPlayed) {
        Zembrik::StopSFX(ZBAudio::AudioManager::CHANNEL_SFX);
        m_audioPlayed = false;
    }
}

void CoinWidget::Start() {
    m_events += BaseBank::MoneyValueChanged.Connect(LongDelegate::Bind<&CoinWidget::OnMoneyValueChanged>(this));
    // A balance set between enabling and this first tick (the starting grant) is shown as it is.
    if (BaseBank* bank = BaseBank::Instance()) {
        if (bank->Money(m_currencyID) != m_value) SetValue(bank->Money(m_currencyID), false);
    }
}

void CoinWidget::OnDestroy() { m_events.reset(); }

void CoinWidget::OnMoneyValueChanged(int64_t newValue) { SetValue(newValue, true); }

void CoinWidget::SetValue(int64_t newValue, bool animate) {
    // With 60 on screen on the way to 100, an animated change to 150 puts 100 on screen at once
    // and counts from there to 150.
    Tally::Retarget(m_followValue, m_value, newValue, animate);
    WriteText();
}

engine::TimedTask CoinWidget::Count() {
    for (;;) {
        // The delay is read again each round, so a changed m_valueDelay applies from the next
        // wait.
        co_await engine::WaitForSecondsRealtime{m_valueDelay};
        CountStep();
    }
}

void CoinWidget::CountStep() {
    if (m_followValue != m_value) {
        // The flag stays set until the count ends, so the clip starts once per count and not on
        // each step. If the sound list or the clip is missing it stays false, and the count goes
        // on silently.
        if (!m_audioPlayed) {
            if (const ZBAudio::AudioSoundList* sounds = engine::Orvane::Audio().AudioSoundList()) {
                const ZBAudio::AudioClipReference& clip =
                    m_value > m_followValue ? sounds->CoinWidgetTallyUp : sounds->CoinWidgetTallyDown;
                if (clip.audioClip) {
                    Zembrik::PlaySFX(&clip, 0, true, false, {}, ZBAudio::AudioManager::CHANNEL_SFX, 1.0f);
                    m_audioPlayed = true;
                }
            }
        }
        // At speed 4, a count from 0 to 100 shows 25, then 43 (75 / 4 gives 18), then 57 (57 / 4
        // gives 14).
        m_followValue = Tally::Step(m_followValue, m_value, m_valueInterpSpeed);
        // Unscaled time goes with the real-time wait in Count, so the haptic timer also advances
        // during a pause.
        Tally::TickHaptics(m_hapticsEnabled, m_timeBetweenHaptics, m_hapticType, m_hapticTimer,
                           world().time().unscaledDeltaTime);
        WriteText();
    } else if (m_audioPlayed) {
        // Reached one step after the last digits were written, when the two numbers are found
        // equal.
        Zembrik::StopSFX(ZBAudio::AudioManager::CHANNEL_SFX);
        m_audioPlayed = false;
    }
}

void CoinWidget::WriteText() {
    if (engine::Text* text = m_textComponent.get()) {
        text->SetText(m_currencyPrefix + std::to_string(m_followValue) + m_currencySuffix);
    }
}

}  // namespace ZBGameplay
