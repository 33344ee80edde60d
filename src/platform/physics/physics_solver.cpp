// The contact solver's view of the step's manifolds: only pairs that respond and that
// have a moving side. Per-island solving being off, Bullet would otherwise solve the
// resting contacts of every sleeping body each step.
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
    btPersistentManifold** kept = m_responding.size() > 0 ? &m_responding[0] : nullptr;
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, kept, m_responding.size(), constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
}

}  // namespace engine::physics_detail
