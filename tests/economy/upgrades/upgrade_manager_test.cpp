/*
 * Exercises the upgrade manager: levels, costs and values, caps, decay, hints and the earnings
 * offered after time away. Upgrades are built in code with linear curves, so each expected figure
 * can be worked out by hand. The fixture replaces the manager's clock and pop-up with its own
 * fields, and tests move time by changing one number and read back what would have been shown.
 * Stored values carry state between runs; after a Restart an upgrade is registered again before it
 * is read. Time away is measured at Configure and again on resuming from a pause.
 */
#include "economy/upgrades/upgrade_manager.h"

#include <gtest/gtest.h>

#include "economy/economy_fixture.h"
#include "services/facade/zembrik.h"
#include "support/invariants.h"

namespace {

using ZBGameplay::UpgradeData;
using ZBGameplay::UpgradeDecayData;
using ZBGameplay::UpgradeManager;

// In seconds. The time stamp is stored as an int, and this value plus the longest absence used
// here, a week, still fits in 32 bits.
constexpr int64_t kNow = 1'800'000'000;

// Cost and value both grow by a fixed step per level: with cost 100 and step 50, level 4 costs 100
// + 4 * 50 = 300.
std::shared_ptr<UpgradeData> LinearUpgrade(int64_t cost, float costStep, float value, float valueStep) {
    auto d = std::make_shared<UpgradeData>();
    d->m_cost.initialValue = cost;
    d->m_cost.increaseValue = costStep;
    d->m_value.initialValue = value;
    d->m_value.increaseValue = valueStep;
    return d;
}

class UpgradeManagerTest : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // The lambda reads the member at call time, so a test that adds to now moves the manager's
        // clock at once.
        UpgradeManager::SetClock([this] { return now; });
        UpgradeManager::SetOfflineEarningsPopUp(
            {[this] { return popUpShowing; },
             [this](int seconds, float value) { shown.emplace_back(seconds, value); }});
        connections += UpgradeManager::UpgradeUpgraded.Connect(
            StringDelegate::FromCallable(this, [this](const std::string& name) { upgraded.push_back(name); }));
        connections += UpgradeManager::Configured.Connect(BasicDelegate::FromCallable(this, [this] { ++configured; }));
    }
    void TearDown() override {
        // The clock and pop-up hooks are static and capture this fixture, so they must be cleared
        // before it goes away or a later test would call into a dead object.
        connections.reset();
        UpgradeManager::SetOfflineEarningsPopUp({});
        UpgradeManager::SetClock({});
        EconomyFixture::TearDown();
    }
    UpgradeManager& Manager() { return *UpgradeManager::Instance(); }

    int64_t now = kNow;
    // What the pop-up hook answers when asked whether it is already on screen.
    bool popUpShowing = false;
    // One entry per pop-up requested: the seconds credited and the earnings value.
    std::vector<std::pair<int, float>> shown;
    std::vector<std::string> upgraded;
    int configured = 0;
    SubscriptionSet connections;
};

