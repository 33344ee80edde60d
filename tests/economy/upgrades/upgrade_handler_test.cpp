/*
 * Checks the component that turns upgrade purchases into gameplay events and gives a new player
 * starting money. Each test creates a handler on the economy fixture's world, and most then buy
 * through UpgradeManager and compare a recorder that keeps announcements and gameplay events in
 * order of arrival. Earlier runs are played out through stored values: a test writes them or
 * spends money, and where it calls Restart it registers the three upgrades again before making the
 * next handler.
 */
#include "economy/upgrades/upgrade_handler.h"

#include <gtest/gtest.h>

#include "economy/bank/local_bank.h"
#include "economy/economy_fixture.h"
#include "economy/upgrades/upgrade_manager.h"
#include "flow/gameplay_events.h"
#include "platform/core/scene_manager.h"
#include "services/facade/zembrik.h"

namespace {

using ZBGameplay::BaseBank;
using ZBGameplay::UpgradeData;
using ZBGameplay::UpgradeManager;

class UpgradeHandlerTest : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Connected before any handler exists, so the recorder can show that the announcement
        // arrives ahead of the handler's own event.
        connections += UpgradeManager::UpgradeUpgraded.Connect(
            StringDelegate::FromCallable(this, [this](const std::string& name) { recorder.Add("upgraded:" + name); }));
        connections +=
            GameplayEvents::CrowdUpgraded.Connect(BasicDelegate::FromCallable(this, [this] { recorder.Add("crowd"); }));
        for (const char* name : {"capacity", "speed", "workers"}) {
            auto data = UpgradeData::Load(std::string("Upgrades/") + name);
            ASSERT_NE(data, nullptr);
            UpgradeManager::Instance()->Register(name, data);
        }
        UpgradeManager::Instance()->Configure();
    }
    void TearDown() override {
        // The callbacks capture the fixture and write to its recorder, so they are dropped before
        // the base teardown runs.
        connections.reset();
        EconomyFixture::TearDown();
    }
    // Kept out of SetUp so that a test can buy speed while nothing here listens to the event.
    void ListenToSpeed() {
        connections += GameplayEvents::Speed.Connect(
            Delegate<void(float)>::FromCallable(this, [this](float v) { recorder.Add("speed:" + std::to_string(v)); }));
    }
    UpgradeHandler* MakeHandler() { return Make("Handler")->AddComponent<UpgradeHandler>(); }

    testing_support::Recorder recorder;
    SubscriptionSet connections;
};

TEST_F(UpgradeHandlerTest, CreationStartsThePlayerWithMoney) {
    MakeHandler();
    EXPECT_EQ(BaseBank::Instance()->Money(), UpgradeHandler::STARTING_MONEY);
}

TEST_F(UpgradeHandlerTest, BuyingSpeedHandsTheCrowdItsNewSpeedAfterTheAnnouncement) {
    MakeHandler();
    ListenToSpeed();
    UpgradeManager::Instance()->Upgrade("speed");
    const float expected = UpgradeManager::Instance()->GetValue("speed");
    // A new player is at level 0, so one purchase must give the value for level 1.
    EXPECT_FLOAT_EQ(expected, UpgradeData::Load("Upgrades/speed")->GetValue(1, true));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"upgraded:speed", "speed:" + std::to_string(expected)}));
}

TEST_F(UpgradeHandlerTest, BuyingSpeedWithNoListenerIsHarmless) {
    MakeHandler();
    UpgradeManager::Instance()->Upgrade("speed");
    EXPECT_EQ(recorder.events, std::vector<std::string>{"upgraded:speed"});
}

TEST_F(UpgradeHandlerTest, BuyingWorkersGrowsTheCrowdOnce) {
    MakeHandler();
    UpgradeManager::Instance()->Upgrade("workers");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"upgraded:workers", "crowd"}));
}

