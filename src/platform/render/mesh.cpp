#include "platform/render/mesh.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <tuple>
#include <vector>

#include "platform/core/mathf.h"
#include "platform/render/mesh_builder_detail.h"

namespace engine {

MeshBounds MeshData::Bounds() const {
    if (vertices.empty()) return {};
    MeshBounds b{vertices[0].position, vertices[0].position};
    for (const MeshVertex& v : vertices) {
        b.min = Vector3::Min(b.min, v.position);
        b.max = Vector3::Max(b.max, v.position);
    }
    return b;
}

namespace mesh_builder {

using detail::Builder;

namespace {

// A point of a surface of revolution around Y at the given angle (0 at +Z, turning to +X).
Vector3 Around(float radius, float y, float angle) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

struct Ring {
    float radius;
    float y;
};

// A closed surface of revolution through rings ordered from bottom to top.
MeshData Revolve(const std::vector<Ring>& rings, int segments) {
    Builder b;
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    for (int s = 0; s < segments; ++s) {
        const float a0 = step * static_cast<float>(s);
        const float a1 = step * static_cast<float>(s + 1);
        for (size_t r = 0; r + 1 < rings.size(); ++r) {
            const Ring lo = rings[r], hi = rings[r + 1];
            // Seen from outside, going up then around counter-clockwise.
            b.Quad(Around(lo.radius, lo.y, a0), Around(lo.radius, lo.y, a1), Around(hi.radius, hi.y, a1),
                   Around(hi.radius, hi.y, a0));
        }
        const Ring bottom = rings.front(), top = rings.back();
        if (bottom.radius > 0.0f) {
            b.Triangle({0.0f, bottom.y, 0.0f}, Around(bottom.radius, bottom.y, a1),
                       Around(bottom.radius, bottom.y, a0));
        }
        if (top.radius > 0.0f) {
            b.Triangle({0.0f, top.y, 0.0f}, Around(top.radius, top.y, a0), Around(top.radius, top.y, a1));
        }
    }
    return b.Finish();
}

}  // namespace

MeshData Box() { return RoundedBox(0.0f); }

MeshData RoundedBox(float bevel) {
    bevel = Mathf::Clamp(bevel, 0.0f, 0.45f);
    const float h = 0.5f, i = 0.5f - bevel;
    Builder b;
    // Each of the 26 directions (faces, edges, corners) gets its patch of the
    // chamfered box; with no bevel only the six faces have area.
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            for (int z = -1; z <= 1; ++z) {
                const int axes = (x != 0) + (y != 0) + (z != 0);
                if (axes == 1) {
                    // Face: the inner square pushed out to the surface.
                    const Vector3 n{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
                    const Vector3 u = x != 0 ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
                    const Vector3 v = Vector3::Cross(n, u);
                    const Vector3 c = n * h;
                    b.Quad(c - u * i - v * i, c + u * i - v * i, c + u * i + v * i, c - u * i + v * i);
                } else if (axes == 2 && bevel > 0.0f) {
                    // Edge strip between two faces, along the third axis.
                    Vector3 along{x == 0 ? 1.0f : 0.0f, y == 0 ? 1.0f : 0.0f, z == 0 ? 1.0f : 0.0f};
                    Vector3 f1, f2;  // the two face normals the strip joins
                    if (x == 0) {
                        f1 = {0, static_cast<float>(y), 0};
                        f2 = {0, 0, static_cast<float>(z)};
                    } else if (y == 0) {
                        f1 = {static_cast<float>(x), 0, 0};
                        f2 = {0, 0, static_cast<float>(z)};
                    } else {
                        f1 = {static_cast<float>(x), 0, 0};
                        f2 = {0, static_cast<float>(y), 0};
                    }
                    const Vector3 p1 = f1 * h + f2 * i, p2 = f1 * i + f2 * h;
                    Vector3 q[4] = {p1 - along * i, p1 + along * i, p2 + along * i, p2 - along * i};
                    // Wind outward whatever the strip's orientation.
                    const Vector3 out = f1 + f2;
                    if (Vector3::Dot(Vector3::Cross(q[1] - q[0], q[2] - q[0]), out) < 0.0f) std::swap(q[1], q[3]);
                    b.Quad(q[0], q[1], q[2], q[3]);
                } else if (axes == 3 && bevel > 0.0f) {
                    const Vector3 out{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
                    const Vector3 sx{out.x * h, out.y * i, out.z * i}, sy{out.x * i, out.y * h, out.z * i},
                        sz{out.x * i, out.y * i, out.z * h};
                    if (Vector3::Dot(Vector3::Cross(sy - sx, sz - sx), out) > 0.0f) {
                        b.Triangle(sx, sy, sz);
                    } else {
                        b.Triangle(sx, sz, sy);
                    }
                }
            }
        }
    }
    return b.Finish();
}

MeshData Sphere(int segments, int rings) {
    segments = segments < 3 ? 3 : segments;
    rings = rings < 2 ? 2 : rings;
    std::vector<Ring> profile;
    for (int r = 0; r <= rings; ++r) {
        const float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);  // from the bottom pole
        // The poles get an exact zero radius so their bands close into single triangles.
        const bool pole = r == 0 || r == rings;
        profile.push_back({pole ? 0.0f : 0.5f * std::sin(theta), -0.5f * std::cos(theta)});
    }
    return Revolve(profile, segments);
}

MeshData Capsule(int segments, int capRings) {
    segments = segments < 3 ? 3 : segments;
    capRings = capRings < 1 ? 1 : capRings;
    // Caps are half-ellipsoids a quarter of the height tall and half the width wide.
    std::vector<Ring> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back({r == 0 ? 0.0f : 0.5f * std::sin(theta), -0.25f - 0.25f * std::cos(theta)});
    }
    for (int r = 0; r <= capRings; ++r) {
        const float theta = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back({r == capRings ? 0.0f : 0.5f * std::cos(theta), 0.25f + 0.25f * std::sin(theta)});
    }
    return Revolve(profile, segments);
}

