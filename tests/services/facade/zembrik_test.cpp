/*
 * Calls the static functions of the facade and looks for their effects in the publisher layer, the
 * task runner and the world's time. The fixture opens the publisher layer in memory around each
 * test, so stored values do not carry over from one test to the next. Delayed work moves on only
 * through Step, and the frame counts are written for 60 frames a second. Callbacks report through
 * the shared counter or through a local list.
 */
#include <gtest/gtest.h>

#include "platform/publisher/orvane.h"
#include "platform/tasks/timed_task_runner.h"
#include "services/facade/zembrik.h"
#include "support/world_fixture.h"

namespace {

using engine::Orvane;

class ZembrikTest : public testing_support::WorldFixture {
protected:
    // With failures off and a placeholder time of zero, the advert callbacks run inside the Show
    // calls, so the advert test needs no Step.
    void SetUp() override {
        WorldFixture::SetUp();
        Orvane::OpenInMemory();
        Orvane::Ads().SetFailRequests(false);
        Orvane::Ads().SetPlaceholderSeconds(0.0f);
    }
    // The placeholder time belongs to the shared advert object and would otherwise stay at zero
    // for later tests.
    void TearDown() override {
        Orvane::Ads().SetPlaceholderSeconds(engine::OrvaneAds::DEFAULT_PLACEHOLDER_SECONDS);
        WorldFixture::TearDown();
        Orvane::OpenInMemory();
    }
    int calls = 0;
};

TEST_F(ZembrikTest, InvokeWaitsGameTimeSoItHoldsWhileTimeIsStopped) {
    // Half a second is 30 frames. The 120 stopped frames count for nothing, 25 running ones are
    // about 0.42 s and too few, and 10 more make about 0.58 s. The last 60 frames show that the
    // action ran once.
    Zembrik::Invoke([&] { ++calls; }, 0.5f);
    world->time().timeScale = 0.0f;
    Step(120);
    EXPECT_EQ(calls, 0);
    world->time().timeScale = 1.0f;
    Step(25);
    EXPECT_EQ(calls, 0);
    Step(10);
    EXPECT_EQ(calls, 1);
    Step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(ZembrikTest, InvokeRepeatingCallsTheActionTheGivenNumberOfTimes) {
    struct Case {
        int repetitions;
        int expectedAfterTwoSeconds;
    };
    // delay 0.1 s, rate 0.25 s: calls at 0.1, 0.35, 0.6, ...; two seconds hold 8.
    const Case cases[] = {{3, 3}, {1, 1}, {0, 8}, {-1, 8}};
    // The eighth call falls at 0.1 + 7 * 0.25 = 1.85 s and a ninth would come at 2.1 s. A count of
    // zero or less repeats without end.
    for (const auto& c : cases) {
        calls = 0;
        engine::TaskHandle h = Zembrik::InvokeRepeating([&] { ++calls; }, 0.1f, 0.25f, c.repetitions);
        Step(120);
        EXPECT_EQ(calls, c.expectedAfterTwoSeconds) << c.repetitions;
        bool running = engine::TimedTaskRunner::Instance()->IsRunning(h);
        EXPECT_EQ(running, c.repetitions <= 0) << c.repetitions;
        // An endless repeat left running would go on adding to the counter during the next case.
        Zembrik::StopInvoke(h);
    }
}

TEST_F(ZembrikTest, StoppingARepeatEndsIt) {
    engine::TaskHandle h = Zembrik::InvokeRepeating([&] { ++calls; }, 0.0f, 0.1f);
    // 13 frames are about 0.22 s, room for calls near 0, 0.1 and 0.2 s. Asking for only two leaves
    // slack for frame rounding.
    Step(13);
    int before = calls;
    EXPECT_GE(before, 2);
    Zembrik::StopInvoke(h);
    Step(60);
    EXPECT_EQ(calls, before);
}

TEST_F(ZembrikTest, IncrementAndSetIntOnAMissingSlotStoresAndReturnsOne) {
    EXPECT_EQ(Zembrik::IncrementAndSetInt("upgrade_unafford_cost", 0, "speed"), 1);
    EXPECT_EQ(Zembrik::GetInt("upgrade_unafford_cost", 0, "speed"), 1);
    // The last argument is the amount to add, one when left out: 1 + 5 = 6.
    EXPECT_EQ(Zembrik::IncrementAndSetInt("upgrade_unafford_cost", 0, "speed", 5), 6);
    // Without the sub key this is another slot, still missing, so the default comes back.
    EXPECT_EQ(Zembrik::GetInt("upgrade_unafford_cost", 0), 0);
}

TEST_F(ZembrikTest, StoredValuesForwardToTheCore) {
    Zembrik::SetList<std::string>("unlocked_items", {"a"}, "hats");
    Zembrik::SetDictionary<std::string, int64_t>("d", {{"x", 1}});
    Zembrik::SetLong("simple_bank_money", 9, "coins");
    EXPECT_EQ(Orvane::Core().GetList<std::string>("unlocked_items", "hats"), std::vector<std::string>{"a"});
    // The extra parentheses keep the macro from splitting its arguments at the commas between the
    // template types.
    EXPECT_EQ((Zembrik::GetDictionary<std::string, int64_t>("d")), (std::map<std::string, int64_t>{{"x", 1}}));
    EXPECT_EQ(Orvane::Core().GetLong("simple_bank_money", 0, "coins"), 9);
}

TEST_F(ZembrikTest, RewardAdCallsSuccessAndNeverFailWhenAdvertsWork) {
    std::vector<std::string> seen;
    Zembrik::ShowRewardAd(
        "double_coins", [&] { seen.push_back("success"); }, [&] { seen.push_back("fail"); });
    // A null success callback must be accepted, and it adds nothing to the list.
    Zembrik::ShowRewardAd("no_callback", nullptr);
    Zembrik::ShowInterstitialAd("level_end", [&] { seen.push_back("finished"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"success", "finished"}));
}

TEST_F(ZembrikTest, OffersAreCountedOnOneOpenEvent) {
    Zembrik::IncreaseRewardAdOfferedCount();
    Zembrik::IncreaseRewardAdOfferedCount();
    // A count of 2 shows that the second call joined the open event instead of starting a new one.
    EXPECT_EQ(Orvane::Analytics().GetOrJoinEvent<engine::RewardAdOfferedSchema>().OfferedCount, 2);
}

TEST_F(ZembrikTest, InfoPopUpRunsItsCallbackWhenClosedOrAfterItsTime) {
    Zembrik::ShowPopUpInfo([&] { ++calls; }, std::string("Offline!"));
    EXPECT_TRUE(Orvane::Core().InfoPopUp().showing);
    EXPECT_EQ(Orvane::Core().InfoPopUp().bodyText, "Offline!");
    Orvane::Core().CloseInfoPopUp();
    EXPECT_EQ(calls, 1);
    Zembrik::ShowPopUpInfo([&] { ++calls; });
    EXPECT_EQ(Orvane::Core().InfoPopUp().bodyText, engine::OrvaneCore::INFO_POPUP_DEFAULT_BODY);
    // Stopped game time must not hold the pop-up open, so its closing time cannot depend on the
    // time scale. The five extra frames are a margin.
    world->time().timeScale = 0.0f;
    Step(int(engine::OrvaneCore::INFO_POPUP_AUTO_CLOSE_SECONDS * 60) + 5);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(Orvane::Core().InfoPopUp().showing);
}

TEST_F(ZembrikTest, PassThroughServices) {
    EXPECT_TRUE(Zembrik::CheckCanPlay());
    Orvane::Core().SetAirplaneModeProbe([] { return true; });
    EXPECT_TRUE(Zembrik::IsInAirplaneMode());
    Orvane::Core().SetAirplaneModeProbe([] { return false; });
    EXPECT_FALSE(Zembrik::IsInAirplaneMode());
    // Takes the test's lambda out of the shared core again.
    Orvane::Core().SetAirplaneModeProbe({});
    int before = Orvane::Core().GetPlayCount();
    Zembrik::RecordNewPlay();
    EXPECT_EQ(Orvane::Core().GetPlayCount(), before + 1);
}

}  // namespace
