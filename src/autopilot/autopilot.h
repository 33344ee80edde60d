#pragma once
// A competent player for the leader (--autoplay): it looks at the round the way the
// game knows it (the goods the stage registered, the truck's delivery zone, the upgrade
// area, the colliders and props on the floor) and plays it with one finger, through
// the same input path as a player's finger or a scripted one: it is the world's input
// source, pressing the start screen's play button, dragging to steer, tapping the
// upgrade panel and the stage-complete button.
//
//   Autopilot& pilot = Autopilot::Install(world);   // before the first frame
//   pilot.SetUpgradeChooser(...);                   // optional buying policy
//   ... run frames ...
//   pilot.stats().distanceWalked
//
// Each frame, before the input is read: finish a tap, answer a pop-up (close, collect,
// no thanks, resume; never an advert), handle the screen on top (play, continue), else
// drive: sense (every kSenseInterval), decide the goal (autopilot_decision.h), plan a
// path on the floor grid (nav_grid.h, filled by physics queries, costlier round props
// that knock shoppers over) and drag the finger along it; a leader that is steered and does not move
// (stuck_detector.h) backs off in a free direction and avoids that spot afterwards.
// Everything it reads is the world's, in the world's order, and it draws no random
// numbers, so a seed reproduces the run.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autopilot/autopilot_decision.h"
#include "autopilot/autopilot_finger.h"
#include "autopilot/nav_grid.h"
#include "autopilot/stuck_detector.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"
#include "platform/input/input_system.h"
#include "platform/physics/bounds.h"

namespace engine {
class Component;
class GameObject;
class ReportWriter;
class World;
}  // namespace engine
class FlockAgentPawn;
class UpgradeCollider;

// What one round the autopilot played came to, taken when its end screen comes up.
struct AutopilotRound {
    std::string scenario;  // the stage played ("l0s0")
    int grabbed = 0;       // distinct goods taken
    int delivered = 0;     // goods landed in the truck's bin
    int coinsCollected = 0;
    int64_t moneyEarned = 0;  // since the round started
    int64_t money = 0;        // the bank at the end
    int crowdSize = 0;
    int falls = 0;
};

struct AutopilotStats {
    double distanceWalked = 0.0;  // the leader's horizontal path while it was steered
    int timesStuck = 0;
    std::array<int, 6> decisions{};  // per AutopilotGoal: how often it became the goal
    int upgradesBought = 0;
    int roundsStarted = 0;
    int64_t taps = 0;
    std::vector<AutopilotRound> rounds;

    int Decisions(AutopilotGoal goal) const { return decisions[static_cast<size_t>(goal)]; }
};

class Autopilot : public engine::InputSource {
public:
    static constexpr float kSenseInterval = 0.25f;     // seconds between looks at the goods
    static constexpr float kReplanInterval = 0.5f;     // seconds between paths
    static constexpr float kRescanInterval = 1.0f;     // seconds between looks at the floor nearby
    static constexpr float kCellSize = 0.5f;           // the floor grid
    static constexpr float kClearance = 0.45f;         // kept between the leader and what blocks
    static constexpr float kClusterRadius = 2.5f;      // goods this close count as one cluster
    static constexpr float kSpotMemory = 15.0f;        // seconds a visited cluster is left alone
    static constexpr float kUnstickSeconds = 0.9f;     // the back-off after a stuck
    static constexpr float kScreenButtonDelay = 1.0f;  // a player reads the screen first

    // One upgrade of the panel that is not at its cap, in panel order.
    struct UpgradeOption {
        std::string name;
        int level = 0;
        int64_t cost = 0;         // of its next level
        bool affordable = false;  // the bank can pay for it now
    };
    // Picks the upgrade to buy next; empty, or one the bank cannot pay for (saving up
    // for it), buys nothing now. Asked whenever the autopilot considers the upgrade area
    // and before every purchase there, so it may be asked several times for one buy.
    // Without one the cheapest affordable upgrade is bought (the first in the panel on a tie).
    using UpgradeChooser = std::function<std::string(const std::vector<UpgradeOption>&)>;

    // Makes a new autopilot the world's input source (replacing any other) and returns it.
    static Autopilot& Install(engine::World& world);
    // The world's autopilot, or null when the world is not driven by one.
    static Autopilot* Of(engine::World& world);

    explicit Autopilot(engine::World& world);

    void SetUpgradeChooser(UpgradeChooser chooser) { m_chooser = std::move(chooser); }
    // Whether the stage-complete screen's button is pressed to go on (default true).
    void SetContinueAfterRound(bool go) { m_continueAfterRound = go; }

    void Poll(engine::InputSystem& input, const engine::World& world) override;

