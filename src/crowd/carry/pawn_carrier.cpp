/*
 * Moves goods from the ground into a pawn's hands and on towards the truck. A trigger contact
 * leads through TouchedPickupable to PickItUp, on this pawn or on a neighbour's carrier, and
 * Update then drops stuck items or asks held ones to fly. The leader's instance takes another
 * path: it counts its contacts with the truck's zone and sends events, which the other pawns store
 * and act on in Update. What each hand holds is kept in the FlockAgentPawn, so every change goes
 * through SetCarriedItem and is followed by UpdateHandsMaterial.
 */
#include "crowd/carry/pawn_carrier.h"

#include <cmath>

#include "crowd/carry/carriable.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "crowd/pawn/pawn_zone_sources.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "services/facade/zembrik.h"
#include "util/recorders/speed_recorder.h"

namespace {
using PawnDataDelegate = Delegate<void(const PawnData& pawnData)>;

// A cross-cast from the component side to the carrying interface. Null gives null, so an empty
// hand can be passed straight in.
ICarriable* CarriableOf(engine::Component* c) { return dynamic_cast<ICarriable*>(c); }
}  // namespace

PawnCarrier::PawnCarrier() = default;

PawnCarrier::~PawnCarrier() = default;

void PawnCarrier::DescribeFields(engine::FieldTable<PawnCarrier>& t) {
    t.Field("m_fullHandsMaterial", &PawnCarrier::m_fullHandsMaterial)
        .Field("m_emptyHandsMaterial", &PawnCarrier::m_emptyHandsMaterial);
}

FlockAgentPawn* PawnCarrier::pawn() const { return m_pawn.get(); }

void PawnCarrier::Awake() {
    m_pawn = GetComponent<FlockAgentPawn>();
    m_bodyRenderer = GetComponent<engine::Renderer>();
    // A repeated Awake must not connect the handlers a second time.
    if (!m_events.empty()) return;
    m_events +=
        GameplayEvents::ControllerNearTruck.Connect(PawnDataDelegate::Bind<&PawnCarrier::OnControllerNearTruck>(this));
    m_events +=
        GameplayEvents::ControllerLeftTruck.Connect(BasicDelegate::Bind<&PawnCarrier::OnControllerLeftTruck>(this));
}

void PawnCarrier::Start() {
    m_pickupableLayer = engine::ProjectSettings::NameToLayer("PickupableTriggerCollider");
    m_sightMask = engine::LayerMask::GetMask({"Floor", "Default"});
    m_speedRecorder = GetComponent<ZBGameplay::SpeedRecorder>();
}

void PawnCarrier::OnDestroy() {
    // Items are let go of first, while the pawn can still be reached; without the pawn ReleaseAll
    // does nothing.
    ReleaseAll();
    m_events.reset();
}

bool PawnCarrier::GameIsAutoBanking() const {
    if (s_gameIsAutoBanking) return s_gameIsAutoBanking();
    return RoundControl::Find() && RoundControl::Find()->GameIsAutoBanking();
}

// --- touching goods ---

void PawnCarrier::OnTriggerEnter(engine::Collider& other) {
    // For the leader only truck zones matter, for other pawns only item zones. The component
    // implementing ICarriable sits on the parent of the touched zone object, so a zone without a
    // parent is ignored.
    FlockAgentPawn* self = m_pawn.get();
    if (!self) return;
    engine::GameObject& zone = other.gameObject();
    if (self->m_controller) {
        // The leader's body and its reach both report the zone: it arrives with the first.
        if (auto* truck = dynamic_cast<engine::Component*>(zone.GetComponent<PawnDeliveryZoneSource>())) {
            // Only the step from 0 to 1 is announced. With two colliders, the first entering gives
            // 1 and sends the event, the second gives 2 silently; on the way out 2 to 1 is silent
            // and 1 to 0 sends ControllerLeftTruck.
            if (m_truckContacts++ == 0) GameplayEvents::SendControllerNearTruck(PawnData(truck, self->GetPosition()));
        }
        return;
    }
    // The layer stays -1 until Start has looked it up, and contacts before that are ignored.
    if (m_pickupableLayer < 0 || zone.layer() != m_pickupableLayer) return;
    engine::Transform* parent = zone.transform().parent();
    if (!parent) return;
    if (ICarriable* item = parent->gameObject().GetComponent<ICarriable>()) TouchedPickupable(item);
}

