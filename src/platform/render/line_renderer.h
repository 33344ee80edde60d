#pragma once
// A polyline drawn as flat ribbons lying across the ground plane (paths, guides,
// trails): each segment is a thin box of the line's width, so lines batch with
// the meshes and cost no extra draw calls.
//
// Editor fields: "m_positions" (array of [x, y, z]), "m_useWorldSpace" (else the
// positions are in the object's local space), "m_loop" (closes the line),
// "m_width", "m_thickness" (the ribbon's height), "m_color".
#include <cstddef>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"
#include "platform/render/render_list.h"

namespace engine {

class LineRenderer : public Component {
public:
    static void DescribeFields(FieldTable<LineRenderer>& t) {
        t.Field("m_positions", &LineRenderer::m_positions)
            .Field("m_useWorldSpace", &LineRenderer::m_useWorldSpace)
            .Field("m_loop", &LineRenderer::m_loop)
            .Field("m_width", &LineRenderer::m_width)
            .Field("m_thickness", &LineRenderer::m_thickness)
            .Field("m_color", &LineRenderer::m_color);
    }

    LineRenderer() { RenderList<LineRenderer>::Add(this); }
    ~LineRenderer() override { RenderList<LineRenderer>::Remove(this); }
    LineRenderer(const LineRenderer&) = delete;
    LineRenderer& operator=(const LineRenderer&) = delete;

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // New points start at the origin; shrinking drops the last ones.
    void SetPositionCount(int count) { m_positions.resize(count > 0 ? static_cast<size_t>(count) : 0u); }
    // Out-of-range indices are ignored (and read as the origin).
    void SetPosition(int index, Vector3 p) {
        if (index >= 0 && index < positionCount()) m_positions[static_cast<size_t>(index)] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? m_positions[static_cast<size_t>(index)] : Vector3::zero();
    }
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    const std::vector<Vector3>& positions() const { return m_positions; }

    bool useWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    float width() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    float thickness() const { return m_thickness; }
    void SetThickness(float thickness) { m_thickness = thickness; }
    Color color() const { return m_color; }
    void SetColor(Color color) { m_color = color; }

    // The segments as world-space end points, in order (the closing one last when looping).
    void WorldSegments(std::vector<std::pair<Vector3, Vector3>>& out) const;

private:
    friend class RenderList<LineRenderer>;
    size_t m_renderListIndex = 0;

    std::vector<Vector3> m_positions;
    bool m_useWorldSpace = true;
    bool m_loop = false;
    float m_width = 0.1f;
    float m_thickness = 0.02f;
    Color m_color = Color::white();
};

}  // namespace engine
