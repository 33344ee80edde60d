/*
 * Turns a target velocity into pushes on a rigidbody and judges from the result whether the pawn
 * was held up hard enough to fall. Update first measures what contacts took from the earlier
 * pushes, then pushes again, turns the body and applies wind. That measurement feeds a stretch,
 * and the stretch starts the timed fall and jump sequences, which switch the agent state and take
 * the ragdoll out. Trigger zones change the rules and the way of steering. Code that sets the
 * velocity directly must also drop the measuring baseline, or its own change would count as a
 * contact.
 */
#include "crowd/pawn/flock_agent_pawn.h"

#include <algorithm>
#include <cmath>

#include "crowd/carry/carriable.h"
#include "crowd/carry/pawn_carrier.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/frame_rate_monitor.h"
#include "crowd/pawn/pawn_zone_sources.h"
#include "crowd/pawn/rag_doll.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/project_settings.h"
#include "platform/core/world.h"
#include "platform/device/system_memory.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/active_ragdoll.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "services/facade/zembrik.h"
#include "util/math/utils.h"
#include "util/recorders/speed_recorder.h"

namespace {
// Compared with a strict less-than, so a rate of exactly 30 still uses the ordinary force control.
constexpr float kQuickerControlMinFrameRate = 30.0f;
const int kRunWalkBlendHash = engine::Animator::StringToHash("RunWalkBlend");
const int kFallOverHash = engine::Animator::StringToHash("FallOver");
const int kGetUpHash = engine::Animator::StringToHash("GetUp");

engine::Vector3 Horizontal(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }
// A missing body gives the world origin, which looks like a real position; callers that care must
// check the body first.
engine::Vector3 Position(const engine::Rigidbody* body) { return body ? body->position() : engine::Vector3::zero(); }
}  // namespace

int FlockAgentPawn::AnimatorLabelHash(const char* label) { return engine::Animator::StringToHash(label); }

FlockAgentPawn::FlockAgentPawn() = default;

FlockAgentPawn::~FlockAgentPawn() = default;

void FlockAgentPawn::DescribeFields(engine::FieldTable<FlockAgentPawn>& t) {
    t.Field("m_rigidbody", &FlockAgentPawn::m_rigidbody)
        .Field("m_ragdollHips", &FlockAgentPawn::m_ragdollHips)
        .Field("m_animator", &FlockAgentPawn::m_animator)
        .Field("m_activeRagdoll", &FlockAgentPawn::m_activeRagdoll)
        .Field("m_ragdoll", &FlockAgentPawn::m_ragdoll)
        .Field("m_minGetupTime", &FlockAgentPawn::m_minGetupTime)
        .Field("m_maxGetupTime", &FlockAgentPawn::m_maxGetupTime)
        .Field("m_controller", &FlockAgentPawn::m_controller)
        .Field("m_morphMeshRenderer", &FlockAgentPawn::m_morphMeshRenderer)
        .Field("m_LODMeshes", &FlockAgentPawn::m_LODMeshes)
        .Field("m_hands", &FlockAgentPawn::m_hands)
        .Field("m_pelvis", &FlockAgentPawn::m_pelvis);
}

engine::Rigidbody* FlockAgentPawn::body() const { return m_rigidbody.get(); }
engine::ActiveRagdoll* FlockAgentPawn::activeRagdoll() const { return m_activeRagdoll.get(); }
engine::Transform* FlockAgentPawn::ragdollHips() const {
    engine::GameObject* hips = m_ragdollHips.get();
    return hips ? &hips->transform() : nullptr;
}

// --- lifecycle ---

void FlockAgentPawn::Awake() {
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody>();
    // A second Awake must not subscribe again, or each event would reach this pawn twice.
    if (!m_events.empty()) return;
    // Delivery announcements (ControllerNearTruck) belong to the carrying code.
    m_events +=
        GameplayEvents::ControllerLeftTruck.Connect(BasicDelegate::Bind<&FlockAgentPawn::OnControllerLeftTruck>(this));
    m_events += GameplayEvents::GamePaused.Connect(BoolDelegate::Bind<&FlockAgentPawn::OnGamePaused>(this));
    m_events += GameplayEvents::TimeOut.Connect(BasicDelegate::Bind<&FlockAgentPawn::OnTimeOut>(this));
}

