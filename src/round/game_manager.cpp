/*
 * Takes a round from loading its stage to the result screen. Init wires up upgrades and screens,
 * OnEnable subscribes to gameplay events, and Start asks for the current stage. When that load
 * reports back, or a level-loaded event arrives, the stage's scene becomes the active one and
 * PlaceCrowd follows a frame later, so the pawns are made in that scene. The round methods switch
 * the screen, inform the progress manager where it applies, and send a gameplay event. Stage
 * objects are held through handles, which go empty when an unload destroys them, so readers check
 * them first.
 */
#include "round/game_manager.h"

#include "crowd/camera/camera_controller.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "economy/upgrades/offline_earnings_pop_up.h"
#include "economy/upgrades/upgrade_data.h"
#include "economy/upgrades/upgrade_manager.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "levels/order/level_manager.h"
#include "levels/order/level_order_manager.h"
#include "levels/scenario/scene_handler.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/publisher/orvane.h"
#include "platform/render/renderer.h"
#include "platform/ui/error_notice.h"
#include "round/crowd_rings.h"
#include "round/game_manager_markers.h"
#include "ui/screens/game_screen_manager.h"
#include "ui/screens/screen_manager.h"

namespace {
using ID = GameScreenManager::ScreenID;

engine::ProgressManager& Progress() { return engine::Orvane::GameCore().ProgressManager(); }

// Upgrade definitions are named by resource path and read when the manager is built.
engine::FieldTable<GameManager>::Reader UpgradeField(std::shared_ptr<ZBGameplay::UpgradeData> GameManager::*member) {
    // The member pointer is captured, so this one reader serves all four upgrade fields.
    return [member](GameManager& gm, const engine::AssetNode& n, engine::LoadContext& ctx) {
        std::string path;
        if (!engine::FieldCodec<std::string>::Read(n, path, ctx)) return false;
        // An empty path is a valid value and leaves the member null, which is how a stage does
        // without m_offlineEarnings.
        if (path.empty()) return true;
        auto data = ZBGameplay::UpgradeData::Load(path);
        if (!data) return ctx.Fail("cannot read the upgrade definition '" + path + "'");
        // Assigned only after a successful load, so a failed read leaves the old value in place.
        gm.*member = std::move(data);
        return true;
    };
}
}  // namespace

// The upgrade fields need a custom reader because the asset holds a path, while the member holds
// the loaded definition.
void GameManager::DescribeFields(engine::FieldTable<GameManager>& t) {
    t.Field("m_canvas", &GameManager::m_canvas)
        .Custom("m_capacity", UpgradeField(&GameManager::m_capacity))
        .Custom("m_speed", UpgradeField(&GameManager::m_speed))
        .Custom("m_workers", UpgradeField(&GameManager::m_workers))
        .Custom("m_offlineEarnings", UpgradeField(&GameManager::m_offlineEarnings))
        .Field("m_crowdPawnTemplate", &GameManager::m_crowdPawnTemplate)
        .Field("m_leaderTemplate", &GameManager::m_leaderTemplate)
        .Field("m_cursorMaterial", &GameManager::m_cursorMaterial);
}

void GameManager::Init() {
    RoundControl::Register(*this);
    // The canvas is handed over before the first push, so the start screen has a root to go on.
    ZBUserInterface::ScreenManager::Instance()->SetRootCanvas(m_canvas.get());
    GameScreenManager::PushScreen(ID::START_SCREEN);
    auto* upgrades = ZBGameplay::UpgradeManager::Instance();
    // SizeOfMob looks up "workers" by this same name; renaming it in one place only would drop the
    // bought pawns from the crowd.
    upgrades->Register("capacity", m_capacity, 0);
    upgrades->Register("speed", m_speed, 0);
    upgrades->Register("workers", m_workers, 0);
    // Pays for the time away when the stage sets an earnings rate.
    if (m_offlineEarnings) upgrades->RegisterOfflineEarnings(OFFLINE_EARNINGS_UPGRADE, m_offlineEarnings, 0);
    ZBGameplay::OfflineEarningsPopUp::Connect();
    // Asks for the instance at each call instead of capturing this, so the camera gets 0 once the
    // manager is gone.
    CameraController::SetMobSizeSource([] { return GameManager::Exist() ? GameManager::Instance()->SizeOfMob() : 0; });
    upgrades->Configure();
}

