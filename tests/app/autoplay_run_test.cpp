// The autopilot playing the shipped game as a player would: from the start screen,
// through whole rounds, with the same finger a player has.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <nlohmann/json.hpp>

#include "autopilot/autopilot.h"
#include "crowd/control/flock_player_controller.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "economy/upgrades/upgrade_manager.h"
#include "game_runner.h"
#include "items/props/slide.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "support/run_executable.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadFile;

nlohmann::json RunAutoplay(const testing_support::TempDir& data, uint64_t seed, double seconds,
                           const std::string& extra = "") {
    const std::string path = data.File("report-" + std::to_string(seed) + ".json");
    const int status = testing_support::RunHeadlessGame("--autoplay --seed " + std::to_string(seed) + " --seconds " +
                                                        std::to_string(seconds) + " --data-dir " + data.path() +
                                                        " --report " + path + " " + extra);
    EXPECT_EQ(status, 0);
    return nlohmann::json::parse(ReadFile(path), nullptr, false);
}

class AutoplaySeedTest : public ::testing::TestWithParam<uint64_t> {};

// Two whole rounds of the first level from a fresh save: each one delivers goods and
// collects the coins they pay, and the autopilot presses on from one to the next.
TEST_P(AutoplaySeedTest, EveryRoundOfTheFirstStagesDeliversGoodsAndEarnsMoney) {
    testing_support::TempDir data("aislemob-autoplay");
    const nlohmann::json report = RunAutoplay(data, GetParam(), 127.0);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["errors"], nlohmann::json::array()) << report.dump(2);
    EXPECT_EQ(report["rounds_completed"], 2) << report.dump(2);
    const nlohmann::json& autoplay = report["autoplay"];
    ASSERT_TRUE(autoplay.is_object()) << report.dump(2);
    ASSERT_EQ(autoplay["rounds"].size(), 2u) << autoplay.dump(2);
    EXPECT_EQ(autoplay["rounds"][0]["scenario"], "l0s0");
    EXPECT_EQ(autoplay["rounds"][1]["scenario"], "l0s1");
    for (const nlohmann::json& round : autoplay["rounds"]) {
        EXPECT_GE(round["delivered"].get<int>(), 10) << round.dump();
        EXPECT_GE(round["coins_collected"].get<int>(), 50) << "every coin a shopper touches is money: " << round.dump();
    }
    EXPECT_GT(autoplay["distance_walked"].get<double>(), 100.0);
    EXPECT_GE(autoplay["decisions"]["goods"].get<int>(), 2);
    EXPECT_GE(autoplay["decisions"]["truck"].get<int>(), 2) << "at least once to the truck per round";
    EXPECT_EQ(autoplay["rounds_started"], 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySeedTest, ::testing::Values(1u, 2u, 3u, 17u, 1234567u));

// The first level's end brings up the level-complete screen and, over it, the pop-up
// offering a new look: the autopilot answers it and plays on into the next level.
TEST(AutoplayRunTest, ItPressesOnPastTheLevelCompleteScreenAndThePopUpOverIt) {
    testing_support::TempDir data("aislemob-autoplay-levels");
    const nlohmann::json report = RunAutoplay(data, 4, 192.0);
    const nlohmann::json& autoplay = report["autoplay"];
    ASSERT_EQ(autoplay["rounds"].size(), 3u) << autoplay.dump(2);
    EXPECT_EQ(autoplay["rounds"][2]["scenario"], "l1s0");
    EXPECT_GE(autoplay["rounds"][2]["delivered"].get<int>(), 10);
    EXPECT_EQ(report["errors"], nlohmann::json::array());
}

TEST(AutoplayRunTest, TheSameSeedPlaysTheSameRound) {
    testing_support::TempDir first("aislemob-autoplay-a"), second("aislemob-autoplay-b");
    const std::string a = RunAutoplay(first, 11, 70.0).dump(2);
    const std::string b = RunAutoplay(second, 11, 70.0).dump(2);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(testing_support::Contains(a, "\"autoplay\"")) << a;
}

TEST(AutoplayRunTest, TheAutopilotBuysOnTheUpgradeAreaWhenItCanPay) {
    testing_support::TempDir data("aislemob-autoplay-upgrade");
    const nlohmann::json report = RunAutoplay(data, 5, 20.0, "--money 400");
    const nlohmann::json& autoplay = report["autoplay"];
    EXPECT_GE(autoplay["decisions"]["upgrade"].get<int>(), 1) << autoplay.dump(2);
    EXPECT_GE(autoplay["upgrades_bought"].get<int>(), 1) << autoplay.dump(2);
    int levels = 0;
    for (const char* name : {"capacity", "speed", "workers"}) levels += report["upgrades"][name]["level"].get<int>();
    EXPECT_EQ(levels, autoplay["upgrades_bought"].get<int>()) << report["upgrades"].dump(2);
    EXPECT_LT(report["money"].get<int64_t>(), 400 + report["items"]["coins_collected"].get<int64_t>());
}

