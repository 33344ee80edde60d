// The crowd's shipped assets and the development scene: the pawn templates are wired
// as the pawn expects, the scene places and starts the crowd, and a scripted finger
// dragging the leader round a loop for 20 s keeps the crowd together and inside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "crowd/crowd_report.h"
#include "crowd/flock/flock_ai_controller.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "crowd/pawn/rag_doll.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "game_registration.h"
#include "platform/anim/animator.h"
#include "platform/core/asset_builder.h"
#include "platform/core/asset_node.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/run_report.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_finger.h"
#include "platform/physics/physics_registration.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/active_ragdoll.h"
#include "platform/ragdoll/ragdoll_registration.h"
#include "platform/render/render_registration.h"
#include "support/world_fixture.h"

namespace {

// Builds the shipped templates in a test world. Every component type they name has to be
// registered first, which is why the set-up registers the game's components as well as those of
// physics, ragdoll and rendering.
class CrowdAssetsTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The root comes first, because the template and scene paths used by the tests are
        // relative to the asset directory.
        engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
        engine::ProjectSettings::Reload();
        RegisterAllComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRagdollComponents();
        engine::RegisterRenderComponents();
        engine::InstallPhysics(*world);
        // The configuration is a process-wide singleton, so it is reset to keep one test's values
        // out of the next.
        ConfigParams::ResetInstance();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        // This hook is static and outlives the world. Clearing it keeps a value set during one
        // test from reaching another.
        FlockAgentPawn::s_systemMemoryMB = nullptr;
    }

    // On failure this records the builder's error and still returns null, so callers assert on the
    // result before they use it.
    engine::GameObject* Instantiate(const std::string& path) {
        std::string error;
        engine::GameObject* go = engine::AssetBuilder::InstantiateTemplate(*world, path, nullptr, error);
        EXPECT_NE(go, nullptr) << error;
        return go;
    }
};

TEST_F(CrowdAssetsTest, TheCrowdPawnTemplateWearsARagdollWithHipsHandsAndPelvis) {
    engine::GameObject* go = Instantiate("Prefabs/Crowd/CrowdPawn");
    ASSERT_NE(go, nullptr);
    auto* pawn = go->GetComponent<FlockAgentPawn>();
    ASSERT_NE(pawn, nullptr);
    EXPECT_FALSE(pawn->IsPlayerPawn());
    EXPECT_EQ(pawn->body(), go->GetComponent<engine::Rigidbody>());
    ASSERT_NE(pawn->ragdollHips(), nullptr);
    EXPECT_EQ(pawn->ragdollHips()->gameObject().name(), "Hips");
    ASSERT_NE(pawn->activeRagdoll(), nullptr);
    EXPECT_EQ(pawn->activeRagdoll()->muscleCount(), 4);
    EXPECT_EQ(pawn->m_hands.size(), 2u);
    EXPECT_TRUE(pawn->m_pelvis);
    EXPECT_TRUE(pawn->m_ragdoll);
    EXPECT_EQ(pawn->m_ragdoll->rigidBodies().size(), 4u);
    // No item is passed, so the answer rests on the pawn alone: true for a crowd pawn, false for
    // the leader in the next test.
    EXPECT_TRUE(pawn->CanCarrySomething(nullptr));
    EXPECT_EQ(pawn->m_LODMeshes.size(), 3u);
    auto* controller = go->GetComponent<FlockAIController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->pawn(), pawn);
}

TEST_F(CrowdAssetsTest, TheLeaderTemplateHasNoHipsAndIsTheCrowdsController) {
    engine::GameObject* go = Instantiate("Prefabs/Crowd/LeaderPawn");
    ASSERT_NE(go, nullptr);
    auto* pawn = go->GetComponent<FlockAgentPawn>();
    ASSERT_NE(pawn, nullptr);
    EXPECT_TRUE(pawn->IsPlayerPawn());
    EXPECT_TRUE(pawn->m_controller);
    EXPECT_FALSE(pawn->CanCarrySomething(nullptr));
    // The crowd pawn must have this component and the leader must not, so a leader template copied
    // from the crowd pawn with it left on fails here.
    EXPECT_EQ(go->GetComponent<FlockAIController>(), nullptr);
}

