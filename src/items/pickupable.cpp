/*
 * Takes an item from shelf to bin through flags and timers that Update moves along. Start sizes
 * the per-slot arrays and puts the item to sleep; a shopper's touch wakes it, and AttachTo and
 * PawnLetsGo fill and empty its slots. RequestDelivery and RequestAutoBank merely leave a request,
 * which Update grants once a time gap shared by all items has passed. A granted delivery runs
 * StartDelivery, then AdvanceFlight frame by frame, then Land once. A non-negative m_moveTimer
 * marks the flight: CanBePickedUp then refuses, and further wakes and requests are ignored.
 */
#include "items/pickupable.h"

#include <cmath>
#include <limits>

#include "crowd/carry/pawn_carrier.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "items/cash_pile_controller.h"
#include "items/delivery_zone.h"
#include "items/item_bounds.h"
#include "items/pickup_manager.h"
#include "items/special_item.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline.h"
#include "util/recorders/movement_recorder.h"
#include "util/tween/timed_task_utils.h"

namespace {
using Motion = engine::ConfigurableJointMotion;

void SetMotions(engine::ConfigurableJoint& joint, Motion motion) {
    joint.SetXMotion(motion);
    joint.SetYMotion(motion);
    joint.SetZMotion(motion);
}

// Clearing the body also marks the slot as free, because GetAttachPoint skips joints that have
// one. The linear axes are freed with it so that the idle joint does not hold the item in place.
void Disconnect(engine::ConfigurableJoint* joint) {
    if (!joint) return;
    joint->SetConnectedBody(nullptr);
    SetMotions(*joint, Motion::Free);
}

PawnCarrier* CarrierOf(FlockAgentPawn* pawn) { return pawn ? pawn->GetComponent<PawnCarrier>() : nullptr; }

float LevelTime(engine::World& world) { return static_cast<float>(world.time().timeSinceLevelLoad()); }
}  // namespace

Pickupable::Pickupable() = default;
Pickupable::~Pickupable() = default;

void Pickupable::DescribeFields(engine::FieldTable<Pickupable>& t) {
    t.RequiredField("m_attachPoints", &Pickupable::m_attachPoints)
        .Field("m_pelvisCarried", &Pickupable::m_pelvisCarried)
        .Field("m_trajectoryHeight", &Pickupable::m_trajectoryHeight)
        .RequiredField("m_yTrajectory", &Pickupable::m_yTrajectory)
        .RequiredField("m_xzTrajectory", &Pickupable::m_xzTrajectory)
        .Field("m_shrinkStartTime", &Pickupable::m_shrinkStartTime)
        .Field("m_shrinkEndTime", &Pickupable::m_shrinkEndTime)
        .Field("m_renderer", &Pickupable::m_renderer)
        .Field("m_value", &Pickupable::m_value)
        .Field("m_additionalObjects", &Pickupable::m_additionalObjects)
        .Field("m_disableWithMe", &Pickupable::m_disableWithMe)
        .Field("m_bonusGoldItem", &Pickupable::m_bonusGoldItem)
        .Field("m_outline", &Pickupable::m_outline);
}

engine::Animator* Pickupable::Animator() const { return m_animator.get(); }

FlockAgentPawn* Pickupable::attachedPawn(int attachPoint) const {
    if (attachPoint < 0 || static_cast<size_t>(attachPoint) >= m_attachedPawns.size()) return nullptr;
    return m_attachedPawns[static_cast<size_t>(attachPoint)].get();
}

engine::Collider* Pickupable::handZone(int attachPoint) const {
    if (attachPoint < 0 || static_cast<size_t>(attachPoint) >= m_colliders.size()) return nullptr;
    return m_colliders[static_cast<size_t>(attachPoint)].get();
}

engine::ConfigurableJoint* Pickupable::hipAttachPoint(int attachPoint) const {
    if (attachPoint < 0 || static_cast<size_t>(attachPoint) >= m_hipAttachPoints.size()) return nullptr;
    return m_hipAttachPoints[static_cast<size_t>(attachPoint)].get();
}

