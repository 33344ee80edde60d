/*
 * Drives two countdown widgets frame by frame and checks their text, timed actions, pausing and
 * finish. SupermarketTimerWidget rounds the shown time up and follows the game's pause events,
 * while ZBGameplay::TimerWidget rounds down and ignores them. MakeWidget wires a widget to a text
 * and to actions that log into fired; the tests then start it and step the world.
 */
#include <gtest/gtest.h>

#include "economy/timer/supermarket_timer_widget.h"
#include "economy/timer/timer_widget.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "support/world_fixture.h"

namespace {

using ZBGameplay::TimerFormat;

class TimerWidgetTest : public testing_support::WorldFixture {
protected:
    // Builds either widget type on its own object. Each entry of actionTimes becomes an action
    // that logs its own time beside W::ActionTime() as read at that moment, which exposes how the
    // two types differ.
    template <class W>
    W* MakeWidget(TimerFormat format, std::vector<int> actionTimes = {}) {
        engine::GameObject* go = Make("Timer");
        text = go->AddComponent<engine::Text>();
        // Fields as an asset would set them, before the widget wakes with its object.
        go->SetActive(false);
        W* widget = go->AddComponent<W>();
        widget->m_displayFormat = format;
        widget->SetDisplay(text);
        for (int t : actionTimes) {
            ZBGameplay::TimeAction action;
            action.time = t;
            action.action.AddListener([this, t] { fired.push_back({t, W::ActionTime()}); });
            widget->m_timeActions.push_back(std::move(action));
        }
        go->SetActive(true);
        return widget;
    }
    // Steps whole frames of 0.1 s until the predicate holds or the limit passes.
    template <class F>
    int StepUntil(F done, int limit = 10000) {
        // The limit keeps a predicate that never holds from hanging the test: 10000 frames of 0.1
        // s are 1000 s of game time.
        int frames = 0;
        while (!done() && frames < limit) {
            Step(1, 0.1f);
            ++frames;
        }
        return frames;
    }

    engine::Text* text = nullptr;
    std::vector<std::pair<int, int>> fired;  // (action time, ActionTime when it ran)
};

TEST_F(TimerWidgetTest, CountdownShowsRoundedUpSecondsAndNeverZeroBeforeTheEnd) {
    auto* timer = MakeWidget<SupermarketTimerWidget>(TimerFormat::MINUTES_SECONDS);
    bool finished = false;
    timer->StartCountDown(59.0f, [&] { finished = true; });
    // A frame of zero length redraws the text without using up any time, so the full 59 is still
    // shown.
    Step(1, 0.0f);
    EXPECT_EQ(text->text(), "00:59");
    std::vector<std::string> shown;
    while (!finished) {
        Step(1, 0.25f);
        // The frame that finishes is left out, so the last entry is the text with 0.25 s to go,
        // which rounds up to 00:01.
        if (!finished) shown.push_back(text->text());
    }
    EXPECT_EQ(shown.back(), "00:01");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "00:00"), 0);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->GetTime(), 0.0f);
    // 75.3 s rounds up to 76 s, which is 1 minute 16.
    EXPECT_EQ(timer->FormatTime(75.3f), "01:16");
}

TEST_F(TimerWidgetTest, TimedActionsRunOnceEachLargestFirst) {
    auto* timer = MakeWidget<SupermarketTimerWidget>(TimerFormat::SECONDS, {5, 10});
    timer->StartCountDown(30.0f);
    StepUntil([&] { return !timer->IsRunning(); });
    // The 10-s action runs when the whole second first drops to 10 or below.
    ASSERT_EQ(fired.size(), 2u);
    // ActionTime reads 11 for the 10-s action: the whole second becomes 10 just below 11 s, where
    // the rounded-up display still says 11.
    EXPECT_EQ(fired[0], (std::pair<int, int>{10, 11}));
    EXPECT_EQ(fired[1], (std::pair<int, int>{5, 6}));
}

TEST_F(TimerWidgetTest, PauseFollowsTheGameOnlyOnceStarted) {
    auto* timer = MakeWidget<SupermarketTimerWidget>(TimerFormat::SECONDS);
    GameplayEvents::SendGamePaused(true);
    GameplayEvents::SendGamePaused(false);
    EXPECT_FALSE(timer->IsRunning());  // never started: resuming does not start it
    timer->StartCountDown(5.0f);
    Step(1, 0.25f);
    GameplayEvents::SendGamePaused(true);
    EXPECT_FALSE(timer->IsRunning());
    Step(5, 0.25f);
    // One running frame takes 5 to 4.75; the five paused frames take nothing.
    EXPECT_FLOAT_EQ(timer->GetTime(), 4.75f);
    GameplayEvents::SendGamePaused(false);
    EXPECT_TRUE(timer->IsRunning());
}

TEST_F(TimerWidgetTest, RemovingMoreThanIsLeftFinishesOnTheNextTick) {
    auto* timer = MakeWidget<SupermarketTimerWidget>(TimerFormat::SECONDS);
    int calls = 0;
    timer->StartCountDown(10.0f, [&] { ++calls; });
    timer->RemoveTime(50.0f);
    // 10 - 50 would be negative, so the time is held just above zero. The finish, with its
    // callback, is left to the next tick.
    EXPECT_FLOAT_EQ(timer->GetTime(), 0.001f);
    Step(1, 0.1f);
    EXPECT_EQ(calls, 1);
    // Further frames must not call the finish callback again.
    Step(3, 0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerWidgetTest, StopwatchAndReset) {
    auto* timer = MakeWidget<SupermarketTimerWidget>(TimerFormat::SECONDS_PLUS_1);
    timer->StartTimer();
    Step(10, 0.1f);
    EXPECT_NEAR(timer->GetTime(), 1.0f, 1e-4f);
    timer->AddTime(2.0f);
    // Replaces the 3 s reached so far (1 stepped, 2 added) and becomes the time that Reset returns
    // to.
    timer->SetTime(7.0f);
    timer->Reset();  // counting up: back to the last set time
    EXPECT_FLOAT_EQ(timer->GetTime(), 7.0f);
    Step(1, 0.0f);
    // SECONDS_PLUS_1 shows 7 as 8.
    EXPECT_EQ(text->text(), "8");
}

TEST_F(TimerWidgetTest, ToolkitTimerRoundsDownAndRefreshesOnlyWhileRunning) {
    auto* timer = MakeWidget<ZBGameplay::TimerWidget>(TimerFormat::SECONDS, {10});
    // A marker text: if it survives a frame, the widget did not write to its display.
    text->SetText("unchanged");
    Step(1, 0.1f);
    EXPECT_EQ(text->text(), "unchanged");
    timer->StartCountDown(12.5f);
    Step(1, 0.1f);
    // 12.4 s are left, shown as 12; rounding up would give 13.
    EXPECT_EQ(text->text(), "12");
    StepUntil([&] { return !fired.empty(); });
    EXPECT_EQ(fired[0], (std::pair<int, int>{10, 10}));  // ActionTime is the second itself
    timer->PauseTimer();
    text->SetText("paused");
    Step(1, 0.1f);
    EXPECT_EQ(text->text(), "paused");
    GameplayEvents::SendGamePaused(false);
    EXPECT_FALSE(timer->IsRunning());  // deaf to the game's pause
    timer->m_displayFormat = TimerFormat::MINUTES_SECONDS;
    // 119.9 s counts as 119 s here, where rounding up would give 02:00.
    EXPECT_EQ(timer->FormatTime(119.9f), "01:59");
}

}  // namespace
