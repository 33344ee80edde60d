/*
 * Shows two levels as text and eases a fill towards a progress value. Awake subscribes and calls
 * Init; later progress changes go through SetValue, which restarts the Bar task. Bar moves the
 * fill until it meets the target, then calls ProgressAnimationEnded and ends. A level-up only
 * raises m_leveledUp; Bar acts on it once the fill has arrived, so the old level texts stay up
 * until then.
 */
#include "economy/widgets/experience_widget.h"

#include <algorithm>
#include <cmath>

#include "economy/experience/experience_manager.h"

namespace ZBGameplay {

namespace {
// Equal up to float rounding, relative to the larger magnitude.
bool Approximately(float a, float b) {
    // The outer max keeps the tolerance from shrinking to nothing near zero. Up to magnitude 1 the
    // margin is 1e-6; above that it grows, for example to 1e-5 at 10.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace

void ExperienceWidget::DescribeFields(engine::FieldTable<ExperienceWidget>& t) {
    t.Field("m_levelText", &ExperienceWidget::m_levelText)
        .Field("m_nextLevelText", &ExperienceWidget::m_nextLevelText)
        .Field("m_progressImage", &ExperienceWidget::m_progressImage)
        .Field("m_suffix", &ExperienceWidget::m_suffix)
        .Field("m_prefix", &ExperienceWidget::m_prefix)
        .Field("m_valueInterpSpeed", &ExperienceWidget::m_valueInterpSpeed)
        .Field("m_valueDelay", &ExperienceWidget::m_valueDelay)
        .Field("m_stepValue", &ExperienceWidget::m_stepValue)
        .Field("m_resetOnLevelUp", &ExperienceWidget::m_resetOnLevelUp);
}

void ExperienceWidget::Awake() {
    m_events += ExperienceManager::XPChanged.Connect(FloatDelegate::Bind<&ExperienceWidget::OnXPChanged>(this));
    m_events += ExperienceManager::LevelUp.Connect(LevelUpDelegate::Bind<&ExperienceWidget::OnLevelUp>(this));
    Init();
}

void ExperienceWidget::OnDestroy() { m_events.reset(); }

void ExperienceWidget::OnXPChanged(float normalized) { SetValue(normalized, true); }
void ExperienceWidget::OnLevelUp(int) { m_leveledUp = true; }

void ExperienceWidget::Init() {
    ExperienceManager* xp = ExperienceManager::Instance();
    if (!xp) return;
    const int level = xp->Level();
    // A Level() of 0 reads as 1 here and as 2 on the next-level text.
    if (engine::Text* t = m_levelText.get()) t->SetText(m_prefix + " " + std::to_string(level + 1) + " " + m_suffix);
    if (engine::Text* t = m_nextLevelText.get())
        t->SetText(m_prefix + " " + std::to_string(level + 2) + " " + m_suffix);
    SetValue(xp->CurrentXPNormalized(), false);
}

void ExperienceWidget::SetValue(float newValue, bool animate) {
    if (!animate) {
        m_followValue = newValue;
    } else if (!Approximately(newValue, m_value)) {
        m_followValue = m_value;
    }
    m_value = newValue;
    WriteFill();
    // Stopping first keeps a single Bar in charge of m_followValue. An unanimated set starts one
    // too: after one delay it finds nothing left to fill and still calls ProgressAnimationEnded.
    StopAllTasks();
    StartTask(Bar());
}

engine::TimedTask ExperienceWidget::Bar() {
    for (;;) {
        co_await engine::WaitForSeconds{m_valueDelay};
        if (Approximately(m_followValue, m_value)) {
            m_followValue = m_value;
            if (m_leveledUp) {
                // Cleared before Init, because the task Init starts would otherwise find the flag
                // set and call Init again, round after round.
                m_leveledUp = false;
                // Init starts a fresh bar task and stops this one, which ends at its next wait.
                if (m_resetOnLevelUp) Init();
            }
            if (ProgressAnimationEnded) ProgressAnimationEnded();
            WriteFill();
            co_await engine::WaitForSeconds{m_valueDelay};
            co_return;
        }
        const float gap = m_value - m_followValue;
        if (m_stepValue > gap) {
            m_followValue = m_value;  // every decrease jumps
        } else {
            // With the defaults a gap of 0.5 moves by 0.125, while a gap of 0.06 moves by 0.02
            // because a quarter of it is only 0.015. A rest below 0.02 is closed by the branch
            // above.
            m_followValue += std::max(gap / static_cast<float>(std::max(m_valueInterpSpeed, 1)), m_stepValue);
        }
        WriteFill();
    }
}

void ExperienceWidget::WriteFill() {
    if (engine::Image* image = m_progressImage.get()) image->SetFillAmount(m_followValue);
}

}  // namespace ZBGameplay
