// Additive loading by name, deferred completion, asynchronous unloading.
#include "platform/core/scene_manager.h"

#include <gtest/gtest.h>

#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "support/asset_root.h"
#include "support/invariants.h"
#include "support/test_mover.h"
#include "support/world_fixture.h"

namespace {

// Gives the tests a world over the "core" assets. The mover type is registered before a test body
// runs, so it is known by the time a scene is loaded.
class SceneManagerTest : public testing_support::AssetRootFixture {
protected:
    SceneManagerTest() : AssetRootFixture("core") {}
    void SetUp() override {
        AssetRootFixture::SetUp();
        testing_support::RegisterTestMover();
    }
    engine::SceneManager& scenes() { return world->scenes(); }
};

TEST_F(SceneManagerTest, BuildListNamesAreFileNamesInOrder) {
    EXPECT_EQ(scenes().BuildSceneNames(), (std::vector<std::string>{"Main", "Level", "Broken", "Missing"}));
    // The index is zero-based, so the second name gives 1, and a name outside the list gives -1
    // rather than an error.
    EXPECT_EQ(scenes().BuildIndexOf("Level"), 1);
    EXPECT_EQ(scenes().BuildIndexOf("Nowhere"), -1);
}

TEST_F(SceneManagerTest, LoadCompletesAtEndOfFrameAndNotifies) {
    std::vector<std::string> loaded;
    int id = scenes().AddSceneLoaded([&](engine::Scene& s, engine::LoadSceneMode) { loaded.push_back(s.name()); });
    // LoadScene only queues the work: until the next Step the operation is not done and the scene
    // cannot be found by name. Code that needs the scene at once uses LoadSceneNow, as the tests
    // below do.
    auto op = scenes().LoadScene("Level");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes().GetSceneByName("Level"), nullptr);
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    engine::Scene* level = scenes().GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->rootCount(), 2);
    EXPECT_EQ(level->buildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Level"}));
    scenes().RemoveSceneLoaded(id);
    // The second load still goes through, as the scene count shows, but the removed listener is
    // not called, so the list keeps its one entry. Loading a name that is already loaded adds
    // another scene instead of reusing the first.
    scenes().LoadScene("Level");
    Step();
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(scenes().sceneCount(), 3);  // Untitled + two Levels
}

TEST_F(SceneManagerTest, UnloadFinishesOnALaterFrameAndDestroysObjects) {
    std::string error;
    engine::Scene* level = scenes().LoadSceneNow("Level", engine::LoadSceneMode::Additive, error);
    ASSERT_NE(level, nullptr) << error;
    // The handle turns false once its object is destroyed, so it can be tested after the unload,
    // when a raw pointer would dangle.
    engine::Handle<engine::GameObject> floor(level->GetRootGameObjects()[0]);
    auto op = scenes().UnloadSceneAsync(level);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(scenes().UnloadSceneAsync(level), nullptr);  // already unloading
    // The request came between frames, so a single Step finishes it. The next test covers a
    // request made inside a frame, which takes one Step longer.
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(floor);
    EXPECT_EQ(scenes().GetSceneByName("Level"), nullptr);
}

TEST_F(SceneManagerTest, UnloadAskedMidFrameIsNotDoneThatFrame) {
    std::string error;
    engine::Scene* level = scenes().LoadSceneNow("Level", engine::LoadSceneMode::Additive, error);
    ASSERT_NE(level, nullptr);
    struct Unloader : engine::Component {
        engine::Scene* target = nullptr;
        std::shared_ptr<engine::AsyncOperation> op;
        // Asks for the unload once, from within a frame. The test on op matters after the unload
        // too: target then points to a destroyed scene, and the kept operation stops Update from
        // passing it on again.
        void Update() override {
            if (target && !op) op = world().scenes().UnloadSceneAsync(target);
        }
    };
    auto* u = Make("unloader")->AddComponent<Unloader>();
    u->target = level;
    Step();
    ASSERT_NE(u->op, nullptr);
    EXPECT_FALSE(u->op->isDone);
    Step();
    EXPECT_TRUE(u->op->isDone);
}

TEST_F(SceneManagerTest, PendingUnloadOfASceneReplacedBySingleLoadCompletes) {
    std::string error;
    engine::Scene* level = scenes().LoadSceneNow("Level", engine::LoadSceneMode::Additive, error);
    ASSERT_NE(level, nullptr) << error;
    // The unload is still pending when the single-mode load below removes the same scene. The
    // operation must nevertheless finish, or anyone waiting on it would wait forever.
    auto op = scenes().UnloadSceneAsync(level);
    ASSERT_NE(scenes().LoadSceneNow("Main", engine::LoadSceneMode::Single, error), nullptr) << error;
    Step();  // the unload finds its scene already gone
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(scenes().GetSceneByName("Main"), nullptr);
    EXPECT_EQ(scenes().sceneCount(), 1);
}

