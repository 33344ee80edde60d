/*
 * Checks how scenario scenes are loaded under a key, laid end to end along the world and unloaded
 * by that key. LoadScenario queues the scenes, their roots register under the latest key and are
 * placed against the previous end point, and the callback follows a frame after the roots are in
 * place. For that reason a test steps two frames after a load before it starts another one. The
 * positions come from the start and end points stored in the level assets, so the expected numbers
 * change if those scenes do.
 */
#include <gtest/gtest.h>

#include "levels/levels_registration.h"
#include "levels/scenario/scene_handler.h"
#include "levels/scenario/scene_helper.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "support/asset_root.h"

namespace {

using engine::Vector3;
using ZBGameplay::SceneHandler;
using ZBGameplay::SceneRoot;

// Compares per axis with a small tolerance, as positions are sums of floats. A failure is reported
// at these lines and not at the caller, so the text in what has to tell which check it was.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class SceneHandlerTest : public testing_support::AssetRootFixture {
protected:
    SceneHandlerTest() : AssetRootFixture("levels") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        RegisterLevelsComponents();
        std::string error;
        ASSERT_TRUE(world->scenes().LoadSceneNow("Main", engine::LoadSceneMode::Single, error)) << error;
        handler = SceneHandler::Instance();
        ASSERT_TRUE(handler);
    }
    // Gives null for an index past the registered roots, so a test can assert on it. The list is a
    // local copy, but the pointers in it lead to components in the scenes and stay usable after it
    // is gone.
    SceneRoot* Root(const std::string& key, size_t index) {
        auto roots = handler->GetAllRootsForScenario(key);
        return index < roots.size() ? roots[index] : nullptr;
    }
    // Counts by name because one scene can be loaded several times, where a lookup by name would
    // show a single copy. Copies on their way out are not counted.
    int LoadedCount(const std::string& name) {
        int n = 0;
        for (int i = 0; i < world->scenes().sceneCount(); ++i) {
            engine::Scene* s = world->scenes().GetSceneAt(i);
            n += s->name() == name && !s->unloading() ? 1 : 0;
        }
        return n;
    }

    SceneHandler* handler = nullptr;
};

TEST_F(SceneHandlerTest, ScenariosChainEndToEndWithTheStartOffset) {
    int loaded = 0;
    handler->LoadScenario("l0s0", std::vector<std::string>{"Start", "Aisle"}, [&] { ++loaded; });
    EXPECT_EQ(loaded, 0);
    Step();
    // Asked between frames, the loads finish at the end of the coming frame and the
    // callback waits for them.
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(handler->GetAllRootsForScenario("l0s0").size(), 2u);
    ExpectNear(Root("l0s0", 0)->transform().position(), {0, 0, 2}, "first root sits on the start offset");
    ExpectNear(Root("l0s0", 1)->transform().position(), {0, 0, 17}, "second root's start on the first's end");
    Step();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(handler->OrientationForNextRoot(), Vector3{});  // cleared after the callback

    handler->LoadScenario("l0s1", "Final");
    Step(2);
    // The base is where Aisle ended, z 22. Final placed from the origin lands at z 3, as the reset
    // test below shows, so from this base it lands at 22 + 3 = 25.
    ExpectNear(handler->LastScenarioStartlPosition(), {0, 0, 22}, "base is the previous end, without the offset");
    ExpectNear(Root("l0s1", 0)->transform().position(), {0, 0, 25}, "second scenario starts at end + offset");
    EXPECT_EQ(handler->LoadedSceneNames().at("l0s0"), (std::vector<std::string>{"Start", "Aisle"}));
}

TEST_F(SceneHandlerTest, KeepSamePositionAndResetPosition) {
    handler->LoadScenario("a", "Aisle");
    Step(2);
    ExpectNear(Root("a", 0)->transform().position(), {0, 0, 7}, "aisle");
    // Aisle ends 5 past its position (17 to 22 in the chain test), so "a" ends at 12 and without
    // the flag "b" would land at 12 + 7 = 19. With it, both copies stand at 7.
    handler->LoadScenario("b", "Aisle", {}, false, true);  // keepSamePos: the same base as "a"
    Step(2);
    ExpectNear(Root("b", 0)->transform().position(), {0, 0, 7}, "same base");
    ExpectNear(handler->LastScenarioStartlPosition(), {0, 0, 0}, "base unchanged");
    // The reset drops the chain: the base returns to the origin however many scenarios came
    // before, which leaves Final at z 3.
    handler->LoadScenario("c", "Final", {}, true, false);  // resetPosition: from the origin
    Step(2);
    ExpectNear(Root("c", 0)->transform().position(), {0, 0, 3}, "offset from the origin");
}

