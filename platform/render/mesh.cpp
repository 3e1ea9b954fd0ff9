// Mesh generation. The rounded cube is a subdivided cube whose points are pulled onto a box with
// rounded edges; its edge rows are spaced by equal angles, so the bevel shades smoothly with few rows.
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace cubi::render {

namespace {

// Builds triangle meshes in memory and keeps them in a registry looked up by name. The cube, ring
// and sphere place their vertices in regular rows, then join neighbours by index arithmetic;
// indices are 16 bits wide, so a mesh has to stay within 65536 vertices. The registry builds its
// own meshes on first use, whichever registry function is called first, and one mutex guards its
// map.
struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Normalize(V3 a) {
    float l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1.0f / l) : V3{0, 0, 0};
}

// Joins an n by n block of vertices, stored row by row from base, into two triangles a cell. Going
// right before up makes them counter-clockwise. With base 64 and n 8, at(1, 2) is 64 + 16 + 1 =
// 81.
void AddGridIndices(MeshData& m, std::uint16_t base, int n) {
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            auto at = [&](int a, int b) { return static_cast<std::uint16_t>(base + b * n + a); };
            m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j),
                                               at(i + 1, j + 1), at(i, j + 1)});
        }
}

}  // namespace

// Each grid point on a face is clamped to an inner box, then put back radius away from it along
// the line between the two. In the flat middle that line is the face normal, so points stay put;
// towards an edge it tilts to 45 degrees, where the next face arrives at the same position and
// normal.
MeshData BuildRoundedCube(float radius, int edgeSegments) {
    radius = std::clamp(radius, 0.0f, 0.49f);
    // No radius, no rows along the edges: a plain box of one quad a side.
    edgeSegments = radius > 0 ? std::max(edgeSegments, 1) : 0;
    const float inner = 0.5f - radius;
    // The tangent turns equal angles into distances on the flat face: with radius 0.07 and 3
    // segments, 0, 15, 30 and 45 degrees give 0.43, 0.449, 0.470 and 0.5.
    auto row = [&](int j) {
        return edgeSegments > 0 ? inner + radius * std::tan(static_cast<float>(j) * 0.25f * 3.14159265f /
                                                            static_cast<float>(edgeSegments))
                                : inner;
    };
    // Face coordinates along one axis: the flat middle, then each edge's rows at equal angles.
    std::vector<float> t;
    for (int j = edgeSegments; j >= 0; --j) t.push_back(-row(j));
    for (int j = 0; j <= edgeSegments; ++j) t.push_back(row(j));
    const int n = static_cast<int>(t.size());

    struct Face {
        V3 normal, right, up;
    };
    // Right and up as a viewer facing each side of an unturned cube sees them (left-handed, Y up).
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top, upright for a viewer leaning over from the front
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // bottom, upright for a viewer looking up from the front
    };
    MeshData m;
    m.orientFaces = true;
    for (const Face& f : faces) {
        // Taken before this face adds its vertices. Faces share none, since each has its own uv
        // and directions.
        auto base = static_cast<std::uint16_t>(m.vertices.size());
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                V3 q = f.normal * 0.5f + f.right * t[static_cast<std::size_t>(i)] +
                       f.up * t[static_cast<std::size_t>(j)];
                V3 c{std::clamp(q.x, -inner, inner), std::clamp(q.y, -inner, inner),
                     std::clamp(q.z, -inner, inner)};
                V3 d = Normalize(V3{q.x - c.x, q.y - c.y, q.z - c.z});
                // Without a radius the inner box is the whole cube, so q equals c and Normalize
                // returned zero.
                if (radius <= 0) d = f.normal;
                V3 p = c + d * radius;
                if (radius <= 0) p = q;
                m.vertices.push_back({p.x, p.y, p.z, d.x, d.y, d.z, t[static_cast<std::size_t>(i)] + 0.5f,
                                      t[static_cast<std::size_t>(j)] + 0.5f, f.right.x, f.right.y, f.right.z,
                                      f.up.x, f.up.y, f.up.z});
            }
        AddGridIndices(m, base, n);
    }
    return m;
}

