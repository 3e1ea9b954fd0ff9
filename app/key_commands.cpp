// Scenario commands that play with the keyboard alone: "keyplay PAIRS" matches free pairs, chosen by the
// driver's own reading of the grid like "play", but reaches and taps each tile only with Tab and Enter,
// as a player without a mouse would.
#include <fmt/format.h>

#include "app/pair_play.h"
#include "app/scenario.h"
#include "app/tap_planner.h"
#include "board/board_probe.h"
#include "board/make_cube.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "play/tile_focus.h"

namespace cubi {
namespace {

void PressKey(ScenarioHost& host, Key key) {
    Input::FeedKey(key, true);
    Input::FeedKey(key, false);
    host.RunFrames(2);
}

bool FocusedOn(const ProbeTile& t) {
    using play::TileFocus;
    return TileFocus::FocusX == t.x && TileFocus::FocusY == t.y && TileFocus::FocusZ == t.z;
}

// Tabs round the free tiles until the ring is on t; false when a whole round passes without it.
bool TabTo(ScenarioHost& host, const ProbeTile& t, int freeTiles) {
    if (play::TileFocus::FocusX < 0) PressKey(host, Key::Tab);  // the first press shows the ring
    for (int i = 0; i <= freeTiles + 1 && !FocusedOn(t); ++i) PressKey(host, Key::Tab);
    return FocusedOn(t);
}

int KeyPlayCommand(ScenarioHost& host, const std::vector<std::string>& args, std::string& message) {
    return PlayFreePairs(
        host, args, "keyplay", message,
        [&host](MakeCube*& board, std::vector<ProbeTile>& tiles, std::vector<std::pair<int, int>>& pairs,
                int played, std::string& message) -> int {
            const std::vector<bool> free = ProbeFreeTiles(tiles);
            int freeTiles = 0;
            for (bool f : free) freeTiles += f ? 1 : 0;
            const ProbeTile a = tiles[static_cast<std::size_t>(pairs[0].first)];
            const ProbeTile b = tiles[static_cast<std::size_t>(pairs[0].second)];
            for (const ProbeTile* t : {&a, &b}) {
                if (!TabTo(host, *t, freeTiles)) {
                    message = fmt::format("after {} pairs Tab never reached the free tile at {} {} {}",
                                          played, t->x, t->y, t->z);
                    return kScenarioFailed;
                }
                if (t == &b)
                    host.RunUntil([&] { return (board = FindBoard()) && TakesTaps(*board); }, kSettleTimeout);
                PressKey(host, Key::Enter);
                if (!(board = FindBoard())) return kScenarioFailed;
                if (t == &a && MakeCube::SeledCount != 1) {
                    message =
                        fmt::format("Enter on the free tile at {} {} {} did not select it", a.x, a.y, a.z);
                    return kScenarioFailed;
                }
            }
            const auto cellA = static_cast<std::size_t>(BoardCell(a.x, a.y, a.z));
            const auto cellB = static_cast<std::size_t>(BoardCell(b.x, b.y, b.z));
            if (board->childCubeObjIdx[cellA] != -1 || board->childCubeObjIdx[cellB] != -1) {
                message = fmt::format("Enter on the pair at {} {} {} and {} {} {} did not remove it", a.x,
                                      a.y, a.z, b.x, b.y, b.z);
                return kScenarioFailed;
            }
            return kScenarioOk;
        });
}

}  // namespace

void RegisterKeyScenarioCommands() {
    RegisterScenarioCommand("keyplay", 1, 1, KeyPlayCommand);
}

}  // namespace cubi
