/*
 * Turns landings into feedback and coins, and follows who stands in the trigger. PulseBin is the
 * entry for a landing: it picks the pulse and the effects, and PlayBinAnim then schedules
 * ShootCoinsOut, which lists each new coin in m_spawnedCoins. The coins wait there until a pawn
 * touches one of them; that runs DisableCollidersOnAllCoins, which sends them off and empties the
 * list.
 */
#include "items/delivery_zone.h"

#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "items/coin.h"
#include "items/pickup_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/playable_director.h"
#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"
#include "util/animation/animator_helper.h"
#include "util/tween/shake_tween.h"
#include "util/tween/timed_task_utils.h"

namespace {
float LevelTime(engine::World& world) { return static_cast<float>(world.time().timeSinceLevelLoad()); }
}  // namespace

DeliveryZone::DeliveryZone() = default;
DeliveryZone::~DeliveryZone() = default;

void DeliveryZone::DescribeFields(engine::FieldTable<DeliveryZone>& t) {
    t.RequiredField("m_bin", &DeliveryZone::m_bin)
        .Field("m_moneyUnitHUDAttachmentPoint", &DeliveryZone::m_moneyUnitHUDAttachmentPoint)
        .Field("m_binAnimator", &DeliveryZone::m_binAnimator)
        .Field("m_receivedItemParticleEffect", &DeliveryZone::m_receivedItemParticleEffect)
        .Field("m_receivedBigItemParticleEffect", &DeliveryZone::m_receivedBigItemParticleEffect)
        .Field("m_receivedGoldItemParticleEffect", &DeliveryZone::m_receivedGoldItemParticleEffect)
        .Field("m_ragdollAttachPoints", &DeliveryZone::m_ragdollAttachPoints)
        .Field("m_director", &DeliveryZone::m_director)
        .Field("m_cash", &DeliveryZone::m_cash)
        .RequiredField("m_coin", &DeliveryZone::m_coin)
        .RequiredField("m_coinPoint", &DeliveryZone::m_coinPoint);
}

void DeliveryZone::Awake() {
    m_truckHasDrivenIn = false;
    m_characterTouchingCount = 0;
    m_deliveryCount = 0;
}

void DeliveryZone::Start() {
    m_characterReferenceLayer = engine::ProjectSettings::NameToLayer("CharacterReference");
    if (RoundControl* round = RoundControl::Find()) round->RegisterDeliveryZone(this);
}

engine::Vector3 DeliveryZone::BinPosition() const {
    engine::GameObject* bin = m_bin.get();
    return bin ? bin->transform().position() : transform().position();
}

engine::Transform* DeliveryZone::TruckTransform() const {
    engine::GameObject* bin = m_bin.get();
    return bin ? &bin->transform() : nullptr;
}

engine::Transform* DeliveryZone::MoneyUnitHUDAttachmentPoint() const {
    engine::GameObject* point = m_moneyUnitHUDAttachmentPoint.get();
    return point ? &point->transform() : nullptr;
}

// --- who is inside ---

void DeliveryZone::OnTriggerEnter(engine::Collider& other) {
    // The layer index is -1 until Start has looked it up, and contacts before that are not
    // counted.
    if (m_characterReferenceLayer >= 0 && other.gameObject().layer() == m_characterReferenceLayer) {
        ++m_characterTouchingCount;
    }
}

void DeliveryZone::OnTriggerExit(engine::Collider& other) {
    if (m_characterReferenceLayer < 0 || other.gameObject().layer() != m_characterReferenceLayer) return;
    const int before = m_characterTouchingCount;
    m_characterTouchingCount = std::max(0, m_characterTouchingCount - 1);
    // Only the step from 1 to 0 drives the truck in, and only once: 2 to 1 does nothing, and a
    // stray exit at 0 stays at 0. The flag is set even without an animator.
    if (before == 1 && !m_truckHasDrivenIn) {
        if (engine::Animator* animator = m_binAnimator.get()) animator->Play("drive into place", -1, 0.0f);
        m_truckHasDrivenIn = true;
    }
}

// --- landings ---

void DeliveryZone::ShowEffect(const std::string& templatePath) {
    m_lastEffect = templatePath;
    if (!templatePath.empty()) engine::Instantiate(templatePath, BinPosition(), engine::Quaternion::identity());
}

// Gold outranks value: a golden item gets its own effect and leaves the ring timer alone.
// Otherwise 999 gives Pulse2 and 1000 gives Pulse3 with the big item effect, and either may add
// the ring effect on top.
void DeliveryZone::PulseBin(int value, bool golden) {
    if (golden) {
        PlayBinAnim("Pulse3");
        ShowEffect(m_receivedGoldItemParticleEffect);
    } else {
        if (static_cast<float>(value) < BIG_ITEM_VALUE) {
            PlayBinAnim("Pulse2");
        } else {
            PlayBinAnim("Pulse3");
            ShowEffect(m_receivedBigItemParticleEffect);
        }
        const float now = LevelTime(world());
        // Landings close together share one ring: after one at 5.00 s, a landing at 5.05 s adds
        // none and one at 5.20 s does.
        if (now - m_timeOfLastRingEffect >= MIN_TIME_BETWEEN_RING_EFFECTS) {
            ShowEffect(m_receivedItemParticleEffect);
            m_timeOfLastRingEffect = now;
            ++m_ringEffects;
        }
    }
    if (!m_firstDeliver) {
        m_firstDeliver = true;
        StartTask(CollectMore());
    }
    ++m_deliveryCount;
    ++PickupManager::Instance()->stats().landed;
}

