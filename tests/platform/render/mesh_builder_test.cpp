#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/mathf.h"
#include "platform/render/mesh.h"

using engine::MeshData;
using engine::PrimitiveMesh;
using engine::Vector3;

namespace {

struct MeshCase {
    const char* name;
    PrimitiveMesh kind;
    size_t triangles;
    Vector3 min, max;
    bool closed;
    // Enclosed volume; a low-poly mesh sits inside the ideal solid, so it is a bit less.
    float volumeLow, volumeHigh;
};

// Signed volume by the divergence theorem: positive when every face winds outward.
float SignedVolume(const MeshData& m) {
    double v = 0.0;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const Vector3 a = m.Corner(t, 0).position, b = m.Corner(t, 1).position, c = m.Corner(t, 2).position;
        v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

constexpr float kPi = engine::Mathf::PI;

const MeshCase kCases[] = {
    {"Box", PrimitiveMesh::Box, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 0.999f, 1.001f},
    // 6 faces x 2 + 12 edges x 2 + 8 corners.
    {"RoundedBox", PrimitiveMesh::RoundedBox, 44, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 0.9f, 0.95f},
    // 8 segments: 2 x 2 cap bands (the pole ones are single triangles) + body, no flat caps.
    {"Capsule",
     PrimitiveMesh::Capsule,
     8 * (2 * (2 + 1) + 2),
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     true,
     0.6f * (kPi / 4.0f * 0.5f + kPi / 6.0f * 0.5f),
     kPi / 4.0f * 0.5f + kPi / 6.0f * 0.5f},
    {"Cylinder",
     PrimitiveMesh::Cylinder,
     10 * 4,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     true,
     0.85f * kPi / 4.0f,
     kPi / 4.0f},
    // 8 segments x 5 rings: two pole rings of single triangles, three of quads.
    {"Sphere",
     PrimitiveMesh::Sphere,
     8 * (2 + 3 * 2),
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     true,
     0.7f * kPi / 6.0f,
     kPi / 6.0f},
    {"Cone",
     PrimitiveMesh::Cone,
     10 * 2,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     true,
     0.85f * kPi / 12.0f,
     kPi / 12.0f},
    {"Plane", PrimitiveMesh::Plane, 2, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, false, 0.0f, 0.0f},
    {"Disc", PrimitiveMesh::Disc, 12, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, false, 0.0f, 0.0f},
    // 12 segments x 8 around the tube; an elliptic tube (semi-axes 0.125 across, 0.5 up)
    // on a circle of radius 0.375: volume 2 pi 0.375 x pi 0.125 0.5.
    {"Torus",
     PrimitiveMesh::Torus,
     12 * 8 * 2,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f},
     true,
     0.8f * 2.0f * kPi * 0.375f * kPi * 0.0625f,
     2.0f * kPi * 0.375f * kPi * 0.0625f},
};

class MeshBuilderTest : public ::testing::TestWithParam<MeshCase> {};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace

TEST_P(MeshBuilderTest, TriangleCountAndBounds) {
    const MeshCase& c = GetParam();
    const MeshData mesh = engine::mesh_builder::Build(c.kind);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_EQ(mesh.triangleCount(), c.triangles);
    for (uint16_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    EXPECT_LE(mesh.vertices.size(), mesh.indices.size());
    // The extremes of a revolved mesh sit on its vertex angles; with 8 or 10
    // segments the ±X and ±Z extremes are reached within a few percent.
    const engine::MeshBounds bounds = mesh.Bounds();
    ExpectNear(bounds.min, c.min, 0.03f, "min");
    ExpectNear(bounds.max, c.max, 0.03f, "max");
    EXPECT_NEAR(bounds.min.y, c.min.y, 1e-5f);
    EXPECT_NEAR(bounds.max.y, c.max.y, 1e-5f);
}

TEST_P(MeshBuilderTest, NormalsAreUnitAndFaceTheirTriangle) {
    const MeshData mesh = engine::mesh_builder::Build(GetParam().kind);
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const auto& a = mesh.Corner(t, 0);
        const Vector3 geometric =
            Vector3::Cross(mesh.Corner(t, 1).position - a.position, mesh.Corner(t, 2).position - a.position)
                .normalized();
        for (int k = 0; k < 3; ++k) {
            const auto& v = mesh.Corner(t, k);
            EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
            EXPECT_NEAR(v.smoothNormal.magnitude(), 1.0f, 1e-4f);
            // Flat shading: all three carry the face normal, and it agrees with the winding.
            EXPECT_GT(Vector3::Dot(v.normal, geometric), 0.9999f);
            // The outline hull must move outward, never across its own face.
            EXPECT_GT(Vector3::Dot(v.smoothNormal, v.normal), 0.0f);
        }
    }
}

class ClosedMeshTest : public MeshBuilderTest {};

TEST_P(ClosedMeshTest, WindsOutwardAroundItsVolume) {
    const MeshCase& c = GetParam();
    const float volume = SignedVolume(engine::mesh_builder::Build(c.kind));
    EXPECT_GE(volume, c.volumeLow);
    EXPECT_LE(volume, c.volumeHigh);
}

TEST_P(MeshBuilderTest, FacesPointAwayFromTheCentre) {
    const MeshCase& c = GetParam();
    const MeshData mesh = engine::mesh_builder::Build(c.kind);
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const Vector3 centroid =
            (mesh.Corner(t, 0).position + mesh.Corner(t, 1).position + mesh.Corner(t, 2).position) / 3.0f;
        if (!c.closed) {
            EXPECT_GT(mesh.Corner(t, 0).normal.y, 0.999f);
            continue;
        }
        // A ring's faces point away from the circle through its tube, not from its middle.
        Vector3 core;
        if (c.kind == PrimitiveMesh::Torus) {
            core = Vector3(centroid.x, 0.0f, centroid.z).normalized() * engine::mesh_builder::kTorusCentreRadius;
        }
        EXPECT_GT(Vector3::Dot(centroid - core, mesh.Corner(t, 0).normal), 0.0f) << "triangle " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshBuilderTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

std::vector<MeshCase> ClosedCases() {
    std::vector<MeshCase> out;
    for (const MeshCase& c : kCases) {
        if (c.closed) out.push_back(c);
    }
    return out;
}
INSTANTIATE_TEST_SUITE_P(Primitives, ClosedMeshTest, ::testing::ValuesIn(ClosedCases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(MeshBuilder, SmoothNormalsAreSharedAcrossAHardEdge) {
    // On a box corner all three faces meet: the outline direction is the diagonal.
    const MeshData box = engine::mesh_builder::Box();
    const float d = 1.0f / std::sqrt(3.0f);
    int corners = 0;
    for (const auto& v : box.vertices) {
        if (std::fabs(v.position.x - 0.5f) < 1e-6f && std::fabs(v.position.y - 0.5f) < 1e-6f &&
            std::fabs(v.position.z - 0.5f) < 1e-6f) {
            ++corners;
            ExpectNear(v.smoothNormal, {d, d, d}, 1e-4f, "corner");
        }
    }
    EXPECT_GE(corners, 3);
}

TEST(MeshBuilder, FlatQuadsShareTheirFourCorners) {
    const MeshData box = engine::mesh_builder::Box();
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    // A sphere's pole bands are single triangles; the other bands are quads.
    const MeshData sphere = engine::mesh_builder::Sphere(8, 5);
    EXPECT_EQ(sphere.vertices.size(), 8u * (2 * 3 + 3 * 4));
}

TEST(MeshBuilder, SegmentCountsBelowAUsableMinimumAreRaised) {
    EXPECT_EQ(engine::mesh_builder::Cylinder(1).triangleCount(), 3u * 4u);
    EXPECT_EQ(engine::mesh_builder::Sphere(0, 0).triangleCount(), 3u * 2u);
}

TEST(MeshBuilder, ADiscIsOpaqueInTheMiddleAndGoneAtItsRim) {
    const MeshData disc = engine::mesh_builder::Build(PrimitiveMesh::Disc);
    for (const auto& v : disc.vertices) {
        const bool centre = v.position.magnitude() < 1e-5f;
        EXPECT_FLOAT_EQ(v.alpha, centre ? 1.0f : 0.0f);
        EXPECT_NEAR(v.position.magnitude(), centre ? 0.0f : 0.5f, 1e-5f);
    }
}

// The figures: a far one within 40 triangles and a richer near one, both standing on
// the unit box's floor, with a shirt that takes the instance's colour, painted skin,
// and arms that swing opposite ways about the shoulders.
TEST(MeshBuilder, FiguresStandInTheUnitBoxWithAShirtSkinAndSwingingArms) {
    const MeshData low = engine::mesh_builder::Build(PrimitiveMesh::FigureLow);
    const MeshData rich = engine::mesh_builder::Build(PrimitiveMesh::Figure);
    EXPECT_LE(low.triangleCount(), 40u);
    EXPECT_GT(rich.triangleCount(), 2 * low.triangleCount());
    for (const MeshData* mesh : {&low, &rich}) {
        const engine::MeshBounds b = mesh->Bounds();
        EXPECT_NEAR(b.min.y, -0.5f, 1e-5f) << "feet on the floor face";
        EXPECT_LE(b.max.y, 0.5f);
        EXPECT_GE(b.min.x, -0.5f);
        EXPECT_LE(b.max.x, 0.5f);
        int shirt = 0, painted = 0, swingLeft = 0, swingRight = 0;
        float pivot = 0.0f;
        for (const auto& v : mesh->vertices) {
            shirt += v.tint == 1.0f ? 1 : 0;
            painted += v.tint == 0.0f ? 1 : 0;
            if (v.swing == 0.0f) continue;
            // Arms (x < 0 turns one way, x > 0 the other) and, on the rich figure, legs.
            const bool arm = v.position.y > -0.1f;
            if (!arm) continue;
            (v.position.x > 0.0f ? swingRight : swingLeft) += v.swing == (v.position.x > 0.0f ? 1.0f : -1.0f) ? 1 : 0;
            pivot = v.swingPivot;
        }
        EXPECT_GT(shirt, 0);
        EXPECT_GT(painted, 0);
        EXPECT_GT(swingLeft, 0);
        EXPECT_EQ(swingLeft, swingRight) << "both arms swing, mirrored";
        EXPECT_NEAR(pivot, 1.15f / 1.6f - 0.5f, 1e-4f) << "about the shoulders";
        // Every face is lit from its own side: normals agree with the winding.
        for (size_t t = 0; t < mesh->triangleCount(); ++t) {
            const auto& a = mesh->Corner(t, 0);
            const Vector3 n =
                Vector3::Cross(mesh->Corner(t, 1).position - a.position, mesh->Corner(t, 2).position - a.position)
                    .normalized();
            EXPECT_GT(Vector3::Dot(n, a.normal), 0.9999f);
        }
    }
}
