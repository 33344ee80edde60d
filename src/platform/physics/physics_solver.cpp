// The contact solver's view of the step's manifolds: only pairs that respond.
#include "platform/physics/physics_backend.h"

namespace engine::physics_detail {

btScalar ResponseSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                    int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                    const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                    btDispatcher* dispatcher) {
    m_responding.resize(0);
    for (int i = 0; i < numManifolds; ++i) {
        btPersistentManifold* m = manifolds[i];
        if (dispatcher->needsResponse(m->getBody0(), m->getBody1())) m_responding.push_back(m);
    }
    btPersistentManifold** kept = m_responding.size() > 0 ? &m_responding[0] : nullptr;
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, kept, m_responding.size(), constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
}

}  // namespace engine::physics_detail
