// The figure meshes: a small stylised person built from boxes, prisms and a round
// head, with painted skin, trousers and hair under a shirt of the instance's colour,
// and arms (and, on the rich one, legs) marked to swing. Built in metres for a 1.6 tall
// figure 0.8 across, then mapped into the unit box, feet on its floor face.
#include <cmath>
#include <cstddef>

#include "platform/core/mathf.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder_detail.h"

namespace engine::mesh_builder {
namespace {

constexpr float kHeight = 1.6f;
constexpr float kWidth = 0.8f;
constexpr float kShoulder = 1.15f;  // arms swing about this height
constexpr float kHip = 0.72f;       // legs swing about this height

const Vector3 kSkin{0.96f, 0.78f, 0.64f};
const Vector3 kTrousers{0.24f, 0.27f, 0.38f};
const Vector3 kHair{0.32f, 0.21f, 0.13f};
const Vector3 kEyes{0.12f, 0.10f, 0.10f};

Vector3 Unit(Vector3 metres) { return {metres.x / kWidth, metres.y / kHeight - 0.5f, metres.z / kWidth}; }
float UnitHeight(float metres) { return metres / kHeight - 0.5f; }

MeshVertex Painted(Vector3 colour, float swing = 0.0f, float pivot = 0.0f) {
    MeshVertex v;
    v.paint = colour;
    v.tint = 0.0f;
    v.swing = swing;
    v.swingPivot = UnitHeight(pivot);
    return v;
}
MeshVertex Shirt(float swing = 0.0f, float pivot = 0.0f) {
    MeshVertex v = Painted(Vector3::one(), swing, pivot);
    v.tint = 1.0f;
    return v;
}

enum Face : unsigned { kPosX = 1, kNegX = 2, kPosY = 4, kNegY = 8, kPosZ = 16, kNegZ = 32, kSides = 1 | 2 | 16 | 32 };

// An axis-aligned box in metres, only the faces asked for.
void Box(detail::Builder& b, Vector3 lo, Vector3 hi, unsigned faces) {
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const unsigned bit = 1u << (axis * 2 + side);
            if (!(faces & bit)) continue;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float cu, float cv) {
                float p[3];
                p[axis] = side == 0 ? h[axis] : l[axis];
                p[u] = cu;
                p[v] = cv;
                return Unit({p[0], p[1], p[2]});
            };
            // Counter-clockwise about +axis for the far face, the other way for the near one.
            const Vector3 a = corner(l[u], l[v]), bq = corner(h[u], l[v]), c = corner(h[u], h[v]),
                          d = corner(l[u], h[v]);
            if (side == 0) {
                b.Quad(a, bq, c, d);
            } else {
                b.Quad(a, d, c, bq);
            }
        }
    }
}

// A vertical prism of `sides` faces round (x, z) between two heights, with caps as asked.
void Prism(detail::Builder& b, float x, float z, float radiusX, float radiusZ, float bottom, float top, int sides,
           bool topCap, bool bottomCap, float turn = 0.0f) {
    const float step = 2.0f * Mathf::PI / static_cast<float>(sides);
    auto at = [&](int i, float y) {
        const float a = turn + step * static_cast<float>(i);
        return Unit({x + radiusX * std::sin(a), y, z + radiusZ * std::cos(a)});
    };
    for (int i = 0; i < sides; ++i) {
        b.Quad(at(i, bottom), at(i + 1, bottom), at(i + 1, top), at(i, top));
        if (topCap) b.Triangle(Unit({x, top, z}), at(i, top), at(i + 1, top));
        if (bottomCap) b.Triangle(Unit({x, bottom, z}), at(i + 1, bottom), at(i, bottom));
    }
}

// A round head: rings of a sphere round (0, y, 0).
void Head(detail::Builder& b, float centre, float radius, int segments, int rings) {
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    auto at = [&](int s, int r) {
        const float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        const float ringRadius = (r == 0 || r == rings) ? 0.0f : radius * std::sin(theta);
        const float a = step * static_cast<float>(s);
        return Unit({ringRadius * std::sin(a), centre - radius * std::cos(theta), ringRadius * std::cos(a)});
    };
    for (int s = 0; s < segments; ++s) {
        for (int r = 0; r < rings; ++r) b.Quad(at(s, r), at(s + 1, r), at(s + 1, r + 1), at(s, r + 1));
    }
}

