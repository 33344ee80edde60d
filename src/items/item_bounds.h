#pragma once
// The size of goods as the bin sees them: the diagonal of a mesh renderer's box in
// world space (its size and centre through the object's rotation and scale).
namespace engine {
class MeshRenderer;
}

float WorldBoundsDiagonal(const engine::MeshRenderer& renderer);
