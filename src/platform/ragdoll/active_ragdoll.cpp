#include "platform/ragdoll/active_ragdoll.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {
namespace {

// Smooth start and end, so muscles neither snap on nor stop abruptly.
float SmoothStep(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Rotation from a to b as an axis times angle in radians (shorter way round).
Vector3 RotationDelta(Quaternion from, Quaternion to) {
    Quaternion d = (to * Quaternion::Inverse(from)).normalized();
    if (d.w < 0.0f) d = {-d.x, -d.y, -d.z, -d.w};
    Vector3 axis(d.x, d.y, d.z);
    float s = axis.magnitude();
    if (s < 1e-7f) return Vector3::zero();
    float angle = 2.0f * std::atan2(s, d.w);
    return axis * (angle / s);
}

int NextGroup() {
    // Groups only need to differ between ragdolls of one world; a process-wide
    // counter keeps them distinct without a registry.
    static int next = 1 << 20;
    return next++;
}

}  // namespace

void ActiveRagdoll::DescribeFields(FieldTable<ActiveRagdoll>& t) {
    t.Field("m_muscles", &ActiveRagdoll::m_muscles);
    t.Field("m_pinWeight", &ActiveRagdoll::m_pinWeight);
    t.Field("m_muscleWeight", &ActiveRagdoll::m_muscleWeight);
    t.Field("m_mode", &ActiveRagdoll::m_mode);
    t.Field("m_maxPinSpeed", &ActiveRagdoll::m_maxPinSpeed);
    t.Field("m_snapDistance", &ActiveRagdoll::m_snapDistance);
    t.Field("m_resurrectTime", &ActiveRagdoll::m_resurrectTime);
}

ActiveRagdoll::ActiveRagdoll() = default;
ActiveRagdoll::~ActiveRagdoll() = default;

void ActiveRagdoll::AddMuscle(Rigidbody* body, GameObject* target, float weight) {
    if (!body) {
        Log::Error(gameObject().Path(), "ActiveRagdoll.AddMuscle: the body is null");
        return;
    }
    RagdollMuscle m;
    m.m_body = body;
    m.m_target = target;
    m.m_weight = weight;
    m_muscles.push_back(m);
    m_rest.emplace_back();
    CaptureRest(m_muscles.size() - 1);
    ApplyModeToBodies();
}

Rigidbody* ActiveRagdoll::muscleBody(int index) const {
    if (index < 0 || index >= muscleCount()) return nullptr;
    return m_muscles[static_cast<size_t>(index)].m_body.get();
}

void ActiveRagdoll::CaptureRest(size_t index) {
    Rest& r = m_rest[index];
    Rigidbody* body = m_muscles[index].m_body.get();
    if (!body) return;
    Transform& root = transform();
    Quaternion inv = Quaternion::Inverse(root.rotation());
    r.localPosition = inv * (body->transform().position() - root.position());
    r.localRotation = (inv * body->transform().rotation()).normalized();
    r.captured = true;
}

Vector3 ActiveRagdoll::TargetPosition(int index) const {
    if (index < 0 || index >= muscleCount()) return Vector3::zero();
    const RagdollMuscle& m = m_muscles[static_cast<size_t>(index)];
    if (GameObject* target = m.m_target.get()) return target->transform().position();
    const Rest& r = m_rest[static_cast<size_t>(index)];
    const Transform& root = transform();
    return root.position() + root.rotation() * r.localPosition;
}

Quaternion ActiveRagdoll::TargetRotation(int index) const {
    if (index < 0 || index >= muscleCount()) return Quaternion::identity();
    const RagdollMuscle& m = m_muscles[static_cast<size_t>(index)];
    if (GameObject* target = m.m_target.get()) return target->transform().rotation();
    return (transform().rotation() * m_rest[static_cast<size_t>(index)].localRotation).normalized();
}

void ActiveRagdoll::SetPinWeight(float weight) { m_pinWeight = Mathf::Clamp01(weight); }
void ActiveRagdoll::SetMuscleWeight(float weight) { m_muscleWeight = Mathf::Clamp01(weight); }

void ActiveRagdoll::SetMode(RagdollMode mode) {
    if (m_mode == mode) return;
    m_mode = mode;
    ApplyModeToBodies();
}

void ActiveRagdoll::ApplyModeToBodies() {
    if (m_group == 0) m_group = NextGroup();
    if (Rigidbody* own = GetComponent<Rigidbody>()) own->SetCollisionGroup(m_group);
    // A dead ragdoll lies limp whatever the mode asks, until it is resurrected.
    bool kinematic = m_mode == RagdollMode::Kinematic && m_state != RagdollState::Dead;
    for (auto& m : m_muscles) {
        if (Rigidbody* body = m.m_body.get()) {
            body->SetIsKinematic(kinematic);
            body->SetKeepPoseWhenParentMoves(true);
            body->SetCollisionGroup(m_group);
        }
    }
}

void ActiveRagdoll::SnapToPose(Vector3 velocity) {
    for (size_t i = 0; i < m_muscles.size(); ++i) {
        Rigidbody* body = m_muscles[i].m_body.get();
        if (!body || !m_rest[i].captured) continue;
        const int index = static_cast<int>(i);
        const Vector3 position = TargetPosition(index);
        const Quaternion rotation = TargetRotation(index);
        if (body->simulated()) {
            body->MovePosition(position);
            body->MoveRotation(rotation);
        } else {
            // Out of the simulation the transform is the pose it will join with.
            body->transform().SetPosition(position);
            body->transform().SetRotation(rotation);
        }
        body->SetVelocity(velocity);
        body->SetAngularVelocity(Vector3::zero());
    }
}

void ActiveRagdoll::Kill() {
    if (m_state == RagdollState::Dead) return;
    m_state = RagdollState::Dead;
    m_recovery = 0.0f;
    ApplyModeToBodies();
}

void ActiveRagdoll::Resurrect() { Resurrect(m_resurrectTime); }

void ActiveRagdoll::Resurrect(float seconds) {
    if (m_state == RagdollState::Alive) return;
    m_resurrectDuration = std::fmax(0.0f, seconds);
    m_resurrectElapsed = 0.0f;
    m_state = m_resurrectDuration > 0.0f ? RagdollState::Resurrecting : RagdollState::Alive;
    if (m_state == RagdollState::Alive) m_recovery = 1.0f;
    ApplyModeToBodies();
}

// The rest pose is taken before the first step can move anything, and the parts join
// the ragdoll's group at once so they never push the body they sit in.
void ActiveRagdoll::Awake() {
    m_group = NextGroup();
    m_rest.resize(m_muscles.size());
    for (size_t i = 0; i < m_muscles.size(); ++i) CaptureRest(i);
    ApplyModeToBodies();
}

void ActiveRagdoll::Start() {
    // The body under the ragdoll may have been added after it.
    ApplyModeToBodies();
}

void ActiveRagdoll::OnDestroy() {
    // The parts go back to being ordinary bodies if they outlive the ragdoll.
    for (auto& m : m_muscles) {
        if (Rigidbody* body = m.m_body.get(); body && !body->gameObject().destroyPending()) {
            body->SetCollisionGroup(0);
        }
    }
}

void ActiveRagdoll::FixedUpdate() {
    float dt = world().time().DeltaTime();
    if (!(dt > 0.0f)) return;
    if (m_state == RagdollState::Resurrecting) {
        m_resurrectElapsed += dt;
        float t = m_resurrectElapsed / m_resurrectDuration;
        m_recovery = SmoothStep(t);
        if (t >= 1.0f) {
            m_recovery = 1.0f;
            m_state = RagdollState::Alive;
        }
    }
    PhysicsSystem* physics = world().GetSystem<PhysicsSystem>();
    if (!physics) return;
    Frame frame;
    frame.dt = dt;
    frame.pin = effectivePinWeight();
    frame.muscle = effectiveMuscleWeight();
    frame.gravityStep = physics->gravity() * dt;
    frame.rootPosition = transform().position();
    frame.rootRotation = transform().rotation();
    for (size_t i = 0; i < m_muscles.size(); ++i) DriveMuscle(i, frame);
}

void ActiveRagdoll::DriveMuscle(size_t index, const Frame& f) {
    const RagdollMuscle& m = m_muscles[index];
    Rigidbody* body = m.m_body.get();
    if (!body || !body->simulated() || !m_rest[index].captured) return;
    Vector3 targetPos;
    Quaternion targetRot;
    if (GameObject* target = m.m_target.get()) {
        targetPos = target->transform().position();
        targetRot = target->transform().rotation();
    } else {
        const Rest& r = m_rest[index];
        targetPos = f.rootPosition + f.rootRotation * r.localPosition;
        targetRot = (f.rootRotation * r.localRotation).normalized();
    }
    if (body->isKinematic()) {
        body->MovePosition(targetPos);
        body->MoveRotation(targetRot);
        return;
    }
    Vector3 pos = body->position();
    float w = Mathf::Clamp01(m.m_weight);
    // Far from its pose (the body it rides on was teleported): put it back at once,
    // but only while the muscles hold it; a dead ragdoll lies where it fell.
    if (m_state != RagdollState::Dead && m_snapDistance > 0.0f &&
        (targetPos - pos).sqrMagnitude() > m_snapDistance * m_snapDistance) {
        body->MovePosition(targetPos);
        body->MoveRotation(targetRot);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        return;
    }
    float pinW = f.pin * w;
    if (pinW > 0.0f) {
        Vector3 wanted = (targetPos - pos) / f.dt;
        // Gravity will act during the step; ask for that much less so a pinned part
        // does not sag below its pose.
        if (body->useGravity()) wanted -= f.gravityStep;
        wanted = Vector3::ClampMagnitude(wanted, m_maxPinSpeed);
        Vector3 v = body->velocity();
        body->SetVelocity(v + (wanted - v) * pinW);
    }
    float muscleW = f.muscle * w;
    if (muscleW > 0.0f) {
        Vector3 wantedSpin = RotationDelta(body->rotation(), targetRot) / f.dt;
        Vector3 spin = body->angularVelocity();
        body->SetAngularVelocity(spin + (wantedSpin - spin) * muscleW);
    }
}

}  // namespace engine
