#pragma once
// The mesh builders' shared helper: flat faces with their own vertices, the paint of
// the vertices being made, and welded smooth normals at the end. Internal to render/.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/mesh.h"

namespace engine::mesh_builder::detail {

class Builder {
public:
    // Paint, opacity and swing for the vertices made from now on (position and
    // normals of the template are ignored).
    void SetPaint(const MeshVertex& paint) { m_paint = paint; }
    // The mesh so far, for touches after the fact (paint by position).
    MeshData& mesh() { return m_mesh; }

    // Counter-clockwise seen from outside; degenerate triangles (cap poles) are dropped.
    void Triangle(Vector3 a, Vector3 b, Vector3 c) {
        Vector3 n;
        if (!FaceNormal(a, b, c, n)) return;
        const uint16_t first = Push({a, b, c}, n);
        Index(first, first + 1, first + 2);
    }
    // A flat quad shares its four corners between its two triangles; a quad that
    // degenerates into a triangle (at a pole) becomes that triangle.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        Vector3 n1, n2;
        const bool first = FaceNormal(a, b, c, n1), second = FaceNormal(a, c, d, n2);
        if (first && second && Vector3::Dot(n1, n2) > 0.9999f) {
            const uint16_t base = Push({a, b, c, d}, n1);
            Index(base, base + 1, base + 2);
            Index(base, base + 2, base + 3);
            return;
        }
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshData Finish() {
        // Weld by position (rounded, so seams built from different maths meet).
        using Key = std::tuple<long, long, long>;
        auto key = [](Vector3 p) {
            return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
        };
        // Each distinct face direction counts once, however many triangles it has
        // at this point, so a box corner pushes out along its true diagonal.
        std::map<Key, std::vector<Vector3>> normals;
        for (const MeshVertex& v : m_mesh.vertices) {
            std::vector<Vector3>& list = normals[key(v.position)];
            bool seen = false;
            for (const Vector3& n : list) seen = seen || Vector3::Dot(n, v.normal) > 0.9999f;
            if (!seen) list.push_back(v.normal);
        }
        for (MeshVertex& v : m_mesh.vertices) {
            Vector3 s;
            for (const Vector3& n : normals[key(v.position)]) s += n;
            v.smoothNormal = s.magnitude() > 1e-6f ? s.normalized() : v.normal;
        }
        return std::move(m_mesh);
    }

private:
    static bool FaceNormal(Vector3 a, Vector3 b, Vector3 c, Vector3& n) {
        n = Vector3::Cross(b - a, c - a);
        const float length = n.magnitude();
        if (length < 1e-7f * (b - a).magnitude() * (c - a).magnitude() || length < 1e-12f) return false;
        n /= length;
        return true;
    }
    uint16_t Push(std::initializer_list<Vector3> corners, Vector3 n) {
        const auto first = static_cast<uint16_t>(m_mesh.vertices.size());
        for (const Vector3& p : corners) {
            MeshVertex v = m_paint;
            v.position = p;
            v.normal = n;
            v.smoothNormal = n;
            m_mesh.vertices.push_back(v);
        }
        return first;
    }
    void Index(int a, int b, int c) {
        m_mesh.indices.push_back(static_cast<uint16_t>(a));
        m_mesh.indices.push_back(static_cast<uint16_t>(b));
        m_mesh.indices.push_back(static_cast<uint16_t>(c));
    }

    MeshData m_mesh;
    MeshVertex m_paint;
};

}  // namespace engine::mesh_builder::detail
