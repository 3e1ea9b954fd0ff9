// Autoplay of every played layout with the game's own board: finishes each layout for a few seeds and
// reports automatic and requested reshuffles per table, and the time it took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/board_probe.h"
#include "board/make_cube.h"
#include "content/content.h"
#include "frontend/menu_script.h"
#include "frontend/state/play_state.h"
#include "levels/level_tables.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/time.h"

using namespace cubi;

namespace {

// When both flags stay false, the game either never started or ran into the frame limit; main
// reports that case as "not finished".
struct Outcome {
    bool cleared = false;
    bool stuck = false;
    int autoReshuffles = 0;
    int requestedReshuffles = 0;
    float gameSeconds = 0;
};

// Fixed step handed to every RunFrame call, so frame counts convert directly to game time: 30
// frames are one second, whatever the real speed of the run.
constexpr float kDt = 1.0f / 30.0f;

// Plays one layout in a fresh World by sending messages to the "Scripts" object. The board's
// timers and flags are static and outlive that World, so the values left by the previous game are
// set again here before the new board is created.
Outcome PlayOne(int theme, int level, unsigned seed) {
    Outcome out;
    Random::Seed(seed);
    Time::Reset();
    MakeCube::BusyTime = 0;
    MakeCube::RepTime = 0;
    MenuScript::SelNewVer = true;
    MenuScript::SelStyle = 0;
    PlayScript::ReshuffleCount = 1000;
    World world;
    world.Create("MjMastObj");
    world.Create("PathMastObj");
    MakeCube* board = world.Create("Scripts")->Add<MakeCube>();
    world.RunFrame(kDt);
    SendMessage(world.Find("Scripts"), "Start" + std::to_string(theme), level);
    // Waits at most 600 frames, or 20 game seconds, for the board to report its start. A board
    // that misses this returns the default Outcome and counts as a failure.
    for (int i = 0; i < 600 && !MakeCube::StartFlag; ++i) world.RunFrame(kDt);
    if (!MakeCube::StartFlag) return out;

    float prevRep = MakeCube::RepTime;
    float idleWithoutPair = 0;
    // The cap of 60000 frames is 2000 game seconds, which ends a game that neither clears nor gets
    // stuck.
    for (int frame = 0; frame < 60000; ++frame) {
        if (MakeCube::FinalFlag) {
            out.cleared = true;
            break;
        }
        // Counts the moment the timer turns positive, not each frame it runs: readings of 0, 0.5,
        // 0.4, 0 add one. A timer already running before the loop is not counted, because prevRep
        // starts from its current value.
        if (MakeCube::RepTime > 0 && prevRep <= 0) ++out.autoReshuffles;
        prevRep = MakeCube::RepTime;
        // Moves are chosen only when all four timers have run out and tiles remain.
        bool settled = MakeCube::BusyTime <= 0 && MakeCube::RepTime <= 0 && board->MaskCanbeSelectTime <= 0 &&
                       board->MoveTime <= 0 && MakeCube::CardAmount > 0;
        if (settled) {
            std::vector<ProbeTile> tiles = ProbeTilesOf(*board);
            auto pairs = ProbeFreePairs(tiles);
            if (!pairs.empty()) {
                idleWithoutPair = 0;
                // Both indexes refer to the tiles list taken this frame, so the two selections go
                // out together before the next RunFrame can change the board.
                for (int k : {pairs[0].first, pairs[0].second}) {
                    const ProbeTile& t = tiles[static_cast<std::size_t>(k)];
                    int n = board->childCubeObjIdx[static_cast<std::size_t>(BoardCell(t.x, t.y, t.z))];
                    // An index below 1 means there is no object to select, and that half of the
                    // pair is skipped.
                    Object* tile = n >= 1 ? board->childCubeObj[static_cast<std::size_t>(n)].get() : nullptr;
                    if (tile) SendMessage(world.Find("Scripts"), "SeledObject", tile->name());
                }
            } else {
                // Only settled frames without a pair add up, so a request needs about 31 of them;
                // finding a pair clears the sum.
                idleWithoutPair += kDt;
                if (idleWithoutPair > 1.0f) {
                    // Tested before the increment, so 20 requests are sent and the need for
                    // another marks the game stuck.
                    if (out.requestedReshuffles >= 20) {
                        out.stuck = true;
                        break;
                    }
                    ++out.requestedReshuffles;
                    SendMessage(world.Find("Scripts"), "SetReshuffle", 0);
                    idleWithoutPair = 0;
                }
            }
        }
        world.RunFrame(kDt);
    }
    out.gameSeconds = Time::time;
    return out;
}

// The theme is appended to "Start" to form the message name, so 10 sends "Start10"; the name is
// what --table must match exactly.
struct TableRun {
    const char* name;
    int theme;
    const std::vector<std::string>& (*table)();
};

}  // namespace

// Returns 0 when every game played was cleared, 1 when at least one was not, and 2 for bad
// arguments, which include an option missing its value.
int main(int argc, char** argv) {
    int seeds = 3;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seeds") && i + 1 < argc)
            seeds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--table") && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr, "usage: level_autoplay [--seeds N] [--table NAME]\n");
            return 2;
        }
    }
    Log::SetConsoleEnabled(false);
    RegisterBoardResources();
    const TableRun runs[] = {{"LevelTable0", 10, &LevelTable0::TabDef0},
                             {"LevelTable31", 11, &LevelTable31::TabDef0},
                             {"LevelTable32", 12, &LevelTable32::TabDef0}};
    auto start = std::chrono::steady_clock::now();
    int failures = 0, played = 0;
    for (const auto& run : runs) {
        if (!only.empty() && only != run.name) continue;
        const auto& table = run.table();
        int layouts = 0, autoTotal = 0, requestedTotal = 0, maxAuto = 0;
        for (int level = 0; level < static_cast<int>(table.size()); ++level) {
            // Entries equal to "z" are not played or counted, but level still advances, so
            // reported numbers remain positions in the table.
            if (table[static_cast<std::size_t>(level)] == "z") continue;
            ++layouts;
            for (int s = 1; s <= seeds; ++s) {
                Outcome o = PlayOne(run.theme, level, static_cast<unsigned>(s));
                ++played;
                autoTotal += o.autoReshuffles;
                requestedTotal += o.requestedReshuffles;
                if (o.autoReshuffles > maxAuto) maxAuto = o.autoReshuffles;
                if (!o.cleared) {
                    ++failures;
                    std::printf("%s[%d] seed %d: %s\n", run.name, level, s,
                                o.stuck ? "stuck" : "not finished");
                }
            }
        }
        std::printf(
            "%-13s %3d layouts x %d seeds: automatic reshuffles %d (max %d in one game), requested %d\n",
            run.name, layouts, seeds, autoTotal, maxAuto, requestedTotal);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d games, %d not cleared, %.1f s wall\n", played, failures, wall);
    return failures == 0 ? 0 : 1;
}
