#include "economy/timer/supermarket_timer_widget.h"

void SupermarketTimerWidget::Awake() {
    TimerWidgetCore::Awake();
    GameplayEvents::GamePaused.Subscribe(BoolDelegate::Bind<&SupermarketTimerWidget::OnGamePaused>(this));
}

void SupermarketTimerWidget::OnDestroy() {
    GameplayEvents::GamePaused.Unsubscribe(BoolDelegate::Bind<&SupermarketTimerWidget::OnGamePaused>(this));
}

void SupermarketTimerWidget::OnGamePaused(bool paused) {
    // A timer that never started stays stopped when the game resumes.
    if (m_timer > 0.0f) m_running = !paused;
}
