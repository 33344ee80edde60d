/*
 * Plays the game without a person: once installed as the world's input source, it looks at the
 * world on each Poll and answers with taps, holds and drags of a simulated finger. Pop-ups and
 * screens come first; during a round Drive takes over, where Sense fills the situation at
 * intervals, ChooseGoal turns it into a goal and a target, and the grid's path is followed
 * waypoint by waypoint. Being stuck overrides steering for a short while. The grid, timers and
 * visited spots belong to one leader and are rebuilt when another appears, while the statistics
 * run on across rounds into the report.
 */
#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "crowd/control/flock_player_controller.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "crowd/pawn/pawn_zone_sources.h"
#include "economy/bank/base_bank.h"
#include "economy/upgrades/upgrade_button.h"
#include "economy/upgrades/upgrade_collider.h"
#include "economy/upgrades/upgrade_manager.h"
#include "flow/config/config_params.h"
#include "items/coin.h"
#include "items/pickup_manager.h"
#include "items/pickupable.h"
#include "items/props/circle_conveyor.h"
#include "items/props/revolving_door.h"
#include "items/props/slide.h"
#include "levels/order/level_manager.h"
#include "platform/core/bound_event.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/core/run_report.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/publisher/pop_up_base.h"
#include "platform/render/camera.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "round/game_manager.h"
#include "ui/screens/game_screens.h"
#include "ui/screens/screen_manager.h"

namespace {

// Layers whose colliders never stand in the way: the floor, the crowd, goods, coins and
// every kind of trigger zone.
constexpr const char* kWalkThroughLayers[] = {"Ignore Raycast",
                                              "Floor",
                                              "Pawn",
                                              "Item",
                                              "Coin",
                                              "Trigger",
                                              "JumpZone",
                                              "ChangeControl",
                                              "PickupableTriggerCollider",
                                              "PickupableSleep",
                                              "CharacterReference",
                                              "TruckZone",
                                              "Ragdoll",
                                              "CircularConveyor",
                                              "Pickupable"};

// Extra planning cost of a cell near a prop that knocks shoppers over, and of a spot
// where the leader got stuck: a path goes round them when a way round exists.
constexpr float kHazardCost = 6.0f;
// Widens a hazard's bounds before its cells are charged, so a path starts paying before it touches
// the prop.
constexpr float kHazardMargin = 1.0f;
// Added again each time the leader gets stuck near the same place, so a spot that keeps failing
// grows steadily dearer.
constexpr float kStuckCost = 4.0f;
constexpr float kStuckRadius = 1.0f;

constexpr float kArriveDistance = 1.2f;   // at a cluster's approach point
constexpr float kWaypointReached = 0.6f;  // a path cell passed
constexpr float kProbeHeight = 0.6f;      // above the floor, for the line checks
constexpr float kProbeRadius = 0.35f;
constexpr float kTruckPatience = 2.0f;    // seconds at the truck without a delivery
constexpr float kUpgradePatience = 5.0f;  // seconds on the area without the panel
// Least time in seconds between two purchase taps.
constexpr float kUpgradeTapGap = 0.4f;
constexpr float kCoinSpotMemory = 3.0f;  // seconds a reached coin is left to the crowd

// Planning happens on the floor plane, so height is dropped: goods on a shelf count as near when
// the leader stands beside it.
engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }
float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return Flat(a - b).magnitude(); }

// A positive margin widens the box and a negative one shrinks it: with extents of 2, a margin of
// -0.5 accepts points up to 1.5 from the centre on each axis. Points on the edge count as inside.
bool FlatInside(const engine::Bounds& b, engine::Vector3 p, float margin = 0.0f) {
    return p.x >= b.center.x - b.extents.x - margin && p.x <= b.center.x + b.extents.x + margin &&
           p.z >= b.center.z - b.extents.z - margin && p.z <= b.center.z + b.extents.z + margin;
}

// The union of the enabled colliders' bounds on an object and under it.
bool ObjectBounds(engine::GameObject& object, engine::Bounds& out, bool triggersToo = true) {
    std::vector<engine::Collider*> colliders;
    object.GetComponentsInChildren<engine::Collider>(colliders);
    bool any = false;
    engine::Vector3 lo, hi;
    for (const engine::Collider* c : colliders) {
        if (!c->enabled() || (!triggersToo && c->isTrigger())) continue;
        const engine::Bounds b = c->bounds();
        // The first collider sets both corners. Starting the union from zero vectors would stretch
        // it to the world's origin.
        if (!any) {
            lo = b.min();
            hi = b.max();
            any = true;
            continue;
        }
        const engine::Vector3 bl = b.min(), bh = b.max();
        lo = {std::min(lo.x, bl.x), std::min(lo.y, bl.y), std::min(lo.z, bl.z)};
        hi = {std::max(hi.x, bh.x), std::max(hi.y, bh.y), std::max(hi.z, bh.z)};
    }
    // Without a matching collider the output is left as it was, so callers must check the result
    // before using the bounds.
    if (any) out = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    return any;
}

// The walk starts at the object itself, so an object counts as being under itself.
bool IsUnder(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &ancestor) return true;
    }
    return false;
}

// Buttons are recognised by the method their click calls, not by object name or caption, so
// renaming a bound method also means changing the names searched for here.
bool BindsMethod(const engine::Button& button, const char* method) {
    for (const engine::BoundEvent::Call& call : button.boundOnClick().calls()) {
        if (call.method == method) return true;
    }
    return false;
}

// Props whose touch throws a shopper over, flings it or carries it off.
bool IsHazard(const engine::Component& c) {
    return dynamic_cast<const Slide*>(&c) || dynamic_cast<const RevolvingDoor*>(&c) ||
           dynamic_cast<const CircleConveyor*>(&c) || dynamic_cast<const PawnWindSource*>(&c) ||
           dynamic_cast<const PawnJumpZoneSource*>(&c);
}

}  // namespace

// The input system owns the pilot from here on. The reference is taken before the move and stays
// valid only while this pilot remains the source; installing another source ends its life.
Autopilot& Autopilot::Install(engine::World& world) {
    auto pilot = std::make_unique<Autopilot>(world);
    Autopilot& ref = *pilot;
    engine::InputSystem::Of(world).SetSource(std::move(pilot));
    RegisterAutopilotReport();
    return ref;
}

// Gives null when the world has no input source or has one of another type.
Autopilot* Autopilot::Of(engine::World& world) {
    return dynamic_cast<Autopilot*>(engine::InputSystem::Of(world).source());
}