// --- set-up ---

void Pickupable::Start() {
    m_rigidBody = GetComponent<engine::Rigidbody>();
    m_numOfUtilizedAttachPoints = 0;
    // One slot index addresses m_attachPoints, m_attachedPawns and m_colliders alike, and
    // m_hipAttachPoints for pelvis-carried goods. These arrays must keep the same length and
    // order.
    m_attachedPawns.assign(m_attachPoints.size(), {});
    m_originalScale = transform().localScale();

    auto* recorder = GetComponent<ZBGameplay::MovementRecorder>();
    if (!recorder) recorder = gameObject().AddComponent<ZBGameplay::MovementRecorder>();
    m_movementRecorder = recorder;

    // The authored value is scaled in place, so later readers get the final worth. With a
    // multiplier of 0.5, a value of 25 gives 12.5 and becomes 12, while 27 gives 13.5 and becomes
    // 14.
    const ConfigParams* config = ConfigParams::Instance();
    const double multiplier = config ? static_cast<double>(config->objectValueMultiplier) : 1.0;
    // Nearest integer, halves to the even neighbour (the default rounding mode).
    m_value = static_cast<int>(std::nearbyint(multiplier * static_cast<double>(m_value)));

    m_specialItem = GetComponent<SpecialItem>();
    // StartDelivery applies the same Counts() test before reporting a pick, so goods left out of
    // the registry are left out of the picked count too.
    PickupManager* manager = Counts() ? PickupManager::Instance() : nullptr;
    if (manager) manager->RegisterPickupable(this);

    if (m_pelvisCarried) BuildHipAttachPoints();
    MatchTriggerColliders();

    m_animator = GetComponent<engine::Animator>();
    // The layer has to be read before Sleep() replaces it, since Wake() puts this one back. The
    // hand zones must be matched by now as well, or Sleep() would have none to switch off.
    m_awakeLayer = gameObject().layer();
    m_sleepLayer = engine::ProjectSettings::NameToLayer(SLEEP_LAYER);
    Sleep();
    // Goods are authored at rest: their bodies start asleep too, instead of settling
    // for the physics' own two seconds. A touch wakes them.
    if (engine::Rigidbody* rb = m_rigidBody.get()) rb->Sleep();

    if (manager) manager->AddPickupableValue(this);
    m_cashPileController = gameObject().GetComponentInParent<CashPileController>();
    m_objectEnabled = true;
}

void Pickupable::BuildHipAttachPoints() {
    m_hipAttachPoints.clear();
    // A hip joint is appended even where the source joint is missing, which keeps the indices in
    // step with m_attachPoints. The copy takes over the grip's anchors but sets its own slack of
    // 0.2.
    for (const auto& handle : m_attachPoints) {
        engine::ConfigurableJoint* source = handle.get();
        auto* hip = gameObject().AddComponent<engine::ConfigurableJoint>();
        if (source) {
            hip->SetAutoConfigureConnectedAnchor(false);
            hip->SetConnectedAnchor(source->connectedAnchor());
            hip->SetAnchor(source->anchor());
            engine::SoftJointLimit limit = source->linearLimit();
            limit.limit = 0.2f;
            hip->SetLinearLimit(limit);
        }
        m_hipAttachPoints.emplace_back(hip);
    }
}