void PawnCarrier::OnTriggerExit(engine::Collider& other) {
    FlockAgentPawn* self = m_pawn.get();
    if (!self || !self->m_controller) return;
    // An exit with no counted entry is skipped, which keeps the count from going below zero.
    if (!other.gameObject().GetComponent<PawnDeliveryZoneSource>() || m_truckContacts == 0) return;
    if (--m_truckContacts == 0) GameplayEvents::SendControllerLeftTruck();
}

void PawnCarrier::TouchedPickupable(ICarriable* item) {
    FlockAgentPawn* self = m_pawn.get();
    if (!item || !self || GameIsAutoBanking() || !item->CanBePickedUp()) return;
    auto* itemComponent = dynamic_cast<engine::Component*>(item);
    // Once this pawn has room the item is not passed on, even if PickItUp then refuses it because
    // of the cooldown or a blocked view.
    if (self->CanCarrySomething(itemComponent)) {
        PickItUp(item);
        return;
    }
    // Large goods are never handed to a neighbour; only the pawn that touched them can take them.
    if (item->PelvisCarried()) return;
    FlockManager* manager = FlockManager::Instance();
    if (!manager) return;
    // The search does not know the item, so the pawn it finds is asked again about this one. The
    // neighbour's own PickItUp then applies its own cooldown and line of sight.
    FlockAgentPawn* neighbour = manager->GetClosestPawnThatCanCarrySomething(self, MAX_PICKUP_PASS_IT_ON_DISTANCE);
    if (!neighbour || !neighbour->CanCarrySomething(itemComponent)) return;
    if (PawnCarrier* carrier = neighbour->GetComponent<PawnCarrier>()) carrier->PickItUp(item);
}

// Casts a ray from the pawn's sight origin that ends at the item, so a wall behind the item does
// not count. Only solid colliders on the Floor and Default layers block it.
bool PawnCarrier::CanSee(const ICarriable& item) const {
    FlockAgentPawn* self = m_pawn.get();
    const engine::Vector3 from = self->SightOrigin();
    const engine::Vector3 to = item.CarriablePosition();
    const engine::Vector3 d = to - from;
    const float distance = d.magnitude();
    // At almost no distance the division below would give no usable direction, so the item counts
    // as seen.
    if (distance <= 1e-5f) return true;
    return !engine::Physics::Raycast(from, d / distance, nullptr, distance, m_sightMask,
                                     engine::QueryTriggerInteraction::Ignore);
}

// Puts the item in the lowest-numbered empty hand and returns true, or returns false and changes
// nothing when the pawn is cooling down, cannot see the item or has no empty hand.
bool PawnCarrier::PickItUp(ICarriable* item) {
    FlockAgentPawn* self = m_pawn.get();
    if (!item || !self || m_dontPickAnythingUp || !CanSee(*item)) return false;
    for (int i = 0; i < self->CarryHandCount(); ++i) {
        if (self->CarriedItem(i)) continue;
        // The hand is taken first: that holds the pawn's ragdoll out, so its hand and
        // pelvis are real bodies for the item's joints.
        self->SetCarriedItem(i, dynamic_cast<engine::Component*>(item));
        // A large item hangs on the pelvis with the hand as second body, yet it fills just one
        // hand slot, i.
        if (item->PelvisCarried()) {
            item->AttachTo(self->PelvisBody(), self, self->HandBody(i));
        } else {
            item->AttachTo(self->HandBody(i), self, nullptr);
        }
        if (s_lightHaptic) {
            s_lightHaptic();
        } else {
            Zembrik::TriggerHaptics(ZBHaptics::HapticType::LIGHT);
        }
        UpdateHandsMaterial();
        return true;
    }
    return false;
}

void PawnCarrier::ReleaseItem(const ICarriable* item) {
    FlockAgentPawn* self = m_pawn.get();
    if (!self) return;
    for (int i = 0; i < self->CarryHandCount(); ++i) {
        engine::Component* held = self->CarriedItem(i);
        // A destroyed item reads as empty and is cleared on the way.
        if (!held || CarriableOf(held) == item) self->SetCarriedItem(i, nullptr);
    }
    UpdateHandsMaterial();
}

void PawnCarrier::ReleaseAll() {
    FlockAgentPawn* self = m_pawn.get();
    if (!self) return;
    for (int i = 0; i < self->CarryHandCount(); ++i) {
        // PawnLetsGo frees every place this pawn holds on the item, and the item answers through
        // ReleaseItem. The slot is cleared afterwards in any case, which also covers a held
        // component that is gone.
        if (ICarriable* item = CarriableOf(self->CarriedItem(i))) item->PawnLetsGo(self);
        self->SetCarriedItem(i, nullptr);
    }
    UpdateHandsMaterial();
}