MeshData BuildQuad() {
    MeshData m;
    m.twoSided = true;
    m.vertices = {{-0.5f, -0.5f, 0, 0, 0, -1, 0, 0},
                  {0.5f, -0.5f, 0, 0, 0, -1, 1, 0},
                  {0.5f, 0.5f, 0, 0, 0, -1, 1, 1},
                  {-0.5f, 0.5f, 0, 0, 0, -1, 0, 1}};
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Vertices come in pairs, inner at 2i and outer at 2i + 1. Their uv follows the position, so the
// ring shows a cut-out of the picture instead of wrapping it round.
MeshData BuildRing(float innerRadius, int segments) {
    MeshData m;
    m.twoSided = true;
    segments = std::max(segments, 3);
    const float outer = 0.5f;
    // The extra step repeats the first pair after a full turn, so the last segment can use a + 2
    // and a + 3 without wrapping.
    for (int i = 0; i <= segments; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * 3.14159265f;
        float c = std::cos(a), s = std::sin(a);
        for (float r : {innerRadius, outer})
            m.vertices.push_back({c * r, s * r, 0, 0, 0, -1, c * r + 0.5f, s * r + 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
        auto a = static_cast<std::uint16_t>(i * 2);
        // Counter-clockwise as seen from -Z, where x is right and y up.
        m.indices.insert(m.indices.end(),
                         {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 3), a,
                          static_cast<std::uint16_t>(a + 3), static_cast<std::uint16_t>(a + 2)});
    }
    return m;
}

MeshData BuildSphere(int slices, int stacks) {
    MeshData m;
    slices = std::max(slices, 3);
    stacks = std::max(stacks, 2);
    for (int j = 0; j <= stacks; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(stacks);
        float phi = (v - 0.5f) * 3.14159265f;
        for (int i = 0; i <= slices; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(slices);
            // The minus sign makes u grow from left to right for a viewer on the -Z side: 0.25
            // lands on -X, 0.5 on -Z and 0.75 on +X.
            float th = -u * 2.0f * 3.14159265f;
            V3 n{std::cos(phi) * std::sin(th), std::sin(phi), std::cos(phi) * std::cos(th)};
            m.vertices.push_back({n.x * 0.5f, n.y * 0.5f, n.z * 0.5f, n.x, n.y, n.z, u, v});
        }
    }
    // One column more than slices: the last repeats the first one's positions with u 1 instead of
    // 0.
    const int row = slices + 1;
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            auto at = [&](int a, int b) { return static_cast<std::uint16_t>(b * row + a); };
            m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j),
                                               at(i + 1, j + 1), at(i, j + 1)});
        }
    return m;
}

namespace {
struct Registry {
    std::mutex mutex;
    std::map<std::string, MeshData> meshes;
    Registry() {
        meshes["cube"] = BuildRoundedCube();
        meshes["quad"] = BuildQuad();
        meshes["ring"] = BuildRing();
        meshes["sphere"] = BuildSphere();
    }
};
// A static local is constructed once even if threads race to the first call, so the constructor
// takes no lock.
Registry& Meshes() {
    static Registry r;
    return r;
}
}  // namespace

void RegisterMesh(const std::string& name, MeshData mesh) {
    Registry& r = Meshes();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.meshes[name] = std::move(mesh);
}

// The pointer is used after the lock is released. Map entries don't move when others are added,
// but registering the same name again changes the mesh behind it.
const MeshData* FindMesh(const std::string& name) {
    Registry& r = Meshes();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.meshes.find(name);
    return it == r.meshes.end() ? nullptr : &it->second;
}

std::vector<std::string> MeshNames() {
    Registry& r = Meshes();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& [name, mesh] : r.meshes) out.push_back(name);
    return out;
}

}  // namespace cubi::render