void Pickupable::MatchTriggerColliders() {
    std::vector<engine::Collider*> colliders;
    gameObject().GetComponentsInChildren<engine::Collider>(colliders);
    m_colliders.assign(m_attachPoints.size(), {});
    for (size_t i = 0; i < m_attachPoints.size(); ++i) {
        engine::ConfigurableJoint* joint = m_attachPoints[i].get();
        if (!joint) continue;
        const engine::Vector3 grip = joint->transform().TransformPoint(joint->anchor());
        // The nearest trigger to the grip becomes its hand zone; squared distances are enough to
        // rank them. Two grips may end up with the same trigger, and an item without triggers
        // leaves the entries null.
        float best = std::numeric_limits<float>::infinity();
        for (engine::Collider* c : colliders) {
            if (!c->isTrigger()) continue;
            const engine::Vector3 centre = c->transform().TransformPoint(c->center());
            const float d = (centre - grip).sqrMagnitude();
            if (d < best) {
                best = d;
                m_colliders[i] = c;
            }
        }
    }
}

// --- sleeping and waking ---

void Pickupable::SetHandZonesActive(bool active) {
    // This switches the zones' game objects, while AttachTo and PawnLetsGo switch the collider
    // component. The two are independent, so waking an item does not reopen a zone whose grip is
    // taken.
    for (const auto& handle : m_colliders) {
        if (engine::Collider* c = handle.get()) c->gameObject().SetActive(active);
    }
}

void Pickupable::Sleep() {
    // A negative index means the sleep layer was not found; the item then keeps its current layer
    // but still goes to sleep otherwise.
    if (m_sleepLayer >= 0) gameObject().SetLayer(m_sleepLayer);
    SetHandZonesActive(false);
    // Nothing to measure while nobody can hold it.
    if (auto* recorder = m_movementRecorder.get()) recorder->SetEnabled(false);
}

void Pickupable::Wake() {
    gameObject().SetLayer(m_awakeLayer);
    m_closeToMorphTimer = BACK_TO_SLEEP_TIME;
    SetHandZonesActive(true);
    if (auto* recorder = m_movementRecorder.get()) recorder->SetEnabled(true);
}

void Pickupable::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(SHOPPER_TAG)) return;
    // A touch during the waking time does not restart it: touched at 0 s and again at 2 s, an
    // ungrabbed item still sleeps at about 3 s. The pile below is notified on any shopper contact,
    // even when no waking is needed.
    if (m_closeToMorphTimer <= 0.0f && !flightStarted()) Wake();
    if (CashPileController* pile = m_cashPileController.get()) pile->SetPileAsDynamic();
}

// --- holding ---

bool Pickupable::CanBePickedUp() const {
    // Goods not yet set up, or on their way to the bin (or in it), are out of play.
    if (!started() || flightStarted()) return false;
    return m_numOfUtilizedAttachPoints < static_cast<int>(m_attachPoints.size());
}

