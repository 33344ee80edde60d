/*
 * Plays whole rounds of the game on a loaded main scene and checks screens, progress, events and
 * the crowd. The fixture registers components, sets a two second session, connects to the gameplay
 * events and then loads the scene. Tests drive GameManager and advance the world with Step,
 * because stages and crowds arrive some frames after they are asked for. Each event is logged
 * together with the screen showing at that moment, so one list proves both orders. Two derived
 * fixtures swap in main scenes whose stages have missing pieces.
 */
#include <gtest/gtest.h>

#include "economy/economy_registration.h"
#include "economy/upgrades/upgrade_manager.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "levels/levels_registration.h"
#include "levels/order/level_manager.h"
#include "levels/order/level_select.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/publisher/orvane.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_queue.h"
#include "platform/render/render_registration.h"
#include "platform/ui/error_notice.h"
#include "platform/ui/ui_registration.h"
#include "round/crowd_rings.h"
#include "round/game_manager.h"
#include "round/game_manager_registration.h"
#include "support/asset_root.h"
#include "support/invariants.h"
#include "ui/screens/game_screen_manager.h"
#include "ui/screens/game_screens.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens_registration.h"

namespace {

using ID = GameScreenManager::ScreenID;
using engine::Vector3;

// Rings have their own number of places: 8 on the first, 10 on the second, 12 on the third. Place
// 8 therefore opens ring 2, and place 18 = 8 + 10 opens ring 3. The cases sit on the first and
// last places of rings, where an off-by-one would show.
TEST(CrowdRingsTest, PlacesFillTheRingsInOrderAndBeyondTheTable) {
    struct Case {
        int place;
        float radius;
        int ringSize, indexInRing;
    } cases[] = {
        {0, 1, 8, 0},
        {7, 1, 8, 7},
        {8, 2, 10, 0},
        {17, 2, 10, 9},
        {18, 3, 12, 0},
        {84, 6, 22, 21},
        {85, 7, 36, 0},
        {120, 7, 36, 35},
        // Past the 121 places of the table: further rings of 36.
        {121, 8, 36, 0},
        {157, 9, 36, 0},
    };
    for (const auto& c : cases) {
        Vector3 o = crowd_rings::Offset(c.place);
        // Places are spread evenly round the ring, starting on the x axis and turning towards z.
        // Place 7 is index 7 of 8, so its angle is 315 degrees and its offset about (0.707, 0,
        // -0.707).
        const double angle = 2.0 * 3.14159265358979 / c.ringSize * c.indexInRing;
        EXPECT_NEAR(o.x, std::cos(angle) * c.radius, 1e-4) << "place " << c.place;
        EXPECT_NEAR(o.z, std::sin(angle) * c.radius, 1e-4) << "place " << c.place;
        EXPECT_EQ(o.y, 0.0f);
    }
    EXPECT_EQ(crowd_rings::Offset(0), (Vector3{1, 0, 0}));
}

// Every test starts from a freshly loaded main scene with a new config and an in-memory Orvane, so
// progress made in one test is not seen by the next.
class GameManagerTest : public testing_support::AssetRootFixture {
protected:
    GameManagerTest() : AssetRootFixture("round") {}
    // Component types are registered and the config is set before the scene is loaded, because
    // loading creates the components and brings up the start screen. The event handlers are
    // connected before it too, so events raised during loading would also be logged.
    void SetUp() override {
        AssetRootFixture::SetUp();
        engine::Orvane::OpenInMemory();
        engine::RegisterUiComponents();
        engine::RegisterRenderComponents();
        RegisterLevelsComponents();
        RegisterScreenComponents();
        RegisterGameManagerComponents();
        RegisterEconomyComponents();
        auto config = std::make_unique<ConfigParams>();
        // Nine pawns fill the first ring of 8 and put one on the second, so placing covers a
        // change of ring.
        config->initialCrowdSize = 9;
        config->m_loopGame = true;
        // PlayOutTheRound counts its frames from this length; the two values have to be changed
        // together.
        config->m_sessionLength = 2.0f;
        ConfigParams::SetInstance(std::move(config));
        Subscribe();
        std::string error;
        // If loading fails, this ends SetUp and GoogleTest skips the test body, so manager is not
        // used while null.
        ASSERT_TRUE(world->scenes().LoadSceneNow(MainScene(), engine::LoadSceneMode::Single, error)) << error;
        manager = GameManager::Instance();
    }
    // Derived fixtures override this to load another main scene. It works because SetUp makes the
    // call; from the constructor the override would not be reached.
    virtual const char* MainScene() const { return "Main"; }
    // The handlers are disconnected first, so nothing raised while the world goes down is logged.
    // The base fixture is torn down while the config and Orvane still exist, because game objects
    // may use them until then.
    void TearDown() override {
        Unsubscribe();
        AssetRootFixture::TearDown();
        ConfigParams::ResetInstance();
        engine::Orvane::Close();
    }

