// Saving the level in progress, as the play scene does after a match, on a board of 144 tiles with 70
// matches and 3 reshuffles behind it (the largest save a level makes):
//   BM_LevelSaveText     turning the save into its text
//   BM_LevelSaveHandOff  what the frame pays: the text, handed to the background writer
//   BM_LevelSaveDurable  the writer's whole job, waited for: write, fsync of the file and its folder
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/atomic_file.h"
#include "play/level_resume.h"

namespace {

cubi::play::LevelSave BigSave() {
    cubi::play::LevelSave s;
    s.theme = 12;
    s.newThemes = true;
    s.level = 200;
    s.levelNumber = 621;
    auto cell = [](int i, int face) {
        return cubi::CellFace{1 + i % 17, 1 + (i / 17) % 7, 1 + i / 119, face};
    };
    for (int i = 0; i < 144; ++i) s.cells.push_back(cell(i, 1 + i % 34));
    for (int m = 0; m < 70; ++m)
        s.undo.push_back({cubi::BoardStep::Kind::Match, {cell(2 * m, 5), cell(2 * m + 1, 5)}, {}});
    for (int r = 0; r < 3; ++r) s.undo.push_back({cubi::BoardStep::Kind::Reshuffle, s.cells, s.cells});
    s.seconds = 612.5f;
    return s;
}

void BM_LevelSaveText(benchmark::State& state) {
    const auto save = BigSave();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = cubi::play::LevelSaveToText(save);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

std::string ScratchFile(const char* name) {
    const auto dir =
        std::filesystem::path(CUBI_BINARY_DIR) / "bench-scratch" / fmt::format("{}-{}", name, ::getpid());
    return (dir / "resume.json").string();
}

void BM_LevelSaveHandOff(benchmark::State& state) {
    const std::string file = ScratchFile("level-handoff");
    const auto save = BigSave();
    for (auto _ : state) cubi::BackgroundFileWriter::Write(file, cubi::play::LevelSaveToText(save), "bench");
    cubi::BackgroundFileWriter::Flush();
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}

void BM_LevelSaveDurable(benchmark::State& state) {
    const auto dir =
        std::filesystem::path(CUBI_BINARY_DIR) / "bench-scratch" / fmt::format("level-save-{}", ::getpid());
    const std::string file = (dir / "resume.json").string();
    const auto save = BigSave();
    std::string error;
    for (auto _ : state) {
        if (!cubi::WriteFileAtomically(file, cubi::play::LevelSaveToText(save), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_LevelSaveText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSaveHandOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSaveDurable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