TEST_F(UpgradeManagerTest, RegisteredUpgradesStartAtTheirStoredOrDefaultLevel) {
    // A stored level wins over the default. Nothing is stored for workers, so that one takes the
    // default of 2 passed to Register.
    Zembrik::SetInt("upgrade_manager_upgrade", 4, "speed");
    Manager().Register("speed", LinearUpgrade(100, 50, 5, 1));
    Manager().Register("workers", LinearUpgrade(10, 1, 1, 1), 2);
    EXPECT_EQ(Manager().GetLevel("speed"), 4);
    EXPECT_EQ(Manager().GetLevel("workers"), 2);
    EXPECT_EQ(Manager().GetCost("speed"), 300);
    // An explicit level overrides the current one: level 0 costs the initial 100, and level 1
    // below is worth 5 + 1 = 6.
    EXPECT_EQ(Manager().GetCost("speed", 0), 100);
    EXPECT_FLOAT_EQ(Manager().GetValue("speed"), 9.0f);
    EXPECT_FLOAT_EQ(Manager().GetValue("speed", 1), 6.0f);
    EXPECT_EQ(Manager().GetCostFormatted("speed"), "$300");
    EXPECT_EQ(Manager().GetValueFormatted("speed"), "9s");
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(UpgradeManagerTest, UnknownNamesAndDoubleRegistrationAreLoggedAndHarmless) {
    testing_support::ExpectLoggedErrors();
    auto first = LinearUpgrade(100, 0, 5, 0);
    Manager().Register("speed", first);
    Manager().Register("speed", LinearUpgrade(1, 0, 1, 0));
    // The second registration logs an error and is dropped; the data from the first stays in
    // place.
    EXPECT_EQ(Manager().GetUpgradeData("speed"), first);
    EXPECT_EQ(engine::Log::Errors().size(), 1u);

    EXPECT_EQ(Manager().GetLevel("nope"), 0);
    EXPECT_EQ(Manager().GetCost("nope"), 0);
    EXPECT_EQ(Manager().GetValue("nope"), 0.0f);
    EXPECT_FALSE(Manager().IsAtLevelCap("nope"));
    Manager().Upgrade("nope");
    EXPECT_TRUE(upgraded.empty());
    // One error from the double registration plus one from each of the five calls with an unknown
    // name.
    EXPECT_EQ(engine::Log::Errors().size(), 6u);
}

TEST_F(UpgradeManagerTest, BuyingALevelStoresItAnnouncesItAndReportsIt) {
    Manager().Register("speed", LinearUpgrade(100, 50, 5, 1));
    Manager().Upgrade("speed");
    // The flag marks a level that was not paid for with currency. It still raises the level and
    // announces it, but the event reports "reward" as the source.
    Manager().Upgrade("speed", true);
    EXPECT_EQ(Manager().GetLevel("speed"), 2);
    EXPECT_EQ(Zembrik::GetInt("upgrade_manager_upgrade", 0, "speed"), 2);
    EXPECT_EQ(upgraded, (std::vector<std::string>{"speed", "speed"}));
    EXPECT_EQ(Manager().GetLastUpgradeType(), "speed");

    auto events = SentEventsNamed("item_unlocked");
    ASSERT_EQ(events.size(), 2u);
    // The event names the level just reached, not the one left behind: going from 0 to 1 gives
    // speed_1.
    EXPECT_EQ(events[0].Str("s0"), "speed_1");
    EXPECT_EQ(events[0].Str("s1"), "speed");
    EXPECT_EQ(events[0].Str("s2"), "currency");
    EXPECT_EQ(events[1].Str("s0"), "speed_2");
    EXPECT_EQ(events[1].Str("s2"), "reward");

    // The last upgrade type is cleared only when the given name matches it, so the call for
    // workers changes nothing.
    Manager().LastUpgradePurchasedForVideo("workers");
    EXPECT_EQ(Manager().GetLastUpgradeType(), "speed");
    Manager().LastUpgradePurchasedForVideo("speed");
    EXPECT_EQ(Manager().GetLastUpgradeType(), "");
}

TEST_F(UpgradeManagerTest, LevelsSurviveARestart) {
    Manager().Register("capacity", LinearUpgrade(10, 1, 1, 1));
    Manager().Upgrade("capacity");
    Manager().Upgrade("capacity");
    // Saved explicitly, so this test does not show whether Upgrade makes a level durable by
    // itself.
    engine::Orvane::Core().SaveBucketData();
    Restart();
    Manager().Register("capacity", LinearUpgrade(10, 1, 1, 1));
    EXPECT_EQ(Manager().GetLevel("capacity"), 2);
}

TEST_F(UpgradeManagerTest, UpgradeDoesNotStopAtTheCapItself) {
    auto d = LinearUpgrade(10, 1, 5, 1);
    // The cap is level 1 and not internal. Level 0 is below it and level 1 reports capped, yet
    // another Upgrade still goes to 2, so a caller has to ask IsAtLevelCap before buying.
    d->SetUpgradeLevelCapObject({true, false, 1});
    Manager().Register("capped", d);
    EXPECT_FALSE(Manager().IsAtLevelCap("capped"));
    Manager().Upgrade("capped");
    EXPECT_TRUE(Manager().IsAtLevelCap("capped"));
    Manager().Upgrade("capped");
    EXPECT_EQ(Manager().GetLevel("capped"), 2);
}

TEST_F(UpgradeManagerTest, AnInternalCapFreezesTheValueButNeverReportsCapped) {
    auto d = LinearUpgrade(10, 1, 5, 1);
    // An internal cap at 4 with a stored level of 9: the value stops at 5 + 4 = 9, while the
    // formatted text still follows the real level, 5 + 9 = 14.
    d->SetUpgradeLevelCapObject({true, true, 4});
    Zembrik::SetInt("upgrade_manager_upgrade", 9, "speed");
    Manager().Register("speed", d);
    EXPECT_FALSE(Manager().IsAtLevelCap("speed"));
    EXPECT_FLOAT_EQ(Manager().GetValue("speed"), 9.0f);
    EXPECT_EQ(Manager().GetValueFormatted("speed"), "14s");
}

class UpgradeDecayTest : public UpgradeManagerTest {
protected:
    // The value step is 0, so any change in the value comes from decay alone. The decay settings
    // are, in order, the minimum, the maximum, whether decay is enabled, and the amount per step.
    void RegisterDecaying(float value, UpgradeDecayData decay) {
        auto d = LinearUpgrade(10, 0, value, 0);
        d->SetDecaySettings(decay);
        Manager().Register("speed", d);
    }
};

TEST_F(UpgradeDecayTest, EachStepLowersTheValueUntilTheMinimum) {
    RegisterDecaying(5.0f, {2.0f, 10.0f, true, 1.0f});
    std::vector<float> values;
    for (int i = 0; i < 6; ++i) {
        // Read before each step, so the first entry is the value without decay. Six steps are
        // tried but only three count: 5 - 3 reaches the minimum of 2.
        values.push_back(Manager().GetValue("speed"));
        Manager().TryDecay("speed");
    }
    EXPECT_EQ(values, (std::vector<float>{5, 4, 3, 2, 2, 2}));
    EXPECT_FLOAT_EQ(Zembrik::GetFloat("upgrade_decay", 0, "speed"), 3.0f) << "stored decay stops growing";
}

TEST_F(UpgradeDecayTest, AStepMayOvershootButTheValueStaysAtTheMinimum) {
    RegisterDecaying(5.0f, {2.0f, 10.0f, true, 2.5f});
    Manager().TryDecay("speed");
    EXPECT_FLOAT_EQ(Manager().GetValue("speed"), 2.5f);
    Manager().TryDecay("speed");
    EXPECT_FLOAT_EQ(Manager().GetValue("speed"), 2.0f);  // 5 - 5 = 0, held at the minimum
    Manager().TryDecay("speed");
    // Two steps of 2.5 are stored. The third adds nothing because the value is already at the
    // minimum, so the stored decay is 5 and not 7.5.
    EXPECT_FLOAT_EQ(Zembrik::GetFloat("upgrade_decay", 0, "speed"), 5.0f);
}

TEST_F(UpgradeDecayTest, TheValueIsHeldWithinTheDecayBounds) {
    RegisterDecaying(15.0f, {2.0f, 10.0f, true, 1.0f});
    // Decay is subtracted from the raw 15 and the result is then clamped, so the first steps down
    // to 10 do not show.
    EXPECT_FLOAT_EQ(Manager().GetValue("speed"), 10.0f);
    Manager().TryDecay("speed");
    EXPECT_FLOAT_EQ(Manager().GetValue("speed"), 10.0f);  // 14 is still above the maximum
}

TEST_F(UpgradeDecayTest, DisabledDecayChangesNothing) {
    RegisterDecaying(5.0f, {2.0f, 10.0f, false, 1.0f});
    // Decay left in storage is neither applied nor increased while decay is off.
    Zembrik::SetFloat("upgrade_decay", 2.0f, "speed");
    Manager().TryDecay("speed");
    EXPECT_FLOAT_EQ(Manager().GetValue("speed"), 5.0f);
    EXPECT_FLOAT_EQ(Zembrik::GetFloat("upgrade_decay", 0, "speed"), 2.0f);
}

TEST_F(UpgradeDecayTest, DecayIsDurableAtOnce) {
    RegisterDecaying(5.0f, {2.0f, 10.0f, true, 1.0f});
    Manager().TryDecay("speed");
    Restart();  // no explicit save: TryDecay made it durable
    // The new run gets the same undecayed data, so 4 can only come from the stored step: 5 - 1.
    RegisterDecaying(5.0f, {2.0f, 10.0f, true, 1.0f});
    EXPECT_FLOAT_EQ(Manager().GetValue("speed"), 4.0f);
}

// One absence and the seconds the pop-up should credit for it, shared by the start-up and the
// resume tests.
struct AwayCase {
    const char* name;
    int64_t awaySeconds;
    int shownSeconds;  // 0: no pop-up
};

class OfflineEarningsTest : public UpgradeManagerTest, public ::testing::WithParamInterface<AwayCase> {
protected:
    void RegisterEarnings() { Manager().RegisterOfflineEarnings("earnings", LinearUpgrade(10, 0, 12.5f, 1)); }
};

TEST_P(OfflineEarningsTest, AtConfigure) {
    // The absence is the clock minus this stamp, so a negative case puts the stamp in the future.
    Zembrik::SetInt("while_away_time_stamp", static_cast<int>(kNow - GetParam().awaySeconds));
    RegisterEarnings();
    Manager().Configure();
    EXPECT_EQ(configured, 1);
    if (GetParam().shownSeconds == 0) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, GetParam().shownSeconds);
        EXPECT_FLOAT_EQ(shown[0].second, 12.5f);
    }
    EXPECT_EQ(Zembrik::GetInt("while_away_time_stamp", 0), static_cast<int>(kNow - GetParam().awaySeconds))
        << "measuring leaves the stamp for the pop-up to reset";
}