    static void OnGameStarted() { Log("GameStarted"); }
    static void OnTimeOut() { Log("TimeOut"); }
    static void OnStageComplete() { Log("StageComplete"); }
    static void OnLevelComplete() { Log("LevelComplete"); }
    static void OnRestarted() { Log("RestartedGame"); }
    static void OnGamePaused(bool paused) { Log(paused ? "Paused" : "Unpaused"); }
    // The screen name is read while the event is being sent. "StageComplete@STAGE_COMPLETE"
    // therefore means that the screen had changed before the event went out.
    static void Log(const std::string& e) {
        s_log->Add(e + "@" + GameScreenManager::Name(GameScreenManager::CurrentScreenID()));
    }
    void Subscribe() {
        // The handlers are static and have no fixture to write to, so they go through this
        // pointer. It has to be set before the first event can arrive.
        s_log = &events;
        connections += GameplayEvents::GameStarted.Connect(BasicDelegate::Bind<&OnGameStarted>());
        connections += GameplayEvents::TimeOut.Connect(BasicDelegate::Bind<&OnTimeOut>());
        connections += GameplayEvents::StageComplete.Connect(BasicDelegate::Bind<&OnStageComplete>());
        connections += GameplayEvents::LevelComplete.Connect(BasicDelegate::Bind<&OnLevelComplete>());
        connections += GameplayEvents::RestartedGame.Connect(BasicDelegate::Bind<&OnRestarted>());
        connections += GameplayEvents::GamePaused.Connect(BoolDelegate::Bind<&OnGamePaused>());
    }
    // Dropping the connections ends the handlers' use of s_log, which points into this fixture.
    void Unsubscribe() { connections.reset(); }
    engine::ProgressManager& progress() { return engine::Orvane::GameCore().ProgressManager(); }
    // Frames until the round timer has run out (plus one for the time-out frame).
    void PlayOutTheRound() { Step(static_cast<int>(2.0f * 60) + 3); }

