/*
 * Gives game code its handle on a simulated body: settings live in the component, motion lives in
 * the Bullet body reached through m_entry. OnEnable joins the backend; OnDisable, OnDestroy and
 * the destructor leave it. While m_entry is null, velocities are kept as pending values, moves go
 * to the transform and forces are dropped. Changes of mass, mode, constraints or collision group
 * rebuild the body at once, while drag and the spin limit are read at each step's sync.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"

namespace engine {
using namespace physics_detail;

namespace {
// Mode, mass and constraint changes apply at once, so a force added right after
// them already sees the new body.
void RequestRebuild(BodyEntry* e) {
    // Without an entry there is no body to rebuild, and the changed field alone is kept.
    if (e) e->backend->RebuildBody(*e);
}

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void Rigidbody::DescribeFields(FieldTable<Rigidbody>& t) {
    t.Field("m_mass", &Rigidbody::m_mass);
    t.Field("m_drag", &Rigidbody::m_drag);
    t.Field("m_angularDrag", &Rigidbody::m_angularDrag);
    t.Field("m_useGravity", &Rigidbody::m_useGravity);
    t.Field("m_isKinematic", &Rigidbody::m_isKinematic);
    t.Field("m_constraints", &Rigidbody::m_constraints);
    t.Field("m_maxAngularVelocity", &Rigidbody::m_maxAngularVelocity);
    t.Field("m_keepPoseWhenParentMoves", &Rigidbody::m_keepPoseWhenParentMoves);
    t.Field("m_collisionGroup", &Rigidbody::m_collisionGroup);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Last of three places that give up the entry. Each tests m_entry first, so running one after
    // another relies on RemoveBody clearing it.
    if (m_entry) m_entry->backend->RemoveBody(m_entry);
}

void Rigidbody::OnEnable() {
    if (m_entry) return;
    PhysicsSystem* system = world().GetSystem<PhysicsSystem>();
    // Not fatal: InstallPhysics adds enabled bodies when it runs later. The warning appears once
    // per process, for the first body concerned.
    if (!system) {
        static bool warned = false;
        if (!warned)
            Log::Warning("Rigidbody on '" + gameObject().Path() +
                         "': this world has no physics (engine::InstallPhysics)");
        warned = true;
        return;
    }
    system->backend().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_entry) m_entry->backend->RemoveBody(m_entry);
}

void Rigidbody::OnDestroy() {
    if (m_entry) m_entry->backend->RemoveBody(m_entry);
}

void Rigidbody::SetMass(float mass) {
    // The negated test refuses NaN as well as zero and negatives; infinity passes it and needs the
    // second test.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error(gameObject().Path(), "Rigidbody mass must be a positive number");
        return;
    }
    m_mass = mass;
    RequestRebuild(m_entry);
}

// std::fmax returns its other argument when one is NaN, so NaN becomes 0 just as a negative drag
// does. No rebuild is needed, because SyncBodyPose reads the value before each step.
void Rigidbody::SetDrag(float drag) { m_drag = std::fmax(0.0f, drag); }
void Rigidbody::SetAngularDrag(float angularDrag) { m_angularDrag = std::fmax(0.0f, angularDrag); }

void Rigidbody::SetUseGravity(bool useGravity) {
    if (m_useGravity == useGravity) return;
    m_useGravity = useGravity;
    // The flag is stored for a kinematic body too, but only a dynamic one has its Bullet gravity
    // changed. Waking it makes a resting body respond.
    if (m_entry && !m_isKinematic) {
        m_entry->body->setGravity(useGravity ? ToBt(m_entry->backend->owner.gravity()) : btVector3(0, 0, 0));
        m_entry->body->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (m_isKinematic == isKinematic) return;
    m_isKinematic = isKinematic;
    RequestRebuild(m_entry);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_constraints = constraints;
    RequestRebuild(m_entry);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    m_maxAngularVelocity = std::fmax(0.0f, radiansPerSecond);
}

void Rigidbody::SetCollisionGroup(int group) {
    if (m_collisionGroup == group) return;
    m_collisionGroup = group;
    RequestRebuild(m_entry);
}

// Frozen axes stay frozen whatever code asks of them.
static btVector3 Filter(const btVector3& v, const btVector3& factor) { return v * factor; }

Vector3 Rigidbody::velocity() const { return m_entry ? FromBt(m_entry->body->getLinearVelocity()) : m_pendingVelocity; }

void Rigidbody::SetVelocity(Vector3 v) {
    if (!IsFinite(v)) {
        Log::Error(gameObject().Path(), "Rigidbody velocity must be finite");
        return;
    }
    if (!m_entry) {
        m_pendingVelocity = v;
        return;
    }
    // A kinematic body's velocity is worked out from its moves, so the request is dropped without
    // an error.
    if (m_isKinematic) return;
    btRigidBody& b = *m_entry->body;
    // With a linear factor of (1, 0, 1), asking for (3, 4, 5) sets (3, 0, 5).
    b.setLinearVelocity(Filter(ToBt(v), b.getLinearFactor()));
    b.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return m_entry ? FromBt(m_entry->body->getAngularVelocity()) : m_pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!IsFinite(w)) {
        Log::Error(gameObject().Path(), "Rigidbody angular velocity must be finite");
        return;
    }
    if (!m_entry) {
        m_pendingAngularVelocity = w;
        return;
    }
    if (m_isKinematic) return;
    btRigidBody& b = *m_entry->body;
    b.setAngularVelocity(Filter(ToBt(w), b.getAngularFactor()));
    b.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!m_entry) return m_pendingVelocity;
    const btRigidBody& b = *m_entry->body;
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes and
    // returns v + w x r. A spin of 2 about z adds 6 along y at a point 3 away along x.
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
    if (!m_entry) return transform().position();
    // Returns the requested target before the step has applied it, so moving by position() + 1
    // twice in a row from 0 asks for 2, not 1.
    if (m_isKinematic && m_entry->hasMoveTarget) return m_entry->movePosition;
    return FromBt(m_entry->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!m_entry) return transform().rotation();
    if (m_isKinematic && m_entry->hasMoveRotation) return m_entry->moveRotation;
    return FromBt(m_entry->body->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!IsFinite(p)) {
        Log::Error(gameObject().Path(), "Rigidbody position must be finite");
        return;
    }
    if (!m_entry) {
        transform().SetPosition(p);
        return;
    }
    if (m_isKinematic) {
        // Kept until the next step, which takes the body there with a matching velocity. A second
        // call before then replaces the first.
        m_entry->movePosition = p;
        m_entry->hasMoveTarget = true;
        return;
    }
    btRigidBody& b = *m_entry->body;
    // A dynamic body is teleported at once. Starting from its current pose keeps the rotation.
    btTransform tr = b.getWorldTransform();
    tr.setOrigin(ToBt(p));
    b.setWorldTransform(tr);
    b.setInterpolationWorldTransform(tr);
    b.activate(true);
    Transform& t = transform();
    t.SetPosition(p);
    // Recorded so that SyncBodyPose does not take this for a move made through the transform. Only
    // the position is recorded, so a rotation changed there and not yet synced is still noticed.
    m_entry->writtenPosition = t.position();
    m_entry->writtenLocalPosition = t.localPosition();
}

void Rigidbody::MoveRotation(Quaternion q) {
    q = q.normalized();
    if (!m_entry) {
        transform().SetRotation(q);
        return;
    }
    if (m_isKinematic) {
        m_entry->moveRotation = q;
        m_entry->hasMoveRotation = true;
        return;
    }
    btRigidBody& b = *m_entry->body;
    btTransform tr = b.getWorldTransform();
    tr.setRotation(ToBt(q));
    b.setWorldTransform(tr);
    b.setInterpolationWorldTransform(tr);
    b.activate(true);
    Transform& t = transform();
    t.SetRotation(q);
    // Only the rotation is recorded, so a position changed on the transform and not yet synced is
    // still noticed.
    m_entry->writtenRotation = t.rotation();
    m_entry->writtenLocalRotation = t.localRotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!IsFinite(force)) {
        Log::Error(gameObject().Path(), "Rigidbody force must be finite");
        return;
    }
    if (!m_entry || m_isKinematic) return;
    btRigidBody& b = *m_entry->body;
    btVector3 f = ToBt(force);
    // Force and Acceleration gather until the next step and act over its dt; the other two change
    // the velocity now. For a push of 10 on mass 2 with dt 0.02, Force adds 0.1 to the speed,
    // Acceleration 0.2, Impulse 5 and VelocityChange 10.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        case ForceMode::Acceleration: b.applyCentralForce(f * m_mass); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        // Bullet's apply calls mask frozen axes themselves; a velocity written directly has to be
        // masked here.
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor()); break;
    }
    // Bullet does not wake a body when a force is applied, and a sleeping one would not move.
    b.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    if (!IsFinite(force) || !IsFinite(worldPosition)) {
        Log::Error(gameObject().Path(), "Rigidbody force must be finite");
        return;
    }
    if (!m_entry || m_isKinematic) return;
    btRigidBody& b = *m_entry->body;
    // The offset is in world axes. A force through the centre of mass gives no spin; elsewhere it
    // adds a torque of offset x force.
    btVector3 rel = ToBt(worldPosition) - b.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, rel); break;
        case ForceMode::Acceleration: b.applyForce(f * m_mass, rel); break;
        case ForceMode::Impulse: b.applyImpulse(f, rel); break;
        // The mass cancels Bullet's division by it, so the linear change is as asked, while the
        // spin still depends on mass and inertia.
        case ForceMode::VelocityChange: b.applyImpulse(f * m_mass, rel); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!IsFinite(torque)) {
        Log::Error(gameObject().Path(), "Rigidbody torque must be finite");
        return;
    }
    if (!m_entry || m_isKinematic) return;
    btRigidBody& b = *m_entry->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-independent: scale by the inertia so the change in spin is as asked.
            btVector3 inertiaInv = b.getInvInertiaDiagLocal();
            // Bullet marks an axis that cannot turn with an inverse inertia of zero. Using 0 here
            // avoids the division and drops any torque about that axis.
            btVector3 inertia(inertiaInv.x() > 0 ? 1.0f / inertiaInv.x() : 0.0f,
                              inertiaInv.y() > 0 ? 1.0f / inertiaInv.y() : 0.0f,
                              inertiaInv.z() > 0 ? 1.0f / inertiaInv.z() : 0.0f);
            const btMatrix3x3& basis = b.getWorldTransform().getBasis();
            // Inertia is diagonal only in the body's own axes, so the torque is turned into them,
            // scaled and turned back. With inertia (2, 4, 1), a local (1, 1, 0) becomes (2, 4, 0),
            // which Bullet's inverse inertia brings back to (1, 1, 0).
            btVector3 local = basis.transpose() * t;
            btVector3 scaled = basis * (local * inertia);
            if (mode == ForceMode::Acceleration) {
                b.applyTorque(scaled);
            } else {
                b.applyTorqueImpulse(scaled);
            }
            break;
        }
    }
    b.activate(true);
}

// A body outside the simulation reports false, the same as one that is awake.
bool Rigidbody::IsSleeping() const { return m_entry && !m_entry->body->isActive(); }

void Rigidbody::Sleep() {
    if (!m_entry || m_isKinematic) return;
    btRigidBody& b = *m_entry->body;
    // Cleared so that a later wake-up starts from rest instead of resuming the old motion.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // The true forces the wake-up, because Bullet otherwise skips static and kinematic bodies.
    if (m_entry) m_entry->body->activate(true);
}

}  // namespace engine
