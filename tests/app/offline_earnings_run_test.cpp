// Offline earnings in the shipped main scene, built as the runner builds it: the
// time away measured at start-up, the pop-up from its template path, and payouts
// made by pressing the pop-up's own buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "command_line.h"
#include "economy/bank/base_bank.h"
#include "economy/upgrades/offline_earnings_pop_up.h"
#include "economy/upgrades/upgrade_manager.h"
#include "game_registration.h"
#include "game_services.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/orvane_ads.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "services/facade/zembrik.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using ZBGameplay::BaseBank;
using ZBGameplay::OfflineEarningsPopUp;
using ZBGameplay::UpgradeManager;

// A fixed time in seconds replaces the real clock. It has to stay below 2,147,483,647, because the
// time stamp is stored as an int.
constexpr int64_t kNow = 1'800'000'000;

// Each test drives a real world by hand: StartAfter builds it and loads the scene, Step advances
// it, Tap presses what is drawn. Tests that start more than once keep the same data directory.
class ShippedOfflineEarningsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Errors left by earlier tests would otherwise fail the check for an empty error list.
        engine::Log::ClearErrors();
        engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
        engine::ProjectSettings::Reload();
        RegisterAllComponents();
        engine::Screen::SetSize(540, 960);
        // The clock reads the fixture's `now` on each call, so a test moves time by changing that
        // field.
        UpgradeManager::SetClock([this] { return now; });
    }
    void TearDown() override {
        // The world goes before the services its components use. A test may have reset it already,
        // which does no harm to an empty pointer.
        world.reset();
        CloseGameServices();
        // The lambda holds a pointer to this fixture, so it must not outlive it.
        UpgradeManager::SetClock({});
        engine::Log::SetEcho(true);
    }
    // Starts the game as the runner does, after `away` seconds away with `balance` in the bank.
    void StartAfter(int64_t away, int64_t balance, bool advertsFail = false) {
        engine::Paths::SetDataDir(data.path());
        world = std::make_unique<engine::World>(1);
        CommandLine options;
        options.headless = true;
        options.money = balance;
        OpenGameServices(*world, options);
        engine::Orvane::Ads().SetFailRequests(advertsFail);  // what AISLEMOB_ADS_FAIL=1 sets
        engine::Orvane::Ads().SetPlaceholderSeconds(0.5f);
        // Written after the services are open and before the scene loads, since the time away is
        // measured at start-up. For 61 s away the stamp is 1,799,999,939.
        Zembrik::SetInt(UpgradeManager::WHILE_AWAY_TIME_STAMP_KEY, static_cast<int>(now - away));
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("Main", engine::LoadSceneMode::Single, error)) << error;
        Step(10);
    }
    void Step(int frames) {
        // Fixed steps of a sixtieth of a second: Step(60) is one second of game time, however long
        // it takes to run.
        for (int i = 0; i < frames; ++i) world->Step(1.0f / 60.0f);
    }
    // Null when no pop-up is in the world, which is how the tests see that none was offered.
    OfflineEarningsPopUp* PopUp() const { return world->FindObjectOfType<OfflineEarningsPopUp>(); }
    // Presses the control of that name where it is drawn, as a finger would.
    void Tap(const std::string& name) {
        engine::UiSystem& ui = engine::UiSystem::Of(*world);
        for (const engine::UiNode& node : ui.Layout(*world)) {
            if (node.object->name() != name) continue;
            // Layout rects count y down from the top, pointer positions up from the bottom, so y
            // is flipped. On the 960 high screen a rect at y 600 with height 100 has its middle at
            // 650 and is pressed at 310.
            const engine::Vector2 at{
                node.screenRect.x + node.screenRect.width / 2,
                static_cast<float>(engine::Screen::height()) - (node.screenRect.y + node.screenRect.height / 2)};
            // Down and up come without a frame between them, so a test can check the money
            // straight after the tap.
            ui.PointerDown(*world, 1, at);
            ui.PointerUp(*world, 1, at);
            return;
        }
        ADD_FAILURE() << "no control '" << name << "' on screen";
    }
    int64_t Money() const { return BaseBank::Instance()->Money(); }

    testing_support::TempDir data{"aislemob-offline"};
    std::unique_ptr<engine::World> world;
    int64_t now = kNow;
};