void FlockAgentPawn::Start() {
    m_changeControlLayer = engine::ProjectSettings::NameToLayer("ChangeControl");
    m_jumpZoneLayer = engine::ProjectSettings::NameToLayer("JumpZone");
    m_pickupableLayer = engine::ProjectSettings::NameToLayer("PickupableTriggerCollider");
    m_sceneryMask = engine::LayerMask::GetMask({"Floor", "Default"});

    // Contacts in the first 0.5 s after the start cannot knock the pawn over; FallOverCooldown
    // lifts the block.
    m_canFallOver = false;
    StartTask(FallOverCooldown());
    if (FlockManager* manager = FlockManager::Find()) manager->AddFlockAgentPawn(this);
    // The table has four labels, so the index has to stay within 0 to 3. Different pawns can thus
    // raise different running flags and leave idle by different transitions.
    m_myRunningTransitionLabel = m_runningTransitionLabels[world().random().Range(0, 4)];
    // ApplyAnimation uses only the hash, so it must be refreshed whenever the label changes.
    m_runningLabelHash = engine::Animator::StringToHash(m_myRunningTransitionLabel);
    m_speedRecorder = GetComponent<ZBGameplay::SpeedRecorder>();
    // Balance is not measured until this is set, because the step counter comes from it.
    m_physics = world().GetSystem<engine::PhysicsSystem>();
    // Standing, the pawn is its capsule alone.
    if (m_ragdollHolds == 0 && !m_fallHoldsRagdoll) ParkRagdoll();
    // Measured speed starts from where the pawn was placed, not from the origin.
    m_lastPosition = GetPosition();
    m_positionKnown = true;
}

void FlockAgentPawn::OnDestroy() {
    // The delegates are bound to this object, so they must be disconnected before it goes away.
    m_events.reset();
    // A destroyed pawn must not stay in the crowd's queries.
    if (FlockManager* manager = FlockManager::Find()) manager->RemoveFlockAgentPawn(this);
}

// --- movement ---

float FlockAgentPawn::FrameTime() const { return world().time().DeltaTime(); }

engine::Vector3 FlockAgentPawn::GetPosition() const {
    if (engine::Rigidbody* rb = m_rigidbody.get()) return rb->position();
    return transform().position();
}

// A kinematic body is not moved by its velocity, so the speed Update derived from successive
// positions is returned instead.
engine::Vector3 FlockAgentPawn::GetVelocity() const {
    engine::Rigidbody* rb = m_rigidbody.get();
    if (!rb || rb->isKinematic()) return m_kinematicVelocity;
    return rb->velocity();
}

// Having no ragdoll hips is what marks the leader. Such a pawn skips the balance, jump, no-fall
// and wind rules.
bool FlockAgentPawn::IsPlayerPawn() const { return !m_ragdollHips; }

bool FlockAgentPawn::UseQuickerControlSystem() const {
    if (!IsPlayerPawn()) return false;
    FrameRateMonitor* monitor = FrameRateMonitor::Instance();
    return monitor && monitor->FrameRate() < kQuickerControlMinFrameRate;
}

void FlockAgentPawn::SetTargetVelocity(engine::Vector3 velocity) {
    m_targetVelocity = velocity;
    // In the two direct modes the new target acts at once and Update skips its own call, so one
    // target is not applied twice in a frame.
    if (m_lowFrameRateControl || UseQuickerControlSystem()) MatchTargetVelocity();
}

void FlockAgentPawn::Update() {
    if (m_isPaused) return;
    // Has to run before this frame's pushes and wind: a measurement after a physics step clears
    // m_pendingPush, and would wipe pushes that no step has taken in yet.
    MeasureBalance();
    if (!m_lowFrameRateControl && !UseQuickerControlSystem()) MatchTargetVelocity();
    if (m_agentState == AgentState::ACTIVE) TurnTowardsVelocity();
    ApplyWind();
    ParkRagdollWhenDone();
    if (ZBGameplay::SpeedRecorder* recorder = m_speedRecorder.get())
        recorder->RecordSpeed(m_targetVelocity.magnitude());

    const engine::Vector3 position = GetPosition();
    const float dt = FrameTime();
    // Moving 0.1 units in 0.02 s gives a speed of 5. With a zero frame time the previous value is
    // kept, which avoids a division by zero.
    if (m_positionKnown && dt > 0.0f) m_kinematicVelocity = (position - m_lastPosition) / dt;
    m_lastPosition = position;
    m_positionKnown = true;
}