// Builds the mask by exclusion: a layer that is not listed counts as an obstacle. With
// walk-through layers 2 and 8 the bits are 0x104 and the mask is everything else. Names the
// project does not define come back negative and are skipped, since shifting by a negative count
// is undefined.
Autopilot::Autopilot(engine::World& world) : m_world(&world) {
    int walkThrough = 0;
    for (const char* name : kWalkThroughLayers) {
        const int layer = engine::ProjectSettings::NameToLayer(name);
        if (layer >= 0) walkThrough |= 1 << layer;
    }
    m_obstacleMask = ~walkThrough;
}

void Autopilot::Poll(engine::InputSystem& input, const engine::World& world) {
    // The grid, the handles and the timers all describe m_world, so a poll for another world is
    // ignored.
    if (&world != m_world) return;
    // A tap is a press and, on the next frame, its release.
    if (m_finger.down() && !m_finger.steering()) {
        m_finger.Lift(input);
        return;
    }
    // Once a screen or pop-up has claimed the frame, no steering may follow in it.
    if (HandleScreens(input)) return;
    // The round is on while the leader's control may move it (from the start of the
    // round to its time-out, not while paused).
    FlockManager* flock = FlockManager::Find();
    FlockAgentPawn* leader = flock ? flock->GetPlayerPawn() : nullptr;
    const FlockPlayerController* control =
        leader ? leader->gameObject().GetComponent<FlockPlayerController>() : nullptr;
    // The control may sit on another object than the leader's own, so any in the world will do as
    // a fallback.
    if (!control) control = m_world->FindObjectOfType<FlockPlayerController>();
    if (!leader || !control || !control->canMove()) {
        m_finger.Lift(input);
        // Otherwise the first Drive after the pause would count movement made meanwhile as walking
        // and feed it to the stuck check.
        m_steeredLastFrame = false;
        return;
    }
    Drive(input, *leader);
}

// --- screens ---------------------------------------------------------------------

bool Autopilot::HandleScreens(engine::InputSystem& input) {
    engine::World& world = *m_world;
    // Pop-ups lie over the screens, so they are answered before any button of the screen beneath.
    if (HandlePopUp(input)) return true;
    using ZBUserInterface::ScreenManager;
    ZBUserInterface::Screen* top = ScreenManager::Exist() ? ScreenManager::Instance()->GetCurrentScreen() : nullptr;
    const bool roundOver = dynamic_cast<StageCompleteScreen*>(top) || dynamic_cast<LevelCompleteScreen*>(top) ||
                           dynamic_cast<GameOverScreen*>(top);
    if (!roundOver && !dynamic_cast<StartScreen*>(top)) {
        // Forgetting the screen means that the next one, even the same object shown again, starts
        // a new delay and gets its own round record.
        m_screenSeen = {};
        return false;
    }
    m_finger.Lift(input);
    m_steeredLastFrame = false;
    const double now = world.time().unscaledTime;
    // True only on the first frame a screen is seen, which is what keeps a round from being
    // recorded again on every later frame.
    if (m_screenSeen.get() != top) {
        m_screenSeen = top;
        m_screenSince = now;
        if (roundOver) RecordRound();
    }
    // A pilot that is not to continue stays on the result screen; returning true still keeps Drive
    // from running.
    if (roundOver && !m_continueAfterRound) return true;
    if (now - m_screenSince < static_cast<double>(kScreenButtonDelay) || m_finger.down()) return true;
    if (TapBoundButton(input, top->gameObject(), roundOver ? "ResetGame" : "StartGame")) {
        // Counts presses on the start screen only; leaving a result screen through ResetGame is
        // not counted.
        if (!roundOver) ++m_stats.roundsStarted;
        m_screenSince = now;  // and wait again, should the press not have taken
    }
    return true;
}

// A pop-up over the game (a reward, an unlock, offline earnings, the pause panel) is
// answered the plain way: close, collect, no thanks, resume; never an advert.
bool Autopilot::HandlePopUp(engine::InputSystem& input) {
    static constexpr const char* kPlainAnswers[] = {"OnCloseButtonPressed", "OnContinueButtonPressed",
                                                    "OnNoThanksPressed", "OnResumePressed", "OnClosePressed"};
    // Looking for one means walking every object, so not in every frame while none is up.
    const double now = m_world->time().unscaledTime;
    // The pause between scans applies only while no pop-up is known. Once one is up, each frame
    // scans again, so its closing or replacement is noticed at once. A negative time forces the
    // first scan.
    if (!m_popUpSeen && m_lastPopUpScan >= 0.0 && now - m_lastPopUpScan < static_cast<double>(kSenseInterval)) {
        return false;
    }
    m_lastPopUpScan = now;
    engine::PopUpBase* top = nullptr;
    for (engine::PopUpBase* popUp : m_world->FindObjectsOfType<engine::PopUpBase>()) {
        // With several showing, the last one found is answered.
        if (popUp->IsShowing()) top = popUp;
    }
    if (!top) {
        m_popUpSeen = {};
        return false;
    }
    m_finger.Lift(input);
    m_steeredLastFrame = false;
    if (m_popUpSeen.get() != top) {
        m_popUpSeen = top;
        m_popUpSince = now;
    }
    if (now - m_popUpSince < static_cast<double>(kScreenButtonDelay) || m_finger.down()) return true;
    // The order is a preference: closing is tried before continuing, and the first answer with a
    // button that takes the tap ends the search. If none does, the pop-up still claims the frame
    // and the search repeats on the next one.
    for (const char* answer : kPlainAnswers) {
        if (TapBoundButton(input, top->gameObject(), answer)) {
            m_popUpSince = now;
            break;
        }
    }
    return true;
}

// Runs on the first frame of a result screen, before the ResetGame press. Managers that do not
// exist are skipped, and their figures keep the record's defaults.
void Autopilot::RecordRound() {
    AutopilotRound round;
    if (ZBGameplay::LevelManager::Exist()) round.scenario = ZBGameplay::LevelManager::Instance()->LoadedScenarioKey();
    if (PickupManager::Exist()) {
        const PickupManager::StageStats& stage = PickupManager::Instance()->stats();
        round.grabbed = stage.grabbed;
        round.delivered = stage.landed;
        round.coinsCollected = stage.coinsCollected;
    }
    if (ZBGameplay::BaseBank::Exist()) {
        ZBGameplay::BaseBank* bank = ZBGameplay::BaseBank::Instance();
        round.moneyEarned = bank->GetMoneyEarned();
        round.money = bank->Money();
    }
    if (const FlockManager* flock = FlockManager::Find()) {
        round.crowdSize = flock->SizeOfFlock();
        round.falls = flock->fallsTotal();
    }
    m_stats.rounds.push_back(std::move(round));
}

