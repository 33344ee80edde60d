#pragma once
// One of the goods: a physics body crowd pawns hold at its attach points (one pawn per
// point; large goods with pelvis and hand), carry to the truck and hand over. Asked for
// delivery, it lets go of its carriers and flies along its curves into the bin,
// shrinking on the way, then tells the zone it landed.
//
// To keep idle shelves cheap an item sleeps on the "PickupableSleep" layer with its
// hand zones (trigger children on "PickupableTriggerCollider") switched off; a collider
// tagged "Shopper" coming near wakes it for BACK_TO_SLEEP_TIME seconds. Once grabbed it
// stays awake.
//
// Editor fields (required ones marked *): "m_attachPoints"* (joints on this object,
// each anchor a grip point), "m_pelvisCarried", "m_trajectoryHeight", "m_yTrajectory"*,
// "m_xzTrajectory"* (curves over flight progress 0..1), "m_shrinkStartTime",
// "m_shrinkEndTime", "m_renderer", "m_value", "m_additionalObjects", "m_disableWithMe",
// "m_bonusGoldItem", "m_outline".
#include <vector>

#include "crowd/carry/carriable.h"
#include "platform/anim/animation_curve.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

namespace engine {
class Animator;
class Collider;
class ConfigurableJoint;
class MeshRenderer;
class Outline;
class Rigidbody;
}  // namespace engine
namespace ZBGameplay {
class MovementRecorder;
}
class CashPileController;
class DeliveryZone;
class FlockAgentPawn;
class SpecialItem;

class Pickupable : public engine::Component, public ICarriable {
public:
    static constexpr float MIN_TIME_BETWEEN_DELIVERIES = 0.12f;
    static constexpr float MIN_TIME_BETWEEN_AUTOBANK = 0.1f;
    static constexpr float TIME_BETWEEN_PICKUPS_OFFSET = 4.0f;
    static constexpr float MAX_SIZE_FOR_BIN = 0.9f;
    static constexpr float FALLBACK_SIZE = 1.0f;
    static constexpr float BACK_TO_SLEEP_TIME = 3.0f;
    static constexpr const char* SLEEP_LAYER = "PickupableSleep";
    static constexpr const char* SHOPPER_TAG = "Shopper";

    // Shared by all items: level time of the last flight start and auto-bank release.
    static inline float s_timeOfLastDelivery = 0.0f;
    static inline float s_timeOfLastAutoBank = 0.0f;

    static void DescribeFields(engine::FieldTable<Pickupable>& t);

    Pickupable();
    ~Pickupable() override;

    int Value() const { return m_value; }
    engine::Animator* Animator() const;
    bool CanBePickedUp() const override;
    bool IsBeingCarried() const { return m_numOfUtilizedAttachPoints > 0; }
    bool PelvisCarried() const override { return m_pelvisCarried; }
    int GetAttachPoint(engine::Vector3 handPos) const;
    void AttachTo(engine::Rigidbody* hand, FlockAgentPawn* pawn, engine::Rigidbody* otherHand) override;
    void PawnLetsGo(FlockAgentPawn* pawn) override;
    void Throw();
    void RequestDelivery(engine::Component* deliveryZone, float durationMs) override;
    void RequestAutoBank(float durationMs);
    float AverageSpeedOverLastNSeconds(float numSeconds) const override;
    engine::Vector3 CarriablePosition() const override;
    void Detach() { m_attached = false; }
    void SetOriginalScaleBack();

    // --- state, for the zone, the report and tests ---
    bool isAwake() const { return m_closeToMorphTimer > 0.0f; }
    bool attached() const { return m_attached; }
    bool delivered() const { return m_delivered; }
    bool waitingToBeDelivered() const { return m_waitingToBeDelivered; }
    bool flightStarted() const { return m_moveTimer >= 0.0f; }
    bool landed() const { return m_landed; }
    bool Counts() const { return !m_bonusGoldItem || m_bonusLevel; }
    int numOfUtilizedAttachPoints() const { return m_numOfUtilizedAttachPoints; }
    float binMoveTargetScale() const { return m_binMoveTargetScale; }
    float moveDurationInSecs() const { return m_moveDurationInSecs; }
    FlockAgentPawn* attachedPawn(int attachPoint) const;
    engine::Collider* handZone(int attachPoint) const;
    engine::ConfigurableJoint* hipAttachPoint(int attachPoint) const;
    // Bounds diagonal of the item's renderer in the world (FALLBACK_SIZE without one).
    float Size() const;

    void OnTriggerEnter(engine::Collider& other) override;

    // Editor fields.
    std::vector<engine::Handle<engine::ConfigurableJoint>> m_attachPoints;
    bool m_pelvisCarried = false;
    float m_trajectoryHeight = 10.0f;
    engine::AnimationCurve m_yTrajectory;
    engine::AnimationCurve m_xzTrajectory;
    float m_shrinkStartTime = 0.0f;
    float m_shrinkEndTime = 1.0f;
    engine::Handle<engine::MeshRenderer> m_renderer;
    int m_value = 100;
    std::vector<engine::Handle<engine::GameObject>> m_additionalObjects;
    engine::Handle<engine::GameObject> m_disableWithMe;
    bool m_bonusGoldItem = false;
    engine::Handle<engine::Outline> m_outline;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildHipAttachPoints();
    void MatchTriggerColliders();
    void Sleep();
    void Wake();
    void SetHandZonesActive(bool active);
    void TryToDeliver();
    void TryToAutoBank();
    void StartDelivery();
    void AdvanceFlight(float dt);
    void Land();
    void LetGoOfSlot(size_t slot);
    static bool GapPassed(float& lastTime, float now, float gap);
    static float GapFor(float minGap);

    engine::Handle<engine::Animator> m_animator;
    std::vector<engine::Handle<engine::Collider>> m_colliders;
    int m_awakeLayer = 0;
    int m_numOfUtilizedAttachPoints = 0;
    float m_moveTimer = -1.0f;
    float m_moveDurationInSecs = 0.0f;
    float m_binMoveTargetScale = 1.0f;
    std::vector<engine::Handle<FlockAgentPawn>> m_attachedPawns;
    engine::Handle<engine::Rigidbody> m_rigidBody;
    engine::Handle<ZBGameplay::MovementRecorder> m_movementRecorder;
    std::vector<engine::Handle<engine::ConfigurableJoint>> m_hipAttachPoints;
    engine::Handle<DeliveryZone> m_moveDeliveryZone;
    engine::Handle<CashPileController> m_cashPileController;
    bool m_waitingToBeDelivered = false;
    bool m_waitingToBeAutoBanked = false;
    bool m_attached = false;
    bool m_everGrabbed = false;
    bool m_delivered = false;
    bool m_landed = false;
    bool m_bonusLevel = false;
    engine::Handle<SpecialItem> m_specialItem;
    engine::Vector3 m_moveDestination;
    engine::Vector3 m_moveOrigin;
    engine::Vector3 m_originalScale = engine::Vector3::one();
    float m_closeToMorphTimer = 0.0f;
    int m_sleepLayer = -1;
    bool m_objectEnabled = true;
};