void FlockAgentPawn::TurnTowardsVelocity() {
    engine::Rigidbody* rb = m_rigidbody.get();
    if (!rb) return;
    engine::Vector3 v = rb->velocity();
    if (v.magnitude() < TURN_MIN_SPEED) return;
    // Turns the motion into a yaw where 0 faces +z: velocity (0,0,1) gives -90 + 90 = 0, and
    // (1,0,0) gives 0 + 90 = 90.
    float heading = std::atan2(-v.z, v.x) * engine::Mathf::Rad2Deg + 90.0f;
    const float turn = ZBGameplay::Utils::UnwindAngle(heading - m_bodyEulers.y);
    // A body already facing its motion is left alone: moving its transform would
    // make physics re-place it at the next step.
    if (std::fabs(turn) < 1e-3f && m_facingApplied) return;
    m_bodyEulers.y += turn;
    transform().SetRotation(engine::Quaternion::Euler(m_bodyEulers));
    // Until this is set, even a zero turn is written once, so the transform is sure to match
    // m_bodyEulers.
    m_facingApplied = true;
}

void FlockAgentPawn::MatchTargetVelocity() {
    engine::Rigidbody* rb = m_rigidbody.get();
    // A fallen pawn is driven towards zero, so it brakes instead of sliding on towards its old
    // target.
    engine::Vector3 desired = m_agentState == AgentState::ACTIVE ? m_targetVelocity : engine::Vector3::zero();
    // May replace desired with a pull back towards the hips, so it must come before the animation
    // and the push that use it.
    if (!IsPlayerPawn()) CheckBalance(desired, GetPosition());

    // Asked only of a manager that exists: the pawn must not create one.
    const RoundControl* round = s_gameIsPlaying ? nullptr : RoundControl::Find();
    const bool playing = s_gameIsPlaying ? s_gameIsPlaying() : (round && round->GameIsPlaying());
    // During a round the legs follow the speed asked for, so a blocked pawn keeps running on the
    // spot; outside one they follow the body's real speed.
    ApplyAnimation(playing ? desired.magnitude() : (rb ? rb->velocity().magnitude() : 0.0f));
    ApplyDesiredVelocity(desired);
}

// The stretch plays the part of the body's distance from its hips: the hips stand
// the stretch behind the body.
void FlockAgentPawn::CheckBalance(engine::Vector3& desired, engine::Vector3 position) {
    const float length = m_stretch.magnitude();
    // One bump per push: announced as the stretch passes the mark, again only after it
    // has eased off.
    if (!m_pressedAgainst && length > BUMP_STRETCH) {
        // The flag is set at a stretch above 0.25 and cleared below 0.125. The gap keeps a stretch
        // hovering around the mark from announcing a stream of bumps.
        m_pressedAgainst = true;
        GameplayEvents::SendPawnBumpedEvent(length);
    } else if (m_pressedAgainst && length < BUMP_STRETCH * 0.5f) {
        m_pressedAgainst = false;
    }
    // The jump is tried before the fall, so on a ramp a sufficient push throws the pawn up even
    // when it is also beyond the leash.
    if (length >= m_jumpRequiredPush && m_canFallOver && m_jumpZoneCount >= 1) {
        Jump();
    } else if (length > HIPS_LEASH && !m_inNoFallingZone) {
        const engine::Vector3 direction = m_stretch / length;
        const engine::Vector3 hips = position - m_stretch;
        // Back to the leash length from the hips within this frame.
        const float dt = FrameTime();
        // This reduces to the excess over the leash, pointing back. A stretch of 0.5 along x in a
        // 0.02 s frame gives (0.4 - 0.5) / 0.02 = -5 along x.
        if (dt > 0.0f) desired = (hips + direction * HIPS_LEASH - position) / dt;
        // Cut back to exactly 0.4, which the strict comparison above no longer treats as a break
        // of the leash.
        m_stretch = direction * HIPS_LEASH;
        m_strainVelocity = engine::Vector3::zero();
        if (m_canFallOver) FallOver();
    }
}

// Adds to the stretch already built up and drops the vertical part. It starts no fall itself;
// CheckBalance decides at the next drive.
void FlockAgentPawn::Unbalance(engine::Vector3 stretch) { m_stretch = m_stretch + Horizontal(stretch); }

// How much of the last step's push contacts took away: the velocity missing along the
// push, at most the push itself. Knocks from the side or from behind, and the rest of a
// collision's impact, are no block and do not count.
engine::Vector3 FlockAgentPawn::PushTakenByContacts(engine::Vector3 velocity) const {
    const float push = m_pendingPush.magnitude();
    // No push means nothing could be taken, and the division below needs a length above zero.
    if (!(push > 0.0f)) return engine::Vector3::zero();
    // Still moving at half the speed it asks for, whichever way (sliding along a shelf,
    // carried along by a moving crowd), it is not blocked.
    if (velocity.sqrMagnitude() >= 0.25f * m_desiredVelocity.sqrMagnitude()) return engine::Vector3::zero();
    const engine::Vector3 direction = m_pendingPush / push;
    // With a speed of 0 before the step, a push of 1 and a speed of 0.3 after it, 0.7 is missing.
    // The clamp discards negative values, when something sped the pawn up, and losses larger than
    // the push.
    const float missing = engine::Vector3::Dot(m_velocityBeforeStep + m_pendingPush - velocity, direction);
    return direction * engine::Mathf::Clamp(missing, 0.0f, push);
}

