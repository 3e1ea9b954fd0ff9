// The outside reading of the board used by the scenario driver.
#include "board/board_probe.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui_events.h"

namespace cubi {

// Reads the face codes by cell, over the whole grid and not just the layout's extents; a code
// below 1 counts as an empty cell.
std::vector<ProbeTile> ProbeTilesOf(const MakeCube& board) {
    std::vector<ProbeTile> out;
    for (int y = 0; y < kBoardGrid; ++y)
        for (int z = 0; z < kBoardGrid; ++z)
            for (int x = 0; x < kBoardGrid; ++x) {
                const int face = board.childCubeObjType[static_cast<std::size_t>(BoardCell(x, y, z))];
                if (face >= 1) out.push_back({x, y, z, face});
            }
    return out;
}

// Works from the list alone: a neighbour missing from it counts as empty. Layers above and below
// play no part. With tiles at x 1, 2 and 3 in one row, the middle one is blocked even if both its
// z neighbours are empty.
std::vector<bool> ProbeFreeTiles(const std::vector<ProbeTile>& tiles) {
    std::set<std::tuple<int, int, int>> occupied;
    for (const ProbeTile& t : tiles) occupied.insert({t.x, t.y, t.z});
    auto has = [&](int x, int y, int z) { return occupied.count({x, y, z}) != 0; };
    std::vector<bool> free(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const ProbeTile& t = tiles[i];
        // Set lookups take any coordinates, so x - 1 at the edge simply finds nothing and needs no
        // bounds check.
        const bool rowOpen = !has(t.x - 1, t.y, t.z) || !has(t.x + 1, t.y, t.z);
        const bool acrossOpen = !has(t.x, t.y, t.z - 1) || !has(t.x, t.y, t.z + 1);
        free[i] = rowOpen && acrossOpen;
    }
    return free;
}

std::vector<std::pair<int, int>> ProbeFreePairs(const std::vector<ProbeTile>& tiles) {
    const std::vector<bool> free = ProbeFreeTiles(tiles);
    std::map<int, int> waiting;  // face -> index of a free tile still without partner
    std::vector<std::pair<int, int>> pairs;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!free[i]) continue;
        auto it = waiting.find(tiles[i].face);
        if (it == waiting.end()) {
            waiting[tiles[i].face] = static_cast<int>(i);
        } else {
            pairs.emplace_back(it->second, static_cast<int>(i));
            // Forgetting the partner lets a third tile open a new pair: free tiles 0, 4, 7 and 9
            // of one face give (0, 4) and (7, 9), and a leftover without partner gives none.
            waiting.erase(it);
        }
    }
    return pairs;
}

std::optional<Vector2> ProbeTapPoint(const Camera& camera, Object& target) {
    if (!target.collider || !target.activeInHierarchy() || !camera.owner) return std::nullopt;
    const Collider& c = *target.collider;
    const Vector3 half = c.size * 0.5f;
    const Vector3 cameraPos = camera.owner->position();
    struct Sample {
        Vector3 world;
        float facing;
    };
    std::vector<Sample> samples;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const float offsets[3] = {0.0f, -0.3f, 0.3f};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        const Vector3 u = n.x != 0 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        // Together u and v span the face: y and z for an x normal, x and z for a y normal, x and y
        // for a z normal.
        const Vector3 v = n.z != 0 ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
        // Pulled in by two percent, so that the sample lies just inside the box and not on its
        // surface.
        const Vector3 faceCentre = c.center + Vector3::Scale(n, half) * 0.98f;
        const Vector3 worldNormal = target.TransformDirection(n);
        const Vector3 toCamera = (cameraPos - target.TransformPoint(faceCentre)).Normalized();
        const float facing = Vector3::Dot(worldNormal, toCamera);
        if (facing <= 0.0f) continue;  // faces turned away cannot be hit first
        for (float a : offsets)
            for (float b : offsets) {
                // An offset of 0.3 lands 0.6 of the half extent from the centre. Such points lose
                // 1.0 in score; with a unit normal facing is at most 1, so they fall behind the
                // centres, which all score above zero.
                const Vector3 local =
                    faceCentre + Vector3::Scale(u, half) * (2.0f * a) + Vector3::Scale(v, half) * (2.0f * b);
                // Centres first, then the points around them.
                samples.push_back({target.TransformPoint(local), facing - (a != 0 || b != 0 ? 1.0f : 0.0f)});
            }
    }
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Sample& l, const Sample& r) { return l.facing > r.facing; });
    for (const Sample& s : samples) {
        const Vector3 screen = camera.WorldToScreenPoint(s.world);
        if (screen.z <= 0) continue;
        if (screen.x < 0 || screen.y < 0 || screen.x >= static_cast<float>(Screen::width) ||
            screen.y >= static_cast<float>(Screen::height))
            continue;
        const Vector2 point{screen.x, screen.y};
        // A press over the heads-up display belongs to the display, not to the tile behind it.
        if (UIEvents::HitTest(point.x, point.y)) continue;
        RaycastHit hit;
        // Another collider in front makes the ray report a different object; then the next sample
        // is tried.
        if (Physics::Raycast(camera.ScreenPointToRay(point), hit) && hit.object == &target) return point;
    }
    return std::nullopt;
}

}  // namespace cubi
