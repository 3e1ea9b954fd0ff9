// Saving a store the size of a well-played game's records (1,000 keys) to a file:
//   BM_PrefsSaveHandOff   what the frame pays: Save() hands the snapshot to the background writer
//   BM_PrefsSaveDurable   the writer's whole job, waited for: write, fsync of the file and its folder
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/prefs.h"

namespace {

std::filesystem::path OpenFullStore() {
    const auto dir =
        std::filesystem::path(CUBI_BINARY_DIR) / "bench-scratch" / fmt::format("prefs-{}", ::getpid());
    std::filesystem::create_directories(dir);
    cubi::Prefs::Open((dir / "prefs.json").string());
    for (int i = 0; i < 500; ++i) {
        cubi::Prefs::SetFloat(fmt::format("RecordTime{}_{}", i / 70, i % 70), 60.0f + i * 0.37f);
        cubi::Prefs::SetInt(fmt::format("RecordCount{}_{}", i / 70, i % 70), i % 17);
    }
    return dir;
}

void Close(benchmark::State& state, const std::filesystem::path& dir) {
    if (!cubi::Prefs::Flush()) state.SkipWithError("a save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir / "prefs.json"));
    const auto stats = cubi::Prefs::Stats();
    state.counters["disk_writes"] = static_cast<double>(stats.written);
    cubi::Prefs::UseMemoryOnly();
    std::filesystem::remove_all(dir);
}

void BM_PrefsSaveHandOff(benchmark::State& state) {
    const auto dir = OpenFullStore();
    int round = 0;
    for (auto _ : state) {
        cubi::Prefs::SetInt("RecordCount0_0", ++round);  // a save follows a change, as in play
        cubi::Prefs::Save();
    }
    Close(state, dir);
}
BENCHMARK(BM_PrefsSaveHandOff)->Unit(benchmark::kMicrosecond);

void BM_PrefsSaveDurable(benchmark::State& state) {
    const auto dir = OpenFullStore();
    int round = 0;
    for (auto _ : state) {
        cubi::Prefs::SetInt("RecordCount0_0", ++round);
        cubi::Prefs::Save();
        if (!cubi::Prefs::Flush()) {
            state.SkipWithError("Save() failed");
            break;
        }
    }
    Close(state, dir);
}
BENCHMARK(BM_PrefsSaveDurable)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
