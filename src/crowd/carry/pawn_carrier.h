#pragma once
// A crowd pawn's side of carrying, beside its FlockAgentPawn: taking the goods its body
// runs into (small ones in a hand, large ones with pelvis and hand), handing an item it
// cannot hold to a neighbour with a free hand, giving up an item that will not move,
// showing full hands, and asking its goods to fly into the truck once the leader has
// reached it. On the leader it only announces reaching and leaving the truck.
//
// The pawn keeps which hand holds what (the crowd's queries read it there); this
// component is the only code that changes it, through the pawn's carrying API.
//
// Editor fields: "m_fullHandsMaterial", "m_emptyHandsMaterial" ({"name", "color"}).
#include <functional>
#include <memory>
#include <optional>

#include "crowd/carry/pawn_data.h"
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine
namespace ZBGameplay {
class SpeedRecorder;
}
class FlockAgentPawn;
class ICarriable;

class PawnCarrier : public engine::Component {
public:
    static constexpr float ABANDON_PICKUP_START_TIME = 10.0f;
    static constexpr float ABANDON_PICKUP_AVERAGING_TIME = 5.0f;
    static constexpr float ABANDON_PICKUP_MIN_AVERAGE_TARGET_SPEED = 4.0f;
    static constexpr float ABANDON_PICKUP_MAX_AVERAGE_PICKUP_SPEED = 0.2f;
    // Compared with the squared horizontal distance, so a neighbour must be nearer than √3.
    static constexpr float MAX_PICKUP_PASS_IT_ON_DISTANCE = 3.0f;

    // Overrides for tests; empty, the game manager and the services are asked.
    static inline std::function<bool()> s_gameIsAutoBanking;
    static inline std::function<void()> s_lightHaptic;

    static void DescribeFields(engine::FieldTable<PawnCarrier>& t);

    PawnCarrier();
    ~PawnCarrier() override;

    // A hand zone of an item touched this pawn.
    void TouchedPickupable(ICarriable* item);
    bool PickItUp(ICarriable* item);
    // The item let this pawn go (or flew off): every hand holding it is emptied.
    void ReleaseItem(const ICarriable* item);
    // Lets go of everything held (leaving the crowd, being destroyed).
    void ReleaseAll();

    bool controllerNearTruck() const { return m_controllerNearTruck; }
    const std::optional<PawnData>& controllerPawnData() const { return m_controllerPawnData; }
    bool pickUpCoolingDown() const { return m_dontPickAnythingUp; }
    FlockAgentPawn* pawn() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::shared_ptr<engine::Material> m_fullHandsMaterial;
    std::shared_ptr<engine::Material> m_emptyHandsMaterial;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnControllerNearTruck(const PawnData& data);
    void OnControllerLeftTruck();
    bool CanSee(const ICarriable& item) const;
    bool GameIsAutoBanking() const;
    void UpdateHandsMaterial();
    void GiveUpStuckItems();
    void RequestDeliveries();
    void StartPickUpCooldown();
    engine::TimedTask PickUpCooldown();

    engine::Handle<FlockAgentPawn> m_pawn;
    engine::Handle<engine::Renderer> m_bodyRenderer;
    engine::Handle<ZBGameplay::SpeedRecorder> m_speedRecorder;
    int m_pickupableLayer = -1;
    int m_sightMask = 0;
    bool m_dontPickAnythingUp = false;
    bool m_controllerNearTruck = false;
    std::optional<PawnData> m_controllerPawnData;
    int m_truckContacts = 0;  // the leader's colliders inside a truck's zone
    SubscriptionSet m_events;
};
