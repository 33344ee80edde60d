#pragma once
// The round's timer display: shows whole seconds rounded up (a countdown never
// shows 0 before it ends), follows the game's pause, and refreshes every tick.
#include "economy/timer/timer_widget_core.h"
#include "flow/events/subscription.h"
#include "flow/gameplay_events.h"

class SupermarketTimerWidget : public ZBGameplay::TimerWidgetCore {
public:
    SupermarketTimerWidget() : TimerWidgetCore({true, true, 1}) {}

    void SetTime(float seconds) { SetTimeInternal(seconds); }
    void RemoveTime(float seconds) { RemoveTimeInternal(seconds); }
    static int ActionTime() { return s_actionTime; }

    static void DescribeFields(engine::FieldTable<SupermarketTimerWidget>& t) {
        t.Inherit<ZBGameplay::TimerWidgetCore>();
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void SetActionTime(int seconds) override { s_actionTime = seconds; }

private:
    void OnGamePaused(bool paused);
    static inline int s_actionTime = 0;
    SubscriptionSet m_events;
};
