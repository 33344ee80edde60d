#include "economy/timer/supermarket_timer_widget.h"

void SupermarketTimerWidget::Awake() {
    TimerWidgetCore::Awake();
    m_events += GameplayEvents::GamePaused.Connect(BoolDelegate::Bind<&SupermarketTimerWidget::OnGamePaused>(this));
}

void SupermarketTimerWidget::OnDestroy() { m_events.reset(); }

void SupermarketTimerWidget::OnGamePaused(bool paused) {
    // A timer that never started stays stopped when the game resumes.
    if (m_timer > 0.0f) m_running = !paused;
}