// Compares the body's velocity after the physics steps with what the pawn's own pushes
// should have made of it; what contacts took builds the stretch. Only a step takes the
// pushes in (they wait in the solver until one runs), so frames without a step measure
// nothing.
void FlockAgentPawn::MeasureBalance() {
    engine::Rigidbody* rb = m_rigidbody.get();
    const float dt = FrameTime();
    if (!rb || !m_physics || IsPlayerPawn() || rb->isKinematic() || !(dt > 0.0f)) {
        // Dropping the baseline makes the next measured step record a starting velocity only, so
        // changes made while measuring was off are not taken for contacts.
        m_balanceBaseline = false;
        return;
    }
    const int64_t steps = m_physics->stepCount();
    const engine::Vector3 velocity = Horizontal(rb->velocity());
    // Several frames may pass between steps; the pushes keep adding up in m_pendingPush until the
    // counter moves.
    if (steps != m_stepsSeen) {
        if (m_balanceBaseline) m_strainVelocity = m_strainVelocity + PushTakenByContacts(velocity);
        // Recorded before this frame's pushes, so at the next step this velocity plus
        // m_pendingPush is what an unhindered body should reach.
        m_velocityBeforeStep = velocity;
        m_pendingPush = engine::Vector3::zero();
        m_stepsSeen = steps;
        m_balanceBaseline = true;
    }
    // The exponential makes recovery independent of the frame rate: a 0.02 s frame keeps about
    // 0.875, and two 0.01 s frames multiply to the same.
    const float fade = std::exp(-dt / BALANCE_RECOVERY_TIME);
    m_strainVelocity = m_strainVelocity * fade;
    // The stretch integrates the lost velocity while both fade. With a strain of 3.5 after fading
    // and a stretch of 0.2, a 0.02 s frame gives 0.175 + 0.07 = 0.245.
    m_stretch = m_stretch * fade + m_strainVelocity * dt;
}

void FlockAgentPawn::ApplyAnimation(float speed) {
    engine::Animator* animator = m_animator.get();
    if (!animator) return;
    animator->SetBool(m_runningLabelHash, speed > 0.5f);
    // The blend is 1 at speed 1 or below, 0.5 at 2.25 and 0 from 3.5 upwards.
    animator->SetFloat(kRunWalkBlendHash, 1.0f - engine::Mathf::Clamp01((speed - 1.0f) / 2.5f));
}

void FlockAgentPawn::ApplyDesiredVelocity(engine::Vector3 desired) {
    engine::Rigidbody* rb = m_rigidbody.get();
    if (!rb) return;
    const engine::Vector3 v = rb->velocity();
    if (m_lowFrameRateControl) {
        // The horizontal velocity is overwritten outright, while the vertical part is kept so that
        // gravity still acts.
        rb->SetVelocity({desired.x, v.y, desired.z});
        ForgetVelocityBaseline();
        return;
    }
    // The vertical part is left at zero, so steering does not fight gravity or a jump.
    const engine::Vector3 error{desired.x - v.x, 0.0f, desired.z - v.z};
    m_desiredVelocity = Horizontal(desired);
    if (UseQuickerControlSystem()) {
        // A velocity change ignores mass and closes the whole gap in one step, unlike the gradual
        // force below.
        rb->AddForce(error, engine::ForceMode::VelocityChange);
        ForgetVelocityBaseline();
        return;
    }
    FlockManager* manager = FlockManager::Find();
    const float multiplier = manager ? manager->forceMultiplier() : 1.0f;
    const float threshold = manager ? manager->forceThreshold() : 0.1f;
    const engine::Vector3 force = error * multiplier;
    // The squared length is compared, so the fallback threshold of 0.1 means a force of about
    // 0.32. Smaller corrections are skipped.
    if (force.sqrMagnitude() > threshold) {
        rb->AddForce(force, engine::ForceMode::Force);
        // Force times step time over mass is the velocity the solver should add: a force of 100 on
        // a mass of 2 over 0.02 s gives 1. A push left out here would go unmeasured.
        if (rb->mass() > 0.0f) m_pendingPush = m_pendingPush + force * (world().time().fixedDeltaTime / rb->mass());
    }
}