    GameManager* manager = nullptr;
    testing_support::Recorder events;
    static inline testing_support::Recorder* s_log = nullptr;
    SubscriptionSet connections;
};

TEST_F(GameManagerTest, StartUpShowsTheStartScreenRegistersUpgradesAndPlacesTheCrowd) {
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::START_SCREEN);
    auto* upgrades = ZBGameplay::UpgradeManager::Instance();
    EXPECT_TRUE(upgrades->IsRegistered("capacity"));
    EXPECT_TRUE(upgrades->IsRegistered("workers"));
    EXPECT_TRUE(upgrades->IsConfigured());
    // Loading the main scene already showed the start screen, but the stage itself needs these
    // frames to come up.
    Step(2);
    EXPECT_EQ(ZBGameplay::LevelManager::Instance()->LoadedScenarioKey(), "l0s0");
    EXPECT_EQ(manager->player(), nullptr);  // the crowd comes a frame after the stage
    Step(2);
    ASSERT_NE(manager->player(), nullptr);
    // The start root sits on the scene start offset; its spawn point 8 further on.
    const Vector3 spawn{0, 0, 9};
    EXPECT_EQ(manager->player()->transform().position(), spawn);
    auto pawns = manager->Ragdolls();
    ASSERT_EQ(pawns.size(), 9u);
    // Pawns stand on the crowd rings around a centre 5 behind the spawn point, in the order
    // Ragdolls returns them. Pawn 0 is expected at (0, 0, 9) + (1, 0, 0) + (0, 0, -5) = (1, 0, 4).
    for (size_t i = 0; i < pawns.size(); ++i) {
        Vector3 expected = spawn + crowd_rings::Offset(static_cast<int>(i)) + Vector3{0, 0, -5};
        EXPECT_LT((pawns[i]->transform().position() - expected).magnitude(), 1e-4f) << "pawn " << i;
    }
    // Pawn 8 is the ninth and opens the second ring, at radius 2 and angle 0.
    EXPECT_EQ((pawns[8]->transform().position() - spawn - Vector3{0, 0, -5}), (Vector3{2, 0, 0}));
    // The crowd belongs to the stage's first scene, so it goes with the stage.
    EXPECT_EQ(pawns[0]->scene()->name(), "Start");
    EXPECT_NEAR(manager->m_cursorMaterial->color().a, 0.278f, 1e-6f);
    // The faded cursor is what the leader draws with: it goes to the transparent pass.
    auto* leaderRenderer = manager->player()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(leaderRenderer, nullptr);
    EXPECT_NEAR(leaderRenderer->color().a, 0.278f, 1e-6f);
    engine::RenderQueue queue;
    queue.Build(*world, nullptr);
    const auto& faded = queue.batch(engine::RenderPass::Transparent, engine::PrimitiveMesh::Capsule).instances;
    // One capsule in the transparent pass and none in the opaque one shows that the leader is
    // drawn once, with its faded colour.
    ASSERT_EQ(faded.size(), 1u);
    EXPECT_NEAR(faded[0].color[3], 0.278f, 1e-6f);
    EXPECT_TRUE(queue.batch(engine::RenderPass::Opaque, engine::PrimitiveMesh::Capsule).instances.empty());
}

TEST_F(GameManagerTest, ARoundRunsFromStartToStageCompleteOnTime) {
    // Two frames for the stage and two for the crowd, so the round starts with everything in
    // place.
    Step(4);
    manager->StartGame();
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::GAME_SCREEN);
    PlayOutTheRound();
    // The time-out is still sent on the game screen. The screen changes next, and StageComplete
    // follows once its own screen is up.
    EXPECT_EQ(events.events, (std::vector<std::string>{"GameStarted@GAME_SCREEN", "TimeOut@GAME_SCREEN",
                                                       "StageComplete@STAGE_COMPLETE"}));
    EXPECT_EQ(events.Count("TimeOut@GAME_SCREEN"), 1u);
    // Completing a stage moves progress on within the level, from stage 0 to stage 1.
    EXPECT_EQ(progress().GetCurrentLevel(), 0);
    EXPECT_EQ(progress().GetCurrentStage(), 1);
    EXPECT_EQ(manager->roundsCompleted(), 1);
}

TEST_F(GameManagerTest, TheLastStageCompletesTheLevelBeforeTheStage) {
    // Level 0 has two stages, so stage 1 is its last. The override is made before the first frame
    // after loading.
    progress().OverrideStage(1);
    Step(4);
    manager->StartGame();
    PlayOutTheRound();
    // Both events are sent, the level's first. StageComplete is logged on the level's screen, so
    // it doesn't bring up the stage screen over it.
    EXPECT_EQ(events.events,
              (std::vector<std::string>{"GameStarted@GAME_SCREEN", "TimeOut@GAME_SCREEN",
                                        "LevelComplete@LEVEL_COMPLETE", "StageComplete@LEVEL_COMPLETE"}));
    // Progress rolls over to the first stage of the next level rather than to stage 2 of level 0.
    EXPECT_EQ(progress().GetCurrentLevel(), 1);
    EXPECT_EQ(progress().GetCurrentStage(), 0);
}