// Several buttons may bind the same method, so a covered or refused one does not end the search;
// the next match is tried.
bool Autopilot::TapBoundButton(engine::InputSystem& input, engine::GameObject& root, const char* method) {
    std::vector<engine::Button*> buttons;
    root.GetComponentsInChildren<engine::Button>(buttons);
    for (engine::Button* button : buttons) {
        if (!button->enabled() || !button->IsInteractable() || !BindsMethod(*button, method)) continue;
        if (TapObject(input, button->gameObject())) return true;
    }
    return false;
}

// Taps the middle of the target only if a hit test there lands on the target or something under
// it. False means nothing was pressed, because it is absent from the layout, not interactable,
// covered, or the finger refused.
bool Autopilot::TapObject(engine::InputSystem& input, engine::GameObject& target) {
    engine::World& world = *m_world;
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    const float height = static_cast<float>(input.ScreenHeight());
    for (const engine::UiNode& node : ui.Layout(world)) {
        if (node.object != &target || !node.interactable || !node.blocksRaycasts) continue;
        // Layout rectangles are top-left based; pointer positions bottom-left.
        const engine::Vector2 middle{node.screenRect.x + node.screenRect.width / 2,
                                     height - (node.screenRect.y + node.screenRect.height / 2)};
        const engine::GameObject* hit = ui.HitTest(world, middle);
        if (!hit || !IsUnder(*hit, target)) return false;  // something is drawn over it
        if (!m_finger.Tap(input, middle)) return false;
        // The finger keeps the running total, so it is copied here rather than counted a second
        // time.
        m_stats.taps = m_finger.taps();
        return true;
    }
    return false;
}

// Where the finger goes down to steer: a spot no control covers, so the press is the
// game's and not a button's.
engine::Vector2 Autopilot::ChooseAnchor() {
    engine::World& world = *m_world;
    const engine::InputSystem& input = engine::InputSystem::Of(world);
    const float w = static_cast<float>(input.ScreenWidth());
    const float h = static_cast<float>(input.ScreenHeight());
    // Fractions of the screen from the bottom left, tried in order. At 540 x 960 the first one is
    // the point (270, 432).
    static constexpr std::array<std::array<float, 2>, 6> kCandidates{
        {{0.5f, 0.45f}, {0.5f, 0.6f}, {0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.3f}, {0.5f, 0.75f}}};
    for (const auto& c : kCandidates) {
        const engine::Vector2 p{c[0] * w, c[1] * h};
        if (!engine::UiSystem::Of(world).HitTest(world, p)) return p;
    }
    // When a control covers every candidate, the first is used all the same, so a press can always
    // be attempted.
    return {0.5f * w, 0.45f * h};
}

// --- the round -------------------------------------------------------------------

void Autopilot::StartRound(FlockAgentPawn& leader) {
    // Remembering the leader is what ends the round set-up: Drive calls this again only when the
    // leader is a different object.
    m_leader = &leader;
    m_goal = AutopilotGoal::None;
    m_path.clear();
    m_visitedSpots.clear();
    m_cluster = {};
    m_situation = {};
    m_stuck.Reset();
    m_unstickUntil = -1.0;
    m_havePosition = false;
    // Negative times mean "not yet", so the first Drive senses and plans at once. For the rescan
    // it also means that the scan is skipped, because BuildGrid below has just looked at every
    // cell.
    m_lastSense = m_lastPlan = m_lastRescan = -1.0;
    m_truckHands = -1;
    m_upgradeArrived = -1.0;
    m_haveAnchor = false;
    // The stage's upgrade areas, looked for once: walking every object is not cheap.
    m_upgradeAreas.clear();
    for (UpgradeCollider* area : m_world->FindObjectsOfType<UpgradeCollider>(true)) m_upgradeAreas.emplace_back(area);
    BuildGrid();
}

// Spans the grid over the joint bounds of the solid floor colliders and takes the highest floor
// top as m_floorY. The whole round then plans on that single height.
void Autopilot::BuildGrid() {
    engine::World& world = *m_world;
    const int floorLayer = engine::ProjectSettings::NameToLayer("Floor");
    m_floors.clear();
    bool any = false;
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    m_floorY = 0.0f;
    for (engine::Collider* c : world.FindObjectsOfType<engine::Collider>()) {
        if (c->isTrigger() || c->gameObject().layer() != floorLayer) continue;
        const engine::Bounds b = c->bounds();
        m_floors.push_back(b);
        const engine::Vector3 lo = b.min(), hi = b.max();
        if (!any) {
            minX = lo.x, minZ = lo.z, maxX = hi.x, maxZ = hi.z;
            m_floorY = hi.y;
            any = true;
        } else {
            minX = std::min(minX, lo.x), minZ = std::min(minZ, lo.z);
            maxX = std::max(maxX, hi.x), maxZ = std::max(maxZ, hi.z);
            m_floorY = std::max(m_floorY, hi.y);
        }
    }
    if (!any) {
        // A stage without floor gets a grid of zero extent; the searches for goods and coins test
        // for an empty grid before they look for a cell.
        m_grid.Reset(0, 0, 0, 0, kCellSize);
        return;
    }
    m_grid.Reset(minX, minZ, maxX, maxZ, kCellSize);
    // Needs m_floors and m_floorY, so it comes after the collection loop.
    ScanCells({0, 0}, {m_grid.width() - 1, m_grid.depth() - 1});
    // Adds to the costs already in the grid, so it belongs to a fresh grid: running it again on
    // the same one would charge the same props twice.
    MarkHazards();
}

void Autopilot::ScanCells(NavGrid::CellIndex from, NavGrid::CellIndex to) {
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Of(*m_world);
    // Half a cell plus the clearance, so the box reaches beyond its cell and a cell right beside a
    // wall is blocked too.
    const float half = kCellSize * 0.5f + kClearance;
    // Centred 0.8 above the floor with a half height of 0.7, the box covers 0.1 to 1.5: it stays
    // off the floor itself and ignores what hangs higher.
    const engine::Vector3 extents{half, 0.7f, half};
    // The range is clipped to the grid, so callers may pass a ring that reaches past its edge.
    for (int z = std::max(0, from.z); z <= std::min(to.z, m_grid.depth() - 1); ++z) {
        for (int x = std::max(0, from.x); x <= std::min(to.x, m_grid.width() - 1); ++x) {
            const NavGrid::CellIndex cell{x, z};
            const engine::Vector3 centre = m_grid.CellCentre(cell, m_floorY + 0.8f);
            bool onFloor = false;
            // The grid covers the outer rectangle of all floor pieces, so gaps between them have
            // to be found here: a centre over no piece makes the cell blocked.
            for (const engine::Bounds& floor : m_floors) onFloor = onFloor || FlatInside(floor, centre);
            const bool blocked = !onFloor || physics.CheckBox(centre, extents, engine::Quaternion::identity(),
                                                              m_obstacleMask, engine::QueryTriggerInteraction::Ignore);
            m_grid.SetBlocked(cell, blocked);
        }
    }
}

