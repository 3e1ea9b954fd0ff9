// Creating every tile of a 240-tile level (start-up step 1000: tiles, dark twins, paths and markers),
// and the memory the board's arrays and those objects take.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/board_bench_support.h"

namespace {
std::atomic<long long> g_liveBytes{0};
}

// Counts heap bytes in use, so the benchmark can report what creating the board costs in memory. The
// replacement pairs malloc and free itself; the compiler cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_liveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace cubi::bench {
namespace {

void BM_CreateTiles240(benchmark::State& state) {
    const int level = Level240();
    if (level < 0) {
        state.SkipWithError("no 240-tile layout in LevelTable0");
        return;
    }
    long long boardBytes = 0, objectBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long long before = g_liveBytes;
        auto scene = std::make_unique<BoardScene>(level);
        const long long afterBoard = g_liveBytes;
        state.ResumeTiming();
        scene->world.RunFrame(1.0f / 60.0f);  // step 1000
        state.PauseTiming();
        boardBytes = afterBoard - before;
        objectBytes = g_liveBytes - afterBoard;
        if (scene->board->RunStep != 1001 || !scene->board->Tile(240))
            state.SkipWithError("tiles not created");
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["board_KiB"] = static_cast<double>(boardBytes) / 1024.0;
    state.counters["tiles_KiB"] = static_cast<double>(objectBytes) / 1024.0;
    state.counters["total_MiB"] = static_cast<double>(boardBytes + objectBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CreateTiles240)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cubi::bench

BENCHMARK_MAIN();