TEST_F(GameManagerTest, RestartShowsTheStartScreenAtOnceAndBringsUpTheNextStage) {
    Step(4);
    // Handles turn false when their object is destroyed. Raw pointers kept across the restart
    // would dangle and could not be tested.
    std::vector<engine::Handle<engine::GameObject>> oldPawns;
    for (auto* p : manager->Ragdolls()) oldPawns.emplace_back(p);
    engine::Handle<engine::GameObject> oldLeader(manager->player());
    manager->StartGame();
    PlayOutTheRound();
    manager->Restart();
    // No frame has passed since Restart, so the player sees the start screen before the next stage
    // has loaded.
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::START_SCREEN);
    EXPECT_EQ(events.events.back(), "RestartedGame@START_SCREEN");
    Step(8);
    EXPECT_EQ(ZBGameplay::LevelManager::Instance()->LoadedScenarioKey(), "l0s1");
    for (const auto& p : oldPawns) EXPECT_FALSE(p) << "a pawn of the unloaded stage survived";
    EXPECT_FALSE(oldLeader);
    // Only the new stage's pawns count, so an upgrade pawn takes the next free place.
    ASSERT_EQ(manager->Ragdolls().size(), 9u);
    GameplayEvents::SendCrowdUpgradedEvent();
    auto pawns = manager->Ragdolls();
    ASSERT_EQ(pawns.size(), 10u);
    // The new pawn is the tenth and takes place 9, the second place of ring 2. If the nine old
    // pawns were still counted, it would land on place 18, out on ring 3.
    Vector3 expected = manager->player()->transform().position() + crowd_rings::Offset(9) + Vector3{0, 0, -5};
    EXPECT_LT((pawns.back()->transform().position() - expected).magnitude(), 1e-4f);
}

TEST_F(GameManagerTest, LevelLoadedPlacesANewCrowdOneFrameLater) {
    Step(4);
    engine::Handle<engine::GameObject> firstLeader(manager->player());
    ASSERT_TRUE(firstLeader);
    GameplayEvents::SendLeveloadedEvent();
    // Sending the event leaves the old leader in place; the new crowd is made in the next frame.
    EXPECT_EQ(manager->player(), firstLeader.get()) << "placed at once";
    Step();
    ASSERT_NE(manager->player(), nullptr);
    EXPECT_NE(manager->player(), firstLeader.get());
}

TEST_F(GameManagerTest, TheLevelPickerBringsUpTheChosenStageWithItsOwnCrowd) {
    Step(4);
    engine::Handle<engine::GameObject> oldLeader(manager->player());
    auto* picker = Make("Picker")->AddComponent<ZBGameplay::LevelSelect>();
    // The picker finds the stage by a level name. "AisleB" belongs to the second stage of level 0,
    // which is why the key below is l0s1.
    picker->m_levelNames = {"AisleB"};
    picker->SelectedLevel();
    // The old stage has to be unloaded, the new one loaded and its crowd placed, all spread over
    // frames.
    Step(8);
    ASSERT_TRUE(GameManager::Exist());
    // The manager is not part of the stage and must stay the same object. A second instance would
    // mean the main scene had been loaded again.
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(ZBGameplay::LevelManager::Instance()->LoadedScenarioKey(), "l0s1");
    EXPECT_FALSE(oldLeader) << "the old stage's crowd went with it";
    ASSERT_NE(manager->player(), nullptr);
    EXPECT_EQ(manager->player()->scene()->name(), "Start");
    EXPECT_EQ(manager->Ragdolls().size(), 9u);
}

// Each call is made twice but logged once, so listeners see one event for each real change of
// state.
TEST_F(GameManagerTest, PauseAndUnpauseAreIdempotent) {
    manager->PauseGame();
    manager->PauseGame();
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_TRUE(manager->IsGamePaused());
    manager->UnpauseGame();
    manager->UnpauseGame();
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_EQ(events.events, (std::vector<std::string>{"Paused@START_SCREEN", "Unpaused@START_SCREEN"}));
    // Unpausing restores time but does not start a round; the game is still on the start screen.
    EXPECT_FALSE(manager->GameIsPlaying());
}

TEST_F(GameManagerTest, GameOverShowsItsScreenAndItsButtonGoesBackToStart) {
    Step(4);
    manager->StartGame();
    manager->GameOver();
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::GAME_OVER);
    EXPECT_EQ(progress().GetCurrentStage(), 0);  // a failure does not advance
    auto* screen = dynamic_cast<GameOverScreen*>(ZBUserInterface::ScreenManager::Instance()->GetCurrentScreen());
    // The cast gives null if another screen is showing, so the test stops before it calls into it.
    ASSERT_TRUE(screen);
    // Calls what the screen's button leads to, without going through input.
    screen->ResetGame();
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::START_SCREEN);
}

