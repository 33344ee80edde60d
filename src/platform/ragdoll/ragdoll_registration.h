#pragma once

namespace engine {
// Registers the ragdoll's components for loading from assets (after the physics ones).
void RegisterRagdollComponents();
}  // namespace engine
