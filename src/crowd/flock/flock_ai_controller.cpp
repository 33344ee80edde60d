/*
 * Drives one crowd pawn towards the manager's player pawn. Start picks the personal space
 * weighting and finds the pawn and leader; Update then turns the shared weights and the crowd's
 * repulsion into a capped target velocity each frame. Gameplay events switch m_canMove, which
 * Update checks before it steers.
 */
#include "crowd/flock/flock_ai_controller.h"

#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/gameplay_events.h"
#include "platform/core/world.h"
#include "util/math/math_helper.h"
#include "util/math/utils.h"

namespace {
constexpr float kMinPersonalSpace = 0.8f;
constexpr float kMaxPersonalSpace = 1.25f;
}  // namespace

FlockAIController::FlockAIController() = default;

FlockAIController::~FlockAIController() = default;

void FlockAIController::DescribeFields(engine::FieldTable<FlockAIController>& t) {
    t.Field("m_pawn", &FlockAIController::m_pawn).Field("m_followMode", &FlockAIController::m_followMode);
}

FlockAgentPawn* FlockAIController::pawn() const { return m_pawn.get(); }
FlockAgentPawn* FlockAIController::leaderPawn() const { return m_leaderPawn.get(); }

void FlockAIController::Awake() {
    // A second Awake would otherwise subscribe the handlers again and run each of them twice per
    // event.
    if (!m_events.empty()) return;
    m_events += GameplayEvents::GameStarted.Connect(BasicDelegate::Bind<&FlockAIController::OnGameStarted>(this));
    m_events += GameplayEvents::TimeOut.Connect(BasicDelegate::Bind<&FlockAIController::OnTimeOut>(this));
    m_events += GameplayEvents::GamePaused.Connect(BoolDelegate::Bind<&FlockAIController::OnGamePaused>(this));
}

void FlockAIController::OnDestroy() { m_events.reset(); }

void FlockAIController::Start() {
    m_personalSpaceWeighting =
        ZBGameplay::Utils::Lerp(kMinPersonalSpace, kMaxPersonalSpace, world().random().Range(0.0f, 1.0f));
    // A pawn assigned through the field takes precedence; the lookup on the same object is only
    // the fallback.
    if (!m_pawn) m_pawn = GetComponent<FlockAgentPawn>();
    if (FlockManager* manager = FlockManager::Find()) m_leaderPawn = manager->GetPlayerPawn();
}

void FlockAIController::OnGameStarted() { m_canMove = true; }

void FlockAIController::OnTimeOut() {
    m_canMove = false;
    // Remembered apart from m_canMove so that a later resume does not set the pawn walking:
    // OnGamePaused(false) then yields true && !true, which is false.
    m_isTimeOut = true;
}

void FlockAIController::OnGamePaused(bool paused) {
    m_canMove = !paused && !m_isTimeOut;
    // The last steered velocity is handed back at once, on pausing and on resuming alike; the next
    // Update replaces it, with zero if the pawn may not move.
    if (FlockAgentPawn* p = m_pawn.get()) p->SetTargetVelocity(m_lastKnownVelocity);
}

engine::Vector3 FlockAIController::CalculateVelocity() {
    FlockManager* manager = FlockManager::Find();
    FlockAgentPawn* self = m_pawn.get();
    FlockAgentPawn* leader = m_leaderPawn.get();
    // Callers other than Update can reach this method directly, so it checks its own inputs and
    // answers zero when one is missing.
    if (!manager || !self || !leader) return engine::Vector3::zero();
    flock::SteeringInput in;
    in.position = self->GetPosition();
    in.leaderPosition = leader->GetPosition();
    in.leaderVelocity = leader->GetVelocity();
    in.repulsion = manager->CumulativeRepulsiveForce(self);
    in.personalSpaceWeighting = m_personalSpaceWeighting;
    in.mode = m_followMode;
    return flock::SteeringVelocity(manager->Weights(), in, flock::MatchRule::Crowd);
}

void FlockAIController::Update() {
    FlockAgentPawn* self = m_pawn.get();
    if (!self) return;
    if (!m_canMove) {
        self->SetTargetVelocity(engine::Vector3::zero());
        return;
    }
    FlockManager* manager = FlockManager::Find();
    // The leader may be handed to the manager after this pawn's first frame.
    if (!m_leaderPawn && manager) m_leaderPawn = manager->GetPlayerPawn();
    if (!manager || !m_leaderPawn) {
        // Without a leader there is nothing to flock after: stand still.
        self->SetTargetVelocity(engine::Vector3::zero());
        return;
    }
    engine::Vector3 v = ZBGameplay::MathHelper::LimitMagnitude(CalculateVelocity(), manager->MaxVelocity());
    self->SetTargetVelocity(v);
    // Stored only after real steering. The zero velocities sent above do not overwrite it, so
    // OnGamePaused has a moving value to restore.
    m_lastKnownVelocity = v;
}