TEST_F(UpgradeHandlerTest, BuyingCapacityOnlyChangesItsStoredLevel) {
    MakeHandler();
    ListenToSpeed();
    UpgradeManager::Instance()->Upgrade("capacity");
    EXPECT_EQ(recorder.events, std::vector<std::string>{"upgraded:capacity"});
    // The default of 0 differs from the expected 1, so a level that was never written fails here.
    EXPECT_EQ(Zembrik::GetInt("upgrade_manager_upgrade", 0, "capacity"), 1);
}

TEST_F(UpgradeHandlerTest, ADestroyedHandlerNoLongerReacts) {
    UpgradeHandler* handler = MakeHandler();
    world->Destroy(&handler->gameObject());
    // This frame lets the destruction finish before the purchase is announced.
    Step();
    UpgradeManager::Instance()->Upgrade("workers");
    EXPECT_EQ(recorder.Count("crowd"), 0u);
}

TEST_F(UpgradeHandlerTest, TheStartingMoneyIsGivenOnceNotOnEveryRun) {
    MakeHandler();
    ASSERT_EQ(BaseBank::Instance()->Money(), UpgradeHandler::STARTING_MONEY);
    ASSERT_TRUE(BaseBank::Instance()->Purchase(300));
    Restart();
    // SetUp registered the upgrades for the first run only, so the restarted manager is given them
    // again.
    for (const char* name : {"capacity", "speed", "workers"}) {
        UpgradeManager::Instance()->Register(name, UpgradeData::Load(std::string("Upgrades/") + name));
    }
    MakeHandler();
    // The 300 spent stays spent; a second grant would leave the balance above this figure.
    EXPECT_EQ(BaseBank::Instance()->Money(), UpgradeHandler::STARTING_MONEY - 300);
}

TEST_F(UpgradeHandlerTest, APlayerWithAStoredBalanceFromBeforeIsNotGivenItAgain) {
    // The balance is stored before the handler exists, which marks an existing player: 250 stays
    // 250, yet the given flag is still set.
    Zembrik::SetLong("simple_bank_money", 250);
    MakeHandler();
    EXPECT_EQ(BaseBank::Instance()->Money(), 250);
    EXPECT_TRUE(Zembrik::GetBool(UpgradeHandler::STARTING_MONEY_GIVEN_KEY, false));
}

TEST_F(UpgradeHandlerTest, OneHandlerLivesForTheRunInThePersistentScene) {
    UpgradeHandler* first = MakeHandler();
    EXPECT_EQ(first->gameObject().scene(), &world->scenes().PersistentScene());
    // The handle turns false once its component is destroyed, which a raw pointer could not show.
    engine::Handle<UpgradeHandler> second(MakeHandler());  // the main scene built again
    Step();
    EXPECT_FALSE(second) << "a second handler would apply every purchase twice";
    UpgradeManager::Instance()->Upgrade("workers");
    EXPECT_EQ(recorder.Count("crowd"), 1u);
    EXPECT_EQ(BaseBank::Instance()->Money(), UpgradeHandler::STARTING_MONEY);
}

TEST_F(UpgradeHandlerTest, ASpeedBoughtBeforeIsHandedToTheCrowdOnTheFirstTick) {
    Zembrik::SetInt("upgrade_manager_upgrade", 3, "speed");
    Restart();
    for (const char* name : {"capacity", "speed", "workers"}) {
        UpgradeManager::Instance()->Register(name, UpgradeData::Load(std::string("Upgrades/") + name));
    }
    ListenToSpeed();
    MakeHandler();
    // Creation alone sends nothing; the stored level's speed goes out in the frame that follows,
    // exactly once.
    EXPECT_TRUE(recorder.events.empty());
    Step();
    const float expected = UpgradeData::Load("Upgrades/speed")->GetValue(3, true);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"speed:" + std::to_string(expected)});
}

// Level 0 sends no speed event, even after two frames, unlike the stored level 3 in the test
// above.
TEST_F(UpgradeHandlerTest, AtTheFirstSpeedLevelTheTuningsSpeedStands) {
    ListenToSpeed();
    MakeHandler();
    Step(2);
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
