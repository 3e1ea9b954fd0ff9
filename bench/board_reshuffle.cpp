// The board's worst frame: an automatic reshuffle that makes all 130 attempts (re-deal, free-tile pass,
// pair search, dark twins) on a 240-tile board, against the step-by-step reference doing the same work
// on the same objects.
#include <benchmark/benchmark.h>

#include "bench/board_bench_support.h"
#include "tests/unit/board/board_oracle.h"

namespace cubi::bench {
namespace {

// Gives every tile a face of its own: no deal can then make a free pair, so every reshuffle runs all
// 130 attempts. The board's code does not care what the face codes are.
void MakeUnpairable(MakeCube& board) {
    int code = 1000;
    for (int& t : board.childCubeObjType)
        if (t >= 1) t = code++;
}

void BM_BoardWorstFrame(benchmark::State& state) {
    const int level = Level240();
    if (level < 0) {
        state.SkipWithError("no 240-tile layout in LevelTable0");
        return;
    }
    BoardScene scene(level);
    scene.Settle();
    MakeUnpairable(*scene.board);
    // The same work, once outside the timing, to report how many attempts a frame makes.
    const int attempts = scene.board->AutoReshuffle();
    for (auto _ : state) {
        MakeCube::RepTime = 1e-6f;
        MakeCube::BusyTime = -1.0f;
        scene.world.RunFrame(1.0f / 60.0f);  // the frame in which the reshuffle fires
        benchmark::DoNotOptimize(scene.board->enPairHitX1);
    }
    state.counters["tiles"] = MakeCube::CardAmount;
    state.counters["attempts"] = attempts;
}
BENCHMARK(BM_BoardWorstFrame)->Unit(benchmark::kMillisecond);

// The reference does each attempt in full, as written: collect, 300 swaps, write back, glide starts
// and names for every tile, a full pass showing or hiding every twin, the pair search scanning the grid
// for every free tile.
void BM_ReferenceWorstFrame(benchmark::State& state) {
    const int level = Level240();
    if (level < 0) {
        state.SkipWithError("no 240-tile layout in LevelTable0");
        return;
    }
    BoardScene scene(level);
    scene.Settle();
    MakeCube& b = *scene.board;
    MakeUnpairable(b);
    oracle::Board ref;
    ref.DefMaxX = MakeCube::DefMaxX;
    ref.DefMaxY = MakeCube::DefMaxY;
    ref.DefMaxZ = MakeCube::DefMaxZ;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            for (int z = 0; z < 20; ++z) {
                ref.childCubeObjIdx[x][y][z] =
                    b.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))];
                ref.childCubeObjType[x][y][z] =
                    b.childCubeObjType[static_cast<std::size_t>(BoardCell(x, y, z))];
            }
    const int tiles = MakeCube::CardDefAmount;
    for (auto _ : state) {
        for (int attempt = 0; attempt < 130; ++attempt) {
            for (int n = 1; n <= tiles; ++n)
                ref.tilePosition[static_cast<std::size_t>(n)] = b.Tile(n)->position();
            ref.RandomStartup();
            for (int n = 1; n <= tiles; ++n) b.Tile(n)->SetName(ref.tileName[static_cast<std::size_t>(n)]);
            Log::Info("RandomStartup");
            ref.MaskCanbeSelect();
            for (int n = 1; n <= tiles; ++n)
                b.DarkTwin(n)->SetActive(ref.darkShown[static_cast<std::size_t>(n)]);
            if (ref.CheckAllEnPair() > 0) break;
        }
        benchmark::DoNotOptimize(ref.enPairHitX1);
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_ReferenceWorstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubi::bench

BENCHMARK_MAIN();