MeshData Cylinder(int segments) { return Revolve({{0.5f, -0.5f}, {0.5f, 0.5f}}, segments < 3 ? 3 : segments); }

MeshData Cone(int segments) { return Revolve({{0.5f, -0.5f}, {0.0f, 0.5f}}, segments < 3 ? 3 : segments); }

MeshData Plane() {
    Builder b;
    b.Quad({-0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f});
    return b.Finish();
}

MeshData Torus(int segments, int tubeSegments) {
    segments = segments < 3 ? 3 : segments;
    tubeSegments = tubeSegments < 3 ? 3 : tubeSegments;
    // The tube's profile runs bottom, outside, top, inside: the same turning sense as
    // the revolved solids, so quads wind outward the same way.
    auto point = [](float t, float angle) {
        return Around(kTorusCentreRadius + kTorusTubeRadius * std::cos(t), 0.5f * std::sin(t), angle);
    };
    Builder b;
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    const float tubeStep = 2.0f * Mathf::PI / static_cast<float>(tubeSegments);
    for (int s = 0; s < segments; ++s) {
        const float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
        for (int r = 0; r < tubeSegments; ++r) {
            const float t0 = -0.5f * Mathf::PI + tubeStep * static_cast<float>(r);
            const float t1 = t0 + tubeStep;
            b.Quad(point(t0, a0), point(t0, a1), point(t1, a1), point(t1, a0));
        }
    }
    return b.Finish();
}

MeshData Build(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Box: return Box();
        case PrimitiveMesh::RoundedBox: return RoundedBox();
        case PrimitiveMesh::Capsule: return Capsule();
        case PrimitiveMesh::Cylinder: return Cylinder();
        case PrimitiveMesh::Sphere: return Sphere();
        case PrimitiveMesh::Cone: return Cone();
        case PrimitiveMesh::Plane: return Plane();
        case PrimitiveMesh::Figure: return Figure(false);
        case PrimitiveMesh::FigureLow: return Figure(true);
        case PrimitiveMesh::Disc: return Disc();
        case PrimitiveMesh::Torus: return Torus();
    }
    return Box();
}

}  // namespace mesh_builder
}  // namespace engine