void GameManager::OnEnable() {
    // The subscriptions last until OnDestroy, so a second enable must not connect again: one
    // upgrade would then add two pawns.
    if (!m_events.empty()) return;
    m_events +=
        GameplayEvents::CrowdUpgraded.Connect(BasicDelegate::Bind<&GameManager::GameplayEvents_CrowdUpgraded>(this));
    m_events += GameplayEvents::Leveloaded.Connect(BasicDelegate::Bind<&GameManager::GameplayEvents_LevelLoaded>(this));
    m_events +=
        GameplayEvents::AudioAdPlayback.Connect(BoolDelegate::Bind<&GameManager::GameplayEvents_AudioAdPlayback>(this));
}

// The delegates hold a plain pointer to this object and have to be dropped before it goes.
void GameManager::OnDestroy() { m_events.reset(); }

void GameManager::Start() {
    if (ZBGameplay::LevelManager::Exist()) {
        // A stage that breaks after start-up (start-up checked every shipped one) must
        // not leave the player in an empty world: say so and go back to the start screen.
        ZBGameplay::SceneHandler::Instance()->SetLoadFailedHandler(
            [handle = engine::Handle<GameManager>(this)](const std::string& error) {
                // SceneHandler keeps this callback and may outlive the manager; the handle is then
                // empty and the failure is ignored here.
                if (GameManager* self = handle.get()) self->OnStageLoadFailed(error);
            });
        // Started after the failure handler is in place, so a first load that fails at once is
        // reported as well.
        ZBGameplay::LevelManager::Instance()->LoadCurrentStage([this] { OnStageLoaded(); });
    }
    engine::Orvane::Core().TryShowIDFAUsingTimeBomb();
}

void GameManager::OnStageLoadFailed(const std::string& error) {
    engine::Log::Error("the stage could not be loaded: " + error);
    engine::ErrorNotice::Show(world(), "This stage could not be loaded. " + error);
    GameScreenManager::ReplaceScreen(ID::START_SCREEN);
}

// The first call only schedules the crowd. By the time PlaceCrowd runs, the second has chosen the
// scene its objects go into.
void GameManager::OnStageLoaded() {
    PlaceCrowdNextFrame();
    MakeStageSceneActive();
}

void GameManager::PlaceCrowdNextFrame() {
    // The manager is passed as a parameter, not captured: a coroutine copies its parameters into
    // its frame, while the lambda and its captures are gone after this statement.
    StartTask([](GameManager* self) -> engine::TimedTask {
        co_await engine::NextFrame{};
        self->PlaceCrowd();
    }(this));
}