// Makes floor near hazards dear rather than blocked, so a target that can be reached only past one
// stays reachable.
void Autopilot::MarkHazards() {
    for (engine::Component* c : m_world->FindObjectsOfType<engine::Component>()) {
        if (!IsHazard(*c)) continue;
        engine::Bounds b;
        if (!ObjectBounds(c->gameObject(), b)) continue;
        const NavGrid::CellIndex lo = m_grid.CellAt(b.min() - engine::Vector3::one() * kHazardMargin);
        const NavGrid::CellIndex hi = m_grid.CellAt(b.max() + engine::Vector3::one() * kHazardMargin);
        for (int z = lo.z; z <= hi.z; ++z) {
            for (int x = lo.x; x <= hi.x; ++x) {
                // Costs add up where areas overlap: a cell near two such components carries 12.
                m_grid.SetExtraCost({x, z}, m_grid.ExtraCost({x, z}) + kHazardCost);
            }
        }
    }
}

void Autopilot::Drive(engine::InputSystem& input, FlockAgentPawn& leader) {
    engine::World& world = *m_world;
    const double now = world.time().unscaledTime;
    // A different leader is the sign of a new round or stage, so everything remembered about the
    // old one is dropped before its position is read.
    if (m_leader.get() != &leader) StartRound(leader);
    const engine::Vector3 position = leader.GetPosition();
    if (m_havePosition && m_steeredLastFrame) {
        // Only movement that follows a steered frame counts, so being pushed while the finger
        // rests adds nothing to the distance.
        const float step = FlatDistance(position, m_lastPosition);
        if (step < 3.0f) m_stats.distanceWalked += static_cast<double>(step);  // longer: placed, not walked
    }
    m_lastPosition = position;
    m_havePosition = true;

    if (m_lastRescan < 0.0 || now - m_lastRescan >= static_cast<double>(kRescanInterval)) {
        // Doors open, props fall over: the floor near the leader is looked at again.
        const NavGrid::CellIndex c = m_grid.CellAt(position);
        const int ring = static_cast<int>(6.0f / kCellSize);
        // Looks at the cells within 6 units of the leader on each axis. Only the blocked marks are
        // renewed; hazard and stuck costs stay.
        if (m_lastRescan >= 0.0) ScanCells({c.x - ring, c.z - ring}, {c.x + ring, c.z + ring});
        m_lastRescan = now;
    }
    if (m_lastSense < 0.0 || now - m_lastSense >= static_cast<double>(kSenseInterval)) {
        Sense(position);
        m_lastSense = now;
        // Sensing goes on while the leader backs off, but the goal is left alone until that is
        // over.
        if (now >= m_unstickUntil) ChooseGoal(position);
    }

    // The detector is told when the leader is meant to be moving, so that standing at the truck or
    // backing off is not taken for being stuck. Unstick sets m_unstickUntil, which the next test
    // reads in this same frame.
    if (m_stuck.Observe(now, position, m_steeredLastFrame && now >= m_unstickUntil)) Unstick(position);

    if (now < m_unstickUntil) {
        // One press keeps its anchor, and a new one is chosen once the finger is up, since
        // controls may have appeared or gone in between.
        if (!m_haveAnchor || !m_finger.down()) m_anchor = ChooseAnchor(), m_haveAnchor = true;
        m_finger.Steer(input, m_anchor, m_unstickDirection, CameraYaw());
        m_steeredLastFrame = m_finger.steering();
        return;
    }
    // May choose a new goal and target, so the goal and the path are looked at only after it. True
    // means that it has already placed or lifted the finger for this frame.
    if (HandleArrival(input, position)) {
        m_steeredLastFrame = false;
        return;
    }
    if (m_goal == AutopilotGoal::None) {
        m_finger.Lift(input);
        m_steeredLastFrame = false;
        return;
    }
    // Clearing m_path, as SetGoal and Unstick do, is the way to ask for a new plan at once. If no
    // path is found it stays empty, NextWaypoint heads straight for the target, and planning is
    // tried again next frame.
    if (m_path.empty() || m_lastPlan < 0.0 || now - m_lastPlan >= static_cast<double>(kReplanInterval)) {
        m_path = m_grid.FindPath(position, m_target, m_floorY);
        m_lastPlan = now;
    }
    const engine::Vector3 waypoint = NextWaypoint(position);
    engine::Vector3 direction = Flat(waypoint - position);
    const float distance = direction.magnitude();
    // On top of the waypoint there is no direction to take, and dividing by the distance below
    // would blow up.
    if (distance < 1e-3f) {
        m_finger.Lift(input);
        m_steeredLastFrame = false;
        return;
    }
    // Full speed on the way, easing off over the last stretch so it does not overshoot.
    const float remaining = FlatDistance(position, m_target);
    // Full speed from 2 units out: 3 units left gives 1, 1.4 gives 0.7, and anything below 1 stays
    // at 0.5 so the leader does not creep.
    const float throttle = std::clamp(remaining / 2.0f, 0.5f, 1.0f);
    direction = direction / distance * throttle;
    if (!m_haveAnchor || !m_finger.down()) m_anchor = ChooseAnchor(), m_haveAnchor = true;
    m_finger.Steer(input, m_anchor, direction, CameraYaw());
    m_steeredLastFrame = m_finger.steering();
}

