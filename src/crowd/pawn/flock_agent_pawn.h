#pragma once
// One shopper of the crowd: a physics body driven towards the target velocity its
// controller hands it, turning to face its motion, wearing an active ragdoll. Pulled
// 0.4 off its balance it falls over, lies for a while and gets up; on a jump ramp it
// is thrown up instead. Wind, no-fall areas, pause and time-out change what it does.
// The leader is the same component without ragdoll hips.
//
// Balance: a standing pawn is one capsule. What the contacts of each physics step take
// from the velocity its own pushes should have given it (a wall, a ramp, a neighbour in
// the way) builds up a stretch, as a body pulled away from its hips would; it fades over
// BALANCE_RECOVERY_TIME, so a single bump or a free run never reaches the 0.4 leash,
// while a pawn driven hard into something does within a fraction of a second.
//
// Ragdoll on demand: the ragdoll's parts (the object of m_ragdoll and the
// ActiveRagdoll) are parked, out of the simulation, while the pawn stands. A fall or a
// jump takes them out, placed on the standing pose with the body's velocity, and they
// are parked again once the pawn is up and the muscles have recovered. Carrying holds
// them out too: HoldRagdoll / ReleaseRagdoll count holders, and SetCarriedItem holds
// for every occupied hand, so the hands stay real bodies until the pawn lets go.
//
// Timeline of a fall (defaults): steered until the fall starts; DEAD at once; limp
// after 0.3 s; lying 1.1-1.6 s more; getting up 0.6 s + lying after the start; ACTIVE
// 0.3 s after that; able to fall again 2 s later.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "platform/render/mesh.h"
#include "platform/tasks/timed_task.h"

namespace engine {
class Rigidbody;
class Animator;
class ActiveRagdoll;
class Renderer;
class Collider;
class PhysicsSystem;
}  // namespace engine
namespace ZBGameplay {
class SpeedRecorder;
}
class RagDoll;
class FlockManager;

enum class AgentState : int {
    ACTIVE = 0,  // steered
    DEAD = 1,    // fallen, ignoring its target
};

class FlockAgentPawn : public engine::Component {
    static int AnimatorLabelHash(const char* label);

public:
    static constexpr const char* NO_FALL_TAG = "NoFall";
    static constexpr float JUMP_PIN_WEIGHT = 0.8f;
    static constexpr float HIPS_LEASH = 0.4f;
    // Held this far from its hips, the pawn has run into something: a bump.
    static constexpr float BUMP_STRETCH = 0.25f;
    static constexpr float FALL_OVER_START_COOLDOWN = 0.5f;
    static constexpr float FALL_ANIM_DELAY = 0.3f;
    static constexpr float GET_UP_ACTIVE_DELAY = 0.3f;
    static constexpr float GET_UP_FALL_COOLDOWN = 2.0f;
    static constexpr float UNPAUSE_DELAY = 0.1f;
    static constexpr float TURN_MIN_SPEED = 0.5f;
    static constexpr float BALANCE_RECOVERY_TIME = 0.15f;
    static constexpr const char* m_runningTransitionLabels[4] = {"Running", "Running2", "Running3", "Running4"};

    // Overrides for tests and tools; empty, the game manager and the services are asked.
    // Whether a round is being played (the animation then follows the desired speed).
    static inline std::function<bool()> s_gameIsPlaying;
    // A light haptic pulse (Zembrik's by default).
    static inline std::function<void()> s_lightHaptic;
    // Device memory in megabytes (the low-cost control mode); the device's by default.
    static inline std::function<int()> s_systemMemoryMB;

    FlockAgentPawn();
    ~FlockAgentPawn() override;

    // --- driven by controllers ---
    void SetTargetVelocity(engine::Vector3 velocity);
    engine::Vector3 targetVelocity() const { return m_targetVelocity; }
    engine::Vector3 GetVelocity() const;
    engine::Vector3 GetPosition() const;

