#pragma once
// Draws one primitive mesh (mesh.h) on its object, scaled by m_size, offset by
// m_center in the object's local space, flat-shaded in the main colour of its
// material. A material colour with alpha below 1 draws in the transparent pass.
// Thousands of these cost a handful of draw calls: the renderer batches them by
// mesh kind and pass with a per-instance colour. Parts under 0.2 units across cast
// no shadow whatever m_castShadows says (see RenderQueue::kMinShadowCasterSize).
//
// Editor fields: "m_material" (as Renderer), "m_mesh" ("Box" | "RoundedBox" |
// "Capsule" | "Cylinder" | "Sphere" | "Cone" | "Plane" | "Figure" | "FigureLow" |
// "Disc" | "Torus"), "m_size" [x, y, z],
// "m_center" [x, y, z], "m_castShadows", "m_nearMesh" and "m_nearDistance" (see MeshAt).
#include <cstddef>

#include "platform/core/vector.h"
#include "platform/render/mesh.h"
#include "platform/render/render_list.h"
#include "platform/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    static void DescribeFields(FieldTable<MeshRenderer>& t) {
        t.Inherit<Renderer>()
            .Field("m_mesh", &MeshRenderer::m_mesh)
            .Field("m_size", &MeshRenderer::m_size)
            .Field("m_center", &MeshRenderer::m_center)
            .Field("m_castShadows", &MeshRenderer::m_castShadows)
            .Field("m_nearMesh", &MeshRenderer::m_nearMesh)
            .Field("m_nearDistance", &MeshRenderer::m_nearDistance, 0.0f, 1e6f);
    }

    MeshRenderer() { RenderList<MeshRenderer>::Add(this); }
    ~MeshRenderer() override { RenderList<MeshRenderer>::Remove(this); }
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    PrimitiveMesh mesh() const { return m_mesh; }
    void SetMesh(PrimitiveMesh mesh) { m_mesh = mesh; }
    Vector3 size() const { return m_size; }
    void SetSize(Vector3 size) { m_size = size; }
    Vector3 center() const { return m_center; }
    void SetCenter(Vector3 center) { m_center = center; }
    // A richer mesh for a camera within m_nearDistance (0: none). Leaving the near range
    // takes 10 % past the limit and coming back 10 % inside it, so a renderer moving
    // along the limit does not flicker between the two.
    PrimitiveMesh nearMesh() const { return m_nearMesh; }
    float nearDistance() const { return m_nearDistance; }
    void SetNearMesh(PrimitiveMesh mesh, float distance) {
        m_nearMesh = mesh;
        m_nearDistance = distance;
    }
    static constexpr float kNearHysteresis = 0.1f;
    // The mesh to draw seen from this distance; remembers the choice for the next frame.
    PrimitiveMesh MeshAt(float distance) {
        if (!(m_nearDistance > 0.0f)) return m_mesh;
        if (m_showsNear) {
            if (distance > m_nearDistance * (1.0f + kNearHysteresis)) m_showsNear = false;
        } else if (distance < m_nearDistance * (1.0f - kNearHysteresis)) {
            m_showsNear = true;
        }
        return m_showsNear ? m_nearMesh : m_mesh;
    }
    bool castShadows() const { return m_castShadows; }
    void SetCastShadows(bool cast) { m_castShadows = cast; }
    // How far the mesh's swinging vertices (a figure's arms and legs) turn, in radians.
    float swing() const { return m_swing; }
    void SetSwing(float radians) { m_swing = radians; }

    // The colour drawn: the current material's main colour, white without one.
    Color color() const { return sharedMaterial() ? sharedMaterial()->color() : Color::white(); }
    // Tints this renderer alone (through its own material copy).
    void SetColor(Color color) { material()->SetColor(color); }

private:
    friend class RenderList<MeshRenderer>;
    size_t m_renderListIndex = 0;

    PrimitiveMesh m_mesh = PrimitiveMesh::Box;
    Vector3 m_size = Vector3::one();
    Vector3 m_center;
    bool m_castShadows = true;
    float m_swing = 0.0f;
    PrimitiveMesh m_nearMesh = PrimitiveMesh::Box;
    float m_nearDistance = 0.0f;
    bool m_showsNear = false;
};

}  // namespace engine
