#pragma once
// Low-poly meshes built in code from primitives. Every primitive fits the unit box
// [-0.5, 0.5]³ centred on the origin (the plane is the unit square at y = 0 facing
// +Y), so a renderer's size scales it directly. Faces are flat: each face (a
// triangle, or a flat quad of two) has its own vertices with the face normal, and
// triangles index them, so a quad costs four vertices instead of six (the software
// renderer's time goes mostly into vertices). Each vertex also carries the
// averaged normal of all faces meeting at its position, which the outline pushes
// the hull along so the outline has no cracks at hard edges.
//
// Vertices may carry their own paint: a colour shown where the instance's colour does
// not tint them (a figure's skin and trousers under a shirt of the instance's colour),
// an opacity (a disc's soft rim), and a swing: vertices marked +1 or -1 turn by the
// instance's swing angle, the other way round for -1, about the local x axis through
// their pivot height (arms and legs of a walking figure).
//
// Figure (a small person: legs, body, head, arms with hands, about 200 triangles) and
// FigureLow (the same in 40) fill the unit box standing on its floor face, facing +Z;
// sized (0.8, 1.6, 0.8) they are a 1.6 tall shopper. Disc is a flat round shadow at
// y = 0 facing +Y, opaque in the middle and fading to nothing at its rim.
#include <cstdint>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/vector.h"

namespace engine {

enum class PrimitiveMesh : uint8_t {
    Box,
    RoundedBox,
    Capsule,
    Cylinder,
    Sphere,
    Cone,
    Plane,
    Figure,
    FigureLow,
    Disc,
    Torus
};
inline constexpr int kPrimitiveMeshCount = 11;

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr bool defined = true;
    static constexpr std::pair<PrimitiveMesh, const char*> values[] = {
        {PrimitiveMesh::Box, "Box"},
        {PrimitiveMesh::RoundedBox, "RoundedBox"},
        {PrimitiveMesh::Capsule, "Capsule"},
        {PrimitiveMesh::Cylinder, "Cylinder"},
        {PrimitiveMesh::Sphere, "Sphere"},
        {PrimitiveMesh::Cone, "Cone"},
        {PrimitiveMesh::Plane, "Plane"},
        {PrimitiveMesh::Figure, "Figure"},
        {PrimitiveMesh::FigureLow, "FigureLow"},
        {PrimitiveMesh::Disc, "Disc"},
        {PrimitiveMesh::Torus, "Torus"},
    };
};

struct MeshVertex {
    Vector3 position;
    Vector3 normal;                   // the face's
    Vector3 smoothNormal;             // averaged over the faces sharing the position
    Vector3 paint{1.0f, 1.0f, 1.0f};  // own colour, shown as far as tint is below 1
    float tint = 1.0f;                // 1: the instance's colour; 0: the paint
    float alpha = 1.0f;               // times the instance's opacity
    float swing = 0.0f;               // -1, 0 or +1 (see the top of the file)
    float swingPivot = 0.0f;          // height of the swing's axis, unit box
};

struct MeshBounds {
    Vector3 min, max;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle, counter-clockwise seen from outside

    size_t triangleCount() const { return indices.size() / 3; }
    // Corner k (0 to 2) of a triangle.
    const MeshVertex& Corner(size_t triangle, int k) const {
        return vertices[indices[triangle * 3 + static_cast<size_t>(k)]];
    }
    MeshBounds Bounds() const;
};

namespace mesh_builder {

MeshData Box();
// A box with its edges cut at 45° (bevel as a fraction of the unit size).
MeshData RoundedBox(float bevel = 0.12f);
// Vertical capsule filling the unit box: caps a quarter of the height each, so a
// size of (d, 2d, d) gives round caps (the usual proportion of a body).
MeshData Capsule(int segments = 8, int capRings = 2);
MeshData Cylinder(int segments = 10);
MeshData Sphere(int segments = 8, int rings = 5);
MeshData Cone(int segments = 10);
MeshData Plane();
// A small person; `low` keeps it within 40 triangles.
MeshData Figure(bool low);
MeshData Disc(int segments = 12);
// A flat ring around Y (a turntable's rim, a tyre): the tube's centre circle has
// radius kTorusCentreRadius and the tube is kTorusTubeRadius wide across and the full
// unit height tall, so a size of (d, h, d) gives a ring d across and h thick.
inline constexpr float kTorusTubeRadius = 0.125f;
inline constexpr float kTorusCentreRadius = 0.5f - kTorusTubeRadius;
MeshData Torus(int segments = 12, int tubeSegments = 8);

MeshData Build(PrimitiveMesh kind);

}  // namespace mesh_builder

}  // namespace engine