    // --- states ---
    void FallOver();
    void Freeze(bool freeze);
    void SetLOD(int lod);
    bool IsPlayerPawn() const;
    bool UseQuickerControlSystem() const;
    void RemoveFromFlock();
    void PlayThrowAnim();
    void MatchTargetVelocity();

    AgentState agentState() const { return m_agentState; }
    bool canFallOver() const { return m_canFallOver; }
    bool isPaused() const { return m_isPaused; }
    bool isTimeOut() const { return m_isTimeOut; }
    bool inNoFallingZone() const { return m_inNoFallingZone; }
    int jumpZoneCount() const { return m_jumpZoneCount; }
    bool lowFrameRateControl() const { return m_lowFrameRateControl; }
    engine::Vector3 windForce() const { return m_windForce; }
    engine::Vector3 bodyEulers() const { return m_bodyEulers; }
    const std::string& runningLabel() const { return m_myRunningTransitionLabel; }
    // The detail level last applied (-1 before the first).
    int currentLod() const { return m_currentLod; }
    int idNumber() const { return m_idNumber; }
    // Falls and jumps started in this pawn's life (the run report counts them).
    int fallCount() const { return m_fallCount; }

    engine::Rigidbody* body() const;
    engine::Transform* ragdollHips() const;
    engine::ActiveRagdoll* activeRagdoll() const;

    // --- carrying: the hands this pawn holds things in ---
    // The carrying code (PawnCarrier, crowd/carry) decides what to take; the pawn only
    // lends it the bodies to hold goods with and keeps which hand holds what.
    bool CanCarrySomething(const engine::Component* pickup) const;
    int NumOccupiedHands() const;
    // Puts an item in a hand (or empties it with null); the carrying code's door. An
    // occupied hand holds the ragdoll out (see HoldRagdoll).
    void SetCarriedItem(int hand, engine::Component* item);
    engine::Component* CarriedItem(int hand) const;
    float TimePickedUp(int hand) const;
    // Hands that can hold something (at most two).
    int CarryHandCount() const;
    // Where the pawn looks from when it checks it can see an item.
    engine::Vector3 SightOrigin() const;
    // The hand and pelvis bodies things are attached to, and their attach points in world
    // space. Real bodies only while the ragdoll is out: hold it before attaching a joint.
    engine::Rigidbody* HandBody(int hand) const;
    engine::Vector3 HandAnchor(int hand) const;
    engine::Rigidbody* PelvisBody() const;
    engine::Vector3 PelvisAnchor() const;

    // --- the ragdoll on demand ---
    // Takes the ragdoll's parts out (at once, on the standing pose) and keeps them out
    // until every hold is released; each call needs one ReleaseRagdoll.
    void HoldRagdoll();
    void ReleaseRagdoll();
    bool ragdollOut() const { return m_ragdollOut; }
    int ragdollHolds() const { return m_ragdollHolds; }
    // How far off balance the pawn is: the horizontal stretch the fall rules read.
    engine::Vector3 balanceStretch() const { return m_stretch; }
    // Throws the pawn off balance by a horizontal stretch, as a hard shove does; the
    // fall rules see it on the pawn's next update.
    void Unbalance(engine::Vector3 stretch);

    // --- trigger callbacks, public so tests can drive the zones without a physics step ---
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DescribeFields(engine::FieldTable<FlockAgentPawn>& t);

    // Editor fields.
    engine::Handle<engine::Rigidbody> m_rigidbody;
    engine::Handle<engine::GameObject> m_ragdollHips;
    engine::Handle<engine::Animator> m_animator;
    engine::Handle<engine::ActiveRagdoll> m_activeRagdoll;
    engine::Handle<RagDoll> m_ragdoll;
    float m_minGetupTime = 1.1f;
    float m_maxGetupTime = 1.6f;
    bool m_controller = false;
    engine::Handle<engine::Renderer> m_morphMeshRenderer;
    std::vector<engine::PrimitiveMesh> m_LODMeshes;  // body mesh per crowd detail level
    std::vector<engine::Handle<engine::Rigidbody>> m_hands;
    engine::Handle<engine::Rigidbody> m_pelvis;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class FlockManager;