    const AutopilotStats& stats() const { return m_stats; }
    AutopilotGoal goal() const { return m_goal; }
    const NavGrid& grid() const { return m_grid; }
    // The run report's "autoplay" section.
    void WriteReport(engine::ReportWriter& writer) const;

private:
    struct Spot {
        engine::Vector3 position;
        double until = 0.0;
    };
    struct Cluster {
        bool valid = false;
        engine::Vector3 centre;    // of the goods
        engine::Vector3 approach;  // the free floor next to them
        float score = 0.0f;
    };

    // --- screens ---
    bool HandleScreens(engine::InputSystem& input);
    bool HandlePopUp(engine::InputSystem& input);
    void RecordRound();
    bool TapBoundButton(engine::InputSystem& input, engine::GameObject& root, const char* method);
    bool TapObject(engine::InputSystem& input, engine::GameObject& target);
    engine::Vector2 ChooseAnchor();

    // --- the round ---
    void Drive(engine::InputSystem& input, FlockAgentPawn& leader);
    void StartRound(FlockAgentPawn& leader);
    void BuildGrid();
    void ScanCells(NavGrid::CellIndex from, NavGrid::CellIndex to);
    void MarkHazards();
    void Sense(engine::Vector3 leaderPosition);
    Cluster BestCluster(engine::Vector3 leaderPosition) const;
    // The waiting coins nearest the leader (not among the visited spots).
    Cluster NearestCoins(engine::Vector3 leaderPosition) const;
    bool UpgradeWanted(std::vector<UpgradeOption>& options, std::string& choice) const;
    void ChooseGoal(engine::Vector3 leaderPosition);
    void SetGoal(AutopilotGoal goal, engine::Vector3 target);
    bool HandleArrival(engine::InputSystem& input, engine::Vector3 leaderPosition);
    bool HandleUpgradeArea(engine::InputSystem& input);
    void Unstick(engine::Vector3 leaderPosition);
    engine::Vector3 NextWaypoint(engine::Vector3 leaderPosition);
    bool ClearLine(engine::Vector3 from, engine::Vector3 to, float radius) const;
    // The highest extra planning cost of the cells a straight line crosses.
    float MaxCostAlong(engine::Vector3 from, engine::Vector3 to) const;
    float ClearDistance(engine::Vector3 from, engine::Vector3 direction, float maxDistance) const;
    float WalkSeconds(engine::Vector3 from, engine::Vector3 to) const;
    float CameraYaw() const;
    float FloorY() const { return m_floorY; }

    engine::World* m_world;
    AutopilotFinger m_finger;
    AutopilotStats m_stats;
    UpgradeChooser m_chooser;
    bool m_continueAfterRound = true;

    // Screens: the one on top, and since when.
    engine::Handle<engine::Component> m_screenSeen;
    engine::Handle<engine::Component> m_popUpSeen;
    double m_popUpSince = 0.0;
    double m_lastPopUpScan = -1.0;
    double m_screenSince = 0.0;

    // The round being driven (a new leader is a new round).
    engine::Handle<FlockAgentPawn> m_leader;
    NavGrid m_grid;
    int m_obstacleMask = 0;
    float m_floorY = 0.0f;
    std::vector<engine::Bounds> m_floors;
    double m_lastSense = -1.0, m_lastPlan = -1.0, m_lastRescan = -1.0;
    bool m_havePosition = false;
    engine::Vector3 m_lastPosition;

    // What it sees.
    AutopilotSituation m_situation;
    Cluster m_cluster;
    Cluster m_coins;
    bool m_haveTruck = false;
    engine::Bounds m_truckZone;
    std::vector<engine::Handle<UpgradeCollider>> m_upgradeAreas;
    bool m_haveUpgradeArea = false;
    engine::Bounds m_upgradeArea;
    std::vector<Spot> m_visitedSpots;

    // What it does.
    AutopilotGoal m_goal = AutopilotGoal::None;
    engine::Vector3 m_target;
    std::vector<engine::Vector3> m_path;
    StuckDetector m_stuck;
    double m_unstickUntil = -1.0;
    engine::Vector3 m_unstickDirection;
    bool m_steeredLastFrame = false;
    // At the truck: hands still full, and since when that has not dropped.
    int m_truckHands = -1;
    double m_truckHandsSince = 0.0;
    // At the upgrade area.
    double m_upgradeArrived = -1.0;
    double m_lastUpgradeTap = -1.0;
    engine::Vector2 m_anchor;
    bool m_haveAnchor = false;
};

// Adds the "autoplay" section to the run report of any world an autopilot drives (once).
void RegisterAutopilotReport();
