// Scenario commands that need the board: tap a tile by its cell, play free pairs as a player would, and
// print the board. Pairs are chosen by the driver's own reading of the grid (board/board_probe.h), never
// by the board's search, and every tap goes through the screen and the play input like a finger's.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "app/pair_play.h"
#include "app/scenario.h"
#include "app/tap_planner.h"
#include "board/board_probe.h"
#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace cubi {
namespace {

constexpr float kOcclusionWait = 0.6f;  // removed tiles shrink away within 0.5 s

std::string CellText(const ProbeTile& t) {
    return fmt::format("{} {} {}", t.x, t.y, t.z);
}

int TileCommand(ScenarioHost& host, const std::vector<std::string>& args, std::string& message) {
    int x, y, z;
    if (!ParseScenarioInt(args[0], x) || !ParseScenarioInt(args[1], y) || !ParseScenarioInt(args[2], z)) {
        message = "tile needs three whole numbers X Y Z";
        return kScenarioScriptError;
    }
    MakeCube* board = FindBoard();
    if (!board) {
        message = "no board: \"Scripts\" has no MakeCube in this scene";
        return kScenarioFailed;
    }
    Object* tile = TileAt(*board, x, y, z);
    if (!tile) {
        message = fmt::format("no tile at {} {} {}", x, y, z);
        return kScenarioFailed;
    }
    Camera* camera = MainCamera();
    auto point = camera ? ProbeTapPoint(*camera, *tile) : std::nullopt;
    if (!point) {
        message = fmt::format("the tile at {} {} {} ({}) is off screen or hidden behind others", x, y, z,
                              tile->name());
        return kScenarioFailed;
    }
    host.RunUntil([] { return InputTakesTaps() && CameraAtRest(); }, kSettleTimeout);
    if (auto again = ProbeTapPoint(*MainCamera(), *tile)) point = again;
    host.Tap(*point);
    return kScenarioOk;
}

int PlayCommand(ScenarioHost& host, const std::vector<std::string>& args, std::string& message) {
    return PlayFreePairs(
        host, args, "play", message,
        [&host](MakeCube*& board, std::vector<ProbeTile>& tiles, std::vector<std::pair<int, int>>& pairs,
                int played, std::string& message) -> int {
            std::optional<TapPlan> plan = FindTappablePair(*board, tiles, pairs);
            if (!plan) {
                // Shrinking tiles of the last match may still cover the pair for a moment.
                host.RunUntil([] { return false; }, kOcclusionWait);
                if (!(board = FindBoard())) return kLookAgain;
                tiles = ProbeTilesOf(*board);
                pairs = ProbeFreePairs(tiles);
                plan = FindTappablePair(*board, tiles, pairs);
                if (!plan) plan = TurnViewForPair(*board, tiles, pairs);
                if (!plan) {
                    message =
                        fmt::format("after {} pairs none of the {} free pairs can be tapped from any view",
                                    played, pairs.size());
                    return kScenarioFailed;
                }
            }
            const std::string nameA = TileAt(*board, plan->a.x, plan->a.y, plan->a.z)->name();
            host.Tap(plan->pointA);
            host.RunUntil([] { return InputTakesTaps() && CameraAtRest(); }, kSettleTimeout);
            if (!(board = FindBoard()) || MakeCube::SeledCount != 1 || board->SeledName0 != nameA) {
                message = fmt::format("tapping the free tile at {} did not select it", CellText(plan->a));
                return kScenarioFailed;
            }
            // The first tap may have started something (the hint going away); aim again.
            if (Object* tb = TileAt(*board, plan->b.x, plan->b.y, plan->b.z); tb && MainCamera())
                if (auto pb = ProbeTapPoint(*MainCamera(), *tb)) plan->pointB = *pb;
            host.Tap(plan->pointB);
            board = FindBoard();
            const auto cellA = static_cast<std::size_t>(BoardCell(plan->a.x, plan->a.y, plan->a.z));
            const auto cellB = static_cast<std::size_t>(BoardCell(plan->b.x, plan->b.y, plan->b.z));
            if (!board || board->childCubeObjIdx[cellA] != -1 || board->childCubeObjIdx[cellB] != -1) {
                message = fmt::format("tapping the pair at {} and {} did not remove it (selected: {} {})",
                                      CellText(plan->a), CellText(plan->b), MakeCube::SeledCount,
                                      board ? board->SeledName0 : std::string("-"));
                return kScenarioFailed;
            }
            return kScenarioOk;
        });
}

// Dumps kept by "dump board as NAME", for "dump board like NAME" to compare with.
std::map<std::string, std::vector<std::string>>& KeptDumps() {
    static std::map<std::string, std::vector<std::string>> dumps;
    return dumps;
}

// dump board: print it; dump board as NAME: keep it under NAME instead; dump board like NAME: fail
// unless the board now dumps exactly as the one kept under NAME.
int DumpCommand(ScenarioHost& host, const std::vector<std::string>& args, std::string& message) {
    const bool keep = args.size() == 3 && args[1] == "as";
    const bool compare = args.size() == 3 && args[1] == "like";
    if (args[0] != "board" || (args.size() != 1 && !keep && !compare)) {
        message = "dump takes \"board\", \"board as NAME\" or \"board like NAME\"";
        return kScenarioScriptError;
    }
    if (compare && !KeptDumps().count(args[2])) {
        message = "no board dump was kept as '" + args[2] + "'";
        return kScenarioScriptError;
    }
    MakeCube* board = FindBoard();
    if (!board) {
        message = "no board: \"Scripts\" has no MakeCube in this scene";
        return kScenarioFailed;
    }
    const std::vector<ProbeTile> tiles = ProbeTilesOf(*board);
    const std::vector<bool> free = ProbeFreeTiles(tiles);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        lines.push_back(
            fmt::format("tile {} {} {}", CellText(tiles[i]), tiles[i].face, free[i] ? "free" : "blocked"));
    lines.push_back(fmt::format("pairs {}", ProbeFreePairs(tiles).size()));
    if (keep) {
        KeptDumps()[args[2]] = std::move(lines);
    } else if (compare) {
        const std::vector<std::string>& kept = KeptDumps()[args[2]];
        for (std::size_t i = 0; i < std::max(kept.size(), lines.size()); ++i) {
            const std::string was = i < kept.size() ? kept[i] : "(nothing)";
            const std::string now = i < lines.size() ? lines[i] : "(nothing)";
            if (was == now) continue;
            message = fmt::format("the board differs from '{}' at line {}: '{}' now, '{}' then", args[2],
                                  i + 1, now, was);
            return kScenarioFailed;
        }
    } else {
        for (const std::string& line : lines) host.Print(line);
    }
    return kScenarioOk;
}

}  // namespace

void RegisterBoardScenarioCommands() {
    RegisterScenarioCommand("tile", 3, 3, TileCommand);
    RegisterScenarioCommand("play", 1, 1, PlayCommand);
    RegisterScenarioCommand("dump", 1, 3, DumpCommand);
}

}  // namespace cubi
