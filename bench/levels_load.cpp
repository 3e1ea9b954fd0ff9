// Start-up cost of the level tables: building all ten from the embedded data, as TabDef0 does once.
#include <benchmark/benchmark.h>

#include "levels/layout_decoder.h"
#include "levels/level_tables.h"

namespace {

void BM_LoadAllLevelTables(benchmark::State& state) {
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = 0;
        for (int t = 0; t < cubi::kLevelTableCount; ++t) {
            auto table = cubi::BuildLevelTable(static_cast<cubi::LevelTableId>(t));
            entries += table.size();
            benchmark::DoNotOptimize(table.data());
        }
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LoadAllLevelTables)->Unit(benchmark::kMicrosecond);

// Decoding one large layout, as the board does at every level start.
void BM_DecodeLayout(benchmark::State& state) {
    const std::string& layout = cubi::LevelTable31::TabDef0()[239];
    for (auto _ : state) {
        auto d = cubi::DecodeLayout(layout);
        benchmark::DoNotOptimize(d.tiles);
    }
}
BENCHMARK(BM_DecodeLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
