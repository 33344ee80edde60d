#pragma once

namespace engine {

class World;
class PhysicsSystem;

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, ConfigurableJoint
// and ActiveRagdoll so scenes and templates can name them.
void RegisterPhysicsComponents();

// Gives a world its physics (once; later calls return the same system). Components
// enabled before this join the simulation when it is installed.
PhysicsSystem& InstallPhysics(World& world);

}  // namespace engine