// Wind blows on the ragdoll's parts while they are out, else on the standing body. It
// is a push the pawn knows of, so it does not count against its balance.
void FlockAgentPawn::ApplyWind() {
    if (m_windForce == engine::Vector3::zero()) return;
    // Once the ragdoll is out the standing body gets no wind at all, even if m_ragdoll is empty.
    if (m_ragdollOut) {
        if (RagDoll* ragdoll = m_ragdoll.get()) ragdoll->ApplyWindForce(m_windForce);
        return;
    }
    engine::Rigidbody* rb = m_rigidbody.get();
    if (!rb || rb->isKinematic()) return;
    const engine::Vector3 force = m_windForce * RagDoll::WIND_FORCE_SCALE;
    rb->AddForce(force, engine::ForceMode::Force);
    if (rb->mass() > 0.0f)
        m_pendingPush = m_pendingPush + Horizontal(force) * (world().time().fixedDeltaTime / rb->mass());
}

// --- the ragdoll on demand ---

void FlockAgentPawn::HoldRagdoll() {
    // Counted before taking the parts out, and counted even when they are already out, so
    // overlapping holders each keep their claim.
    ++m_ragdollHolds;
    TakeRagdollOut();
}

void FlockAgentPawn::ReleaseRagdoll() {
    // Only the count drops here. Parking is left to Update, and the floor at zero keeps a surplus
    // release from cancelling a later hold.
    if (m_ragdollHolds > 0) --m_ragdollHolds;
}

void FlockAgentPawn::TakeRagdollOut() {
    if (m_ragdollOut) return;
    m_ragdollOut = true;
    engine::Rigidbody* rb = m_rigidbody.get();
    // The parts inherit the body's speed, so a running pawn falls forward with its momentum
    // instead of dropping from a standstill.
    const engine::Vector3 velocity = rb ? rb->velocity() : engine::Vector3::zero();
    if (engine::ActiveRagdoll* ragdoll = m_activeRagdoll.get()) {
        // Placed before they join the simulation, so they start where the pawn stands.
        ragdoll->SnapToPose(velocity);
        ragdoll->SetEnabled(true);
    }
    if (RagDoll* parts = m_ragdoll.get()) parts->gameObject().SetActive(true);
}

void FlockAgentPawn::ParkRagdoll() {
    // m_ragdollOut begins as true, so the first call from Start really does switch the parts off.
    if (!m_ragdollOut) return;
    m_ragdollOut = false;
    // If the parts sit on the pawn's own object, deactivating it would switch off the whole pawn,
    // so only a separate object is deactivated.
    if (RagDoll* parts = m_ragdoll.get(); parts && &parts->gameObject() != &gameObject()) {
        parts->gameObject().SetActive(false);
    }
    if (engine::ActiveRagdoll* ragdoll = m_activeRagdoll.get()) ragdoll->SetEnabled(false);
}

void FlockAgentPawn::ParkRagdollWhenDone() {
    // Goods in hand and a fall in progress are independent reasons to stay out; both have to be
    // gone.
    if (!m_ragdollOut || m_ragdollHolds > 0 || m_fallHoldsRagdoll) return;
    engine::ActiveRagdoll* ragdoll = m_activeRagdoll.get();
    // Parked only once the muscles hold the standing pose again, so nothing jumps.
    if (ragdoll && ragdoll->state() != engine::RagdollState::Alive) return;
    ParkRagdoll();
}

// --- falling and jumping ---

void FlockAgentPawn::Haptic() {
    if (s_lightHaptic) {
        s_lightHaptic();
    } else {
        Zembrik::TriggerHaptics(ZBHaptics::HapticType::LIGHT);
    }
}

void FlockAgentPawn::NoteFall() {
    ++m_fallCount;
    GameplayEvents::SendPawnFellEvent();
    if (FlockManager* manager = FlockManager::Find()) manager->NoteFall();
}

// Checks neither m_canFallOver nor the no-fall zone: those are CheckBalance's conditions, and a
// direct caller fells the pawn regardless.
void FlockAgentPawn::FallOver() {
    // Knocked over again while already down: the fall starts over rather than running
    // two sequences that would stand the pawn up while its ragdoll is still limp.
    StopTask(m_fallTask);
    // Set before the parts come out and cleared by GetUpSequence, so Update does not park them in
    // the middle of the fall.
    m_fallHoldsRagdoll = true;
    TakeRagdollOut();
    m_fallTask = StartTask(FallOverSequence());
}

