#pragma once
// What the subsystems below the round may ask of it. The game manager (src/round)
// composes the crowd, the levels and the screens, so they cannot include it; they
// reach the round of the current world through this instead.
namespace engine {
class Component;
}

#include <cstdint>

class RoundControl {
public:
    // The resource the shop's progress bar counts (the money banked towards the level target).
    static constexpr const char* RESOURCE_SHOP_PROGRESS = "game_bank";

    virtual void StartGame() = 0;
    virtual void Restart() = 0;
    virtual void StageComplete() = 0;
    virtual void PauseGame() = 0;
    virtual void UnpauseGame() = 0;
    virtual bool GameIsPlaying() const = 0;
    virtual int64_t LevelTargetValue() const = 0;
    // The round's end, while carriers still bring their goods to the truck.
    virtual bool GameIsAutoBanking() const = 0;
    // The crowd the round places: the configured start crowd plus bought workers.
    virtual int SizeOfMob() const = 0;
    // The stage's goods and truck announce themselves to the round on their first tick.
    virtual void RegisterDeliveryZone(engine::Component* zone) = 0;
    virtual void RegisterSpecialItem(engine::Component* item) = 0;

    // The round of the current world; null when none is loaded.
    static RoundControl* Find();

protected:
    // The round registers itself when it is established; the entry empties when it dies.
    static void Register(engine::Component& round);
    ~RoundControl() = default;
};
