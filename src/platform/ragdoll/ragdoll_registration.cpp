/*
 * Registers ActiveRagdoll under its name in the shared component registry; the call must precede
 * loads needing it.
 */
#include "platform/ragdoll/ragdoll_registration.h"

#include "platform/core/component_registry.h"
#include "platform/physics/rigidbody.h"
#include "platform/ragdoll/active_ragdoll.h"

namespace engine {

void RegisterRagdollComponents() { ComponentRegistry::Get().Register<ActiveRagdoll>("ActiveRagdoll"); }

}  // namespace engine