    void OnGamePaused(bool paused);
    void OnTimeOut();
    void OnControllerLeftTruck();
    void Jump();
    void TurnTowardsVelocity();
    void ApplyAnimation(float speed);
    void ApplyDesiredVelocity(engine::Vector3 desired);
    void Haptic();
    void NoteFall();
    void MeasureBalance();
    engine::Vector3 PushTakenByContacts(engine::Vector3 velocity) const;
    void CheckBalance(engine::Vector3& desired, engine::Vector3 position);
    void TakeRagdollOut();
    void ParkRagdollWhenDone();
    void ParkRagdoll();
    void ApplyWind();
    void ForgetVelocityBaseline() { m_balanceBaseline = false; }
    float FrameTime() const;

    engine::TimedTask FallOverSequence();
    engine::TimedTask JumpSequence(float savedPinWeight, float horizontalMotion);
    engine::TimedTask GetUpSequence();
    engine::TimedTask FallOverCooldown();
    engine::TimedTask UnpauseAfterDelay();

    engine::Vector3 m_targetVelocity;
    engine::Vector3 m_bodyEulers;
    engine::Vector3 m_lastPosition;
    engine::Vector3 m_kinematicVelocity;
    bool m_canFallOver = false;
    bool m_inNoFallingZone = false;
    bool m_pressedAgainst = false;  // a bump was announced and the stretch has not eased off yet
    int m_jumpZoneCount = 0;
    float m_jumpRequiredPush = 0.0f;
    float m_jumpVerticalForce = 20.0f;
    float m_jumpDurationOfHorizontalMotion = 0.3f;
    std::string m_myRunningTransitionLabel = "Running";
    int m_runningLabelHash = AnimatorLabelHash("Running");
    bool m_facingApplied = false;
    engine::Vector3 m_windForce;
    bool m_lowFrameRateControl = false;
    bool m_isPaused = false;
    bool m_isTimeOut = false;
    bool m_controllerNearTruck = false;
    AgentState m_agentState = AgentState::ACTIVE;
    float m_normalPinWeight = 1.0f;
    int m_idNumber = 0;
    int m_flockSlot = -1;  // the manager's snapshot slot
    int m_changeControlLayer = -1;
    int m_jumpZoneLayer = -1;
    int m_sceneryMask = 0;
    int m_pickupableLayer = -1;
    int m_currentLod = -1;
    int m_fallCount = 0;
    SubscriptionSet m_events;
    bool m_positionKnown = false;

    // Balance (see the top of the file).
    engine::Vector3 m_stretch;
    engine::Vector3 m_strainVelocity;      // velocity lost to contacts, fading
    engine::Vector3 m_pendingPush;         // velocity change the pushes since the last step should give
    engine::Vector3 m_desiredVelocity;     // horizontal, as last driven towards
    engine::Vector3 m_velocityBeforeStep;  // horizontal velocity the last measurement saw
    int64_t m_stepsSeen = -1;
    bool m_balanceBaseline = false;
    const engine::PhysicsSystem* m_physics = nullptr;

    bool m_ragdollOut = true;  // parked on the first tick
    bool m_fallHoldsRagdoll = false;
    int m_ragdollHolds = 0;

    engine::TaskHandle m_fallTask;     // the running fall or jump
    engine::TaskHandle m_unpauseTask;  // the delayed release after a resume

    std::array<engine::Handle<engine::Component>, 2> m_pickupCarriedInHand;
    std::array<float, 2> m_timePickedUp{};
    engine::Handle<ZBGameplay::SpeedRecorder> m_speedRecorder;
};