// Repaints the vertices made since `first` that the predicate picks (by metre position).
template <class Pick>
void Repaint(detail::Builder& b, size_t first, Vector3 colour, Pick&& pick) {
    auto& vertices = b.mesh().vertices;
    for (size_t i = first; i < vertices.size(); ++i) {
        const Vector3 u = vertices[i].position;
        const Vector3 metres{u.x * kWidth, (u.y + 0.5f) * kHeight, u.z * kWidth};
        if (!pick(metres)) continue;
        vertices[i].paint = colour;
        vertices[i].tint = 0.0f;
    }
}

MeshData LowFigure() {
    detail::Builder b;
    b.SetPaint(Painted(kTrousers));
    Box(b, {-0.15f, 0.0f, -0.1f}, {0.15f, kHip, 0.1f}, kSides);
    b.SetPaint(Shirt());
    Box(b, {-0.2f, 0.68f, -0.13f}, {0.2f, 1.2f, 0.13f}, kSides | kPosY);
    b.SetPaint(Painted(kSkin));
    size_t head = b.mesh().vertices.size();
    Box(b, {-0.13f, 1.22f, -0.13f}, {0.13f, 1.5f, 0.13f}, kSides | kPosY);
    // Hair on the crown and the back of the head, which the game's camera mostly sees.
    Repaint(b, head, kHair, [](Vector3 m) { return m.y > 1.49f || m.z < -0.12f; });
    for (int side = -1; side <= 1; side += 2) {
        const float swing = static_cast<float>(side);
        b.SetPaint(Shirt(swing, kShoulder));
        const size_t arm = b.mesh().vertices.size();
        Prism(b, 0.27f * swing, 0.0f, 0.075f, 0.075f, 0.64f, 1.18f, 3, false, false, Mathf::PI);
        // The lower end is the hand: skin, blending into the sleeve.
        Repaint(b, arm, kSkin, [](Vector3 m) { return m.y < 0.7f; });
    }
    return b.Finish();
}

MeshData RichFigure() {
    detail::Builder b;
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.085f * static_cast<float>(side);
        b.SetPaint(Painted(kTrousers, -static_cast<float>(side), kHip));
        Box(b, {x - 0.065f, 0.0f, -0.09f}, {x + 0.065f, kHip + 0.02f, 0.09f}, kSides | kNegY);
    }
    b.SetPaint(Shirt());
    Prism(b, 0.0f, 0.0f, 0.21f, 0.14f, 0.66f, 1.2f, 8, true, false, Mathf::PI / 8.0f);
    b.SetPaint(Painted(kSkin));
    const size_t head = b.mesh().vertices.size();
    Head(b, 1.37f, 0.155f, 8, 5);
    Repaint(b, head, kHair, [](Vector3 m) { return m.y > 1.42f || (m.z < -0.04f && m.y > 1.3f); });
    b.SetPaint(Painted(kEyes));
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.055f * static_cast<float>(side);
        Box(b, {x - 0.02f, 1.36f, 0.12f}, {x + 0.02f, 1.41f, 0.15f}, kPosZ);
    }
    for (int side = -1; side <= 1; side += 2) {
        const float swing = static_cast<float>(side);
        const float x = 0.27f * swing;
        b.SetPaint(Shirt(swing, kShoulder));
        Box(b, {x - 0.06f, 0.92f, -0.06f}, {x + 0.06f, 1.19f, 0.06f}, kSides | kPosY);
        b.SetPaint(Painted(kSkin, swing, kShoulder));
        Box(b, {x - 0.045f, 0.72f, -0.045f}, {x + 0.045f, 0.92f, 0.045f}, kSides);
        Box(b, {x - 0.06f, 0.62f, -0.06f}, {x + 0.06f, 0.72f, 0.06f}, kSides | kNegY);
    }
    return b.Finish();
}

}  // namespace

MeshData Figure(bool low) { return low ? LowFigure() : RichFigure(); }

MeshData Disc(int segments) {
    segments = segments < 3 ? 3 : segments;
    detail::Builder b;
    const float step = 2.0f * Mathf::PI / static_cast<float>(segments);
    auto rim = [&](int i) {
        const float a = step * static_cast<float>(i);
        return Vector3{0.5f * std::sin(a), 0.0f, 0.5f * std::cos(a)};
    };
    for (int i = 0; i < segments; ++i) b.Triangle(Vector3::zero(), rim(i), rim(i + 1));
    MeshData mesh = b.Finish();
    // Dark in the middle, gone at the rim: a soft edge with no texture.
    for (MeshVertex& v : mesh.vertices) v.alpha = v.position.sqrMagnitude() < 1e-6f ? 1.0f : 0.0f;
    return mesh;
}

}  // namespace engine::mesh_builder
