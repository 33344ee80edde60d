#pragma once
// The truck at the end of the supermarket. Its trigger tells the leader it has
// arrived; goods fly into its bin, and every landing pulses the bin, plays an effect
// by the kind of item and shoots a burst of coins out of the truck. When a shopper
// touches a coin, all the zone's coins lift one after another and fly to the leader;
// each one the leader catches pays one unit of money. The zone also counts the
// characters inside it and drives the truck into place the first time it empties.
//
// Editor fields (required ones marked *): "m_bin"*, "m_moneyUnitHUDAttachmentPoint",
// "m_binAnimator" (states "Pulse2", "Pulse3", "drive into place"),
// "m_receivedItemParticleEffect", "m_receivedBigItemParticleEffect",
// "m_receivedGoldItemParticleEffect" (effect template paths), "m_ragdollAttachPoints",
// "m_director", "m_cash" (an AnimatorHelper with the state "00_Take_Money"),
// "m_coin"* (coin template path), "m_coinPoint"*.
#include <string>
#include <vector>

#include "crowd/pawn/pawn_zone_sources.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"
#include "platform/tasks/timed_task.h"

namespace engine {
class Animator;
class ConfigurableJoint;
class GameObject;
class PlayableDirector;
class Transform;
}  // namespace engine
namespace ZBGameplay {
class AnimatorHelper;
}
class Coin;
class FlockAgentPawn;

class DeliveryZone : public engine::Component, public PawnDeliveryZoneSource {
public:
    static constexpr const char* ANIM_00_TAKE_MONEY = "00_Take_Money";
    static constexpr float MIN_TIME_BETWEEN_RING_EFFECTS = 0.1f;
    static constexpr float BIG_ITEM_VALUE = 1000.0f;
    static constexpr float COIN_BURST_DELAY = 0.2f;

    static void DescribeFields(engine::FieldTable<DeliveryZone>& t);

    DeliveryZone();
    ~DeliveryZone() override;

    engine::Vector3 BinPosition() const;
    void PulseBin(int value, bool golden);
    int DeliveryCount() const { return m_deliveryCount; }
    void IncrementDeleiveredItems() { ++m_deliveryCount; }
    int NumberOfPeopleInTheDeliveryZone() const { return m_characterTouchingCount; }
    engine::Transform* TruckTransform() const;
    engine::Transform* CameraTarget() const { return TruckTransform(); }
    engine::Transform* MoneyUnitHUDAttachmentPoint() const;
    engine::TimedTask DisableCollidersOnAllCoins();
    void AnimateTruckDrivingOff();
    engine::TimedTask AttachToTruck(FlockAgentPawn* pawn);

    // --- state, for the report and tests ---
    bool truckHasDrivenIn() const { return m_truckHasDrivenIn; }
    bool cashAnimationRunning() const { return m_complete; }
    size_t waitingCoinCount() const { return m_spawnedCoins.size(); }
    int ringEffectCount() const { return m_ringEffects; }
    int coinBurstCount() const { return m_coinBursts; }
    int binAnimationCount() const { return m_binAnimations; }
    const std::string& lastBinAnimation() const { return m_lastBinAnimation; }
    const std::string& lastEffect() const { return m_lastEffect; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Editor fields.
    engine::Handle<engine::GameObject> m_bin;
    engine::Handle<engine::GameObject> m_moneyUnitHUDAttachmentPoint;
    engine::Handle<engine::Animator> m_binAnimator;
    std::string m_receivedItemParticleEffect;
    std::string m_receivedBigItemParticleEffect;
    std::string m_receivedGoldItemParticleEffect;
    std::vector<engine::Handle<engine::ConfigurableJoint>> m_ragdollAttachPoints;
    engine::Handle<engine::PlayableDirector> m_director;
    engine::Handle<ZBGameplay::AnimatorHelper> m_cash;
    std::string m_coin;
    engine::Handle<engine::GameObject> m_coinPoint;

protected:
    void Awake() override;
    void Start() override;

private:
    void PlayBinAnim(const std::string& animName);
    void ShowEffect(const std::string& templatePath);
    void ShootCoinsOut();
    void OnCashAnimationFinished() { m_complete = false; }
    engine::TimedTask CollectMore();

    bool m_truckHasDrivenIn = false;
    int m_characterReferenceLayer = -1;
    int m_characterTouchingCount = 0;
    int m_deliveryCount = 0;
    bool m_firstDeliver = false;
    std::vector<engine::Handle<Coin>> m_spawnedCoins;
    float m_lastBinAnimTime = 0.0f;
    bool m_complete = false;
    float m_timeOfLastRingEffect = 0.0f;
    int m_ringEffects = 0;
    int m_coinBursts = 0;
    int m_binAnimations = 0;
    std::string m_lastBinAnimation;
    std::string m_lastEffect;
};
