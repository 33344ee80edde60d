/*
 * Binds each physics component class to a string key in the shared component registry. The keys
 * are literals spelled like the class names, so renaming a class leaves its key as it was.
 */
#include "platform/physics/physics_registration.h"

#include "platform/core/component_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<ConfigurableJoint>("ConfigurableJoint");
}

}  // namespace engine
