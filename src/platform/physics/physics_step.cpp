// The per-step half of the backend: taking code changes into the simulation before a
// step, stepping, and writing the results back to the transforms.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_detail {
namespace {

bool SamePose(Vector3 p0, Quaternion q0, Vector3 p1, Quaternion q1) { return p0 == p1 && q0 == q1; }

}  // namespace

// Static scenery and triggers sit where their transforms say.
void Backend::PlaceColliderObject(ColliderEntry& c, bool force) {
    // A collider without an object of its own, such as one built into a body's shape, has nothing
    // to place here.
    if (!c.object) return;
    Transform& t = c.collider->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (!force && SamePose(p, q, c.lastPosition, c.lastRotation)) return;
    c.lastPosition = p;
    c.lastRotation = q;
    // The object sits at the collider's centre, not at the transform's origin: with a scaled
    // centre of (0, 1, 0) and an unrotated transform at (2, 0, 0) it goes to (2, 1, 0).
    Vector3 centre = p + q * ScaledCenter(*c.collider, c.builtScale);
    c.object->setWorldTransform(ToBt(centre, q));
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    // The broadphase finds pairs by its stored box, which has to follow the object now that it has
    // moved.
    if (c.inWorld) world.updateSingleAabb(c.object.get());
}

// Takes the transform's pose into the simulation. A kinematic body gets a target and a velocity; a
// dynamic one is teleported if code moved its transform. A dt of 0 means no step follows, so
// nothing is damped and kinematic bodies are placed at once.
void Backend::SyncBodyPose(BodyEntry& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    Transform& t = rb.transform();
    btRigidBody& body = *b.body;
    if (rb.isKinematic()) {
        // A requested move wins over the transform, each half on its own: with only a target
        // position set, the rotation still comes from the transform.
        Vector3 p = b.hasMoveTarget ? b.movePosition : t.position();
        Quaternion q = b.hasMoveRotation ? b.moveRotation : t.rotation();
        btTransform target = ToBt(p, q);
        const btTransform& now = body.getWorldTransform();
        // With a step coming, the body stays where it is and its target is queued; Step() puts it
        // there after the solve.
        if (dt > 0.0f && !(target.getOrigin() == now.getOrigin() && target.getRotation() == now.getRotation())) {
            b.kinematicTarget = target;
            kinematicMoves.push_back(&b);
        } else if (dt <= 0.0f) {
            body.setWorldTransform(target);
            body.setInterpolationWorldTransform(target);
            if (b.inWorld) world.updateSingleAabb(&body);
        }
        // Displacement over time: a target 0.1 away with a dt of 0.02 gives a speed of 5.
        b.preStepVelocity = dt > 0.0f ? FromBt((target.getOrigin() - now.getOrigin()) / dt) : Vector3::zero();
        return;
    }
    // Comparing local poses means a parent that moved does not count as a move of this body.
    // Comparing world poses means it does, and the body is carried along.
    bool moved = rb.keepPoseWhenParentMoves()
                     ? !SamePose(t.localPosition(), t.localRotation(), b.writtenLocalPosition, b.writtenLocalRotation)
                     : !SamePose(t.position(), t.rotation(), b.writtenPosition, b.writtenRotation);
    if (moved) {
        btTransform tr = ToBt(t.position(), t.rotation());
        // The velocities survive the teleport, and waking the body lets it react to its new
        // surroundings.
        body.setWorldTransform(tr);
        body.setInterpolationWorldTransform(tr);
        body.activate(true);
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
        b.writtenLocalPosition = t.localPosition();
        b.writtenLocalRotation = t.localRotation();
    }
    if (dt > 0.0f && body.isActive()) {
        btVector3 v = body.getLinearVelocity();
        btVector3 w = body.getAngularVelocity();
        // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the
        // drag: drag 2 at dt 0.02 turns a speed of 10 into 10 / 1.04, about 9.6.
        if (rb.drag() > 0.0f) v /= 1.0f + rb.drag() * dt;
        if (rb.angularDrag() > 0.0f) w /= 1.0f + rb.angularDrag() * dt;
        float maxW = rb.maxAngularVelocity();
        float w2 = w.length2();
        // Scaling the whole vector keeps the axis of the spin: a spin of 10 under a limit of 7 is
        // multiplied by 0.7.
        if (w2 > maxW * maxW) w *= maxW / std::sqrt(w2);
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
    // Taken after damping and before the solver runs, so it holds the speed the body had before
    // this step's contacts changed it.
    b.preStepVelocity = FromBt(body.getLinearVelocity());
}

// --- per step ---------------------------------------------------------------

void Backend::SyncStructure() {
    // The stages run in order of dependence: layer matrix, attachments, shapes, bodies, joints.
    // Each one has to find the results of those before it finished.
    uint32_t version = LayerCollisionMatrix::Version();
    if (version != matrixVersion) {
        // Pairs are sorted when objects enter the broadphase: re-enter them all.
        matrixVersion = version;
        for (auto& b : bodies) {
            if (b->inWorld) {
                RemoveBodyObject(*b);
                AddBodyObject(*b);
            }
        }
        for (auto& c : colliders) {
            if (c->inWorld) {
                RemoveColliderObject(*c);
                AddColliderObject(*c);
            }
        }
    }
    // Attachments come before the dirty check below, because resolving them makes the rebuild
    // passes necessary.
    if (!pendingResolve.empty()) {
        ResolveAttachments();
        structureDirty = true;
    }
    if (!structureDirty && !jointsDirty) {
        retiredShapes.clear();
        return;
    }
    // Cleared before the passes, so a flag raised while they run survives until the next sync.
    structureDirty = false;
    for (auto& cp : colliders) {
        ColliderEntry& c = *cp;
        if (!c.shapeDirty) continue;
        RebuildColliderShape(c);
        // A collider with its own object takes the new shape directly. One that belongs to a body
        // only marks it, so several changed colliders cost that body one rebuild.
        if (c.object) {
            ConfigureColliderObject(c);
        } else if (c.body) {
            c.body->rebuild = true;
        }
    }
    for (auto& b : bodies) {
        if (b->rebuild) RebuildBody(*b);
    }
    if (jointsDirty) {
        jointsDirty = false;
        // Joints that have no constraint yet get another try whenever the joints have changed.
        for (auto& j : joints) {
            if (!j->constraint) j->dirty = true;
        }
    }
    for (auto& j : joints) {
        if (j->dirty) BuildJoint(*j);
    }
    // Cleared only after the rebuilds, because until then bodies and objects may still point at
    // the old shapes.
    retiredShapes.clear();
}

void Backend::Sync(float dt) {
    // Changes that only a look at the objects reveals: scale, layer, child colliders moved.
    for (auto& cp : colliders) {
        ColliderEntry& c = *cp;
        // A body's colliders on its own object are rescaled with the body (below).
        bool ownObject = c.body && &c.collider->gameObject() == &c.body->rigidbody->gameObject();
        if (!c.shapeDirty && !ownObject && c.collider->transform().lossyScale() != c.builtScale) {
            c.shapeDirty = true;
            structureDirty = true;
        }
        // The layer decides which pairs the broadphase keeps, and that is settled on entry, so the
        // object leaves and enters again under its new layer.
        if (c.object && LayerOf(c.collider->gameObject()) != c.tag.layer) {
            RemoveColliderObject(c);
            c.tag.layer = LayerOf(c.collider->gameObject());
            AddColliderObject(c);
        }
    }
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        if (b.rebuild) continue;
        Rigidbody& rb = *b.rigidbody;
        Transform& bt = rb.transform();
        if (LayerOf(rb.gameObject()) != b.tag.layer || rb.collisionGroup() != b.tag.group) {
            b.rebuild = true;
            structureDirty = true;
            continue;
        }
        if (!b.colliders.empty() && bt.lossyScale() != b.builtScale) {
            // Scale is built into the shapes, so each collider of the body needs a new one, those
            // on child objects included.
            for (ColliderEntry* c : b.colliders) c->shapeDirty = true;
            b.rebuild = true;
            structureDirty = true;
            continue;
        }
        Quaternion inv;
        Vector3 origin;
        bool haveFrame = false;
        for (ColliderEntry* c : b.colliders) {
            if (&c->collider->gameObject() == &rb.gameObject()) continue;
            if (!haveFrame) {
                inv = Quaternion::Inverse(bt.rotation());
                origin = bt.position();
                haveFrame = true;
            }
            Transform& ct = c->collider->transform();
            // The child's pose in the body's frame, which stays the same while both move together:
            // a body at (5, 0, 0) and a child at (5, 1, 0), unrotated, give (0, 1, 0).
            Vector3 rel = inv * (ct.position() - origin);
            Quaternion relRot = (inv * ct.rotation()).normalized();
            // The first limit is a squared distance, so shifts above 0.00001 count. The absolute
            // value is there because q and -q are the same rotation.
            if ((rel - c->localPosition).sqrMagnitude() > 1e-10f ||
                std::fabs(std::fabs(Quaternion::Dot(relRot, c->localRotation)) - 1.0f) > 1e-6f) {
                b.rebuild = true;
                structureDirty = true;
                break;
            }
        }
    }
    SyncStructure();
    // Poses follow the rebuilds, so they land on the bodies and objects that will be simulated.
    for (auto& b : bodies) SyncBodyPose(*b, dt);
    for (auto& c : colliders) PlaceColliderObject(*c, false);
}

