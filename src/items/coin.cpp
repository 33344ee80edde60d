/*
 * Moves one coin from the floor to the leader and pays for it once. A pawn's touch does not move
 * the coin directly: it goes to the zone, which calls StartTakeOff on its waiting coins, and
 * LiftThenFly then raises each one and sets m_flyToPlayer. From then on Update steers the coin,
 * and either a trigger contact or Update ends the flight in Collect. m_flyToPlayer and m_takingOff
 * mark the phase and decide what a contact does.
 */
#include "items/coin.h"

#include <algorithm>
#include <limits>

#include "crowd/flock/flock_ai_controller.h"
#include "economy/bank/base_bank.h"
#include "flow/gameplay_events.h"
#include "items/delivery_zone.h"
#include "items/pickup_manager.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "util/tween/timed_task_utils.h"

void Coin::DescribeFields(engine::FieldTable<Coin>& t) { t.Field("m_coinFX", &Coin::m_coinFX); }

void Coin::Init(DeliveryZone* deliveryZoneRef) { m_deliveryZone = deliveryZoneRef; }

engine::Transform* Coin::FlyTargetTransform() const {
    engine::GameObject* go = m_flyTarget.get();
    return go ? &go->transform() : nullptr;
}

void Coin::SetFlyTargetTransform(engine::Transform* target) { m_flyTarget = target ? &target->gameObject() : nullptr; }

void Coin::EnableFlying() {
    m_flyToPlayer = true;
    m_smoothTime = FLY_SMOOTH_TIME;
}

void Coin::StartTakeOff(float delay, engine::Transform* target) {
    m_takingOff = true;
    if (auto* solid = GetComponent<engine::BoxCollider>()) solid->SetEnabled(false);
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->SetUseGravity(false);
        // A kinematic body is not driven by forces, so physics does not fight the positions set by
        // the lift and by Update.
        rb->SetIsKinematic(true);
    }
    // A handle and not a pointer crosses the wait, since the target may be destroyed before the
    // lift ends.
    StartTask(LiftThenFly(delay, target ? engine::Handle<engine::GameObject>(&target->gameObject())
                                        : engine::Handle<engine::GameObject>()));
}

engine::TimedTask Coin::LiftThenFly(float delay, engine::Handle<engine::GameObject> target) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    engine::Vector3 from = transform().position();
    // The height is absolute: coins starting at y 0.1 and y 0.5 both end the lift at 2.
    engine::Vector3 to{from.x, LIFT_HEIGHT, from.z};
    auto lift = ZBGameplay::TimedTaskUtils::MoveTo(&transform(), from, to, LIFT_DURATION);
    co_await std::move(lift);
    m_flyTarget = target;
    EnableFlying();
}

void Coin::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (go.CompareTag(CONTROLLER_TAG)) {
        // Counted in every phase, because a leader already touching the coin causes no new enter
        // event when the flight starts; Update reads the count instead.
        ++m_controllerContacts;
        if (m_flyToPlayer) Collect();
        return;
    }
    // A coin already on its way must not start the zone's lift again.
    if (m_flyToPlayer || m_takingOff) return;
    if (!go.GetComponent<FlockAIController>()) return;
    if (DeliveryZone* zone = m_deliveryZone.get()) StartTask(zone->DisableCollidersOnAllCoins());
}

void Coin::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(CONTROLLER_TAG)) m_controllerContacts = std::max(0, m_controllerContacts - 1);
}

void Coin::Update() {
    if (!m_flyToPlayer) return;
    // Still touching the leader when the flight starts counts as a catch.
    if (m_controllerContacts > 0) {
        Collect();
        return;
    }
    engine::GameObject* target = m_flyTarget.get();
    // Without a target the coin hangs where it is, yet contact with the leader still collects it.
    if (!target) return;
    const float dt = world().time().deltaTime;
    const engine::Vector3 next =
        engine::Vector3::SmoothDamp(transform().position(), target->transform().position(), m_currentVelocity,
                                    m_smoothTime, std::numeric_limits<float>::infinity(), dt);
    transform().SetPosition(next);
}

void Coin::Collect() {
    // Both the trigger and Update can call this, and the flag keeps a second call from paying
    // again.
    if (m_collected) return;
    m_collected = true;
    // The collection sphere may sit on a child (in a layer of its own).
    std::vector<engine::SphereCollider*> spheres;
    gameObject().GetComponentsInChildren<engine::SphereCollider>(spheres);
    for (engine::SphereCollider* s : spheres) s->SetEnabled(false);
    m_flyToPlayer = false;
    ZBGameplay::BaseBank::Instance()->AddMoney(1, std::string("none"), std::string("collect"));
    ++PickupManager::Instance()->stats().coinsCollected;
    GameplayEvents::SendCoinCollectedEvent();
    if (!m_coinFX.empty()) engine::Instantiate(m_coinFX, transform().position(), engine::Quaternion::identity());
    world().Destroy(&gameObject());
}