// Refreshes all that DecideGoal goes by, in an order that matters: expired spots go first because
// the searches for goods and coins skip the spots still listed. Times of -1 stand for no timer,
// truck, upgrade area or coin.
void Autopilot::Sense(engine::Vector3 leaderPosition) {
    engine::World& world = *m_world;
    AutopilotSituation& s = m_situation;
    const double now = world.time().unscaledTime;
    std::erase_if(m_visitedSpots, [now](const Spot& spot) { return spot.until <= now; });

    s.totalHands = s.occupiedHands = 0;
    if (FlockManager* flock = FlockManager::Find()) {
        const FlockAgentPawn* leader = flock->GetPlayerPawn();
        for (const auto& h : flock->pawns()) {
            const FlockAgentPawn* p = h.get();
            // The leader is left out; only the followers' hands are counted.
            if (!p || p == leader) continue;
            s.totalHands += p->CarryHandCount();
            s.occupiedHands += p->NumOccupiedHands();
        }
    }

    GameScreen* screen = world.FindObjectOfType<GameScreen>();
    // A screen without a timer reports no time left to plan for, marked by -1.
    s.timeLeft = screen && screen->usesTimer() ? screen->remainingTime() : -1.0f;

    m_haveTruck = false;
    if (GameManager::Exist()) {
        if (engine::Component* zone = GameManager::Instance()->CurrentDeliverZone()) {
            m_haveTruck = ObjectBounds(zone->gameObject(), m_truckZone);
        }
    }
    s.secondsToTruck = m_haveTruck ? WalkSeconds(leaderPosition, m_truckZone.center) : -1.0f;

    m_haveUpgradeArea = false;
    float nearestArea = std::numeric_limits<float>::infinity();
    for (const engine::Handle<UpgradeCollider>& handle : m_upgradeAreas) {
        UpgradeCollider* area = handle.get();
        engine::Bounds b;
        // An area may have been destroyed or switched off since StartRound collected it, so each
        // handle is checked again. An area without an enabled collider has no bounds to walk to
        // and is passed over too.
        if (!area || !area->gameObject().activeInHierarchy() || !ObjectBounds(area->gameObject(), b)) continue;
        const float d = FlatDistance(leaderPosition, b.center);
        if (d < nearestArea) {
            nearestArea = d;
            m_upgradeArea = b;
            m_haveUpgradeArea = true;
        }
    }
    s.secondsToUpgrade = m_haveUpgradeArea ? WalkSeconds(leaderPosition, m_upgradeArea.center) : -1.0f;
    std::vector<UpgradeOption> options;
    std::string choice;
    // Only whether something can be bought matters here; the choice is made afresh when the leader
    // stands on the area.
    s.upgradeAffordable = m_haveUpgradeArea && UpgradeWanted(options, choice);

    const Cluster best = BestCluster(leaderPosition);
    // Keep to the cluster being walked to unless a clearly better one turned up.
    if (!m_cluster.valid || !best.valid || best.score > m_cluster.score * 1.3f ||
        FlatDistance(best.centre, m_cluster.centre) < kClusterRadius) {
        // Keeps the leader from wavering between two similar clusters: against a kept score of 10,
        // another has to exceed 13. The kept score dates from when the cluster was taken. One
        // within the cluster radius counts as the same group and simply refreshes it.
        m_cluster = best;
    } else {
        // Still worth going for? Its goods may have been taken meanwhile.
        const Cluster again = BestCluster(m_cluster.centre);
        // Searching from the cluster's own centre favours goods lying there. If even then the best
        // is elsewhere or absent, this group has lost its worth and the leader's best replaces it.
        if (!again.valid || FlatDistance(again.centre, m_cluster.centre) > kClusterRadius) m_cluster = best;
    }
    s.hasGoods = m_cluster.valid;
    m_coins = NearestCoins(leaderPosition);
    s.secondsToCoins = m_coins.valid ? WalkSeconds(leaderPosition, m_coins.centre) : -1.0f;

    // At the truck: delivery is over once the hands are empty or stop emptying.
    const bool atTruck = m_haveTruck && FlatInside(m_truckZone, leaderPosition);
    if (!atTruck) {
        // Leaving the zone forgets the hand count, so the next visit starts its own.
        m_truckHands = -1;
        s.deliveryFinished = false;
    } else if (m_truckHands < 0 || s.occupiedHands < m_truckHands) {
        m_truckHands = s.occupiedHands;
        m_truckHandsSince = now;
        s.deliveryFinished = s.occupiedHands == 0;
    } else {
        s.deliveryFinished = now - m_truckHandsSince >= static_cast<double>(kTruckPatience);
    }
}

// Tries each collectable good as the middle of a group and scores the group by value against
// distance. Comparing every good with every other makes the cost grow with the square of their
// number. The result is invalid when nothing can be carried or reached.
Autopilot::Cluster Autopilot::BestCluster(engine::Vector3 from) const {
    engine::World& world = *m_world;
    int freeHandPawns = 0, emptyPawns = 0;
    if (FlockManager* flock = FlockManager::Find()) {
        const FlockAgentPawn* leader = flock->GetPlayerPawn();
        for (const auto& h : flock->pawns()) {
            const FlockAgentPawn* p = h.get();
            // Pawns in another state cannot be counted on to lift anything, so their hands do not
            // make a good carriable.
            if (!p || p == leader || p->agentState() != AgentState::ACTIVE) continue;
            const int occupied = p->NumOccupiedHands();
            if (occupied < p->CarryHandCount()) ++freeHandPawns;
            if (occupied == 0) ++emptyPawns;
        }
    }
    struct Good {
        engine::Vector3 position;
        float value;
    };
    std::vector<Good> goods;
    for (const Pickupable* item : world.FindObjectsOfType<Pickupable>()) {
        if (!item->CanBePickedUp() || item->IsBeingCarried() || item->delivered()) continue;
        // What the crowd can carry: one free hand per attach point, and a pawn with
        // nothing in its hands for goods held at the pelvis.
        const int carriers = static_cast<int>(item->m_attachPoints.size());
        // Goods with three attach points need three pawns that each have a hand free; if held at
        // the pelvis, they need three with nothing in their hands at all.
        if (carriers > freeHandPawns || (item->PelvisCarried() && carriers > emptyPawns)) continue;
        const engine::Vector3 p = item->CarriablePosition();
        bool visited = false;
        for (const Spot& spot : m_visitedSpots) visited = visited || FlatDistance(spot.position, p) < kClusterRadius;
        if (visited) continue;
        // Goods worth nothing count as 1, which keeps them in play and the value sum above zero
        // for the division below.
        goods.push_back({p, static_cast<float>(std::max(1, item->Value()))});
    }
    Cluster best;
    for (const Good& g : goods) {
        float value = 0.0f;
        engine::Vector3 weighted;
        for (const Good& other : goods) {
            if (FlatDistance(g.position, other.position) > kClusterRadius) continue;
            value += other.value;
            weighted += other.position * other.value;
        }
        // Centre of the group weighted by value, so the leader is drawn towards the richer side.
        // Each good is within reach of itself, so the sum is never empty.
        const engine::Vector3 centre = weighted / value;
        // Nearest first: a rich cluster far away is worth less than a good one at hand.
        const float score = value / (FlatDistance(from, centre) + 4.0f);
        if (score <= best.score) continue;
        NavGrid::CellIndex cell;
        // Goods may sit where the leader cannot stand, so the approach is the nearest free cell. A
        // group without one in the searched range is dropped, however rich.
        if (m_grid.empty() || !m_grid.NearestFree(m_grid.CellAt(centre), 8, cell)) continue;
        best.valid = true;
        best.centre = centre;
        best.approach = m_grid.CellCentre(cell, m_floorY);
        best.score = score;
    }
    return best;
}