void GameManager::MakeStageSceneActive() {
    // Objects made from now on (the crowd) belong to the stage and go with it: the
    // first scene of the level's stage 0, else the first scene of the stage on the
    // floor. Left in Main, the crowd would outlive every stage unload.
    if (!ZBGameplay::LevelManager::Exist() || !ZBGameplay::LevelOrderManager::Exist()) return;
    auto* levels = ZBGameplay::LevelManager::Instance();
    const int level = levels->ReturnCurrentlevel();
    std::vector<std::string> wanted = ZBGameplay::LevelOrderManager::Instance()->GetScenes(level, 0);
    engine::SceneManager& sceneManager = world().scenes();
    // Finds a loaded scene by name, from the highest index down. A scene on its way out is
    // skipped, since it can share its name with a fresh copy and would take the crowd with it.
    auto loaded = [&sceneManager](const std::string& name) -> engine::Scene* {
        for (int i = sceneManager.sceneCount() - 1; i >= 0; --i) {
            engine::Scene* scene = sceneManager.GetSceneAt(i);
            if (scene->name() == name && !scene->unloading()) return scene;
        }
        return nullptr;
    };
    if (!wanted.empty()) {
        if (engine::Scene* scene = loaded(wanted[0])) {
            sceneManager.SetActiveScene(scene);
            return;
        }
    }
    // Used only in the two error messages below.
    const std::string missing = wanted.empty() ? std::string("(none)") : "'" + wanted[0] + "'";
    auto firstLoadedOfTheStage = [&]() -> engine::Scene* {
        if (!ZBGameplay::SceneHandler::Exist()) return nullptr;
        const auto& stages = ZBGameplay::SceneHandler::Instance()->LoadedSceneNames();
        const auto stage = stages.find(levels->LoadedScenarioKey());
        // No entry under this key means no scene of the stage is known, which leads to the last
        // fallback.
        if (stage == stages.end()) return nullptr;
        for (const std::string& name : stage->second) {
            if (engine::Scene* scene = loaded(name)) return scene;
        }
        return nullptr;
    };
    // Second choice: the crowd still goes away with the stage, but the mismatch is logged because
    // the level's order names another scene.
    if (engine::Scene* scene = firstLoadedOfTheStage()) {
        engine::Log::Error("GameManager: the first scene of stage 0 of level " + std::to_string(level) + ", " +
                           missing + ", is not loaded; the crowd goes into the stage's scene '" + scene->name() + "'");
        sceneManager.SetActiveScene(scene);
        return;
    }
    // Nothing is switched here; the crowd goes into whichever scene is active already.
    const engine::Scene* active = sceneManager.GetActiveScene();
    engine::Log::Error("GameManager: the first scene of stage 0 of level " + std::to_string(level) + ", " + missing +
                       ", is not loaded, nor is any scene of the stage; the crowd is made in '" +
                       (active ? active->name() : std::string("(none)")) + "' and outlives the stage");
}

// Returns null both at the crowd limit and when the template cannot be built; either way the
// reason is logged and the list is unchanged.
engine::GameObject* GameManager::SpawnPawn(engine::Vector3 position) {
    // Dead pawns are removed before the limit is tested, otherwise those of an unloaded stage
    // would use up places.
    ForgetDeadPawns();
    if (m_ragdolls.size() >= static_cast<size_t>(ConfigParams::kMaxCrowdSize)) {
        engine::Log::Warning("GameManager: the crowd is at its limit of " +
                             std::to_string(ConfigParams::kMaxCrowdSize) + " pawns; no more are added");
        return nullptr;
    }
    std::string error;
    engine::GameObject* pawn = engine::AssetBuilder::InstantiateTemplate(
        world(), m_crowdPawnTemplate, position, engine::Quaternion::identity(), nullptr, error);
    if (!pawn) {
        engine::Log::Error("GameManager: cannot create a crowd pawn: " + error);
        return nullptr;
    }
    m_ragdolls.emplace_back(pawn);
    return pawn;
}

// Removal keeps the order of the remaining pawns, which Ragdolls passes on as placement order.
void GameManager::ForgetDeadPawns() {
    std::erase_if(m_ragdolls, [](const engine::Handle<engine::GameObject>& p) { return !p; });
}

