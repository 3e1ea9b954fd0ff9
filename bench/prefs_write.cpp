// Cost of one durable save of a store the size of a well-played game's records (1,000 keys), including
// the fsync of the file and of its folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/prefs.h"

namespace {

void BM_PrefsSave1000Keys(benchmark::State& state) {
    const auto dir =
        std::filesystem::path(CUBI_BINARY_DIR) / "bench-scratch" / ("prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    cubi::Prefs::Open((dir / "prefs.json").string());
    for (int i = 0; i < 500; ++i) {
        cubi::Prefs::SetFloat("RecordTime" + std::to_string(i / 70) + "_" + std::to_string(i % 70),
                              60.0f + i * 0.37f);
        cubi::Prefs::SetInt("RecordCount" + std::to_string(i / 70) + "_" + std::to_string(i % 70), i % 17);
    }
    int round = 0;
    for (auto _ : state) {
        cubi::Prefs::SetInt("RecordCount0_0", ++round);  // a save follows a change, as in play
        if (!cubi::Prefs::Save()) {
            state.SkipWithError("Save() failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir / "prefs.json"));
    cubi::Prefs::UseMemoryOnly();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave1000Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
