// The shipped Main scene and its stages, started exactly as the executable starts
// them, played through a round, a Continue, the next round and a single-mode reload
// of Main: which scene each long-lived component lives in, and that each still
// works afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/bank/base_bank.h"
#include "economy/bank/local_bank.h"
#include "economy/bank/mivra_bank.h"
#include "economy/upgrades/upgrade_handler.h"
#include "economy/upgrades/upgrade_manager.h"
#include "game_runner.h"
#include "levels/order/level_manager.h"
#include "levels/order/level_order_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/publisher/orvane.h"
#include "platform/publisher/social_network.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tasks/timed_task_runner.h"
#include "round/game_manager.h"
#include "services/facade/zembrik.h"
#include "services/save/analytics.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"
#include "ui/screens/game_screen_manager.h"

namespace {

using ID = GameScreenManager::ScreenID;
using ZBGameplay::BaseBank;

std::string SceneOf(const engine::Component* c) {
    if (!c) return "(none)";
    const engine::Scene* scene = c->gameObject().scene();
    return scene ? scene->name() : "(no scene)";
}

class ShippedScenesTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetInfoEcho(false);
        engine::SocialNetwork::Reset();
        CommandLine options;
        options.headless = true;
        options.dataDir = data.path();
        options.inputPath = std::string(AISLEMOB_TEST_DATA_DIR) + "/round_run/two_rounds.json";
        runner = std::make_unique<GameRunner>(options);
        std::string error;
        ASSERT_TRUE(runner->StartUp(error)) << error;
        world = runner->world();
        // A returning player's balance, there before anything of the game has run.
        engine::Orvane::Core().SetLong(ZBGameplay::LocalBank::MONEY_KEY, 250);
    }
    void TearDown() override {
        std::string error;
        if (runner) {
            EXPECT_TRUE(runner->ShutDown(error)) << error;
        }
    }

    // Steps the runner's world as its loop does, to the given game time.
    void RunUntil(double seconds) {
        while (world->time().time + 1e-9 < seconds) world->Step(GameRunner::kHeadlessFrameTime);
    }
    engine::Scene& Persistent() { return world->scenes().PersistentScene(); }
    std::string StageFirstScene() {
        auto* levels = ZBGameplay::LevelManager::Instance();
        return ZBGameplay::LevelOrderManager::Instance()->GetScenes(levels->ReturnCurrentlevel(), 0).at(0);
    }

    testing_support::TempDir data{"aislemob-shipped"};
    std::unique_ptr<GameRunner> runner;
    engine::World* world = nullptr;
};