TEST(AutoplayRunTest, WithoutAutoplayTheReportHasNoAutoplaySection) {
    testing_support::TempDir data("aislemob-no-autoplay");
    const std::string path = data.File("report.json");
    ASSERT_EQ(testing_support::RunHeadlessGame("--seconds 1 --data-dir " + data.path() + " --report " + path), 0);
    EXPECT_FALSE(testing_support::Contains(ReadFile(path), "\"autoplay\""));
}

// In-process, so the test can put something in the leader's way.
class AutoplayInProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetInfoEcho(false);
        CommandLine o;
        o.headless = true;
        o.autoplay = true;
        o.seed = 3;
        o.money = StartingMoney();
        o.dataDir = m_data.path();
        m_runner = std::make_unique<GameRunner>(o);
        std::string error;
        ASSERT_TRUE(m_runner->StartUp(error)) << error;
    }
    void TearDown() override {
        std::string error;
        EXPECT_TRUE(m_runner->ShutDown(error)) << error;
    }
    // Nothing to buy by default: straight for the goods.
    virtual int64_t StartingMoney() const { return 0; }
    engine::World& world() { return *m_runner->world(); }
    void Step(double seconds) {
        for (double end = world().time().time + seconds; world().time().time + 1e-9 < end;) {
            world().Step(GameRunner::kHeadlessFrameTime);
            if (FlockAgentPawn* leader = Leader()) m_furthestZ = std::max(m_furthestZ, leader->GetPosition().z);
        }
    }
    FlockAgentPawn* Leader() {
        FlockManager* flock = FlockManager::Find();
        return flock ? flock->GetPlayerPawn() : nullptr;
    }
    // The leader once the autopilot has pressed play and the round is on; null if it never is.
    FlockAgentPawn* WaitForTheRound() {
        for (int i = 0; i < 600 && !RoundRunning(); ++i) Step(GameRunner::kHeadlessFrameTime);
        return RoundRunning() ? Leader() : nullptr;
    }
    bool RoundRunning() {
        const auto* control = world().FindObjectOfType<FlockPlayerController>();
        return control && control->canMove();
    }

    testing_support::TempDir m_data{"aislemob-autoplay-wall"};
    std::unique_ptr<GameRunner> m_runner;
    float m_furthestZ = -1e9f;
};

// A wall straight across the leader's way that the autopilot's floor plan does not
// see: it sits on the crowd's own layer, which the planner walks through (shoppers
// move aside). Only noticing that it does not get anywhere gets the leader past it.
// The wall goes across the way the leader first sets off, wherever the stage's goods
// draw it.
TEST_F(AutoplayInProcessTest, ALeaderFacingAWallItCannotSeeNoticesItIsStuckAndFindsAWayRound) {
    FlockAgentPawn* leader = WaitForTheRound();
    ASSERT_NE(leader, nullptr);
    const engine::Vector3 start = leader->GetPosition();
    Step(0.3);
    engine::Vector3 heading = leader->GetPosition() - start;
    heading.y = 0.0f;
    heading = heading.magnitude() > 0.05f ? heading / heading.magnitude() : engine::Vector3(0, 0, 1);
    const engine::Vector3 at = leader->GetPosition() + heading * 1.5f;
    engine::GameObject* wall = world().CreateGameObject("UnseenWall");
    wall->SetLayer(engine::ProjectSettings::NameToLayer("Pawn"));
    wall->transform().SetPosition({at.x, 1.0f, at.z});
    wall->transform().SetRotation(engine::Quaternion::Euler(0.0f, std::atan2(heading.x, heading.z) * 57.29578f, 0.0f));
    wall->AddComponent<engine::BoxCollider>()->SetSize({7.0f, 2.0f, 0.5f});

    Step(20.0);
    const Autopilot* pilot = Autopilot::Of(world());
    ASSERT_NE(pilot, nullptr);
    EXPECT_GE(pilot->stats().timesStuck, 1);
    EXPECT_GE(pilot->stats().Decisions(AutopilotGoal::Unstick), 1);
    EXPECT_GT(m_furthestZ, start.z + 4.0f) << "the leader got past the wall";
}

