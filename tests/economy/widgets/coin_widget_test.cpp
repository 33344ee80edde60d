/*
 * Checks the money counter that moves towards the bank's balance, and the step arithmetic behind
 * it. The arithmetic is tested alone with plain numbers; the widget tests then build a bank and a
 * counter, change the balance, and collect each distinct text frame by frame. The bank comes
 * before the widget, which takes its first number from the balance. Sounds and haptics are read
 * back through the fixture's fake outputs.
 */
#include "economy/widgets/coin_widget.h"

#include <gtest/gtest.h>

#include <limits>

#include "economy/widgets/hud_widget_fixture.h"
#include "economy/widgets/tally.h"

namespace {

using ZBGameplay::CoinWidget;
namespace Tally = ZBGameplay::Tally;

// One step of the count: from shown towards real, closing 1/speed of the gap.
struct StepCase {
    int64_t shown, real;
    int speed;
    int64_t expected;
};

TEST(TallyTest, EachStepClosesAShareOfTheGapAndAtLeastOneUnit) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // The share is rounded down but never below one: 125 to 200 at speed 4 is 75 / 4 = 18, giving
    // 143, while 197 to 200 would round to 0 and moves by 1. The gap between the two int64 limits
    // does not fit in an int64; half of it from the minimum lands on -1.
    const StepCase cases[] = {
        {100, 200, 4, 125},  {125, 200, 4, 143}, {197, 200, 4, 198},  // the last units one by one
        {200, 100, 4, 175},  {101, 100, 4, 100},                      // down as well
        {7, 7, 4, 7},        {0, 10, 0, 10},     {0, 10, -3, 10},     // a speed below 1 counts as 1
        {kMin, kMax, 2, -1}, {kMax, kMin, 2, 0},                      // the whole range without overflow
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(Tally::Step(c.shown, c.real, c.speed), c.expected) << c.shown << " -> " << c.real;
    }
}

class CoinWidgetTest : public hud_testing::HudWidgetTest {
protected:
    CoinWidget* MakeActiveWidget() {
        // Fields set before waking, the way an asset builds it.
        engine::GameObject* o = Make("Counter");
        o->SetActive(false);
        text = MakeText("Money", o);
        auto* widget = o->AddComponent<CoinWidget>();
        widget->m_currentMoney = &text->gameObject();
        widget->m_currencyPrefix = "$";
        o->SetActive(true);
        return widget;
    }
    // Drops the one-character "$" prefix, which stoll would reject.
    std::vector<int64_t> Numbers(const std::vector<std::string>& texts) const {
        std::vector<int64_t> out;
        for (const auto& t : texts) out.push_back(std::stoll(t.substr(1)));
        return out;
    }
    // Set by MakeActiveWidget, so it is null until a test calls that.
    engine::Text* text = nullptr;
};

TEST_F(CoinWidgetTest, StartsFromTheBalanceNotFromZero) {
    MakeBank(500);
    MakeActiveWidget();
    EXPECT_EQ(text->text(), "$500");
    Step(3);
    EXPECT_EQ(text->text(), "$500");
    EXPECT_TRUE(output->started().empty()) << "nothing to count, nothing to hear";
}

TEST_F(CoinWidgetTest, CountsUpAQuarterOfTheRestPerStepWithTheTallySound) {
    auto* bank = MakeBank(100);
    CoinWidget* widget = MakeActiveWidget();
    Step();
    bank->AddMoney(100);
    // Watch records the text before its first frame too, so the list starts with the old balance.
    const std::vector<int64_t> shown = Numbers(Watch(*text, 120));
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(std::vector<int64_t>(shown.begin(), shown.begin() + 6),
              (std::vector<int64_t>{100, 125, 143, 157, 167, 175}));
    EXPECT_EQ(std::vector<int64_t>(shown.end() - 4, shown.end()), (std::vector<int64_t>{197, 198, 199, 200}));
    EXPECT_EQ(widget->shownValue(), 200);
    EXPECT_EQ(Played("tally_up"), 1u);
    EXPECT_EQ(Played("tally_down"), 0u);
    EXPECT_FALSE(widget->tallySoundPlaying());
    // 120 frames are two seconds and the fixture's tally clip lasts five, so silence here means
    // the sound was stopped.
    EXPECT_EQ(output->activeCount(), 0) << "the tally stops when the count ends, long before its clip would";
}

TEST_F(CoinWidgetTest, APurchaseCountsDownWithTheDownSound) {
    auto* bank = MakeBank(200);
    CoinWidget* widget = MakeActiveWidget();
    Step();
    ASSERT_TRUE(bank->Purchase(100));
    const std::vector<int64_t> shown = Numbers(Watch(*text, 120));
    EXPECT_EQ(std::vector<int64_t>(shown.begin(), shown.begin() + 3), (std::vector<int64_t>{200, 175, 157}));
    EXPECT_EQ(shown.back(), 100);
    // Sorted when read backwards, so the number never rises on the way down.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    EXPECT_EQ(Played("tally_down"), 1u);
    EXPECT_EQ(Played("tally_up"), 0u);
    EXPECT_EQ(widget->shownValue(), 100);
    EXPECT_EQ(output->activeCount(), 0);
}

TEST_F(CoinWidgetTest, ASecondChangeRestartsFromThePreviousTargetNotFromTheScreen) {
    auto* bank = MakeBank(100);
    CoinWidget* widget = MakeActiveWidget();
    Step();
    bank->AddMoney(100);
    Step(6);
    // Guards the setup: after six frames the count must still be under way, or the jump below
    // would prove nothing.
    ASSERT_GT(widget->shownValue(), 100);
    ASSERT_LT(widget->shownValue(), 200);
    bank->AddMoney(100);
    // No frame runs between the deposit and this check, so the jump happens inside AddMoney.
    EXPECT_EQ(text->text(), "$200") << "the unfinished count jumps to its old target at once";
    Watch(*text, 200);
    EXPECT_EQ(text->text(), "$300");
}

TEST_F(CoinWidgetTest, KeepsCountingWhileTheGameIsPaused) {
    auto* bank = MakeBank(0);
    CoinWidget* widget = MakeActiveWidget();
    Step();
    world->time().timeScale = 0.0f;
    bank->AddMoney(40);
    Watch(*text, 120);
    EXPECT_EQ(widget->shownValue(), 40);
}

TEST_F(CoinWidgetTest, HapticsTickAtTheirIntervalWhileCountingAndOnlyWhenEnabled) {
    for (bool enabled : {false, true}) {
        // A fresh world per pass removes the previous bank and widget; MakeBank also writes the
        // stored balance back to 0.
        world = std::make_unique<engine::World>(42);
        pulses.clear();
        auto* bank = MakeBank(0);
        CoinWidget* widget = MakeActiveWidget();
        widget->m_hapticsEnabled = enabled;
        widget->m_timeBetweenHaptics = 0.1f;
        Step();
        bank->AddMoney(1000);
        // Less one because the first recorded text is the starting number, not a step.
        const size_t steps = Watch(*text, 300).size() - 1;
        ASSERT_EQ(widget->shownValue(), 1000);
        if (!enabled) {
            EXPECT_TRUE(pulses.empty());
            continue;
        }
        // About one tick per 0.1 s of counting: fewer ticks than steps, but some.
        EXPECT_GE(pulses.size(), 3u);
        EXPECT_LT(pulses.size(), steps);
        for (auto p : pulses) EXPECT_EQ(p, ZBHaptics::HapticType::LIGHT);
    }
}

}  // namespace
