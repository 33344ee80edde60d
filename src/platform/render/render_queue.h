#pragma once
// What one camera draws this frame, gathered from the drawable components of a
// world and grouped into batches: one per pass and mesh kind, each a flat array of
// per-instance data ready for one instanced draw. The number of batches, and so of
// draw calls, depends on which mesh kinds appear, never on how many instances.
// Building needs no GL, so tests and headless tools can inspect it.
// Parts smaller than kMinShadowCasterSize (hands, buttons) cast no shadow: at the
// shadow map's resolution they would be a few texels, and in a big crowd they are
// half of the shadow pass's vertices.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"
#include "platform/render/mesh.h"

namespace engine {

class World;
class Camera;

// The per-instance vertex data (64 bytes): the shader rebuilds the model transform
// from it, and non-uniform scale shades correctly without a normal matrix.
struct InstanceData {
    float position[3];
    float scale[3];
    float rotation[4];  // x, y, z, w
    float color[4];     // straight alpha
    float outlineWidth;
    float swing;  // radians, for the mesh's swinging vertices
};
static_assert(sizeof(InstanceData) == 64, "instance data is uploaded as-is");

enum class RenderPass { Opaque, Outline, Transparent };
inline constexpr int kRenderPassCount = 3;

struct MeshBatch {
    std::vector<InstanceData> instances;
    // Opaque batches keep their shadow casters first: the shadow pass draws only these.
    size_t shadowCasters = 0;
};

class RenderQueue {
public:
    static constexpr float kMinShadowCasterSize = 0.2f;

    // Gathers everything the world draws. With a camera, instances wholly outside its
    // view are left out (shadow casters near the shadow focus stay, their shadows may
    // fall into view) and transparent instances are ordered back to front; without
    // one everything is kept in gathering order.
    void Build(World& world, const Camera* camera);
    // Side of the square around the shadow focus whose casters are kept.
    void SetShadowDistance(float distance) { m_shadowDistance = distance; }
    // Where the camera's shadow map is centred: the ground point it looks at.
    static Vector3 ShadowFocus(const Camera& camera);
    size_t culledCount() const { return m_culled; }
    void Clear();

    const MeshBatch& batch(RenderPass pass, PrimitiveMesh mesh) const {
        return m_batches[static_cast<size_t>(pass)][static_cast<size_t>(mesh)];
    }
    // Non-empty batches of a pass; the shadow pass counts the opaque batches with casters.
    int BatchCount(RenderPass pass) const;
    int ShadowBatchCount() const;
    size_t InstanceCount() const;

    // Adds one instance; Build uses this for every renderer, line segment and particle.
    void Add(RenderPass pass, PrimitiveMesh mesh, Vector3 position, Quaternion rotation, Vector3 scale, Color color,
             bool castsShadow, float outlineWidth = 0.0f, float swing = 0.0f);

private:
    void Finish(const Camera* camera);
    void PrepareCulling(const Camera* camera);
    // Whether an instance of this centre and scale may show (a primitive fits the unit box).
    bool Visible(Vector3 centre, Vector3 scale, float margin, bool castsShadow) const;

    bool m_culling = false;
    float m_planes[6][4] = {};  // inward-facing frustum planes
    Vector3 m_focus;
    float m_shadowDistance = 36.0f;
    size_t m_culled = 0;

    using PassBatches = std::array<MeshBatch, kPrimitiveMeshCount>;
    std::array<PassBatches, kRenderPassCount> m_batches;
    // Opaque non-casters wait here and are appended after the casters.
    PassBatches m_opaqueNonCasters;
};

}  // namespace engine
