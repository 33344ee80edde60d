/*
 * Checks how the level and stage held in the progress store decide which scenes stand next to
 * OrderMain. CompleteStage and the Override calls move that position, LoadCurrentStage turns it
 * into a key such as l0s1 and loads the matching scenes, and UnloadLastStage takes them away
 * again. Loads and unloads spread over frames, so the tests call Step before they look at scenes
 * or callbacks. The second fixture adds a picker that reaches a stage by the name of one of its
 * scenes, and counts the loaded event.
 */
#include <gtest/gtest.h>

#include "flow/gameplay_events.h"
#include "levels/levels_registration.h"
#include "levels/order/level_manager.h"
#include "levels/order/level_order_manager.h"
#include "levels/order/level_select.h"
#include "levels/order/level_stage_overrider.h"
#include "levels/scenario/scene_handler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/publisher/orvane.h"
#include "support/asset_root.h"
#include "support/invariants.h"

namespace {

using ZBGameplay::LevelManager;
using ZBGameplay::LevelOrderManager;
using ZBGameplay::SceneHandler;

class LevelManagerTest : public testing_support::AssetRootFixture {
protected:
    LevelManagerTest() : AssetRootFixture("levels") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        // Opened before OrderMain loads, so progress is already available when the scene's
        // managers come up. It is held in memory and opened again per test, so one test's level
        // and stage do not leak into the next.
        engine::Orvane::OpenInMemory();
        RegisterLevelsComponents();
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("OrderMain", engine::LoadSceneMode::Single, error)) << error;
        levels = LevelManager::Instance();
    }
    // The reverse of SetUp: the base teardown runs while Orvane is still open, and only then is
    // the store closed.
    void TearDown() override {
        AssetRootFixture::TearDown();
        engine::Orvane::Close();
    }
    engine::ProgressManager& progress() { return engine::Orvane::GameCore().ProgressManager(); }
    // Lists stage scenes in the scene manager's order, so comparing with a vector also checks the
    // load order. Scenes already unloading are left out, which lets a test compare right after a
    // swap; OrderMain and scenes with a negative build index are not part of a stage.
    std::vector<std::string> LoadedStageScenes() {
        std::vector<std::string> names;
        for (int i = 0; i < world->scenes().sceneCount(); ++i) {
            engine::Scene* s = world->scenes().GetSceneAt(i);
            if (!s->unloading() && s->name() != "OrderMain" && s->buildIndex() >= 0) names.push_back(s->name());
        }
        return names;
    }

    LevelManager* levels = nullptr;
};

TEST_F(LevelManagerTest, ScenarioKeysAndStageCounts) {
    EXPECT_EQ(LevelOrderManager::GetSenarioKey(0, 0), "l0s0");
    EXPECT_EQ(LevelOrderManager::GetSenarioKey(3, 1), "l3s1");
    EXPECT_EQ(LevelOrderManager::GetSenarioKey(10, 0), "l10s0");
    LevelOrderManager* order = LevelOrderManager::Instance();
    EXPECT_EQ(order->Order(), ZBGameplay::OrderType::LEVELS_WITH_STAGES);
    EXPECT_EQ(order->GetStageCount(0), 3);
    EXPECT_EQ(order->GetStageCount(1), 1);
    EXPECT_EQ(order->GetStageCount(2), 3);  // loops back to the first entry
    EXPECT_EQ(order->GetlevelCount(), 2);
    EXPECT_EQ(order->GetAllLevels().size(), 2u);
}

TEST_F(LevelManagerTest, FirstRunLoadsLevelZeroStageZero) {
    int calls = 0;
    levels->LoadCurrentStage([&] { ++calls; });
    EXPECT_EQ(levels->LoadedScenarioKey(), "l0s0");
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(LoadedStageScenes(), (std::vector<std::string>{"Start", "Aisle", "Final"}));
}

// Walks progress without loading a scene. Level 0 has three stages, so stage 2 is its last and
// completing it gives level 1, stage 0. Level 1 has a single stage, which is first and last at
// once. Level 2 loops back to entry 0 with three stages, so its stage 0 is not the last.
TEST_F(LevelManagerTest, LastStageAndCompletionAdvanceTheLevel) {
    // Inside this test the local struct hides the fixture's Step(), so frames cannot be advanced
    // by that name here.
    struct Step {
        int level, stage;
        bool last;
    } steps[] = {{0, 0, false}, {0, 1, false}, {0, 2, true}, {1, 0, true}, {2, 0, false}};
    for (const auto& s : steps) {
        EXPECT_EQ(levels->ReturnCurrentlevel(), s.level);
        EXPECT_EQ(progress().GetCurrentStage(), s.stage);
        EXPECT_EQ(levels->IsLastStage(), s.last) << "level " << s.level << " stage " << s.stage;
        progress().CompleteStage(levels->CurrentLevelSize(), -1, -1);
    }
}

TEST_F(LevelManagerTest, RestartCycleUnloadsThenLoadsTheAdvancedStage) {
    levels->LoadCurrentStage({});
    Step(2);
    // Progress moves before the unload, because LoadCurrentStage reads the position when the
    // callback runs: stage 0 has become 1 by then, hence l0s1.
    progress().CompleteStage(levels->CurrentLevelSize(), -1, -1);
    bool reloaded = false;
    // The load is nested in the unload's callback so that it starts after the unload has reported
    // back. The lambdas hold references to locals, which must live until the steps below are done.
    levels->UnloadLastStage([&] { levels->LoadCurrentStage([&] { reloaded = true; }); });
    Step(6);
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(levels->LoadedScenarioKey(), "l0s1");
    EXPECT_EQ(LoadedStageScenes(), (std::vector<std::string>{"Start", "Corner", "Final"}));
    // Laid out after the previous scenario rather than on top of it.
    EXPECT_GT(SceneHandler::Instance()->LastScenarioStartlPosition().z, 0.0f);
}