TEST_F(ShippedScenesTest, LongLivedComponentsOutliveAContinueAndASingleModeReloadOfMain) {
    RunUntil(0.5);
    // Start-up: what lives for the whole run is in the persistent scene before the
    // first round starts; the start-up analytics belong to Main.
    ASSERT_TRUE(BaseBank::Exist()) << "the bank is made at start-up, not on first use";
    engine::Handle<BaseBank> bank(BaseBank::Instance());
    EXPECT_EQ(SceneOf(bank.get()), engine::SceneManager::PERSISTENT_SCENE_NAME);
    ASSERT_TRUE(engine::TimedTaskRunner::Exist());
    engine::Handle<engine::TimedTaskRunner> tasks(engine::TimedTaskRunner::Instance());
    EXPECT_EQ(SceneOf(tasks.get()), engine::SceneManager::PERSISTENT_SCENE_NAME);
    ASSERT_EQ(world->FindObjectsOfType<UpgradeHandler>(true).size(), 1u);
    engine::Handle<UpgradeHandler> upgrades(world->FindObjectOfType<UpgradeHandler>(true));
    EXPECT_EQ(SceneOf(upgrades.get()), engine::SceneManager::PERSISTENT_SCENE_NAME);
    EXPECT_NE(ZBGameplay::MivraBank::Market(), nullptr) << "the market bank reads the publisher's balances";
    EXPECT_EQ(SceneOf(world->FindObjectOfType<Analytics>()), "Main");
    EXPECT_TRUE(engine::SocialNetwork::IsInitialized());
    EXPECT_EQ(engine::SocialNetwork::ActivationCount(), 1);
    EXPECT_EQ(world->time().targetFrameRate, Analytics::TARGET_FRAME_RATE);
    // The crowd belongs to the stage, so it goes with it.
    ASSERT_TRUE(GameManager::Exist());
    ASSERT_NE(GameManager::Instance()->player(), nullptr);
    EXPECT_EQ(GameManager::Instance()->player()->scene()->name(), StageFirstScene());
    // The leader is the cursor, drawn faded in the first levels.
    auto* leaderRenderer = GameManager::Instance()->player()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(leaderRenderer, nullptr);
    EXPECT_NEAR(leaderRenderer->color().a, GameManager::m_cursorOpacityPerLevel[0], 1e-6f);

    // Round one (the finger taps start at 1 s): no coins, so nothing earned.
    RunUntil(2.0);
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::GAME_SCREEN);
    EXPECT_EQ(bank->Money(), 250);
    EXPECT_EQ(bank->GetMoneyEarned(), 0);
    RunUntil(63.0);
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::STAGE_COMPLETE);

    // Continue (tapped at 64 s) unloads the stage and loads the next; round two
    // starts at 66 s. Two coins then are this stage's earnings and nothing else.
    RunUntil(66.5);
    ASSERT_EQ(ZBGameplay::LevelManager::Instance()->LoadedScenarioKey(), "l0s1");
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::GAME_SCREEN);
    ASSERT_TRUE(bank) << "the bank died with the first stage";
    EXPECT_EQ(BaseBank::Instance(), bank.get());
    EXPECT_EQ(world->FindObjectsOfType<BaseBank>(true).size(), 1u);
    EXPECT_TRUE(tasks);
    EXPECT_EQ(GameManager::Instance()->player()->scene()->name(), StageFirstScene());
    BaseBank::Instance()->AddMoney(1);
    BaseBank::Instance()->AddMoney(1);
    EXPECT_EQ(BaseBank::Instance()->Money(), 252);
    EXPECT_EQ(BaseBank::Instance()->GetMoneyEarned(), 2);

    // Delayed and repeated actions started before a single-mode reload of Main run
    // to their end after it.
    int delayedRuns = 0, repeatedRuns = 0;
    bool advertFinished = false;
    Zembrik::Invoke([&] { ++delayedRuns; }, 1.0f);
    Zembrik::InvokeRepeating([&] { ++repeatedRuns; }, 0.1f, 0.1f, 20);
    Zembrik::ShowInterstitialAd("continue", [&] { advertFinished = true; });
    ASSERT_FALSE(advertFinished) << "the placeholder shows for a while";
    engine::Handle<Analytics> oldAnalytics(world->FindObjectOfType<Analytics>());
    ASSERT_NE(world->scenes().LoadScene("Main", engine::LoadSceneMode::Single), nullptr);
    RunUntil(67.0);
    ASSERT_NE(world->scenes().GetSceneByName("Main"), nullptr);
    EXPECT_FALSE(oldAnalytics) << "the old Main's analytics went with it";
    EXPECT_EQ(SceneOf(world->FindObjectOfType<Analytics>()), "Main");
    ASSERT_TRUE(bank) << "the bank died with Main";
    EXPECT_EQ(BaseBank::Instance(), bank.get());
    EXPECT_EQ(world->FindObjectsOfType<BaseBank>(true).size(), 1u) << "the new Main's bank stood down";
    ASSERT_TRUE(tasks) << "the shared task runner died with Main";
    EXPECT_EQ(engine::TimedTaskRunner::Instance(), tasks.get());
    ASSERT_TRUE(upgrades) << "the upgrade handler died with Main";
    EXPECT_EQ(world->FindObjectsOfType<UpgradeHandler>(true).size(), 1u) << "the new Main's handler stood down";
    ASSERT_NE(ZBGameplay::MivraBank::Market(), nullptr);
    ZBGameplay::MivraBank::Market()->Credit("coins", 3);
    EXPECT_EQ(engine::Orvane::Market().GetBalance("coins"), 3) << "the market bank's balance is the publisher's";
    RunUntil(70.0);
    EXPECT_EQ(delayedRuns, 1);
    EXPECT_EQ(repeatedRuns, 20);
    EXPECT_TRUE(advertFinished) << "the advert placeholder ended and handed back";

    // And they keep working: a new delayed action runs, a coin reaches the bank.
    int lateRuns = 0;
    Zembrik::Invoke([&] { ++lateRuns; }, 0.5f);
    RunUntil(71.0);
    EXPECT_EQ(lateRuns, 1);
    BaseBank::Instance()->AddMoney(1);
    EXPECT_EQ(BaseBank::Instance()->Money(), 253);
    EXPECT_EQ(BaseBank::Instance()->GetMoneyEarned(), 3);
    // The reloaded Main brought its stage back up, with the crowd in the stage again.
    ASSERT_TRUE(GameManager::Exist());
    ASSERT_NE(GameManager::Instance()->player(), nullptr);
    EXPECT_EQ(GameManager::Instance()->player()->scene()->name(), StageFirstScene());
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::START_SCREEN);
    // A "workers" level bought now adds exactly one shopper: one handler applies it.
    const size_t pawns = GameManager::Instance()->Ragdolls().size();
    ZBGameplay::UpgradeManager::Instance()->Upgrade("workers");
    EXPECT_EQ(GameManager::Instance()->Ragdolls().size(), pawns + 1);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

}  // namespace