engine::TimedTask FlockAgentPawn::FallOverSequence() {
    m_canFallOver = false;
    NoteFall();
    Haptic();
    if (engine::Animator* animator = m_animator.get()) animator->SetTrigger(kFallOverHash);
    m_agentState = AgentState::DEAD;
    co_await engine::WaitForSeconds(FALL_ANIM_DELAY);
    if (engine::ActiveRagdoll* ragdoll = m_activeRagdoll.get()) ragdoll->Kill();
    co_await engine::WaitForSeconds(FALL_ANIM_DELAY);
    // With the default times the pawn starts to rise 0.6 s plus 1.1 to 1.6 s after the fall began,
    // is steered again 0.3 s later and can fall once more after a further 2 s.
    co_await engine::WaitForSeconds(world().random().Range(m_minGetupTime, m_maxGetupTime));
    co_await GetUpSequence();
}

void FlockAgentPawn::Jump() {
    m_fallHoldsRagdoll = true;
    TakeRagdollOut();
    engine::Rigidbody* rb = m_rigidbody.get();
    engine::ActiveRagdoll* ragdoll = m_activeRagdoll.get();
    // Read before the weight is lowered below, so JumpSequence can put the normal value back.
    if (ragdoll) m_normalPinWeight = ragdoll->pinWeight();
    if (rb) {
        engine::Vector3 v = rb->velocity();
        // The upward speed is replaced, not added to: the default force of 20 gives 5. Horizontal
        // speed carries the pawn on.
        rb->SetVelocity({v.x, m_jumpVerticalForce * 0.25f, v.z});
    }
    // Cleared so the push that caused the jump does not also trip the leash on a following update.
    m_stretch = engine::Vector3::zero();
    m_strainVelocity = engine::Vector3::zero();
    if (ragdoll) ragdoll->SetPinWeight(JUMP_PIN_WEIGHT);
    StopTask(m_fallTask);
    // Both values are passed by value, so entering another ramp while the jump runs does not alter
    // its timing.
    m_fallTask = StartTask(JumpSequence(m_normalPinWeight, m_jumpDurationOfHorizontalMotion));
}

engine::TimedTask FlockAgentPawn::JumpSequence(float savedPinWeight, float horizontalMotion) {
    m_canFallOver = false;
    NoteFall();
    if (engine::Animator* animator = m_animator.get()) animator->SetTrigger(kFallOverHash);
    Haptic();
    // The state is still left as it was, so an active pawn goes on being steered through the first
    // part of its flight.
    co_await engine::WaitForSeconds(horizontalMotion);
    m_agentState = AgentState::DEAD;
    if (engine::ActiveRagdoll* ragdoll = m_activeRagdoll.get()) {
        ragdoll->Kill();
        ragdoll->SetPinWeight(savedPinWeight);
    }
    // The first wait counts towards the usual 0.6 s: 0.3 leaves 0.3, while 0.8 would leave -0.2
    // and is held at 0.
    co_await engine::WaitForSeconds(std::max(0.0f, 2.0f * FALL_ANIM_DELAY - horizontalMotion));
    co_await engine::WaitForSeconds(world().random().Range(m_minGetupTime, m_maxGetupTime));
    co_await GetUpSequence();
}

engine::TimedTask FlockAgentPawn::GetUpSequence() {
    if (engine::ActiveRagdoll* ragdoll = m_activeRagdoll.get()) ragdoll->Resurrect();
    if (engine::Animator* animator = m_animator.get()) animator->SetTrigger(kGetUpHash);
    co_await engine::WaitForSeconds(GET_UP_ACTIVE_DELAY);
    m_agentState = AgentState::ACTIVE;
    // Lifts only the fall's claim; the parts stay out while goods are held or the muscles are
    // still recovering.
    m_fallHoldsRagdoll = false;
    co_await engine::WaitForSeconds(GET_UP_FALL_COOLDOWN);
    m_canFallOver = true;
}

engine::TimedTask FlockAgentPawn::FallOverCooldown() {
    co_await engine::WaitForSeconds(FALL_OVER_START_COOLDOWN);
    m_canFallOver = true;
}

// --- other states ---

void FlockAgentPawn::Freeze(bool freeze) {
    // Changes the ragdoll's mode alone; the pawn's own rigidbody is switched between kinematic and
    // dynamic by the pause code.
    if (engine::ActiveRagdoll* ragdoll = m_activeRagdoll.get()) {
        ragdoll->SetMode(freeze ? engine::RagdollMode::Kinematic : engine::RagdollMode::Active);
    }
}

void FlockAgentPawn::SetLOD(int lod) {
    // The whole crowd hears every change of size; most of the time nothing changes.
    if (lod == m_currentLod || lod < 0 || static_cast<size_t>(lod) >= m_LODMeshes.size()) return;
    // Recorded even if the renderer turns out not to be a mesh renderer, so the same level is not
    // tried again.
    m_currentLod = lod;
    if (auto* body = dynamic_cast<engine::MeshRenderer*>(m_morphMeshRenderer.get())) {
        body->SetMesh(m_LODMeshes[static_cast<size_t>(lod)]);
    }
}