// Its main scene has a stage that refers to a scene named 'Ghost' which cannot be loaded. The rest
// of the stage still comes up.
class GameManagerMissingSceneTest : public GameManagerTest {
protected:
    const char* MainScene() const override { return "MainBroken"; }
};

TEST_F(GameManagerMissingSceneTest, AStageWithAMissingSceneNamesItAndTheStartScreenStillWorks) {
    // Announced before the frames that log the errors, because here they are the expected outcome.
    testing_support::ExpectLoggedErrors();
    // Echoing is off while the expected errors are logged. They are still collected, so
    // Log::Errors() can be searched afterwards.
    engine::Log::SetEcho(false);
    Step(4);
    engine::Log::SetEcho(true);
    bool named = false;
    // The whole list is searched, as loading may log other errors before or after the one that
    // names the scene.
    for (const auto& e : engine::Log::Errors()) named = named || e.find("'Ghost'") != std::string::npos;
    EXPECT_TRUE(named) << "the missing scene is named in an error";
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::START_SCREEN);
    EXPECT_NE(manager->player(), nullptr);  // the pieces that exist still carry the crowd
    manager->StartGame();
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::GAME_SCREEN);
}

TEST_F(GameManagerMissingSceneTest, AStageThatCannotLoadPutsUpANoticeAndGoesBackToTheStartScreen) {
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    Step(4);
    // The first load has already failed by now, so a notice naming the scene is up before any
    // round is played.
    EXPECT_NE(engine::ErrorNotice::Current(*world).find("'Ghost'"), std::string::npos)
        << engine::ErrorNotice::Current(*world);
    // A round can be started and finished on the incomplete stage, which is needed to reach
    // Restart in the usual way.
    manager->StartGame();
    PlayOutTheRound();
    // Restarting brings the same broken stage up again: the player is told again and
    // lands on the start screen rather than in a half-built stage.
    manager->Restart();
    // Same wait as for a stage that loads well, so the failure has time to be found and the start
    // screen to come up again.
    Step(8);
    engine::Log::SetEcho(true);
    EXPECT_EQ(GameScreenManager::CurrentScreenID(), ID::START_SCREEN);
    EXPECT_NE(engine::ErrorNotice::Current(*world).find("This stage could not be loaded"), std::string::npos);
    // The notice goes by itself after a few seconds of play.
    Step(static_cast<int>(engine::ErrorNotice::kDefaultSeconds * 60.0f) + 2);
    EXPECT_EQ(engine::ErrorNotice::Current(*world), "");
}

}  // namespace

namespace {

// Its first stage lacks the 'Lobby' scene the crowd would normally be put into, so another scene
// has to take the crowd.
class GameManagerNoStartSceneTest : public GameManagerTest {
protected:
    const char* MainScene() const override { return "MainNoLobby"; }
};

TEST_F(GameManagerNoStartSceneTest, WithoutStageZerosFirstSceneTheCrowdStillGoesWithTheStageAndTheFaultIsNamed) {
    testing_support::ExpectLoggedErrors();
    engine::Log::SetEcho(false);
    Step(4);
    engine::Log::SetEcho(true);
    ASSERT_NE(manager->player(), nullptr);
    ASSERT_FALSE(manager->Ragdolls().empty());
    // The crowd falls back to a scene that did load and belongs to the stage. In the main scene it
    // would survive the change of stage, which the end of this test rules out.
    EXPECT_EQ(manager->player()->scene()->name(), "AisleA");
    EXPECT_EQ(manager->Ragdolls()[0]->scene()->name(), "AisleA");
    bool named = false;
    for (const auto& e : engine::Log::Errors()) {
        // Both words must be in the same error; two separate messages would not tell the reader
        // how they are connected.
        named = named || (e.find("crowd") != std::string::npos && e.find("'Lobby'") != std::string::npos);
    }
    EXPECT_TRUE(named) << "an error names the scene the crowd should have gone into";
    // Continuing unloads the stage with its crowd.
    engine::Handle<engine::GameObject> leader(manager->player());
    manager->StartGame();
    PlayOutTheRound();
    manager->Restart();
    engine::Log::SetEcho(false);
    Step(8);
    engine::Log::SetEcho(true);
    EXPECT_FALSE(leader) << "the old stage's leader outlived it";
}

}  // namespace
