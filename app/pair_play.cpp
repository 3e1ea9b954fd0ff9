// The shared loop of the pair-playing scenario commands.
#include "app/pair_play.h"

#include <fmt/format.h>

#include <climits>

#include "app/tap_planner.h"
#include "board/make_cube.h"

namespace cubi {

// Plays free pairs one round at a time: wait until the board takes taps, read its tiles afresh,
// then let playOne match a pair. The loop ends at the wanted count, at an empty board or at the
// first failure.
int PlayFreePairs(ScenarioHost& host, const std::vector<std::string>& args, const std::string& command,
                  std::string& message, const PlayOnePair& playOne) {
    // "all" keeps this limit, so in practice the empty board ends the loop.
    int wanted = INT_MAX;
    const bool all = args[0] == "all";
    if (!all && (!ParseScenarioInt(args[0], wanted) || wanted < 0)) {
        message = command + " needs a number of pairs or \"all\"";
        return kScenarioScriptError;
    }
    MakeCube* board = FindBoard();
    if (!board) {
        message = "no board: \"Scripts\" has no MakeCube in this scene";
        return kScenarioFailed;
    }
    int played = 0;
    while (played < wanted) {
        // The board is looked up at every test, because the frames run in between may replace it.
        if (!host.RunUntil([&] { return (board = FindBoard()) && TakesTaps(*board); }, kSettleTimeout)) {
            message =
                fmt::format("after {} pairs the board did not take taps within {} s", played, kSettleTimeout);
            return kScenarioFailed;
        }
        std::vector<ProbeTile> tiles = ProbeTilesOf(*board);
        if (tiles.empty()) {
            // An empty board is the goal of "all", but "play 5" on a board of three pairs fails
            // here after 3.
            if (all) return kScenarioOk;
            message = fmt::format("the board is empty after {} of {} pairs", played, wanted);
            return kScenarioFailed;
        }
        auto pairs = ProbeFreePairs(tiles);
        if (pairs.empty()) {
            // The board re-deals by itself when it has no free pair; give it the time that takes.
            const bool redealt = host.RunUntil(
                [&] {
                    return (board = FindBoard()) && TakesTaps(*board) &&
                           !ProbeFreePairs(ProbeTilesOf(*board)).empty();
                },
                kReshuffleWait);
            if (!redealt) {
                message = fmt::format("the board is stuck after {} pairs: no free pair among {} tiles",
                                      played, tiles.size());
                return kScenarioFailed;
            }
            // The re-deal made the tiles read above stale, so the round starts over and counts no
            // pair.
            continue;
        }
        const int status = playOne(board, tiles, pairs, played, message);
        // Nothing was matched, so played stays as it is.
        if (status == kLookAgain) continue;
        if (status != kScenarioOk) return status;
        ++played;
    }
    return kScenarioOk;
}

}  // namespace cubi
