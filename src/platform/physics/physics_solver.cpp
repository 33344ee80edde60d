// The step as Bullet runs it, trimmed of what sleeping bodies would cost.
// The contact solver's view of the step: only pairs that respond and that have a moving
// side, and only the bodies that move. Per-island solving being off, Bullet would
// otherwise solve the resting contacts of every sleeping body each step, and hand the
// solver every object of the world. A sleeping body that an awake one pushes still
// joins, through the contact.
#include "platform/physics/physics_backend.h"

namespace engine::physics_detail {

btScalar ResponseSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                    int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                    const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                    btDispatcher* dispatcher) {
    m_responding.resize(0);
    for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold* m = manifolds[i];
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!a->isActive() && !b->isActive()) continue;
        if (dispatcher->needsResponse(a, b)) m_responding.push_back(m);
    }
    m_moving.resize(0);
    for (int i = 0; i < numBodies; ++i) {
        btCollisionObject* o = bodies[i];
        if (o->isActive() && !o->isStaticObject() && btRigidBody::upcast(o)) m_moving.push_back(o);
    }
    btPersistentManifold** kept = m_responding.size() > 0 ? &m_responding[0] : nullptr;
    btCollisionObject** moving = m_moving.size() > 0 ? &m_moving[0] : nullptr;
    return btSequentialImpulseConstraintSolver::solveGroup(moving, m_moving.size(), kept, m_responding.size(),
                                                           constraints, numConstraints, info, debugDrawer, dispatcher);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        // Velocities are integrated in the solver; here only damping and the predicted pose.
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

}  // namespace engine::physics_detail