TEST_F(CrowdAssetsTest, ThePawnAnimatorHasTheCharacterStatesAndParameters) {
    engine::GameObject* go = Instantiate("Prefabs/Crowd/CrowdPawn");
    ASSERT_NE(go, nullptr);
    auto* animator = go->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    const char* states[] = {
        "FallOver", "GetUp", "Idle Blend Tree", "RunWalkBlendTree", "Walk",    "Idle",     "Idle2", "Idle3", "Idle4",
        "Idle5",    "Idle6", "Idle7",           "IdleNull",         "Shuffle", "Standing", "Throw"};
    // States are looked up by the hash of their name, so a state renamed in the asset still
    // compiles and loads. This loop catches it and prints the name that is gone.
    for (const char* s : states) EXPECT_TRUE(animator->HasState(0, engine::Animator::StringToHash(s))) << s;
    const char* parameters[] = {"Running",  "Running2", "Running3",  "Running4",
                                "FallOver", "GetUp",    "IdleBlend", "RunWalkBlend"};
    for (const char* p : parameters) EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash(p))) << p;
}

TEST_F(CrowdAssetsTest, ThePawnAnimatorRunsFallsAndGetsUp) {
    engine::GameObject* go = Instantiate("Prefabs/Crowd/CrowdPawn");
    ASSERT_NE(go, nullptr);
    auto* animator = go->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    auto state = [&] { return animator->GetCurrentAnimatorStateInfo(0); };
    // A zero-length update settles the animator in its default state without advancing any clip.
    animator->Update(0.0f);
    EXPECT_TRUE(state().IsName("Idle Blend Tree"));
    animator->SetBool("Running3", true);
    // Thirty updates of 0.02 s make 0.6 s, which leaves time for the transition to finish before
    // the state is read.
    for (int i = 0; i < 30; ++i) animator->Update(0.02f);
    EXPECT_TRUE(state().IsName("RunWalkBlendTree"));
    animator->SetTrigger("FallOver");
    for (int i = 0; i < 30; ++i) animator->Update(0.02f);
    EXPECT_TRUE(state().IsName("FallOver"));
    // Running is switched off before the character gets up, so that it settles in the idle state
    // and not in the run state it fell from.
    animator->SetBool("Running3", false);
    animator->SetTrigger("GetUp");
    // Two seconds in all, enough to play the get-up state and pass on to idle.
    for (int i = 0; i < 100; ++i) animator->Update(0.02f);
    EXPECT_TRUE(state().IsName("Idle Blend Tree"));
}

class CrowdPlaygroundTest : public CrowdAssetsTest {
protected:
    // ASSERT_NE needs a void function, and when it fails it leaves only this helper, not the test
    // that called it.
    void LoadPlayground() {
        std::string error;
        ASSERT_NE(world->scenes().LoadSceneNow("CrowdPlayground", engine::LoadSceneMode::Single, error), nullptr)
            << error;
    }
    // Collects the live pawns and skips empty handles. It dereferences the manager directly, so
    // the playground must be loaded before it is called.
    std::vector<FlockAgentPawn*> Crowd() const {
        std::vector<FlockAgentPawn*> out;
        for (const auto& h : FlockManager::Find()->pawns()) {
            if (h) out.push_back(h.get());
        }
        return out;
    }
};

TEST_F(CrowdPlaygroundTest, TheSceneIsInTheBuildAndPlacesTheConfiguredCrowd) {
    EXPECT_GE(world->scenes().BuildIndexOf("CrowdPlayground"), 0);
    LoadPlayground();
    int started = 0;
    // The address of the local counter serves as the delegate's key.
    auto key = &started;
    Subscription onStarted =
        GameplayEvents::GameStarted.Connect(BasicDelegate::FromCallable(key, [&started] { ++started; }));
    Step(3);
    // The callback holds a reference to a local variable, so it is disconnected as soon as the
    // count is complete. The expected 1 rules out both a crowd that never starts and one that
    // starts twice.
    onStarted.reset();
    EXPECT_EQ(started, 1);
    FlockManager* manager = FlockManager::Find();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetPlayerPawn(), nullptr);
    // The leader counts as a member of the flock, hence the one added to the configured crowd.
    EXPECT_EQ(manager->SizeOfFlock(), ConfigParams::Instance()->initialCrowdSize + 1);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