void FlockAgentPawn::RemoveFromFlock() {
    // Goods held by a pawn that leaves must not stay jointed to it.
    if (PawnCarrier* carrier = GetComponent<PawnCarrier>()) carrier->ReleaseAll();
    // Clearing each slot also gives back its ragdoll hold; otherwise the parts could never be
    // parked.
    for (int hand = 0; hand < static_cast<int>(m_pickupCarriedInHand.size()); ++hand) SetCarriedItem(hand, nullptr);
    if (FlockManager* manager = FlockManager::Find()) manager->RemoveFlockAgentPawn(this);
}

void FlockAgentPawn::PlayThrowAnim() {
    if (engine::Animator* animator = m_animator.get()) animator->Play("Throw", -1, 0.0f);
}

// --- pause and time-out ---

void FlockAgentPawn::OnTimeOut() { m_isTimeOut = true; }

void FlockAgentPawn::OnGamePaused(bool paused) {
    engine::Rigidbody* rb = m_rigidbody.get();
    // A release still waiting from an earlier resume must not undo this pause.
    StopTask(m_unpauseTask);
    // A time-out freezes nothing by itself. It turns the next pause event, even a resume, into a
    // pause, and no method of this class clears the flag.
    if (paused || m_isTimeOut) {
        m_isPaused = true;
        if (rb) rb->SetIsKinematic(true);
        // The body stops without any contact being involved, so the old baseline would be
        // misleading.
        ForgetVelocityBaseline();
        return;
    }
    // Drops the target from before the pause, so the pawn does not set off with it when the body
    // is released 0.1 s later.
    SetTargetVelocity(engine::Vector3::zero());
    m_unpauseTask = StartTask(UnpauseAfterDelay());
}

engine::TimedTask FlockAgentPawn::UnpauseAfterDelay() {
    co_await engine::WaitForSeconds(UNPAUSE_DELAY);
    m_isPaused = false;
    if (engine::Rigidbody* rb = m_rigidbody.get()) rb->SetIsKinematic(false);
}

void FlockAgentPawn::OnControllerLeftTruck() { m_controllerNearTruck = false; }

// --- zones ---

void FlockAgentPawn::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    // The layer fields are -1 until Start has looked them up, and the check keeps them from
    // matching anything before that.
    if (m_changeControlLayer >= 0 && zone.layer() == m_changeControlLayer) {
        const ConfigParams* config = ConfigParams::Instance();
        const int memory = s_systemMemoryMB ? s_systemMemoryMB() : engine::Device::SystemMemorySizeMB();
        // Only devices below the configured memory switch to direct velocity control; without a
        // config the pawn keeps its normal steering.
        if (config && memory < config->controlPerformanceMemoryThreshold) {
            m_lowFrameRateControl = true;
            if (engine::Rigidbody* rb = m_rigidbody.get()) {
                engine::Vector3 v = rb->velocity();
                rb->SetVelocity({v.x, 0.0f, v.z});
            }
            ForgetVelocityBaseline();
        }
    }
    // The control change above applies to the leader too; the zones below concern followers only.
    if (IsPlayerPawn()) return;
    if (m_jumpZoneLayer >= 0 && zone.layer() == m_jumpZoneLayer) {
        // Counted rather than flagged, so leaving one of two overlapping ramps still leaves the
        // pawn on a ramp. The settings are those of the ramp entered last.
        ++m_jumpZoneCount;
        if (auto* jump = zone.GetComponent<PawnJumpZoneSource>()) {
            m_jumpRequiredPush = jump->RequiredPush();
            m_jumpVerticalForce = jump->VerticalForce();
            m_jumpDurationOfHorizontalMotion = jump->DurationOfHorizontalMotion();
        }
    }
    if (zone.GetComponent<PawnDeliveryZoneSource>() || zone.CompareTag(NO_FALL_TAG)) m_inNoFallingZone = true;
    if (auto* fan = zone.GetComponent<PawnWindSource>()) m_windForce = fan->WindSpeed();
}