// Moving kinematic bodies start the step where they were, with the velocity that takes
// them to their target by its end, so contacts and joints see a consistent motion.
void Backend::BeforeSolve(float dt) {
    for (BodyEntry* b : kinematicMoves) {
        btVector3 lin, ang;
        btTransformUtil::calculateVelocity(b->body->getWorldTransform(), b->kinematicTarget, dt, lin, ang);
        b->body->setLinearVelocity(lin);
        b->body->setAngularVelocity(ang);
    }
}

void Backend::Step(float dt) {
    // With zero substeps Bullet takes one step of exactly dt instead of cutting the time into
    // fixed pieces.
    world.stepSimulation(dt, 0, dt);
    // The solver saw these bodies only through their velocities. Setting the exact target keeps
    // integration error from adding up over the steps.
    for (BodyEntry* b : kinematicMoves) {
        b->body->setWorldTransform(b->kinematicTarget);
        b->body->setInterpolationWorldTransform(b->kinematicTarget);
        world.updateSingleAabb(b->body.get());
    }
    kinematicMoves.clear();
}

void Backend::WriteBack() {
    // Parents before children, so a child's world pose is set against its parent's new one.
    // The lists keep their capacity from step to step.
    auto& byDepth = writeBackByDepth;
    for (auto& level : byDepth) level.clear();
    for (auto& bp : bodies) {
        BodyEntry& b = *bp;
        Rigidbody& rb = *b.rigidbody;
        if (rb.isKinematic()) {
            // Without a requested move the pose came from the transform, so there is nothing to
            // write back.
            if (b.hasMoveTarget || b.hasMoveRotation) byDepth[0].push_back(&b);
            continue;
        }
        if (!b.body->isActive()) {
            // A resting part that keeps its pose must not be carried off by its parent.
            if (!rb.keepPoseWhenParentMoves()) continue;
            Transform& t = rb.transform();
            if (SamePose(t.position(), t.rotation(), b.writtenPosition, b.writtenRotation)) continue;
        }
        size_t depth = 0;
        // Counts ancestors of every kind, not only bodies: a root gets 0, its grandchild 2. The
        // count stops at the last level.
        for (Transform* t = rb.transform().parent(); t && depth < byDepth.size() - 1; t = t->parent()) ++depth;
        byDepth[depth].push_back(&b);
    }
    for (auto& level : byDepth) {
        for (BodyEntry* b : level) {
            Transform& t = b->rigidbody->transform();
            if (b->rigidbody->isKinematic()) {
                if (b->hasMoveTarget) t.SetPosition(b->movePosition);
                if (b->hasMoveRotation) t.SetRotation(b->moveRotation);
                // A move request lasts for one step; after that the transform is the source of the
                // pose again.
                b->hasMoveTarget = b->hasMoveRotation = false;
                continue;
            }
            const btTransform& tr = b->body->getWorldTransform();
            t.SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
            // Read back what the transform holds, so rounding is not taken for a move.
            b->writtenPosition = t.position();
            b->writtenRotation = t.rotation();
            b->writtenLocalPosition = t.localPosition();
            b->writtenLocalRotation = t.localRotation();
        }
    }
}

}  // namespace engine::physics_detail