TEST_F(ShippedOfflineEarningsTest, TheBoundariesOfTheTimeAwayDecideThePopUpAndItsAmount) {
    // The limit is exclusive: 60 s shows nothing, 61 s pays one full minute. 3000 s is 50 minutes
    // and pays 500. Three hours would come to 1800, but the payout stops at 1200, which is 120
    // minutes.
    struct Case {
        int64_t away;
        bool shown;
        int amount;
    };
    // The shipped earnings upgrade pays 10 a minute.
    const Case cases[] = {{59, false, 0}, {60, false, 0}, {61, true, 10}, {3000, true, 500}, {3 * 3600, true, 1200}};
    for (const Case& c : cases) {
        StartAfter(c.away, 100);
        ASSERT_EQ(PopUp() != nullptr, c.shown) << c.away << " s away";
        if (!c.shown) continue;
        EXPECT_EQ(PopUp()->amount(), c.amount) << c.away << " s away";
        // Moves the clock off the start time, so the stamp checked below can only match if
        // collecting wrote a new one.
        now += 3;
        Tap("Collect");
        EXPECT_EQ(Money(), 100 + c.amount) << c.away << " s away";
        EXPECT_EQ(Zembrik::GetInt(UpgradeManager::WHILE_AWAY_TIME_STAMP_KEY, 0), static_cast<int>(now));
        Step(30);
        EXPECT_EQ(PopUp(), nullptr) << "collected, the pop-up goes";
        world.reset();
        CloseGameServices();
        // Undoes the 3 s so that each case starts from the same time.
        now = kNow;
    }
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

// Both passes are owed 500 for 3000 s. With the advert the balance becomes 1000; when the request
// fails, the player still gets the 500.
TEST_F(ShippedOfflineEarningsTest, DoublingPaysTwiceAfterTheAdvertAndTheSingleAmountWhenNoAdvertCanBeShown) {
    for (bool fails : {false, true}) {
        StartAfter(3000, 0, fails);
        ASSERT_NE(PopUp(), nullptr);
        Tap("Double");
        // One second, longer than the half-second placeholder advert, so the payout and the
        // closing of the pop-up are both done.
        Step(60);
        EXPECT_EQ(Money(), fails ? 500 : 1000) << (fails ? "advert failed" : "advert watched");
        EXPECT_EQ(PopUp(), nullptr);
        world.reset();
        CloseGameServices();
        // What paid, and the advert offer of each bigger-payout button, taken or not.
        const std::string analytics = testing_support::ReadFile(data.File("analytics.jsonl"));
        EXPECT_NE(analytics.find(fails ? "\"value\":\"COLLECT:500\"" : "\"value\":\"DOUBLE:1000\""), std::string::npos)
            << analytics;
        // The last flag tells whether the offer was taken. It is true for the pressed button even
        // when the advert fails, and false for the one left alone.
        EXPECT_NE(analytics.find("\"s0\":\"offline_earnings_x2\",\"i0\":0,\"i1\":0,\"b0\":true"), std::string::npos)
            << analytics;
        EXPECT_NE(analytics.find("\"s0\":\"offline_earnings_x3\",\"i0\":0,\"i1\":0,\"b0\":false"), std::string::npos)
            << analytics;
        EXPECT_NE(analytics.find("\"event\":\"reward_ad_offered\""), std::string::npos) << analytics;
        // Both passes use the same directory; lines left from the first could satisfy the searches
        // of the second.
        std::filesystem::remove(data.File("analytics.jsonl"));
    }
}

TEST_F(ShippedOfflineEarningsTest, TheStampWrittenOnQuitMeansTheNextStartOwesOnlyTheTimeSinceThen) {
    StartAfter(10, 0);
    ASSERT_EQ(PopUp(), nullptr);
    // Were the stamp not renewed on quitting, the next start would count 10 + 5000 + 30 = 5040 s
    // and show the pop-up.
    now += 5000;  // a long session, ended by quitting with the window focused
    // Has to come while the world still exists, as its objects are what receive the quit message.
    world->SendApplicationQuit();
    world.reset();
    CloseGameServices();
    now += 30;
    // The start is spelled out because StartAfter would overwrite the very stamp that is being
    // tested.
    engine::Paths::SetDataDir(data.path());
    world = std::make_unique<engine::World>(1);
    CommandLine options;
    options.headless = true;
    OpenGameServices(*world, options);
    std::string error;
    ASSERT_TRUE(world->scenes().LoadSceneNow("Main", engine::LoadSceneMode::Single, error)) << error;
    Step(10);
    EXPECT_EQ(PopUp(), nullptr) << "30 s since the quit is not time away worth paying";
}

}  // namespace
