#pragma once
// Stopwatch and countdown display with actions at given whole seconds. The round
// timer widget and the toolkit's timer widget share this and differ only in the
// rules their Variant names (see the two widget headers).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/bound_event.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace ZBGameplay {

enum class TimerFormat : int32_t { MINUTES_SECONDS = 0, SECONDS = 1, SECONDS_PLUS_1 = 2 };

struct TimeAction {
    int time = 0;  // whole seconds
    engine::BoundEvent action;
    static void DescribeFields(engine::FieldTable<TimeAction>& t) {
        t.Field("time", &TimeAction::time).Field("action", &TimeAction::action);
    }
};

class TimerWidgetCore : public engine::Component {
public:
    using Format = TimerFormat;

    void SetDisplay(engine::Text* text);
    bool IsRunning() const { return m_running; }
    float GetTime() const { return m_timer; }
    void StartTimer();
    void StartCountDown(float seconds, std::function<void()> callback = {});
    void ResumeTimer() { m_running = true; }
    void PauseTimer() { m_running = false; }
    void Reset();
    void AddTime(float seconds) { m_timer += seconds; }

    // The text the display shows for a time, under this widget's rules.
    std::string FormatTime(float seconds) const;

    static void DescribeFields(engine::FieldTable<TimerWidgetCore>& t) {
        t.Field("m_display", &TimerWidgetCore::m_display)
            .Field("m_displayFormat", &TimerWidgetCore::m_displayFormat)
            .Field("m_timeActions", &TimerWidgetCore::m_timeActions);
    }

    engine::Handle<engine::Text> m_display;
    Format m_displayFormat = Format::SECONDS;
    std::vector<TimeAction> m_timeActions;

protected:
    struct Variant {
        bool roundShownSecondUp;   // floor(t + 0.99999) rather than floor(t)
        bool refreshWhileStopped;  // the display follows every tick, not only while running
        int actionTimeOffset;      // added to the whole second when an action runs
    };
    explicit TimerWidgetCore(Variant variant) : m_variant(variant) {}

    void Awake() override;
    void Update() override;
    // The time of the last timed action, kept per widget type.
    virtual void SetActionTime(int seconds) = 0;

    void SetTimeInternal(float seconds) { m_time = m_timer = seconds; }
    void RemoveTimeInternal(float seconds);

    float m_timer = 0.0f;
    bool m_running = false;
    bool m_countDown = false;
    float m_time = 0.0f;
    int m_lastSecond = -1;
    std::function<void()> m_countDownFinishedCallback;

private:
    void RunTimedActions();
    void RefreshDisplay();
    const Variant m_variant;
};

}  // namespace ZBGameplay

template <>
struct engine::EnumNames<ZBGameplay::TimerFormat> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<ZBGameplay::TimerFormat, const char*>, 3> values{{
        {ZBGameplay::TimerFormat::MINUTES_SECONDS, "MINUTES_SECONDS"},
        {ZBGameplay::TimerFormat::SECONDS, "SECONDS"},
        {ZBGameplay::TimerFormat::SECONDS_PLUS_1, "SECONDS_PLUS_1"},
    }};
};
