// The outer loop that the scenario commands which play free pairs share ("play" by taps, "keyplay" by
// keys): the count of pairs, waiting for the board to take taps, waiting out an automatic re-deal, and
// the end of the board. How one pair is reached and matched is the command's own.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario.h"
#include "board/board_probe.h"

namespace cubi {

class MakeCube;

constexpr float kSettleTimeout = 30.0f;  // game seconds to wait for the board to take taps
constexpr float kReshuffleWait = 6.0f;   // an automatic reshuffle comes at most 1.5 s + 0.5 s later

// What a pair player returns when it matched nothing but the board should be read again.
constexpr int kLookAgain = -1;

// Matches one of the free pairs of a board that takes taps. Returns kScenarioOk once the pair is gone,
// kLookAgain to read the board afresh, or a failure with its message. It may update board, tiles and
// pairs as it waits.
using PlayOnePair =
    std::function<int(MakeCube*& board, std::vector<ProbeTile>& tiles,
                      std::vector<std::pair<int, int>>& pairs, int played, std::string& message)>;

// Runs "COMMAND PAIRS" (a count or "all"): plays pairs with playOne until that many are matched or,
// for "all", the board is empty.
int PlayFreePairs(ScenarioHost& host, const std::vector<std::string>& args, const std::string& command,
                  std::string& message, const PlayOnePair& playOne);

}  // namespace cubi