void PawnCarrier::UpdateHandsMaterial() {
    FlockAgentPawn* self = m_pawn.get();
    engine::Renderer* body = m_bodyRenderer.get();
    if (!self || !body) return;
    // A pawn with fewer than two hands never shows the full material. With two hands, one occupied
    // still counts as empty and two as full.
    const bool full = self->CarryHandCount() >= 2 && self->NumOccupiedHands() >= self->CarryHandCount();
    const auto& material = full ? m_fullHandsMaterial : m_emptyHandsMaterial;
    if (material && body->sharedMaterial() != material) body->SetSharedMaterial(material);
}

// --- every frame ---

void PawnCarrier::Update() {
    FlockAgentPawn* self = m_pawn.get();
    if (!self || self->m_controller) return;
    if (self->NumOccupiedHands() == 0) return;
    // Stuck items go first, so one dropped in this frame is no longer in a hand when deliveries
    // are requested.
    GiveUpStuckItems();
    RequestDeliveries();
}

// Drops an item only when three things hold together: it was held for more than 10 seconds, the
// recorder's average over the last 5 seconds is above 4, and the item's own average over that time
// is below 0.2. Held for 12 seconds with averages of 4.5 and 0.1 it is dropped; with a recorder
// average of exactly 4 it is kept. Without a recorder nothing is given up.
void PawnCarrier::GiveUpStuckItems() {
    FlockAgentPawn* self = m_pawn.get();
    const ZBGameplay::SpeedRecorder* recorder = m_speedRecorder.get();
    if (!recorder) return;
    const float now = static_cast<float>(world().time().timeSinceLevelLoad());
    for (int i = 0; i < self->CarryHandCount(); ++i) {
        ICarriable* item = CarriableOf(self->CarriedItem(i));
        if (!item || now - self->TimePickedUp(i) <= ABANDON_PICKUP_START_TIME) continue;
        if (recorder->AverageSpeedOverTime(ABANDON_PICKUP_AVERAGING_TIME) <= ABANDON_PICKUP_MIN_AVERAGE_TARGET_SPEED)
            continue;
        if (item->AverageSpeedOverLastNSeconds(ABANDON_PICKUP_AVERAGING_TIME) >=
            ABANDON_PICKUP_MAX_AVERAGE_PICKUP_SPEED) {
            continue;
        }
        // The cooldown is started before the hand is emptied, so that a pawn still touching the
        // item does not take it straight back.
        StartPickUpCooldown();
        item->PawnLetsGo(self);
        UpdateHandsMaterial();
        engine::Log::Info("DROP!!!");
    }
}

// Runs every frame while the leader is at the truck, so an item that stays in the hand is asked
// again each time.
void PawnCarrier::RequestDeliveries() {
    if (!m_controllerNearTruck || !m_controllerPawnData) return;
    FlockAgentPawn* self = m_pawn.get();
    const ConfigParams* config = ConfigParams::Instance();
    if (!config) return;
    const engine::Vector3 d = self->GetPosition() - m_controllerPawnData->ControllerPosition();
    // Distance is measured to where the leader stood when it reached the truck, not to where it is
    // now. Both sides are squared to save a root: with a limit of 5, a pawn 4 away gives 16
    // against 25 and asks, while one exactly 5 away does not.
    if (d.sqrMagnitude() >= config->minDistOfPawnBeforeThrow * config->minDistOfPawnBeforeThrow) return;
    engine::Component* zone = m_controllerPawnData->DeliveryZone();
    if (!zone) return;
    for (int i = 0; i < self->CarryHandCount(); ++i) {
        if (ICarriable* item = CarriableOf(self->CarriedItem(i)))
            item->RequestDelivery(zone, config->deliveryFlightDuration);
    }
}

void PawnCarrier::StartPickUpCooldown() { StartTask(PickUpCooldown()); }

// Blocks PickItUp for every item, not just the dropped one, until the task has resumed from its
// second frame wait.
engine::TimedTask PawnCarrier::PickUpCooldown() {
    m_dontPickAnythingUp = true;
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    m_dontPickAnythingUp = false;
}

// --- the leader at the truck ---

void PawnCarrier::OnControllerNearTruck(const PawnData& data) {
    FlockAgentPawn* self = m_pawn.get();
    // The leader is subscribed as well and ignores its own announcement.
    if (!self || self->m_controller) return;
    m_controllerNearTruck = true;
    m_controllerPawnData = data;
}

// The stored record stays behind but is not used while the flag is false; the next arrival
// replaces it.
void PawnCarrier::OnControllerLeftTruck() { m_controllerNearTruck = false; }
