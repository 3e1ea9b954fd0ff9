// Planning taps on the board as a player would: when the board and the play input take a tap, which free
// pair can be seen and where on screen to tap it, and turning the view when none can. Shared by the
// scenario commands and the self-playing demo.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "board/board_probe.h"
#include "platform/math/vector.h"

namespace cubi {

class MakeCube;
class Object;

struct TapPlan {
    ProbeTile a, b;
    Vector2 pointA, pointB;
};

MakeCube* FindBoard();
Object* TileAt(const MakeCube& board, int x, int y, int z);
// The play controller reads taps only once play has begun and after its hold-off since the last tap.
bool InputTakesTaps();
// The orbit rig eases the view towards its target; a tap point is only good once the view holds still.
// Compares the view with the frame before; call it every frame while waiting.
bool CameraAtRest();
// Built, no flight under way, no countdown that refuses taps or is about to change the board, view still.
bool TakesTaps(const MakeCube& board);
std::optional<TapPlan> FindTappablePair(const MakeCube& board, const std::vector<ProbeTile>& tiles,
                                        const std::vector<std::pair<int, int>>& pairs);
// Turns the view until a free pair shows; none when no view shows one.
std::optional<TapPlan> TurnViewForPair(const MakeCube& board, const std::vector<ProbeTile>& tiles,
                                       const std::vector<std::pair<int, int>>& pairs);

}  // namespace cubi
