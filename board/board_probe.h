// Driving the board from outside as a player would: an independent reading of which tiles are free and
// which free pairs exist (so a test driver never trusts the board's own search), and where on screen a
// tile can be tapped so that the tap ray reaches that very tile.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/math/vector.h"

namespace cubi {

class MakeCube;
class Object;
struct Camera;

struct ProbeTile {
    int x = 0, y = 0, z = 0;
    int face = 0;
    bool operator==(const ProbeTile&) const = default;
};

// Every cell of the board's grid holding a face, ordered by y, then z, then x.
std::vector<ProbeTile> ProbeTilesOf(const MakeCube& board);

// A tile is free when at least one of its row neighbours (x - 1, x + 1) and at least one of the
// neighbours across the rows of its layer (z - 1, z + 1) is empty.
std::vector<bool> ProbeFreeTiles(const std::vector<ProbeTile>& tiles);

// Every pair of free tiles with one face, as indices into tiles: each face's free tiles taken two by
// two in list order, so no tile appears twice.
std::vector<std::pair<int, int>> ProbeFreePairs(const std::vector<ProbeTile>& tiles);

// A screen point (pixels, bottom-left origin) whose ray through the camera hits target first, tried
// over points on the faces of its box collider, the faces turned to the camera first. None when the
// target is off screen, hidden behind other colliders or has no collider.
std::optional<Vector2> ProbeTapPoint(const Camera& camera, Object& target);

}  // namespace cubi