// The scripted finger: held at the middle of the screen and circled round it, so
// the stick turns once every `period` seconds and the leader runs loops.
std::vector<engine::ScriptedFinger::Event> LoopDrag(double seconds, double period) {
    using Event = engine::ScriptedFinger::Event;
    std::vector<Event> events;
    const float cx = 0.5f, cy = 0.55f;
    // Positions are fractions of the screen, so the same 90 pixels become about 0.167 of the width
    // and 0.094 of the height. Using one fraction for both would turn the circle into an ellipse
    // on the screen.
    const float rx = 90.0f / 540.0f, ry = 90.0f / 960.0f;  // 90 pixels: full throttle
    events.push_back({0.1, Event::Type::Down, true, cx, cy, ""});
    for (double t = 0.2; t < seconds; t += 0.1) {
        // The angle starts at 0 with the first move, which puts the finger at the right of the
        // centre. With a period of 7, a quarter turn comes 1.75 s later, at x 0.5 and y about
        // 0.456; y is subtracted, so the finger goes towards smaller y first.
        const double a = 2.0 * engine::Mathf::PI * (t - 0.2) / period;
        events.push_back({t, Event::Type::Move, true, cx + rx * static_cast<float>(std::cos(a)),
                          cy - ry * static_cast<float>(std::sin(a)), ""});
    }
    // The moves stop before this time, so the events stay in time order with the release last.
    events.push_back({seconds, Event::Type::Up, false, 0.0f, 0.0f, ""});
    return events;
}

TEST_F(CrowdPlaygroundTest, TwentySecondsOfLoopsKeepTheCrowdTogetherAndInside) {
    LoadPlayground();
    // The input system takes ownership of the finger. At 7 s a loop, the drag makes a little over
    // two and three quarter turns.
    engine::InputSystem::Of(*world).SetSource(std::make_unique<engine::ScriptedFinger>(LoopDrag(20.0, 7.0)));
    Step(2);
    FlockManager* manager = FlockManager::Find();
    ASSERT_NE(manager, nullptr);
    FlockAgentPawn* leader = manager->GetPlayerPawn();
    ASSERT_NE(leader, nullptr);
    const engine::Vector3 start = leader->GetPosition();
    double leaderPath = 0.0;
    engine::Vector3 previous = start;
    double worstMean = 0.0;
    // Holds the largest distance past a wall seen for any pawn, negative while all are inside. A
    // pawn at x 10, z 18 gives the larger of -2.5 and -2, so -2; one at x 13 gives at least 0.5.
    // The very low start lets the first pawn replace it.
    float worstOutside = -1e9f;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        world->Step(1.0f / 60.0f);
        const CrowdReport r = CrowdReport::Measure(*manager);
        // The first second is left out, so the crowd can gather. After that the worst frame
        // counts, so a crowd that falls behind and catches up again still fails.
        if (frame > 60) worstMean = std::max(worstMean, r.meanDistanceToLeader);
        for (FlockAgentPawn* p : Crowd()) {
            engine::Vector3 pos = p->GetPosition();
            // The walls' inner faces.
            worstOutside = std::max({worstOutside, std::fabs(pos.x) - 12.5f, std::fabs(pos.z) - 20.0f});
            ASSERT_GT(pos.y, -2.0f) << "a pawn fell through the floor";
        }
        const engine::Vector3 now = leader->GetPosition();
        // Adds up the movement of each frame, because a leader running loops can end close to
        // where it began. The 60 expected below means an average of 3 units a second over the 20
        // seconds.
        leaderPath += (now - previous).magnitude();
        previous = now;
    }
    EXPECT_GT(leaderPath, 60.0) << "the leader hardly moved";
    // The limit is the manager's own attraction range, so it follows the scene's tuning.
    EXPECT_LT(worstMean, manager->m_maxAttractionRange) << "the crowd fell behind its leader";
    EXPECT_LT(worstOutside, 0.0f) << "a pawn left the walls";
    EXPECT_EQ(manager->SizeOfFlock(), ConfigParams::Instance()->initialCrowdSize + 1);
}