engine::TimedTask DeliveryZone::CollectMore() {
    GameplayEvents::SendShowFTUETextEvent("");
    co_await engine::WaitForSeconds(1.0f);
}

// m_complete is true while the cash animation runs, and it holds back new bin animations and
// squashes until the finish callback clears it. The coin burst lies outside that guard, so each
// landing still gets its own. Without m_cash the flag is never set here and each landing animates.
void DeliveryZone::PlayBinAnim(const std::string& animName) {
    if (!m_complete) {
        if (engine::Animator* animator = m_binAnimator.get()) animator->Play(animName, -1, 0.0f);
        if (ZBGameplay::AnimatorHelper* cash = m_cash.get()) {
            cash->Play(
                ANIM_00_TAKE_MONEY, [this] { OnCashAnimationFinished(); }, 0.0f, false, 0.0f, 0);
            m_complete = true;
        }
        m_lastBinAnimTime = LevelTime(world());
        ++m_binAnimations;
        m_lastBinAnimation = animName;
        // The bin's pulse as a player sees it: a quick squash of the bin.
        if (engine::GameObject* bin = m_bin.get()) {
            ZBGameplay::ShakeSettings pulse;
            pulse.duration = 0.3f;
            pulse.strength = animName == "Pulse3" ? 0.35f : 0.2f;
            pulse.vibrato = 12;
            StartTask(ZBGameplay::ShakeTween::ShakeScale(&bin->transform(), pulse));
        }
    }
    StartTask(ZBGameplay::TimedTaskUtils::Delay(COIN_BURST_DELAY, [this] { ShootCoinsOut(); }));
}

void DeliveryZone::ShootCoinsOut() {
    const ConfigParams* config = ConfigParams::Instance();
    const int count = config ? config->m_coinsPerStack : 0;
    // Counted before the check below, so a burst with no coins configured still counts.
    ++m_coinBursts;
    if (count <= 0) return;
    engine::GameObject* point = m_coinPoint.get();
    const engine::Transform& from = point ? point->transform() : transform();
    const engine::Vector3 euler = from.eulerAngles();
    // One yaw for the whole burst.
    const engine::Quaternion rotation =
        engine::Quaternion::Euler({euler.x, 360.0f * world().random().value(), euler.z});
    // The push follows the zone's own forward and not the random yaw: facing (0, 0, 1), each coin
    // starts with (0, 7, 2), mostly upwards.
    const engine::Vector3 f = transform().forward();
    const engine::Vector3 velocity{2.0f * f.x, 7.0f, 2.0f * f.z};
    // Coins belong to the stage: they go with it when it unloads.
    engine::Transform* owner = &transform();
    while (owner->parent()) owner = owner->parent();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Instantiate(m_coin, from.position(), rotation, owner);
        // A template that cannot be built ends the burst, and the event at the end is not sent.
        if (!go) return;
        Coin* coin = go->GetComponent<Coin>();
        if (!coin) continue;
        m_spawnedCoins.emplace_back(coin);
        coin->Init(this);
        if (auto* rb = go->GetComponent<engine::Rigidbody>()) rb->SetVelocity(velocity);
        ++PickupManager::Instance()->stats().coinsSpawned;
    }
    GameplayEvents::SendCoinsShotOutEvent(count);
}

engine::TimedTask DeliveryZone::DisableCollidersOnAllCoins() {
    FlockManager* flock = FlockManager::Instance();
    FlockAgentPawn* player = flock ? flock->GetPlayerPawn() : nullptr;
    // With no leader the target stays null: the coins still lift, then hang in place until
    // something tagged as the controller touches them.
    engine::Transform* target = player ? &player->transform() : nullptr;
    const ConfigParams* config = ConfigParams::Instance();
    const float step = config ? config->m_incrementalFlyDelay : 0.0f;
    float delay = 0.0f;
    for (const auto& handle : m_spawnedCoins) {
        Coin* coin = handle.get();
        if (!coin) continue;
        coin->StartTakeOff(delay, target);
        // The delay grows only for coins still alive: with a step of 0.1, three living coins leave
        // at 0, 0.1 and 0.2 s even if a destroyed one lies between them in the list.
        delay += step;
    }
    // Swapping with an empty vector drops the handles and the storage with them. A further touch
    // finds nothing to lift, and coins from later bursts start a new list.
    std::vector<engine::Handle<Coin>>().swap(m_spawnedCoins);
    co_await engine::NextFrame();
}

// --- the end sequence ---

void DeliveryZone::AnimateTruckDrivingOff() {
    if (engine::PlayableDirector* director = m_director.get()) director->gameObject().SetActive(true);
}

engine::TimedTask DeliveryZone::AttachToTruck(FlockAgentPawn* pawn) {
    // The pawn can be destroyed during the waits, so after each one the pointer is taken afresh
    // from this handle.
    engine::Handle<FlockAgentPawn> held(pawn);
    engine::ConfigurableJoint* joint = m_ragdollAttachPoints.empty() ? nullptr : m_ragdollAttachPoints.front().get();
    // Checked before Freeze, so a zone without an attach point leaves the pawn untouched.
    if (!joint || !pawn) co_return;
    // Copied before the waits, so the joint itself is not needed after them.
    const engine::Vector3 anchor = joint->anchor();
    pawn->Freeze(true);
    co_await engine::WaitForSeconds(0.5f);
    if ((pawn = held.get())) {
        // When the pawn has a parent, the parent is moved and carries the pawn along.
        engine::Transform* parent = pawn->transform().parent();
        (parent ? parent : &pawn->transform())->SetPosition(anchor);
    }
    co_await engine::WaitForSeconds(0.5f);
    if ((pawn = held.get())) pawn->Freeze(false);
}
