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
    // The directions u and v grow in across this vertex's side (zero where unused), so the
    // shader can turn each side's picture upright whichever way the object is turned.
    float rx = 0, ry = 0, rz = 0;
    float ux = 0, uy = 0, uz = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles, counter-clockwise as seen from outside
    bool twoSided = false;
    bool orientFaces = false;  // turn each side's picture upright in the world (needs r and u)
};

// A cube with rounded edges (radius as a fraction of the side) and the picture once on each side.
// When drawn, each side's picture is turned upright in the world, however the cube is rotated: on the
// vertical sides its top points up, on the top and bottom it points away from and towards a viewer
// standing on the -Z side (the front) and leaning over. A radius of 0 gives a plain box, one quad a side.
MeshData BuildRoundedCube(float radius = 0.07f, int edgeSegments = 3);
MeshData BuildQuad();  // in the XY plane, facing -Z (towards a camera looking along +Z)
MeshData BuildRing(float innerRadius = 0.4f, int segments = 48);
MeshData BuildSphere(int slices = 24, int stacks = 16);

// Names "cube", "quad", "ring", "sphere" are built in; others may be added before the first frame.
void RegisterMesh(const std::string& name, MeshData mesh);
const MeshData* FindMesh(const std::string& name);
std::vector<std::string> MeshNames();

}  // namespace cubi::render