// Finds the free grip closest to the hand in world space. Missing joints and those with a
// connected body are passed over, and -1 means no grip is left.
int Pickupable::GetAttachPoint(engine::Vector3 handPos) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < m_attachPoints.size(); ++i) {
        const engine::ConfigurableJoint* joint = m_attachPoints[i].get();
        if (!joint || joint->connectedBody()) continue;
        const float d = (joint->transform().TransformPoint(joint->anchor()) - handPos).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Pickupable::AttachTo(engine::Rigidbody* hand, FlockAgentPawn* pawn, engine::Rigidbody* otherHand) {
    if (!hand) return;
    // The slot is chosen before anything is changed, so a call with no free grip leaves the item
    // as it was. GetAttachPoint returns indices of existing joints alone, which is why the joint
    // is used below without a null check.
    const int index = GetAttachPoint(hand->position());
    if (index < 0 || static_cast<size_t>(index) >= m_attachedPawns.size()) return;
    const auto slot = static_cast<size_t>(index);
    if (engine::Collider* zone = m_colliders[slot].get()) zone->SetEnabled(false);
    m_attachedPawns[slot] = pawn;
    engine::ConfigurableJoint* joint = m_attachPoints[slot].get();
    joint->SetConnectedBody(hand);
    // Pelvis-carried goods get play within the joint's linear limit; others are fixed to the hand
    // on all three axes.
    SetMotions(*joint, m_pelvisCarried ? Motion::Limited : Motion::Locked);
    ++m_numOfUtilizedAttachPoints;
    if (otherHand && slot < m_hipAttachPoints.size()) {
        if (engine::ConfigurableJoint* hip = m_hipAttachPoints[slot].get()) {
            hip->SetConnectedBody(otherHand);
            SetMotions(*hip, Motion::Limited);
        }
    }
    // Stops the sleep countdown in Update. Letting go or throwing does not clear it; Detach()
    // does.
    m_attached = true;
    GameplayEvents::SendItemGrabbedEvent(this);
    if (!m_everGrabbed) {
        m_everGrabbed = true;
        ++PickupManager::Instance()->stats().grabbed;
    }
    if (engine::Outline* outline = m_outline.get()) outline->SetEnabled(true);
}

// Frees the joints and the pawn entry of one slot. The caller must pass a valid slot and still has
// to update the slot count, the hand zone and the pawn's carrier.
void Pickupable::LetGoOfSlot(size_t slot) {
    Disconnect(m_attachPoints[slot].get());
    if (slot < m_hipAttachPoints.size()) Disconnect(m_hipAttachPoints[slot].get());
    m_attachedPawns[slot].reset();
}

void Pickupable::PawnLetsGo(FlockAgentPawn* pawn) {
    if (!pawn) return;
    // The loop runs on after a match, so a pawn holding several grips loses them all. The slot is
    // emptied before the carrier is told, so a call back into this method would no longer find the
    // pawn there.
    for (size_t slot = 0; slot < m_attachedPawns.size(); ++slot) {
        if (m_attachedPawns[slot].get() != pawn) continue;
        if (engine::Collider* zone = m_colliders[slot].get()) zone->SetEnabled(true);
        LetGoOfSlot(slot);
        if (PawnCarrier* carrier = CarrierOf(pawn)) carrier->ReleaseItem(this);
        --m_numOfUtilizedAttachPoints;
    }
}

// Releases all holders at once, and unlike PawnLetsGo also plays their throw animation. Each slot
// is cleared before its pawn is notified, and the count is set to zero in one go at the end.
void Pickupable::Throw() {
    for (const auto& joint : m_attachPoints) Disconnect(joint.get());
    for (const auto& joint : m_hipAttachPoints) Disconnect(joint.get());
    for (auto& slot : m_attachedPawns) {
        FlockAgentPawn* pawn = slot.get();
        slot.reset();
        if (!pawn) continue;
        if (PawnCarrier* carrier = CarrierOf(pawn)) carrier->ReleaseItem(this);
        pawn->PlayThrowAnim();
    }
    m_numOfUtilizedAttachPoints = 0;
}

float Pickupable::AverageSpeedOverLastNSeconds(float numSeconds) const {
    const ZBGameplay::MovementRecorder* recorder = m_movementRecorder.get();
    return recorder ? recorder->AverageSpeedOverTime(numSeconds) : 0.0f;
}

engine::Vector3 Pickupable::CarriablePosition() const { return transform().position(); }

void Pickupable::SetOriginalScaleBack() { transform().SetLocalScale(m_originalScale); }

float Pickupable::Size() const {
    const engine::MeshRenderer* renderer = m_renderer.get();
    return renderer ? WorldBoundsDiagonal(*renderer) : FALLBACK_SIZE;
}

// --- delivery ---

void Pickupable::RequestDelivery(engine::Component* deliveryZone, float durationMs) {
    // Until the flight starts, a newer request replaces the zone and duration of an older one. A
    // component that is not a DeliveryZone gives a null zone, which StartDelivery handles by
    // aiming at the item's own position.
    if (flightStarted()) return;
    m_moveDeliveryZone = dynamic_cast<DeliveryZone*>(deliveryZone);
    m_waitingToBeDelivered = true;
    m_moveDurationInSecs = durationMs / 1000.0f;
}

void Pickupable::RequestAutoBank(float durationMs) {
    if (flightStarted()) return;
    m_waitingToBeAutoBanked = true;
    m_moveDurationInSecs = durationMs / 1000.0f;
}

float Pickupable::GapFor(float minGap) {
    FlockManager* flock = FlockManager::Instance();
    const int n = flock ? flock->SizeOfFlock() : 0;
    // A larger flock shortens the wait: for a minimum gap of 0.12, 20 pawns give 4 / 20 * 0.12 =
    // 0.024 s and 2 pawns give 0.24 s. With no pawns the gap is infinite, so nothing is released.
    if (n <= 0) return std::numeric_limits<float>::infinity();
    return TIME_BETWEEN_PICKUPS_OFFSET / static_cast<float>(n) * minGap;
}

bool Pickupable::GapPassed(float& lastTime, float now, float gap) {
    // The level clock restarts with every stage; a time recorded on the last stage is
    // not a reason to wait on this one.
    const float elapsed = lastTime > now ? std::numeric_limits<float>::infinity() : now - lastTime;
    // The comparison must stay strict: an infinite elapsed time against an infinite gap is then
    // still refused. The shared time moves on success alone, so failed attempts do not push the
    // next release back.
    if (!(elapsed > gap)) return false;
    lastTime = now;
    return true;
}

void Pickupable::TryToDeliver() {
    // The last time is static, so waiting items take turns, and one that is refused keeps its flag
    // and tries again on a later frame.
    if (!GapPassed(s_timeOfLastDelivery, LevelTime(world()), GapFor(MIN_TIME_BETWEEN_DELIVERIES))) return;
    m_waitingToBeDelivered = false;
    StartDelivery();
    // Set as the flight begins; m_landed is the flag for arrival.
    m_delivered = true;
}

void Pickupable::TryToAutoBank() {
    if (!GapPassed(s_timeOfLastAutoBank, LevelTime(world()), GapFor(MIN_TIME_BETWEEN_AUTOBANK))) return;
    m_waitingToBeAutoBanked = false;
    // Auto-banking just makes the carriers let go. The move timer stays negative, so no flight
    // starts from here.
    Throw();
}

void Pickupable::StartDelivery() {
    Throw();
    DeliveryZone* zone = m_moveDeliveryZone.get();
    // From this point flightStarted() is true. The carriers were released first, so no joint pulls
    // on the item while the flight moves it.
    m_moveTimer = 0.0f;
    m_moveOrigin = transform().position();
    m_moveDestination = zone ? zone->BinPosition() : m_moveOrigin;
    // Every collider goes, hand zones and round shapes too: the goods shrink on the way,
    // and a live shape would be rebuilt at each new scale, for nothing to touch.
    std::vector<engine::Collider*> colliders;
    gameObject().GetComponentsInChildren<engine::Collider>(colliders);
    for (engine::Collider* c : colliders) c->SetEnabled(false);
    if (engine::Rigidbody* rb = m_rigidBody.get()) {
        rb->SetUseGravity(false);
        rb->SetVelocity(engine::Vector3::zero());
        rb->SetAngularVelocity(engine::Vector3::zero());
        // Moved by the flight alone from here on.
        rb->SetIsKinematic(true);
    }
    const float size = Size();
    // Oversized goods shrink to fit the limit of 0.9: a size of 1.8 gives a factor of 0.5, and 0.9
    // or less gives 1. An item without a renderer counts as size 1 and gets 0.9. Size() must be
    // read before the flight changes the scale.
    m_binMoveTargetScale = size > MAX_SIZE_FOR_BIN ? MAX_SIZE_FOR_BIN / size : 1.0f;
    if (SpecialItem* special = m_specialItem.get()) special->Pick();
    // The pick is counted at take-off, so the event for the last item can be raised while that
    // item is still in the air.
    if (Counts()) PickupManager::Instance()->PickuablePicked(this);
}

void Pickupable::AdvanceFlight(float dt) {
    m_moveTimer += dt;
    const float t = m_moveDurationInSecs > 0.0f ? m_moveTimer / m_moveDurationInSecs : 1.0f;
    if (t >= 1.0f) {
        Land();
        return;
    }
    const float h = m_yTrajectory.Evaluate(t);
    const float p = m_xzTrajectory.Evaluate(t);
    engine::Vector3 position;
    position.x = m_moveOrigin.x + (m_moveDestination.x - m_moveOrigin.x) * p;
    position.z = m_moveOrigin.z + (m_moveDestination.z - m_moveOrigin.z) * p;
    // The height is a world coordinate built from the curve alone, without the y of origin or bin.
    // At the default trajectory height of 10, a curve value of 0.5 puts the item at y = 9.
    position.y = h * m_trajectoryHeight * 1.8f;
    transform().SetPosition(position);
    // Shrinking follows flight progress, not seconds. With a window from 0.2 to 0.6, progress 0.4
    // gives s = 0.5, and a target factor of 0.5 then yields 0.75 of the original scale. An empty
    // window turns the shrink into a single step at its start.
    const float window = m_shrinkEndTime - m_shrinkStartTime;
    const float s = window > 0.0f ? engine::Mathf::Clamp01((t - m_shrinkStartTime) / window)
                                  : (t >= m_shrinkStartTime ? 1.0f : 0.0f);
    transform().SetLocalScale(m_originalScale * (1.0f + (m_binMoveTargetScale - 1.0f) * s));
}

void Pickupable::Land() {
    // The timer is past the duration from here on, so the flight is never entered again.
    m_moveTimer = std::max(m_moveTimer, m_moveDurationInSecs);
    m_landed = true;
    // Starts from the scale the flight has reached, so the final shrink to nothing continues
    // without a jump.
    StartTask(
        ZBGameplay::TimedTaskUtils::ScaleTo(&transform(), transform().localScale(), engine::Vector3::zero(), 0.2f));
    for (const auto& handle : m_additionalObjects) {
        if (engine::GameObject* go = handle.get()) go->SetActive(false);
    }
    GameplayEvents::SendItemLandedEvent(this);
    // The bin receives the value already multiplied in Start. Without a zone the landing event is
    // still sent and just the pulse is left out.
    if (DeliveryZone* zone = m_moveDeliveryZone.get()) zone->PulseBin(m_value, m_specialItem.get() != nullptr);
}

// --- every frame ---

void Pickupable::Update() {
    // Most goods wait for nothing: the game manager is asked only by those that do.
    if (m_waitingToBeDelivered || m_waitingToBeAutoBanked) {
        const bool autoBanking = RoundControl::Find() && RoundControl::Find()->GameIsAutoBanking();
        // Both requests may be pending together; the auto-banking state decides which one is
        // tried. A delivery granted here also makes its first flight step in this same frame.
        if (m_waitingToBeDelivered && !autoBanking) TryToDeliver();
        if (m_waitingToBeAutoBanked && autoBanking) TryToAutoBank();
    }
    // A flight of no length lands at once.
    if (flightStarted() && !m_landed) AdvanceFlight(world().time().deltaTime);
    // A grab freezes the timer above zero, so isAwake() stays true for a held item and a later
    // touch finds nothing to wake.
    if (m_closeToMorphTimer > 0.0f && !m_attached) {
        m_closeToMorphTimer -= world().time().deltaTime;
        if (m_closeToMorphTimer <= 0.0f) Sleep();
    }
}

void Pickupable::OnDestroy() {
    // Carriers must not keep an item that is gone in their hands.
    for (auto& slot : m_attachedPawns) {
        FlockAgentPawn* pawn = slot.get();
        slot.reset();
        // CarrierOf accepts a null pawn, so empty slots and pawns that are already gone need no
        // separate check.
        if (PawnCarrier* carrier = CarrierOf(pawn)) carrier->ReleaseItem(this);
    }
    m_numOfUtilizedAttachPoints = 0;
}
