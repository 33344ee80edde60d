/*
 * Moves one time value, m_timer, up or down by the frame's delta while the widget runs, and
 * derives both the timed actions and the displayed text from it. Update drives the rest: it steps
 * the time, ends a countdown, runs a due action, then redraws. Awake has to sort the actions
 * first, because only the front of the list is ever tested.
 */
#include "economy/timer/timer_widget_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

void TimerWidgetCore::Awake() {
    // Largest first: the countdown meets them in this order.
    std::stable_sort(m_timeActions.begin(), m_timeActions.end(),
                     [](const TimeAction& a, const TimeAction& b) { return a.time > b.time; });
}

void TimerWidgetCore::SetDisplay(engine::Text* text) { m_display = text; }

void TimerWidgetCore::StartTimer() {
    m_timer = 0.0f;
    m_running = true;
    m_countDown = false;
}

void TimerWidgetCore::StartCountDown(float seconds, std::function<void()> callback) {
    m_time = m_timer = seconds;
    m_running = true;
    m_countDown = true;
    m_countDownFinishedCallback = std::move(callback);
}

void TimerWidgetCore::Reset() { m_timer = m_countDown ? 0.0f : m_time; }

void TimerWidgetCore::RemoveTimeInternal(float seconds) {
    // Never quite zero, so a running countdown finishes through its own tick and calls back.
    m_timer = std::max(m_timer - seconds, 0.001f);
}

void TimerWidgetCore::Update() {
    if (m_running) {
        const float dt = world().time().deltaTime;
        if (m_countDown) {
            m_timer -= dt;
            if (m_timer <= 0.0f) {
                m_timer = 0.0f;
                // Cleared before the callback, so a StartTimer made inside it is not switched off
                // again here.
                m_running = false;
                if (m_countDownFinishedCallback) m_countDownFinishedCallback();
            }
        } else {
            m_timer += dt;
        }
        RunTimedActions();
    }
    if (m_running || m_variant.refreshWhileStopped) RefreshDisplay();
}

void TimerWidgetCore::RunTimedActions() {
    if (m_timeActions.empty()) return;
    const int n = static_cast<int>(std::floor(m_timer));
    if (n == m_lastSecond) return;
    // At most one action runs per change of whole second. Rounding down makes an action at 10 fire
    // once the countdown drops below 11.
    if (n <= m_timeActions.front().time) {
        SetActionTime(n + m_variant.actionTimeOffset);
        // Taken out of the list before it is invoked, so it runs once and its handler does not
        // meet it there.
        TimeAction action = std::move(m_timeActions.front());
        m_timeActions.erase(m_timeActions.begin());
        action.action.Invoke();
    }
    m_lastSecond = n;
}

std::string TimerWidgetCore::FormatTime(float seconds) const {
    const int shown = static_cast<int>(std::floor(m_variant.roundShownSecondUp ? seconds + 0.99999f : seconds));
    char buffer[32];
    switch (m_displayFormat) {
        case Format::SECONDS: return std::to_string(shown);
        case Format::SECONDS_PLUS_1: return std::to_string(shown + 1);
        case Format::MINUTES_SECONDS: {
            // With rounding up, minutes come from the rounded second: 59.5 shows as 60, hence
            // 01:00, where the raw time would give 00:00.
            const int minutes =
                m_variant.roundShownSecondUp ? shown / 60 : static_cast<int>(std::floor(seconds / 60.0f));
            std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, shown % 60);
            return buffer;
        }
    }
    return std::to_string(shown);
}

void TimerWidgetCore::RefreshDisplay() {
    if (engine::Text* text = m_display.get()) text->SetText(FormatTime(m_timer));
}

}  // namespace ZBGameplay
