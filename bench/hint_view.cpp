// Choosing the view for a hint on the 240-tile level: every candidate view casts rays at both tiles of
// the pair, so this is the frame's extra work in the frame a hint appears.
#include "play/hint_view.h"

#include <benchmark/benchmark.h>

#include "board_bench_support.h"

using namespace cubi;

static void BM_BestViewForAHintOn240Tiles(benchmark::State& state) {
    bench::BoardScene scene(bench::Level240());
    scene.Settle();
    MakeCube& b = *scene.board;
    auto tileAt = [&](int x, int y, int z) {
        return b.Tile(b.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))]);
    };
    Object* first = tileAt(b.enPairHitX1, b.enPairHitY1, b.enPairHitZ1);
    Object* second = tileAt(b.enPairHitX2, b.enPairHitY2, b.enPairHitZ2);
    if (!first || !second) {
        state.SkipWithError("the level has no free pair after dealing");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(play::BestViewOf(*first, *second, {0, -0.6f, 0}, 19, {0, 60}, 45, 60));
    }
}
BENCHMARK(BM_BestViewForAHintOn240Tiles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