// With no stage loaded the callback is dropped, not called late. Code that chains a load on it, as
// the restart test does, would wait forever here.
TEST_F(LevelManagerTest, UnloadBeforeAnyLoadCallsNothingBack) {
    bool called = false;
    levels->UnloadLastStage([&] { called = true; });
    Step(3);
    EXPECT_FALSE(called);
}

TEST_F(LevelManagerTest, OverriderJumpsToTheStageHoldingTheSceneOnTheNextLoad) {
    struct Case {
        const char* scene;
        int level, stage;
    } cases[] = {{"Corner", 0, 1}, {"Final", 0, 0}, {"Nowhere", 0, 0}};
    for (const auto& c : cases) {
        // Each case starts from level 0, stage 0, so a jump made by the previous case cannot pass
        // for this one's result. "Final" and "Nowhere" are both expected to leave that position as
        // it is.
        progress().OverrideLevel(0);
        progress().OverrideStage(0);
        auto* go = world->CreateGameObject("Overrider");
        auto* overrider = go->AddComponent<ZBGameplay::LevelStageOverrider>();
        overrider->debugScene = c.scene;
        // The overrider destroys its own object, so a raw pointer would dangle; the handle turns
        // false instead.
        engine::Handle<engine::GameObject> handle(go);
        Step();
        EXPECT_EQ(progress().GetCurrentLevel(), 0);
        // This load is what sets the overrider off; the frame before it left progress alone.
        // Additive mode keeps OrderMain and the overrider's object in the world.
        world->scenes().LoadScene("Between", engine::LoadSceneMode::Additive);
        Step(2);
        EXPECT_EQ(progress().GetCurrentLevel(), c.level) << c.scene;
        EXPECT_EQ(progress().GetCurrentStage(), c.stage) << c.scene;
        EXPECT_FALSE(handle) << "the overrider removes itself";
    }
}

}  // namespace

namespace {

// The handler is bound as a template argument and so carries no object, which is why the counter
// is static. A static outlives a single test, so SetUp puts it back to 0 before connecting.
class LevelSelectTest : public LevelManagerTest {
protected:
    static void OnLevelLoaded() { ++s_levelLoaded; }
    void SetUp() override {
        LevelManagerTest::SetUp();
        s_levelLoaded = 0;
        m_levelLoaded = GameplayEvents::Leveloaded.Connect(BasicDelegate::Bind<&OnLevelLoaded>());
    }
    void TearDown() override {
        // Disconnected before the base teardown, so nothing raised there reaches the counter.
        m_levelLoaded.reset();
        LevelManagerTest::TearDown();
    }
    static inline int s_levelLoaded = 0;
    Subscription m_levelLoaded;
};

TEST_F(LevelSelectTest, TheChosenScenesStageReplacesTheStageOnTheFloorNextToMain) {
    levels->LoadCurrentStage({});
    Step(2);
    auto* picker = Make("Picker")->AddComponent<ZBGameplay::LevelSelect>();
    picker->m_levelNames = {"Aisle", "Corner"};
    // Moves the selection from entry 0, Aisle, to entry 1, Corner. Corner belongs to level 0,
    // stage 1, so the key becomes l0s1.
    picker->SelectNext();
    picker->SelectedLevel();
    Step(6);
    ASSERT_NE(world->scenes().GetSceneByName("OrderMain"), nullptr) << "Main and its managers stay";
    // The same pointer as in SetUp shows that the manager was kept, not built anew with a reloaded
    // scene.
    EXPECT_EQ(LevelManager::Instance(), levels);
    EXPECT_EQ(levels->LoadedScenarioKey(), "l0s1");
    EXPECT_EQ(LoadedStageScenes(), (std::vector<std::string>{"Start", "Corner", "Final"}));
    EXPECT_EQ(progress().GetCurrentStage(), 1);
    // Two stages have been loaded by now but the event was counted once.
    EXPECT_EQ(s_levelLoaded, 1);
    // With nothing on the floor yet it loads straight away.
    levels->UnloadLastStage({});
    Step(3);
    picker->Select(0);
    picker->SelectedLevel();
    Step(3);
    EXPECT_EQ(levels->LoadedScenarioKey(), "l0s0");
    EXPECT_EQ(s_levelLoaded, 2);
}

TEST_F(LevelSelectTest, AnEntryOutsideTheListOrTheLevelOrderIsNamedAndChangesNothing) {
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    auto* picker = Make("Picker")->AddComponent<ZBGameplay::LevelSelect>();
    picker->m_levelNames = {"Nowhere"};
    picker->SelectedLevel();
    // Index 5 lies outside the one-entry list. Together with the unknown scene name before it,
    // that makes the two errors counted below.
    picker->Select(5);
    picker->SelectedLevel();
    Step(3);
    // Restored before the first ASSERT, which would leave the function on failure and keep the
    // echo off for later tests.
    engine::Log::SetEcho(true);
    ASSERT_EQ(engine::Log::Errors().size(), 2u);
    EXPECT_NE(engine::Log::Errors()[0].find("'Nowhere'"), std::string::npos);
    EXPECT_EQ(levels->LoadedScenarioKey(), "");
    EXPECT_EQ(s_levelLoaded, 0);
}

}  // namespace