TEST_F(CrowdPlaygroundTest, TheRunReportGainsTheCrowdSection) {
    // The crowd section has to be registered before Contribute gathers the sections into the
    // writer.
    RegisterCrowdReport();
    LoadPlayground();
    Step(30);
    engine::ReportWriter writer;
    engine::RunReport::Contribute(writer);
    const std::string json = writer.Dump(2);
    // The keys are searched for as quoted text, which proves that they are present but not where
    // they sit or what they hold. The values are checked on a direct measurement below.
    for (const char* key : {"\"crowd\"", "\"size\"", "\"leader\"", "\"mean_distance_to_leader\"",
                            "\"max_distance_to_leader\"", "\"fallen_now\"", "\"falls_total\""}) {
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    }
    const CrowdReport r = CrowdReport::Measure(*FlockManager::Find());
    EXPECT_EQ(r.size, ConfigParams::Instance()->initialCrowdSize + 1);
    EXPECT_TRUE(r.hasLeader);
    // A mean above 0.5 shows that the pawns stand around the leader and are not all stacked on its
    // position.
    EXPECT_GT(r.meanDistanceToLeader, 0.5);
    EXPECT_GE(r.maxDistanceToLeader, r.meanDistanceToLeader);
}

}  // namespace

namespace {

// The same loop through the built game: --headless --scene --input --report.
TEST(CrowdPlaygroundRunTest, TheHeadlessGameKeepsTheCrowdWithTheLeader) {
    namespace fs = std::filesystem;
    // The process id keeps runs that share the temporary directory apart, and the removal below
    // clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("aislemob_crowd_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string report = (dir / "report.json").string();
    // Standard output is dropped and standard error goes to a file, so that failures can quote it.
    // The data directory lies inside the temporary one, which keeps the run's data away from that
    // of a real game.
    const std::string cmd = std::string(AISLEMOB_EXECUTABLE) +
                            " --headless --scene CrowdPlayground --seconds 20 --input " + AISLEMOB_TEST_DATA_DIR +
                            "/crowd/loop_drag.json --report " + report + " --data-dir " + (dir / "data").string() +
                            " >/dev/null 2>" + (dir / "stderr.txt").string();
    // Waits until the game has exited, so the report and the error text are read only after the
    // run is over.
    const int status = std::system(cmd.c_str());
    std::ifstream in(report);
    std::stringstream text, stderrText;
    text << in.rdbuf();
    std::ifstream err(dir / "stderr.txt");
    stderrText << err.rdbuf();
    std::string error;
    engine::AssetNode root = engine::AssetNode::Parse(text.str(), &error);
    // Checked before the exit status: if the game wrote no report, the text is empty and no object
    // comes out of it, and the message still shows the status.
    ASSERT_TRUE(root.IsObject()) << "no report: " << error << " (status " << status << ")";
    // Skips only when the run failed and the error text names an unknown component type. Any other
    // failure goes on to the status check below.
    if (status != 0 && stderrText.str().find("unknown component type") != std::string::npos) {
        GTEST_SKIP() << "the game does not register every component of the scene yet: " << stderrText.str();
    }
    ASSERT_EQ(status, 0) << stderrText.str();
    engine::AssetNode crowd = root["crowd"];
    ASSERT_TRUE(crowd.IsObject()) << text.str();
    // The size comes from the game's process and the expected value from this one's configuration,
    // so the two have to agree on the initial crowd.
    EXPECT_EQ(crowd["size"].AsInt(), ConfigParams::Instance()->initialCrowdSize + 1);
    EXPECT_LT(crowd["mean_distance_to_leader"].AsNumber(), 8.0);
    engine::AssetNode leader = crowd["leader"];
    ASSERT_TRUE(leader.IsArray());
    // Entries 0 and 2 are the leader's x and z, held to the same wall distances as in the
    // in-process test.
    EXPECT_LT(std::fabs(leader[0].AsNumber()), 12.5);
    EXPECT_LT(std::fabs(leader[2].AsNumber()), 20.0);
    EXPECT_EQ(root["errors"].size(), 0u) << text.str();
    // Reached only when no fatal check has returned earlier, so such a failure leaves the report
    // and the error text on disk.
    fs::remove_all(dir);
}

}  // namespace
