#pragma once
// The toolkit's timer display: whole seconds rounded down, refreshed only while
// running, and deaf to the game's pause.
#include "economy/timer/timer_widget_core.h"

namespace ZBGameplay {

class TimerWidget : public TimerWidgetCore {
public:
    TimerWidget() : TimerWidgetCore({false, false, 0}) {}

    static int ActionTime() { return s_actionTime; }

    static void DescribeFields(engine::FieldTable<TimerWidget>& t) { t.Inherit<TimerWidgetCore>(); }

protected:
    void SetActionTime(int seconds) override { s_actionTime = seconds; }

private:
    static inline int s_actionTime = 0;
};

}  // namespace ZBGameplay
