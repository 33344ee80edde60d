#pragma once
// A coin shot out of the truck. It lies on the floor until a crowd pawn touches it;
// then the zone lifts all its waiting coins and sends them to the leader, each one
// flying with critically damped smoothing. Caught by the leader (a collider tagged
// "Controller") it pays one unit of money, leaves its effect and is gone.
//
// The template carries a rigid body, a solid box collider and a trigger sphere.
// Editor field: "m_coinFX" (effect template path).
#include <string>

#include "items/delivery_zone.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"
#include "platform/tasks/timed_task.h"

namespace engine {
class Transform;
}
class DeliveryZone;

class Coin : public engine::Component {
public:
    static constexpr const char* CONTROLLER_TAG = "Controller";
    static constexpr float LIFT_HEIGHT = 2.0f;
    static constexpr float LIFT_DURATION = 0.25f;
    static constexpr float FLY_SMOOTH_TIME = 0.1f;

    static void DescribeFields(engine::FieldTable<Coin>& t);

    void Init(DeliveryZone* deliveryZoneRef);
    void EnableFlying();
    // Takes the coin off the floor: no solid collider, no gravity, moved by code; after
    // delay it rises to LIFT_HEIGHT and then flies to target.
    void StartTakeOff(float delay, engine::Transform* target);
    void Collect();

    engine::Transform* FlyTargetTransform() const;
    void SetFlyTargetTransform(engine::Transform* target);
    bool flyingToPlayer() const { return m_flyToPlayer; }
    bool takingOff() const { return m_takingOff; }
    DeliveryZone* deliveryZone() const { return m_deliveryZone.get(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::string m_coinFX;

protected:
    void Update() override;

private:
    engine::TimedTask LiftThenFly(float delay, engine::Handle<engine::GameObject> target);

    engine::Handle<DeliveryZone> m_deliveryZone;
    engine::Handle<engine::GameObject> m_flyTarget;
    bool m_flyToPlayer = false;
    bool m_takingOff = false;
    bool m_collected = false;
    int m_controllerContacts = 0;
    engine::Vector3 m_currentVelocity;
    float m_smoothTime = FLY_SMOOTH_TIME;
};