void FlockAgentPawn::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& zone = other.gameObject();
    if (m_changeControlLayer >= 0 && zone.layer() == m_changeControlLayer && m_lowFrameRateControl) {
        if (engine::Rigidbody* rb = m_rigidbody.get()) {
            engine::Vector3 v = rb->velocity();
            rb->SetVelocity({v.x, 0.0f, v.z});
        }
        m_lowFrameRateControl = false;
    }
    if (IsPlayerPawn()) return;
    // Held at zero because an exit can come without a counted entry, for example for a ramp
    // entered before the layer was known.
    if (m_jumpZoneLayer >= 0 && zone.layer() == m_jumpZoneLayer) m_jumpZoneCount = std::max(0, m_jumpZoneCount - 1);
    if (zone.GetComponent<PawnDeliveryZoneSource>() || zone.CompareTag(NO_FALL_TAG)) m_inNoFallingZone = false;
    if (zone.GetComponent<PawnWindSource>()) m_windForce = engine::Vector3::zero();
}

// --- carrying ---

bool FlockAgentPawn::CanCarrySomething(const engine::Component* pickup) const {
    // A hand counts only if it has both a body entry and a slot, which limits the pawn to two. A
    // null pickup simply asks whether a hand is free.
    const size_t hands = std::min(m_hands.size(), m_pickupCarriedInHand.size());
    // One pelvis: a large item rules out a second large one.
    const auto* wanted = dynamic_cast<const ICarriable*>(pickup);
    const bool wantedIsLarge = wanted && wanted->PelvisCarried();
    bool freeHand = false;
    for (size_t i = 0; i < hands; ++i) {
        engine::Component* held = m_pickupCarriedInHand[i].get();
        if (pickup && held == pickup) return false;
        if (wantedIsLarge && held) {
            const auto* heldItem = dynamic_cast<const ICarriable*>(held);
            if (heldItem && heldItem->PelvisCarried()) return false;
        }
        // The loop runs on after finding a free hand, since a later hand may hold this same item
        // or a large one: with hand 0 empty and a large item in hand 1, a second large item is
        // refused.
        freeHand = freeHand || !held;
    }
    return freeHand;
}

float FlockAgentPawn::TimePickedUp(int hand) const {
    if (hand < 0 || static_cast<size_t>(hand) >= m_timePickedUp.size()) return 0.0f;
    return m_timePickedUp[static_cast<size_t>(hand)];
}

int FlockAgentPawn::CarryHandCount() const {
    return static_cast<int>(std::min(m_hands.size(), m_pickupCarriedInHand.size()));
}

// Followers look from their hips; the leader has none and looks from its body position.
engine::Vector3 FlockAgentPawn::SightOrigin() const {
    if (engine::Transform* hips = ragdollHips()) return hips->position();
    return GetPosition();
}

int FlockAgentPawn::NumOccupiedHands() const {
    const size_t hands = std::min(m_hands.size(), m_pickupCarriedInHand.size());
    int n = 0;
    for (size_t i = 0; i < hands; ++i) n += m_pickupCarriedInHand[i] ? 1 : 0;
    return n;
}

void FlockAgentPawn::SetCarriedItem(int hand, engine::Component* item) {
    if (hand < 0 || static_cast<size_t>(hand) >= m_pickupCarriedInHand.size()) return;
    engine::Handle<engine::Component>& slot = m_pickupCarriedInHand[static_cast<size_t>(hand)];
    // Read before the slot is overwritten, so holds follow changes of occupancy: empty to item
    // adds one, item to item adds none, item to empty gives one back.
    const bool wasHeld = static_cast<bool>(slot);
    slot = item;
    // Stamped on emptying as well, so the time means a pick-up only while the hand is occupied.
    m_timePickedUp[static_cast<size_t>(hand)] = static_cast<float>(world().time().timeSinceLevelLoad());
    // An occupied hand keeps the ragdoll's hands real bodies until it lets go.
    if (item && !wasHeld) HoldRagdoll();
    if (!item && wasHeld) ReleaseRagdoll();
}

engine::Component* FlockAgentPawn::CarriedItem(int hand) const {
    if (hand < 0 || static_cast<size_t>(hand) >= m_pickupCarriedInHand.size()) return nullptr;
    return m_pickupCarriedInHand[static_cast<size_t>(hand)].get();
}

engine::Rigidbody* FlockAgentPawn::HandBody(int hand) const {
    if (hand < 0 || static_cast<size_t>(hand) >= m_hands.size()) return nullptr;
    return m_hands[static_cast<size_t>(hand)].get();
}

// Gives the world origin for an invalid index or an empty hand entry, so check HandBody before
// relying on the point.
engine::Vector3 FlockAgentPawn::HandAnchor(int hand) const { return Position(HandBody(hand)); }
engine::Rigidbody* FlockAgentPawn::PelvisBody() const { return m_pelvis.get(); }
engine::Vector3 FlockAgentPawn::PelvisAnchor() const { return Position(PelvisBody()); }