// Builds the leader first and the pawns around the same base, then points the flock and the camera
// at the leader. It runs again for each stage, when the handles from an unloaded one are empty.
void GameManager::PlaceCrowd() {
    if (m_cursorMaterial) {
        engine::Color c = m_cursorMaterial->color();
        // The index is held to 0..8 to match the nine table entries: -1 reads the first, 12 reads
        // the last.
        c.a = m_cursorOpacityPerLevel[static_cast<size_t>(std::min(std::max(m_lastLeveLoaded, 0), 8))];
        m_cursorMaterial->SetColor(c);
    }
    ForgetDeadPawns();
    const int count = SizeOfMob();
    engine::Transform* start = m_initPoint ? &m_initPoint->transform() : nullptr;
    // Without a start point the crowd is still placed, around the origin, and the error below says
    // so.
    const engine::Vector3 base = start ? start->position() : engine::Vector3{};
    if (!start) engine::Log::Error("GameManager: the stage has no SpawnPoint; placing the crowd at the origin");
    std::string error;
    engine::GameObject* leader = engine::AssetBuilder::InstantiateTemplate(
        world(), m_leaderTemplate, base, engine::Quaternion::identity(), nullptr, error);
    // Without a leader no pawns are made either, as they would have nothing to follow.
    if (!leader) {
        engine::Log::Error("GameManager: cannot create the leader: " + error);
        return;
    }
    m_player = leader;
    // The leader is the player's cursor: it draws with the cursor material, so the
    // opacity set above is what the player sees.
    if (m_cursorMaterial) {
        if (auto* renderer = leader->GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(m_cursorMaterial);
    }
    const engine::Vector3 behind{0, 0, -DISTANCE_BEHIND_PLAYER_CURSOR_THAT_PAWNS_SPAWN};
    // From a base at the origin, pawn 0 has ring offset (1, 0, 0) and lands at (1, 0, -5); pawn 8
    // opens the second ring at (2, 0, -5).
    for (int i = 0; i < count; ++i) SpawnPawn(base + crowd_rings::Offset(i) + behind);
    if (auto* pawn = leader->GetComponent<FlockAgentPawn>()) {
        if (FlockManager* flock = FlockManager::Find()) {
            flock->SetPlayerFlockAgentPawn(pawn);
        } else {
            engine::Log::Error("GameManager: no FlockManager in the loaded scenes: the crowd has no leader to follow");
        }
    }
    // The camera is optional: without one the crowd is placed all the same.
    if (auto* camera = CameraController::Find()) {
        camera->SetTarget(&leader->transform(), CameraController::CameraCode::IN_GAME);
    }
}

void GameManager::AddWorkerPawn() {
    engine::GameObject* leader = m_player.get();
    // Before the first placement there is nobody to join. A worker level bought by then is not
    // lost, because SizeOfMob counts it when the crowd is placed.
    if (!leader) return;
    // SpawnPawn does this too, but the list size is read for the ring place before that call
    // begins.
    ForgetDeadPawns();
    // The number of living pawns is the next place: with 8 alive the new one gets place 8, the
    // first of ring 2, at the leader plus (2, 0, -5).
    if (SpawnPawn(leader->transform().position() + crowd_rings::Offset(static_cast<int>(m_ragdolls.size())) +
                  engine::Vector3{0, 0, -DISTANCE_BEHIND_PLAYER_CURSOR_THAT_PAWNS_SPAWN})) {
        // Sent only for a pawn that really exists, not when the limit or a template error stopped
        // it.
        GameplayEvents::SendPawnJoinedEvent();
    }
}

void GameManager::GameplayEvents_CrowdUpgraded() { AddWorkerPawn(); }
void GameManager::GameplayEvents_LevelLoaded() {
    PlaceCrowdNextFrame();
    MakeStageSceneActive();
}
void GameManager::GameplayEvents_AudioAdPlayback(bool completed) { m_audioAdPlaying = !completed; }

void GameManager::Update() {
    // Development shortcut: A adds a crowd pawn as a "workers" upgrade does.
    if (engine::InputSystem::Of(world()).GetKeyDown("a")) GameplayEvents_CrowdUpgraded();
}

// The game screen is requested before the event goes out, so listeners act after the switch has
// been asked for.
void GameManager::StartGame() {
    GameScreenManager::ReplaceScreen(ID::GAME_SCREEN);
    Progress().StartStage(-1);
    GameplayEvents::SendGameStartedEvent();
}

void GameManager::StageComplete() {
    auto* levels = ZBGameplay::LevelManager::Instance();
    // Read before CompleteStage and the events, so the screen fits the stage just finished even if
    // one of them moves on to the next.
    const bool last = levels->IsLastStage();
    Progress().CompleteStage(levels->CurrentLevelSize(), -1, -1);
    ++m_roundsCompleted;
    if (last) {
        GameScreenManager::ReplaceScreen(ID::LEVEL_COMPLETE);
        GameplayEvents::SendLevelCompleteEvent();
    } else {
        GameScreenManager::ReplaceScreen(ID::STAGE_COMPLETE);
    }
    // Sent in both cases: the last stage of a level raises the level event first and then this
    // one.
    GameplayEvents::SendStageCompleteEvent();
}

// A lost round is reported as a failed stage and does not add to m_roundsCompleted.
void GameManager::GameOver() {
    GameScreenManager::ReplaceScreen(ID::GAME_OVER);
    Progress().FailStage(-1, -1);
    GameplayEvents::SendGameOverEvent();
}

void GameManager::Restart() {
    // The load is started from the unload's completion callback, so the old stage is gone before
    // the new one comes in. The start screen and the restart event below do not wait for either,
    // and OnStageLoaded places the new crowd.
    ZBGameplay::LevelManager::Instance()->UnloadLastStage(
        [this] { ZBGameplay::LevelManager::Instance()->LoadCurrentStage([this] { OnStageLoaded(); }); });
    GameScreenManager::ReplaceScreen(ID::START_SCREEN);
    GameplayEvents::SendRestartGameEvent();
}

void GameManager::PauseGame() {
    // A repeated pause does nothing, so listeners get one event for each real change.
    if (m_gamePaused) return;
    world().time().timeScale = 0.0f;
    m_gamePaused = true;
    GameplayEvents::SendGamePaused(true);
}

void GameManager::UnpauseGame() {
    if (!m_gamePaused) return;
    // Goes back to normal speed, not to the scale in force before the pause; a slow-motion value
    // set earlier would be lost.
    world().time().timeScale = 1.0f;
    m_gamePaused = false;
    GameplayEvents::SendGamePaused(false);
}

// A start crowd of 10 with "workers" at level 3 gives 13. A missing config, or an upgrade not
// registered yet, counts as 0. The sum is not capped here; SpawnPawn enforces the limit.
int GameManager::SizeOfMob() const {
    const ConfigParams* config = ConfigParams::Instance();
    const int initial = config ? config->initialCrowdSize : 0;
    // Workers bought in earlier rounds and runs join every crowd placed since.
    auto* upgrades = ZBGameplay::UpgradeManager::Exist() ? ZBGameplay::UpgradeManager::Instance() : nullptr;
    return initial + (upgrades && upgrades->IsRegistered("workers") ? upgrades->GetLevel("workers") : 0);
}

// Keeps the point's object rather than the transform; PlaceCrowd gets the transform back from it.
// Null clears the point.
void GameManager::SetInitPoint(engine::Transform* point) { m_initPoint = point ? &point->gameObject() : nullptr; }
void GameManager::RegisterDeliveryZone(engine::Component* zone) { m_deliveryZone = zone; }
void GameManager::RegisterInvisibleWalls(InvisibleWalls* walls) { m_invisibleWalls = walls; }
// Appended without a check for duplicates, so an item registered twice is listed twice.
void GameManager::RegisterSpecialItem(engine::Component* item) { m_specialItems.emplace_back(item); }

// Leaves out items destroyed since they registered. The plain pointers are for immediate use, as
// an unload can end the objects behind them.
std::vector<engine::Component*> GameManager::SpecialItems() const {
    std::vector<engine::Component*> items;
    for (const auto& h : m_specialItems) {
        if (engine::Component* c = h.get()) items.push_back(c);
    }
    return items;
}

// Filters dead pawns into a new list instead of erasing them, since a const method cannot call
// ForgetDeadPawns.
std::vector<engine::GameObject*> GameManager::Ragdolls() const {
    std::vector<engine::GameObject*> pawns;
    for (const auto& h : m_ragdolls) {
        if (engine::GameObject* p = h.get()) pawns.push_back(p);
    }
    return pawns;
}
