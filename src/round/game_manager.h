#pragma once
// The root of a round: registers the upgrades, puts up the start screen, loads the
// current stage, places the crowd when the stage is in, switches screens as the
// round starts and ends, and reports stage starts and completions to the progress
// manager.
//
// It composes the subsystems below it (levels, crowd, screens, upgrades); they reach
// it only through RoundControl (flow/round_control.h).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/events/subscription.h"
#include "flow/round_control.h"
#include "platform/core/object.h"
#include "platform/core/singleton_component.h"
#include "platform/core/vector.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"

namespace ZBGameplay {
class UpgradeData;
}
class InvisibleWalls;

class GameManager : public engine::SingletonComponent<GameManager>, public RoundControl {
public:
    enum class GameState : int32_t { FRONT_END = 0, GAMEPLAY = 1, AUTOBANK = 2 };

    static constexpr float DISTANCE_BEHIND_PLAYER_CURSOR_THAT_PAWNS_SPAWN = 5.0f;
    static constexpr const char* OFFLINE_EARNINGS_UPGRADE = "offline_earnings";
    static constexpr std::array<float, 9> m_cursorOpacityPerLevel{0.278f, 0.3f, 0.5f, 0.7f, 0.8f, 1, 1, 1, 1};

    void StartGame() override;
    void StageComplete() override;
    void GameOver();
    void Restart() override;
    void PauseGame() override;
    void UnpauseGame() override;

    // The configured start crowd plus one pawn per "workers" level.
    int SizeOfMob() const override;
    void SetInitPoint(engine::Transform* point);
    void RegisterDeliveryZone(engine::Component* zone) override;
    void RegisterInvisibleWalls(InvisibleWalls* walls);
    void RegisterSpecialItem(engine::Component* item) override;

    engine::Component* CurrentDeliverZone() const { return m_deliveryZone.get(); }
    std::vector<engine::Component*> SpecialItems() const;
    int64_t LevelTargetValue() const override { return m_levelTargetValue; }
    bool GameIsPlaying() const override {
        return m_gameState == GameState::GAMEPLAY || m_gameState == GameState::AUTOBANK;
    }
    bool GameIsAutoBanking() const override { return m_gameState == GameState::AUTOBANK; }
    bool IsGamePaused() const { return m_gamePaused; }

    engine::GameObject* player() const { return m_player.get(); }
    // The live crowd pawns the manager placed, in placement order.
    std::vector<engine::GameObject*> Ragdolls() const;
    int roundsCompleted() const { return m_roundsCompleted; }

    static void DescribeFields(engine::FieldTable<GameManager>& t);

    engine::Handle<engine::Canvas> m_canvas;
    std::shared_ptr<ZBGameplay::UpgradeData> m_capacity, m_speed, m_workers;
    std::shared_ptr<ZBGameplay::UpgradeData> m_offlineEarnings;  // optional: money per minute away
    std::string m_crowdPawnTemplate;
    std::string m_leaderTemplate;
    std::shared_ptr<engine::Material> m_cursorMaterial;

protected:
    void Init() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    void GameplayEvents_CrowdUpgraded();
    void GameplayEvents_LevelLoaded();
    void GameplayEvents_AudioAdPlayback(bool completed);
    void OnStageLoaded();
    // One of the stage's scenes could not be loaded: a notice and the start screen.
    void OnStageLoadFailed(const std::string& error);
    void MakeStageSceneActive();
    void PlaceCrowd();
    // Placing waits a frame, so whatever the load or the event brought has woken first.
    void PlaceCrowdNextFrame();
    void AddWorkerPawn();
    engine::GameObject* SpawnPawn(engine::Vector3 position);
    // Pawns that died with an unloaded stage no longer hold a place.
    void ForgetDeadPawns();

    engine::Handle<engine::GameObject> m_initPoint;  // the start point's object
    engine::Handle<engine::GameObject> m_player;
    std::vector<engine::Handle<engine::GameObject>> m_ragdolls;
    int m_lastLeveLoaded = 0;
    int64_t m_levelTargetValue = 0;
    engine::Handle<engine::Component> m_deliveryZone;
    engine::Handle<InvisibleWalls> m_invisibleWalls;
    std::vector<engine::Handle<engine::Component>> m_specialItems;
    bool m_gamePaused = false;
    GameState m_gameState = GameState::FRONT_END;
    bool m_audioAdPlaying = false;
    SubscriptionSet m_events;
    int m_roundsCompleted = 0;
};
