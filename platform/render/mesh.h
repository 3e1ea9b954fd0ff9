// Built-in meshes and the mesh registry. Every mesh is unit sized around its origin (a cube spans
// -0.5..0.5) so a renderer's scale is its size. Vertices: position, normal, uv (0..1 over the picture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cubi::render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise as seen from outside
    bool twoSided = false;
};

// A cube with rounded edges (radius as a fraction of the side), the picture on each side once, turned
// so it stands upright when seen from the front, the sides and, tilting over, the top and bottom.
MeshData BuildRoundedCube(float radius = 0.07f, int edgeSegments = 3);
MeshData BuildQuad();  // in the XY plane, facing -Z (towards a camera looking along +Z)
MeshData BuildRing(float innerRadius = 0.4f, int segments = 48);
MeshData BuildSphere(int slices = 24, int stacks = 16);

// Names "cube", "quad", "ring", "sphere" are built in; others may be added before the first frame.
void RegisterMesh(const std::string& name, MeshData mesh);
const MeshData* FindMesh(const std::string& name);
std::vector<std::string> MeshNames();

}  // namespace cubi::render