TEST_F(SceneManagerTest, SingleModeReplacesEveryLoadedScene) {
    std::string error;
    ASSERT_NE(scenes().LoadSceneNow("Level", engine::LoadSceneMode::Additive, error), nullptr);
    // This object was made in code and not by the Level asset, so the test shows that single mode
    // clears the starting scene as well as the loaded ones.
    engine::GameObject* loose = Make("loose");
    engine::Handle<engine::GameObject> hLoose(loose);
    engine::Scene* main = scenes().LoadSceneNow("Main", engine::LoadSceneMode::Single, error);
    ASSERT_NE(main, nullptr) << error;
    EXPECT_FALSE(hLoose);
    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(scenes().GetActiveScene(), main);
}

TEST_F(SceneManagerTest, PersistentObjectsOutliveSingleModeLoads) {
    std::string error;
    ASSERT_NE(scenes().LoadSceneNow("Level", engine::LoadSceneMode::Single, error), nullptr);
    engine::GameObject* keeper = Make("keeper");
    engine::GameObject* child = Make("child");
    child->transform().SetParent(&keeper->transform());
    // Handles to both parent and child are needed, because the test must show that the whole
    // hierarchy survives the load and not just the object passed to DontDestroyOnLoad.
    engine::Handle<engine::GameObject> hKeeper(keeper), hChild(child);
    scenes().DontDestroyOnLoad(*child);  // a child takes its root along
    EXPECT_EQ(keeper->scene(), &scenes().PersistentScene());
    EXPECT_EQ(child->scene(), keeper->scene());
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Level");  // moving there does not make it active
    engine::Scene* main = scenes().LoadSceneNow("Main", engine::LoadSceneMode::Single, error);
    ASSERT_NE(main, nullptr) << error;
    EXPECT_TRUE(hKeeper);
    EXPECT_TRUE(hChild);
    EXPECT_EQ(scenes().GetActiveScene(), main);
    // The count includes the persistent scene: Main plus that one gives 2. In the single-mode test
    // above, where nothing was made persistent, the same load leaves 1.
    EXPECT_EQ(scenes().sceneCount(), 2);
    // Unloading every other scene never makes the persistent one the target of new objects.
    scenes().UnloadSceneAsync(main);
    Step(3);
    EXPECT_NE(scenes().GetActiveScene(), &scenes().PersistentScene());
    EXPECT_TRUE(hKeeper);
}

// Covers two kinds of failure. A name outside the build list is refused at once with a null
// operation and a logged error. "Missing" is in the list, so it gets an operation, which fails
// only when the load is carried out and then carries the error text itself.
TEST_F(SceneManagerTest, UnknownOrMissingScenesFailWithNames) {
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    EXPECT_EQ(scenes().LoadScene("Nowhere"), nullptr);
    // This must be an ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(engine::Log::Errors().empty());
    EXPECT_NE(engine::Log::Errors().back().find("'Nowhere' is not in the build list"), std::string::npos);
    auto op = scenes().LoadScene("Missing");
    ASSERT_NE(op, nullptr);
    Step();
    engine::Log::SetEcho(true);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->succeeded);
    EXPECT_NE(op->error.find("Scenes/Missing"), std::string::npos) << op->error;
    EXPECT_EQ(scenes().GetSceneByName("Missing"), nullptr);
}

TEST_F(SceneManagerTest, NewObjectsGoToTheActiveScene) {
    std::string error;
    engine::Scene* level = scenes().LoadSceneNow("Level", engine::LoadSceneMode::Additive, error);
    EXPECT_TRUE(scenes().SetActiveScene(level));
    EXPECT_EQ(Make("spawned")->scene(), level);
    // Two roots come from the Level asset, as the load test above shows, and the spawned object
    // makes three.
    EXPECT_EQ(level->rootCount(), 3);
}

TEST_F(SceneManagerTest, LevelTimeRestartsOnLoad) {
    // Runs the clock to about 3 seconds first, so the zero after the load can only come from a
    // restart. Five more steps of 0.1 then give 0.5, with a wider tolerance because 0.1f is not
    // exact and its error adds up.
    Step(30, 0.1f);
    std::string error;
    scenes().LoadSceneNow("Level", engine::LoadSceneMode::Additive, error);
    EXPECT_NEAR(world->time().timeSinceLevelLoad(), 0.0, 1e-9);
    Step(5, 0.1f);
    EXPECT_NEAR(world->time().timeSinceLevelLoad(), 0.5, 1e-5);
}

}  // namespace