// Picks one coin by straight distance, without grouping or value. It returns the same type as the
// search for goods, but fills in no score.
Autopilot::Cluster Autopilot::NearestCoins(engine::Vector3 from) const {
    Cluster nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const Coin* coin : m_world->FindObjectsOfType<Coin>()) {
        // Coins already on the move do not need to be walked to.
        if (coin->flyingToPlayer() || coin->takingOff()) continue;
        const engine::Vector3 p = coin->transform().position();
        bool visited = false;
        for (const Spot& spot : m_visitedSpots) visited = visited || FlatDistance(spot.position, p) < 1.0f;
        const float d = FlatDistance(from, p);
        // The cheap tests come first, so the grid is searched only for a coin that would beat the
        // best so far.
        if (visited || d >= best) continue;
        NavGrid::CellIndex cell;
        if (m_grid.empty() || !m_grid.NearestFree(m_grid.CellAt(p), 4, cell)) continue;
        best = d;
        nearest.valid = true;
        nearest.centre = p;
        nearest.approach = m_grid.CellCentre(cell, m_floorY);
    }
    return nearest;
}

// Lists the upgrades on offer and picks one; true only when the choice names a listed upgrade the
// bank can pay for. Both outputs are cleared first, so nothing from an earlier call survives.
bool Autopilot::UpgradeWanted(std::vector<UpgradeOption>& options, std::string& choice) const {
    options.clear();
    choice.clear();
    if (!ZBGameplay::BaseBank::Exist() || !ZBGameplay::UpgradeManager::Exist()) return false;
    GameScreen* screen = m_world->FindObjectOfType<GameScreen>();
    engine::GameObject* panel = screen ? screen->UpgradeUi.get() : nullptr;
    if (!panel) return false;
    ZBGameplay::UpgradeManager& upgrades = *ZBGameplay::UpgradeManager::Instance();
    const int64_t money = ZBGameplay::BaseBank::Instance()->Money();
    std::vector<ZBGameplay::UpgradeButton*> buttons;
    // Sense asks this from afar, when the panel may not be open yet.
    panel->GetComponentsInChildren<ZBGameplay::UpgradeButton>(buttons, true);
    for (const ZBGameplay::UpgradeButton* b : buttons) {
        const std::string& name = b->m_upgradeType;
        // Unknown and fully raised upgrades are dropped here, so neither the chooser nor the
        // default rule sees them.
        if (!upgrades.IsRegistered(name) || upgrades.IsAtLevelCap(name)) continue;
        const int64_t cost = upgrades.GetCost(name);
        options.push_back({name, upgrades.GetLevel(name), cost, cost <= money});
    }
    if (m_chooser) {
        // The chooser gets unaffordable options as well, marked as such, so it can decide to save
        // up by naming one or by naming none.
        choice = m_chooser(options);
    } else {
        const UpgradeOption* cheapest = nullptr;
        for (const UpgradeOption& o : options) {
            // The strict comparison leaves the first of equally cheap options in place.
            if (o.affordable && (!cheapest || o.cost < cheapest->cost)) cheapest = &o;
        }
        if (cheapest) choice = cheapest->name;
    }
    const auto chosen =
        std::find_if(options.begin(), options.end(), [&](const UpgradeOption& o) { return o.name == choice; });
    // A chooser may return any text; an unlisted name or one too dear is turned into no choice.
    if (chosen == options.end() || !chosen->affordable) choice.clear();
    return !choice.empty();
}

// The current goal goes into the decision along with the situation; this method then only finds
// the floor position that belongs to the answer.
void Autopilot::ChooseGoal(engine::Vector3 leaderPosition) {
    const AutopilotGoal goal = DecideGoal(m_situation, m_goal);
    engine::Vector3 target = m_target;
    switch (goal) {
        case AutopilotGoal::Goods: target = m_cluster.approach; break;
        case AutopilotGoal::Truck: {
            // Into the zone, on the side the crowd comes from, then stand there.
            NavGrid::CellIndex cell;
            target = m_truckZone.center;
            if (m_grid.NearestFree(m_grid.CellAt(target), 8, cell)) target = m_grid.CellCentre(cell, m_floorY);
            // Once at least 0.5 inside the zone, the leader's own position becomes the target, so
            // it stops there rather than pushing on to the middle.
            if (FlatInside(m_truckZone, leaderPosition, -0.5f)) target = leaderPosition;
            break;
        }
        case AutopilotGoal::Upgrade: target = m_upgradeArea.center; break;
        case AutopilotGoal::Coins: target = m_coins.approach; break;
        default: target = leaderPosition; break;
    }
    SetGoal(goal, target);
}

void Autopilot::SetGoal(AutopilotGoal goal, engine::Vector3 target) {
    const bool newGoal = goal != m_goal;
    // For goods and coins, a target further off than the cluster radius is a new decision although
    // the goal is the same; smaller shifts are taken as the same group.
    const bool newTarget = FlatDistance(target, m_target) > kClusterRadius;
    if (newGoal || ((goal == AutopilotGoal::Goods || goal == AutopilotGoal::Coins) && newTarget))
        ++m_stats.decisions[static_cast<size_t>(goal)];
    // A target that moves by no more than a cell keeps the planned path, which saves a search at
    // every sensing.
    if (newGoal || FlatDistance(target, m_target) > kCellSize) m_path.clear();
    // The wait for the upgrade panel is timed per visit, so a change of goal restarts it.
    if (newGoal) m_upgradeArrived = -1.0;
    m_goal = goal;
    m_target = target;
}