// A slide put across the open floor ahead, before the round starts: the autopilot finds
// it among the props that throw shoppers over and leads the crowd round it.
TEST_F(AutoplayInProcessTest, ItLeadsTheCrowdRoundASlideInItsWay) {
    Step(0.5);  // the stage is in, the start screen up
    FlockAgentPawn* leader = Leader();
    ASSERT_NE(leader, nullptr);
    const engine::Vector3 start = leader->GetPosition();
    engine::GameObject* prop = world().CreateGameObject("Slide");
    prop->transform().SetPosition({start.x, 0.5f, start.z + 5.0f});
    auto* box = prop->AddComponent<engine::BoxCollider>();
    box->SetSize({3.0f, 1.0f, 2.0f});
    box->SetIsTrigger(true);
    prop->AddComponent<Slide>();
    const engine::Bounds slide = box->bounds();

    ASSERT_NE(WaitForTheRound(), nullptr);
    float nearest = 1e9f;
    for (int i = 0; i < 600; ++i) {
        Step(GameRunner::kHeadlessFrameTime);
        const engine::Vector3 p = Leader()->GetPosition();
        const float dx = std::max(std::abs(p.x - slide.center.x) - slide.extents.x, 0.0f);
        const float dz = std::max(std::abs(p.z - slide.center.z) - slide.extents.z, 0.0f);
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
    }
    EXPECT_GT(m_furthestZ, slide.max().z + 3.0f) << "past it";
    EXPECT_GT(nearest, 0.5f) << "the leader kept off the slide";
}

// With money for several upgrades, whoever drives the autopilot says what to buy.
class AutoplayPolicyTest : public AutoplayInProcessTest {
protected:
    int64_t StartingMoney() const override { return 400; }
    int Level(const std::string& name) { return ZBGameplay::UpgradeManager::Instance()->GetLevel(name); }
};

TEST_F(AutoplayPolicyTest, TheChooserDecidesWhatIsBoughtOnTheUpgradeArea) {
    Autopilot* pilot = Autopilot::Of(world());
    ASSERT_NE(pilot, nullptr);
    pilot->SetUpgradeChooser([](const std::vector<Autopilot::UpgradeOption>& options) -> std::string {
        for (const auto& o : options) {
            if (o.name == "workers" && o.affordable) return o.name;
        }
        return {};
    });
    Step(15.0);
    EXPECT_GE(pilot->stats().upgradesBought, 2) << "400 pays for more than one level of workers";
    EXPECT_EQ(Level("workers"), pilot->stats().upgradesBought);
    EXPECT_EQ(Level("capacity"), 0);
    EXPECT_EQ(Level("speed"), 0);
}

TEST_F(AutoplayPolicyTest, AChooserThatSavesUpBuysNothingAndMakesNoDetour) {
    Autopilot* pilot = Autopilot::Of(world());
    ASSERT_NE(pilot, nullptr);
    std::vector<Autopilot::UpgradeOption> seen;
    pilot->SetUpgradeChooser([&seen](const std::vector<Autopilot::UpgradeOption>& options) {
        seen = options;
        return std::string("capacity-that-does-not-exist");
    });
    Step(15.0);
    EXPECT_EQ(pilot->stats().upgradesBought, 0);
    EXPECT_EQ(pilot->stats().Decisions(AutopilotGoal::Upgrade), 0);
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& o : seen) EXPECT_TRUE(o.affordable) << o.name;
    EXPECT_EQ(Level("capacity") + Level("speed") + Level("workers"), 0);
}

// Pressed against the shop's side wall, facing it: the leader turns away and plays on.
TEST_F(AutoplayInProcessTest, ALeaderPlacedAgainstTheSideWallTurnsAwayAndGoesOn) {
    FlockAgentPawn* leader = WaitForTheRound();
    ASSERT_NE(leader, nullptr);
    // The wall on the left of the start: the Wall collider furthest to the left there.
    const engine::Vector3 start = leader->GetPosition();
    float wallX = 0.0f;
    for (const engine::Collider* c : world().FindObjectsOfType<engine::Collider>()) {
        const engine::Bounds b = c->bounds();
        if (c->isTrigger() || c->gameObject().layer() != engine::ProjectSettings::NameToLayer("Wall")) continue;
        if (b.min().z <= start.z && b.max().z >= start.z) wallX = std::min(wallX, b.max().x);
    }
    ASSERT_LT(wallX, -5.0f);
    leader->transform().SetPosition({wallX + 0.5f, start.y, start.z});
    leader->transform().SetRotation(engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));
    Step(15.0);
    EXPECT_GT(Leader()->GetPosition().x, wallX + 2.0f);
    EXPECT_GT(m_furthestZ, start.z + 8.0f) << "off to the goods ahead";
}

}  // namespace