TEST_F(SceneHandlerTest, OrientationTurnsTheNextRootAndKeepsTheChainClosed) {
    // Set before the load, since roots are turned while they are being placed.
    handler->m_useOrientation = true;
    handler->LoadScenario("turn", std::vector<std::string>{"Corner", "Aisle"});
    Step(2);
    SceneRoot* corner = Root("turn", 0);
    SceneRoot* aisle = Root("turn", 1);
    ASSERT_TRUE(corner && aisle);
    ExpectNear(corner->transform().forward(), {0, 0, 1}, "first root faces the initial forward");
    ExpectNear(aisle->transform().forward(), {1, 0, 0}, "turned 90 degrees");
    // Both points are added to a world position without any rotation here, so they must already
    // include their root's turn. If Aisle turned but its start point did not, a gap would open at
    // the joint.
    ExpectNear(aisle->transform().position() + aisle->StartPoint(), corner->transform().position() + corner->EndPoint(),
               "start point on the previous end point");
    // After the first scenario the next one starts unrotated.
    handler->LoadScenario("next", "Aisle");
    Step(2);
    ExpectNear(Root("next", 0)->transform().forward(), {0, 0, 1}, "zero direction gives no rotation");
}

TEST_F(SceneHandlerTest, UnloadAllEmptiesTheMapsAndCallsBackAFrameLater) {
    // One scenario loading at a time: roots register under the latest key.
    handler->LoadScenario("one", "Start");
    Step(2);
    handler->LoadScenario("two", "Start");  // the same scene twice: two copies
    Step(2);
    handler->LoadScenario("three", std::vector<std::string>{"Aisle", "Final"});
    Step(2);
    EXPECT_EQ(LoadedCount("Start"), 2);
    int calls = 0;
    // Unloading has two stages. The maps are emptied inside the call, so the keys are free at
    // once, while the callback comes a frame later. The scene counts are read three frames after
    // that.
    handler->UnloadAll([&] { ++calls; });
    EXPECT_TRUE(handler->LoadedSceneNames().empty());  // the first step runs at once
    EXPECT_TRUE(handler->GetAllRootsForScenario("three").empty());
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    Step(3);
    EXPECT_EQ(LoadedCount("Start"), 0);
    EXPECT_EQ(LoadedCount("Aisle"), 0);
    EXPECT_EQ(LoadedCount("Final"), 0);
    // Main was not loaded through a scenario, so UnloadAll leaves it and the handler alone.
    EXPECT_EQ(LoadedCount("Main"), 1);
}

// Both keys hold a scene with the same name, so the unload has to find the copy that belongs to
// "one". Going by name alone could remove the copy of "two".
TEST_F(SceneHandlerTest, UnloadingOneScenarioLeavesTheOthersCopyOfASharedScene) {
    handler->LoadScenario("one", "Start");
    Step(2);
    handler->LoadScenario("two", "Start");
    Step(2);
    SceneRoot* kept = Root("two", 0);
    ASSERT_TRUE(kept);
    // The handle turns false if the root is destroyed, which makes it fit to test for survival
    // after the unload.
    engine::Handle<SceneRoot> keptHandle(kept);
    handler->UnloadScenario("one");
    Step(4);
    EXPECT_EQ(LoadedCount("Start"), 1);
    EXPECT_TRUE(keptHandle);  // the second scenario's copy survived
    EXPECT_TRUE(handler->IsLoaded("two"));
    EXPECT_FALSE(handler->IsLoaded("one"));
}

// The callback comes even when there is nothing to load or unload, so a chain of calls built on
// the handler does not stall. LevelManager::UnloadLastStage differs: with no stage loaded it calls
// nothing back.
TEST_F(SceneHandlerTest, EmptyScenarioStillCallsBackAndUnknownKeysAreHarmless) {
    int calls = 0;
    handler->LoadScenario("empty", std::vector<std::string>{}, [&] { ++calls; });
    Step(2);
    EXPECT_EQ(calls, 1);
    handler->UnloadScenario("never-loaded", [&] { ++calls; });
    Step(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(SceneHandlerTest, SceneHelperAnswersFromTheBuildList) {
    using namespace ZBGameplay::SceneHelper;
    EXPECT_EQ(GetAllSceneNamesInBuildIndex(),
              (std::vector<std::string>{"Main", "Start", "Aisle", "Corner", "Final", "Between", "OrderMain"}));
    EXPECT_TRUE(IsSceneValid("Aisle"));
    EXPECT_FALSE(IsSceneValid("Nowhere"));
    EXPECT_FALSE(LoadSceneByName("Nowhere", engine::LoadSceneMode::Additive));
    EXPECT_FALSE(UnloadScene("Aisle"));  // not loaded
    // True means that the request was accepted. The scene is there after the next frame, and
    // UnloadScene can find it from then on.
    EXPECT_TRUE(LoadSceneByName("Aisle", engine::LoadSceneMode::Additive));
    Step();
    EXPECT_TRUE(UnloadScene("Aisle"));
    EXPECT_FALSE(UnloadScene("Aisle"));  // already on its way out
}

TEST_F(SceneHandlerTest, ARootWithoutAHandlerStaysWhereTheSceneHasIt) {
    std::string error;
    // Single mode replaces Main and the handler in it, so the fixture's handler pointer must not
    // be used from here on.
    ASSERT_TRUE(world->scenes().LoadSceneNow("Aisle", engine::LoadSceneMode::Single, error)) << error;
    Step();
    EXPECT_FALSE(SceneHandler::Exist());
    auto* root = world->FindObjectOfType<SceneRoot>();
    ASSERT_TRUE(root);
    ExpectNear(root->transform().position(), {0, 0, 0}, "unplaced");
}

}  // namespace