// What to do on getting there: leave a swept cluster alone for a while, stand in the
// truck's zone while the carriers hand over, stand on the upgrade area and buy.
bool Autopilot::HandleArrival(engine::InputSystem& input, engine::Vector3 leaderPosition) {
    const double now = m_world->time().unscaledTime;
    switch (m_goal) {
        case AutopilotGoal::Goods:
            if (FlatDistance(leaderPosition, m_target) > kArriveDistance) return false;
            // The spot has to be listed and the cluster cleared before Sense runs, or the place
            // just swept could be picked again. Returning false lets Drive set off for the new
            // target in this same frame.
            m_visitedSpots.push_back({m_cluster.centre, now + static_cast<double>(kSpotMemory)});
            m_cluster = {};
            Sense(leaderPosition);
            ChooseGoal(leaderPosition);
            return false;
        case AutopilotGoal::Coins:
            // The crowd behind walks over them; a coin that stays is not reachable from here.
            if (FlatDistance(leaderPosition, m_target) > kArriveDistance) return false;
            // Remembered for less time than swept goods and with a smaller radius, so neighbouring
            // coins stay candidates.
            m_visitedSpots.push_back({m_coins.centre, now + static_cast<double>(kCoinSpotMemory)});
            Sense(leaderPosition);
            ChooseGoal(leaderPosition);
            return false;
        case AutopilotGoal::Truck:
            if (!m_haveTruck || !FlatInside(m_truckZone, leaderPosition, -0.5f)) return false;
            if (!m_haveAnchor || !m_finger.down()) m_anchor = ChooseAnchor(), m_haveAnchor = true;
            // Keeps the finger down without dragging, so the leader stands while hands empty.
            // Returning true skips the steering in Drive.
            m_finger.Hold(input, m_anchor);
            return true;
        case AutopilotGoal::Upgrade:
            if (!m_haveUpgradeArea || !FlatInside(m_upgradeArea, leaderPosition, -0.3f)) return false;
            return HandleUpgradeArea(input);
        default: return false;
    }
}

// Called each frame while the leader stands on the area. True means wait here for this frame;
// false means that the visit is over, a new goal is set and Drive may steer towards it.
bool Autopilot::HandleUpgradeArea(engine::InputSystem& input) {
    const double now = m_world->time().unscaledTime;
    if (m_upgradeArrived < 0.0) m_upgradeArrived = now;
    GameScreen* screen = m_world->FindObjectOfType<GameScreen>();
    engine::GameObject* panel = screen ? screen->UpgradeUi.get() : nullptr;
    std::vector<UpgradeOption> options;
    std::string choice;
    // Worked out again each frame, so after a purchase the next choice goes by the new balance and
    // levels.
    const bool wanted = UpgradeWanted(options, choice);
    const bool open = panel && panel->activeInHierarchy();
    // The visit ends when nothing is wanted any more or when the panel has stayed shut for longer
    // than 5 seconds.
    if (!wanted || (!open && now - m_upgradeArrived > static_cast<double>(kUpgradePatience))) {
        // Set before ChooseGoal, so that the decision knows this area has been dealt with.
        m_situation.upgradeVisited = true;
        ChooseGoal(m_lastPosition);
        return false;
    }
    // Spaces the taps 0.4 seconds apart, so one press can take effect before the next choice is
    // acted on.
    if (!open || (m_lastUpgradeTap >= 0.0 && now - m_lastUpgradeTap < static_cast<double>(kUpgradeTapGap))) {
        m_finger.Lift(input);  // standing still on the area while the panel comes up
        return true;
    }
    std::vector<ZBGameplay::UpgradeButton*> buttons;
    panel->GetComponentsInChildren<ZBGameplay::UpgradeButton>(buttons);
    for (ZBGameplay::UpgradeButton* b : buttons) {
        if (b->m_upgradeType != choice || !b->button()) continue;
        if (TapObject(input, b->button()->gameObject())) {
            ++m_stats.upgradesBought;
            m_lastUpgradeTap = now;
        }
        // A refused tap also returns true: the leader stays, and the same button is tried again
        // next frame.
        return true;
    }
    // The panel does not offer what the policy wants: done here.
    m_situation.upgradeVisited = true;
    ChooseGoal(m_lastPosition);
    return false;
}

