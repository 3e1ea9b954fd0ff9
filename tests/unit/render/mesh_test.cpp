// Built-in meshes: closed, outward-facing, inside their unit box, and the rounded cube's picture
// standing upright on each side as a viewer of that side sees it.
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/vector.h"

namespace cubi::render {
namespace {

Vector3 P(const MeshVertex& v) {
    return {v.px, v.py, v.pz};
}
Vector3 N(const MeshVertex& v) {
    return {v.nx, v.ny, v.nz};
}

// Counter-clockwise for a viewer outside means, in our left-handed world, that the usual cross
// product of the edges points into the mesh: front faces of GL (counter-clockwise on screen) after
// the view matrix turns the world right-handed.
void ExpectWindingFacesOut(const MeshData& m, const char* name) {
    int wrong = 0;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vector3 a = P(m.vertices[m.indices[t]]), b = P(m.vertices[m.indices[t + 1]]),
                c = P(m.vertices[m.indices[t + 2]]);
        Vector3 n =
            N(m.vertices[m.indices[t]]) + N(m.vertices[m.indices[t + 1]]) + N(m.vertices[m.indices[t + 2]]);
        Vector3 cross = Vector3::Cross(b - a, c - a);
        if (cross.SqrMagnitude() < 1e-12f) continue;  // degenerate slivers at the corners
        if (Vector3::Dot(cross, n) >= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
}

TEST(Mesh, RoundedCubeIsAClosedRoundedBox) {
    MeshData m = BuildRoundedCube(0.1f, 3);
    ASSERT_FALSE(m.vertices.empty());
    for (const MeshVertex& v : m.vertices) {
        Vector3 p = P(v), n = N(v);
        EXPECT_LE(std::fabs(p.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.y), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(p.z), 0.5f + 1e-5f);
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(n, p), 0.0f) << "normals point out";
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.v, 0.0f);
        EXPECT_LE(v.v, 1.0f);
    }
    // The corner is rounded: no vertex reaches the sharp corner of the box.
    float maxCorner = 0;
    for (const MeshVertex& v : m.vertices) maxCorner = std::max(maxCorner, P(v).Magnitude());
    EXPECT_LT(maxCorner, std::sqrt(0.75f) - 0.03f);
    ExpectWindingFacesOut(m, "cube");
}

TEST(Mesh, OtherBuiltInsFaceOut) {
    ExpectWindingFacesOut(BuildQuad(), "quad");
    ExpectWindingFacesOut(BuildRing(), "ring");
    ExpectWindingFacesOut(BuildSphere(), "sphere");
    for (const char* name : {"cube", "quad", "ring", "sphere"}) EXPECT_NE(FindMesh(name), nullptr) << name;
    EXPECT_EQ(FindMesh("teapot"), nullptr);
}

// Each side's u and v run along the directions its vertices carry, which the shader turns upright;
// the plain box drawn for far-off tiles lays its pictures out as the rounded cube does.
TEST(Mesh, CubeSidesCarryTheFrameTheirPictureIsLaidOutIn) {
    const struct {
        const char* name;
        MeshData mesh;
        int vertices;
    } cubes[] = {{"rounded", BuildRoundedCube(), -1}, {"plain box", BuildRoundedCube(0, 3), 24}};
    for (const auto& c : cubes) {
        SCOPED_TRACE(c.name);
        const MeshData& m = c.mesh;
        EXPECT_TRUE(m.orientFaces);
        if (c.vertices > 0) {
            EXPECT_EQ(static_cast<int>(m.vertices.size()), c.vertices);
            EXPECT_EQ(m.indices.size(), 36u) << "two triangles a side";
        }
        ExpectWindingFacesOut(m, c.name);
        int flat = 0;
        for (const MeshVertex& v : m.vertices) {
            Vector3 r{v.rx, v.ry, v.rz}, u{v.ux, v.uy, v.uz}, p = P(v);
            Vector3 side = Vector3::Cross(u, r);  // outward, in our left-handed world
            ASSERT_NEAR(side.Magnitude(), 1.0f, 1e-5f);
            EXPECT_GT(Vector3::Dot(side, N(v)), 0.0f) << "a vertex carries the frame of its own side";
            if (Vector3::Dot(N(v), side) < 0.999f) continue;  // bevels: rounded normals
            ++flat;
            EXPECT_NEAR(v.u, Vector3::Dot(p, r) + 0.5f, 1e-4f);
            EXPECT_NEAR(v.v, Vector3::Dot(p, u) + 0.5f, 1e-4f);
            EXPECT_GE(v.u, 0.0f);
            EXPECT_LE(v.u, 1.0f);
        }
        EXPECT_GE(flat, 24);
    }
}

}  // namespace
}  // namespace cubi::render