TEST_P(OfflineEarningsTest, OnResumingAfterAPause) {
    RegisterEarnings();
    // Pauses count only after Configure. No stamp exists yet, so this call shows nothing and a
    // later entry can come only from the pause.
    Manager().Configure();
    world->SendApplicationPause(true);
    EXPECT_EQ(Zembrik::GetInt("while_away_time_stamp", 0), static_cast<int>(kNow));
    now += GetParam().awaySeconds;
    world->SendApplicationPause(false);
    if (GetParam().shownSeconds == 0) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, GetParam().shownSeconds);
    }
}

// The absence must be longer than 60 seconds, so 60 shows nothing and 61 does. Credit stops at
// 7200 seconds: 10800 and a whole week both give 7200. A clock set back gives a negative absence
// and no pop-up.
INSTANTIATE_TEST_SUITE_P(Away, OfflineEarningsTest,
                         ::testing::Values(AwayCase{"NotAtAll", 0, 0}, AwayCase{"FiftyNineSeconds", 59, 0},
                                           AwayCase{"OneMinute", 60, 0}, AwayCase{"SixtyOneSeconds", 61, 61},
                                           AwayCase{"OneHour", 3600, 3600}, AwayCase{"TwoHours", 7200, 7200},
                                           AwayCase{"ThreeHours", 10800, 7200}, AwayCase{"AWeek", 604800, 7200},
                                           AwayCase{"ClockWentBack", -3600, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(UpgradeManagerTest, OfflineEarningsUseTheEarningsUpgradesCurrentValue) {
    Zembrik::SetInt("upgrade_manager_upgrade", 3, "earnings");
    Zembrik::SetInt("while_away_time_stamp", static_cast<int>(kNow - 600));
    Manager().RegisterOfflineEarnings("earnings", LinearUpgrade(10, 0, 10, 2));
    Manager().Configure();
    ASSERT_EQ(shown.size(), 1u);
    // Level 3 gives 10 + 3 * 2 = 16, so the current value is used and not the initial 10.
    EXPECT_FLOAT_EQ(shown[0].second, 16.0f);
}

// With no stamp stored there is nothing to measure from; reading the missing stamp as 0 would make
// the absence look decades long.
TEST_F(UpgradeManagerTest, AFirstRunHasBeenAwayForNothing) {
    Manager().RegisterOfflineEarnings("earnings", LinearUpgrade(10, 0, 10, 2));
    Manager().Configure();
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpgradeManagerTest, APopUpAlreadyShowingIsNotShownAgain) {
    Zembrik::SetInt("while_away_time_stamp", static_cast<int>(kNow - 600));
    popUpShowing = true;
    Manager().RegisterOfflineEarnings("earnings", LinearUpgrade(10, 0, 10, 2));
    Manager().Configure();
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpgradeManagerTest, WithoutAnEarningsUpgradeNothingIsMeasured) {
    Zembrik::SetInt("while_away_time_stamp", static_cast<int>(kNow - 600));
    Manager().Register("speed", LinearUpgrade(10, 0, 10, 2));
    Manager().Configure();
    world->SendApplicationPause(true);
    now += 600;
    world->SendApplicationPause(false);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Zembrik::GetInt("while_away_time_stamp", 0), static_cast<int>(kNow - 600)) << "a pause stores nothing";
}

TEST_F(UpgradeManagerTest, PausesBeforeConfigureAreNotMeasured) {
    Manager().RegisterOfflineEarnings("earnings", LinearUpgrade(10, 0, 10, 2));
    world->SendApplicationPause(true);
    // The default of -1 tells a stamp that was never written from one stored as 0.
    EXPECT_EQ(Zembrik::GetInt("while_away_time_stamp", -1), -1);
    now += 600;
    world->SendApplicationPause(false);
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpgradeManagerTest, DisabledOfflineEarningsAreNotChecked) {
    Zembrik::SetInt("while_away_time_stamp", static_cast<int>(kNow - 600));
    Manager().RegisterOfflineEarnings("earnings", LinearUpgrade(10, 0, 10, 2));
    // Switched off before Configure, since that is where the absence would be measured.
    Manager().EnableOfflineEarnings(false);
    Manager().Configure();
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpgradeManagerTest, ResetOfflineTimeStampsNow) {
    Manager().ResetOfflineTime();
    EXPECT_EQ(Zembrik::GetInt("while_away_time_stamp", 0), static_cast<int>(kNow));
}

TEST_F(UpgradeManagerTest, WithNoPopUpConnectedDueEarningsOnlyWarn) {
    // Replaces the hooks from SetUp with empty ones. Configure must still finish and announce
    // itself, without logging an error.
    UpgradeManager::SetOfflineEarningsPopUp({});
    Zembrik::SetInt("while_away_time_stamp", static_cast<int>(kNow - 600));
    Manager().RegisterOfflineEarnings("earnings", LinearUpgrade(10, 0, 10, 2));
    Manager().Configure();
    EXPECT_EQ(configured, 1);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(UpgradeManagerTest, HintsAreAllActiveOnlyWhenEveryUpgradeHints) {
    // With no upgrades registered the answer is true, as no upgrade lacks a hint.
    EXPECT_TRUE(Manager().AreAllHintsActive());
    Manager().Register("a", LinearUpgrade(1, 0, 1, 0));
    Manager().Register("b", LinearUpgrade(1, 0, 1, 0));
    EXPECT_FALSE(Manager().AreAllHintsActive());
    Manager().SetUpgradeHintActive("a", true);
    EXPECT_FALSE(Manager().AreAllHintsActive());
    Manager().SetUpgradeHintActive("b", true);
    EXPECT_TRUE(Manager().AreAllHintsActive());
    Manager().SetUpgradeHintActive("a", false);
    EXPECT_FALSE(Manager().AreAllHintsActive());
}

TEST_F(UpgradeManagerTest, TuningReadsComeFromTheUpgradesData) {
    auto d = LinearUpgrade(1, 0, 1, 0);
    d->m_cost.attemptsWhilstAvailableBeforeUpgradeHint = 4;
    d->m_cost.forceUpgradeOnHint = true;
    // Above 100 on purpose: the getter clamps it, so 140 reads back as 100.
    d->m_cost.freeUpgradeAfterUpgradingChance = 140;
    d->m_cost.gamesPlayedThisBootBeforeAdsOffered = 3;
    d->m_freeUpgradeAfterUpgrading = true;
    d->m_name = "Speed";
    d->m_order = 2;
    Manager().Register("speed", d);
    EXPECT_EQ(Manager().GetAttemptsWhilstAvailableBeforeUpgradeHint("speed"), 4);
    EXPECT_TRUE(Manager().GetForceUpdateOnHint("speed"));
    EXPECT_EQ(Manager().GetFreeUpgradeAfterUpgradingChance("speed"), 100);  // a percentage
    EXPECT_EQ(Manager().GetGamesPlayedThisBootForVideoReward("speed"), 3);
    EXPECT_TRUE(Manager().GetFreeUpgradeAfterUpgrading("speed"));
    EXPECT_EQ(Manager().GetName("speed"), "Speed");
    EXPECT_EQ(Manager().GetOrder("speed"), 2);
}

}  // namespace