// Marks the place ahead as costly, picks a way out and sets the time until which Drive follows it
// instead of the path.
void Autopilot::Unstick(engine::Vector3 leaderPosition) {
    ++m_stats.timesStuck;
    ++m_stats.decisions[static_cast<size_t>(AutopilotGoal::Unstick)];
    engine::Vector3 heading = Flat(NextWaypoint(leaderPosition) - leaderPosition).normalized();
    // A normalized heading has a squared length of 1, or 0 when the waypoint is where the leader
    // stands; 0.5 tells the two apart, and a fixed heading stands in for the missing one.
    if (heading.sqrMagnitude() < 0.5f) heading = engine::Vector3::forward();
    // That spot is avoided from now on.
    m_grid.AddCostAround(leaderPosition + heading * 0.8f, kStuckRadius, kStuckCost);
    // Back off into the freest direction away from the one that did not work, turning
    // to alternate sides on successive stucks.
    const float side = (m_stats.timesStuck % 2 == 0) ? 1.0f : -1.0f;
    float bestClear = -1.0f;
    engine::Vector3 best = -heading;
    for (int i = 0; i < 8; ++i) {
        // Eight directions from 90 to 247.5 degrees off the heading, with 180, straight back, at i
        // = 4. None points forward; the sign of side mirrors the whole fan.
        const float angle = side * (90.0f + 22.5f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
        const float c = std::cos(angle), s = std::sin(angle);
        // Turns the heading about the vertical axis: forward (0, 0, 1) at 90 degrees becomes (1,
        // 0, 0).
        const engine::Vector3 d{heading.x * c + heading.z * s, 0.0f, -heading.x * s + heading.z * c};
        const float clear = ClearDistance(leaderPosition, d, 3.0f);
        // A later direction must be clearer by more than 0.25, so near ties go to the earlier one.
        // The first is always taken, because any clear distance beats -1 by more than that.
        if (clear > bestClear + 0.25f) {
            bestClear = clear;
            best = d;
        }
    }
    m_unstickDirection = best;
    m_unstickUntil = m_world->time().unscaledTime + static_cast<double>(kUnstickSeconds);
    // The old path leads through the spot just made costly, so it must be planned again.
    m_path.clear();
    // A cluster that keeps the leader wedged is not worth it.
    if (m_goal == AutopilotGoal::Goods && m_stats.timesStuck % 2 == 0) {
        // Every second stuck while after goods gives the group up for a while; with the cluster
        // cleared, the next Sense takes another.
        m_visitedSpots.push_back({m_cluster.centre, m_world->time().unscaledTime + static_cast<double>(kSpotMemory)});
        m_cluster = {};
    }
}

engine::Vector3 Autopilot::NextWaypoint(engine::Vector3 leaderPosition) {
    // Drops the cells already passed but keeps the last one, so a path never runs empty merely by
    // being walked.
    while (m_path.size() > 1 && FlatDistance(m_path.front(), leaderPosition) < kWaypointReached) {
        m_path.erase(m_path.begin());
    }
    if (m_path.empty()) return m_target;
    // The furthest of the next cells that can be walked to in a straight line, without
    // crossing costlier floor (a prop's surroundings) than the path itself goes over.
    const size_t last = std::min(m_path.size(), size_t{12}) - 1;
    std::array<float, 12> pathCost{};  // the highest cost of the path up to each cell
    for (size_t i = 0; i <= last; ++i) {
        // A running maximum: cell costs 0, 6, 0 become 0, 6, 6, so a shortcut to the third cell
        // may cross floor of cost 6, as the path itself does.
        pathCost[i] = std::max(i > 0 ? pathCost[i - 1] : 0.0f, m_grid.ExtraCost(m_grid.CellAt(m_path[i])));
    }
    // Tried from the far end, so the first success is the longest shortcut. The grid lookup comes
    // before the physics cast, which then runs only for lines of acceptable cost.
    for (size_t i = last; i > 0; --i) {
        if (MaxCostAlong(leaderPosition, m_path[i]) <= pathCost[i] &&
            ClearLine(leaderPosition, m_path[i], kProbeRadius)) {
            return m_path[i];
        }
    }
    // The nearest cell is returned unchecked, so there is always somewhere to go.
    return m_path.front();
}

// Samples the line about every half cell, both ends included, so that a cell it crosses is hard to
// miss. At least one step is taken, which avoids dividing by zero when the points coincide.
float Autopilot::MaxCostAlong(engine::Vector3 from, engine::Vector3 to) const {
    const float length = FlatDistance(from, to);
    const int samples = std::max(1, static_cast<int>(std::ceil(length / (kCellSize * 0.5f))));
    float cost = 0.0f;
    for (int k = 0; k <= samples; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(samples);
        cost = std::max(cost, m_grid.ExtraCost(m_grid.CellAt(from + (to - from) * t)));
    }
    return cost;
}

// Sweeps a sphere level above the floor, whatever the heights of the two points, against the same
// obstacle layers the grid uses. A line of almost no length counts as clear, as it has no
// direction to cast in.
bool Autopilot::ClearLine(engine::Vector3 from, engine::Vector3 to, float radius) const {
    engine::Vector3 origin = from;
    origin.y = m_floorY + kProbeHeight;
    engine::Vector3 d = Flat(to - from);
    const float length = d.magnitude();
    if (length < 1e-3f) return true;
    return !engine::PhysicsSystem::Of(*m_world).SphereCast(origin, radius, d / length, nullptr, length, m_obstacleMask,
                                                           engine::QueryTriggerInteraction::Ignore);
}

// Distance to the first obstacle, or maxDistance when there is none. The direction is expected
// level and of unit length, as Unstick supplies it.
float Autopilot::ClearDistance(engine::Vector3 from, engine::Vector3 direction, float maxDistance) const {
    engine::Vector3 origin = from;
    origin.y = m_floorY + kProbeHeight;
    engine::RaycastHit hit;
    if (engine::PhysicsSystem::Of(*m_world).SphereCast(origin, kProbeRadius, direction, &hit, maxDistance,
                                                       m_obstacleMask, engine::QueryTriggerInteraction::Ignore)) {
        return hit.distance;
    }
    return maxDistance;
}

// Estimates rather than plans: straight distance plus a fifth, at the slower of the configured
// cursor speed and the flock's limit. With 12 units and a speed of 4 that gives 3.6 seconds.
float Autopilot::WalkSeconds(engine::Vector3 from, engine::Vector3 to) const {
    float speed = 0.0f;
    if (const ConfigParams* config = ConfigParams::Instance()) speed = config->cursorMovementSpeed;
    if (FlockManager* flock = FlockManager::Find(); flock && flock->MaxVelocity() > 0.0f) {
        speed = speed > 0.0f ? std::min(speed, flock->MaxVelocity()) : flock->MaxVelocity();
    }
    // Written as a negation so that a value that is not a number also falls back to 5, instead of
    // spoiling the times compared later.
    if (!(speed > 0.0f)) speed = 5.0f;
    // The floor is not open: paths wind round the shelves.
    return FlatDistance(from, to) * 1.2f / speed;
}

float Autopilot::CameraYaw() const {
    // The camera the leader's control turns the drag by.
    if (const engine::Camera* camera = m_world->FindObjectOfType<engine::Camera>()) {
        return camera->transform().eulerAngles().y;
    }
    return 0.0f;
}

// --- report ----------------------------------------------------------------------

void Autopilot::WriteReport(engine::ReportWriter& writer) const {
    writer.Set("distance_walked", m_stats.distanceWalked);
    writer.Set("times_stuck", m_stats.timesStuck);
    engine::ReportWriter& decisions = writer.Object("decisions");
    // Starts at 1, so the slot with index 0 does not appear in the report.
    for (size_t g = 1; g < m_stats.decisions.size(); ++g) {
        const auto goal = static_cast<AutopilotGoal>(g);
        decisions.Set(std::string(AutopilotGoalName(goal)), m_stats.Decisions(goal));
    }
    writer.Set("upgrades_bought", m_stats.upgradesBought);
    writer.Set("rounds_started", m_stats.roundsStarted);
    writer.Set("taps", m_stats.taps);
    writer.Set("goal", std::string(AutopilotGoalName(m_goal)));
    writer.EmptyList("rounds");
    for (const AutopilotRound& r : m_stats.rounds) {
        engine::ReportWriter& entry = writer.AppendToList("rounds");
        entry.Set("scenario", r.scenario);
        entry.Set("grabbed", r.grabbed);
        entry.Set("delivered", r.delivered);
        entry.Set("coins_collected", r.coinsCollected);
        entry.Set("money_earned", r.moneyEarned);
        entry.Set("money", r.money);
        entry.Set("crowd_size", r.crowdSize);
        entry.Set("falls", r.falls);
    }
}

// May be called on every Install; the flag keeps the section from being registered twice. The
// contributor captures nothing and looks up the current world and its pilot when the report is
// written, so it cannot hold on to a pilot that is gone.
void RegisterAutopilotReport() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RunReport::AddContributor([](engine::ReportWriter& writer) {
        engine::World* world = engine::World::Current();
        if (!world) return;
        if (const Autopilot* pilot = Autopilot::Of(*world)) pilot->WriteReport(writer.Object("autoplay"));
    });
}
