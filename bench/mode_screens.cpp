// CPU of the challenge and random screens, without drawing (the world frame only; GL is not involved):
//
//   BM_RandomGridPageTurn     one page turn of the random grid: nine miniatures destroyed and built
//                             again, to the end of the frame that frees the old cubes. Target: 4 ms.
//   BM_ChallengePageTurn      one rebuild of a challenge page: 20 frames, their numbers, times and locks
//                             replaced, and the markers dressed again. Target: 1 ms.
//   BM_ChallengeIdleFrame     a frame of the challenge grid with nothing to do but keep the markers'
//                             look. Target: 0.05 ms.
//   BM_RandomGridSoftwareFrame   a page turn of the random grid drawn on the software rasteriser at
//                             1280x720 as the window draws it, CPU of the whole process: nine views,
//                             each sending only its own miniature.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/board_bench_support.h"
#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
#include <GLES3/gl3.h>
#endif
#include "bench/offscreen_gl.h"
#include "content/content.h"
#include "frontend/menu_script.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "selection/level_challenge_script.h"
#include "selection/level_rand_script.h"

using namespace cubi;

namespace {

class ModeScreen : public bench::ContentWorld {
  public:
    explicit ModeScreen(const std::string& scene) {
        // Half the first page open, with best times, so numbers, times and locks are all built.
        Prefs::SetInt("RunMaxLevelB", 9);
        for (int i = 0; i < 10; ++i) Prefs::SetFloat("RecordTimeB_" + std::to_string(i), 60.0f + 7.5f * i);
        world.LoadSceneNow(scene);
        Frames(30);
    }
};

void BM_RandomGridPageTurn(benchmark::State& state) {
    ModeScreen screen("LevelRandom");
    const int cubes = screen.Count("Cube_Box(Clone)");
    if (cubes == 0) {
        state.SkipWithError("the grid shows no miniatures");
        return;
    }
    for (auto _ : state) {
        selection::LevelRandScript::RunStep = selection::LevelRandScript::kStepPageForward;
        screen.Frame();
    }
    state.counters["cubes"] = screen.Count("Cube_Box(Clone)");
}
BENCHMARK(BM_RandomGridPageTurn)->Unit(benchmark::kMillisecond);

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
void BM_RandomGridSoftwareFrame(benchmark::State& state) {
    ModeScreen screen("LevelRandom");
    bench::OffscreenGl gl(Screen::width, Screen::height);
    RenderBackend* backend = gl.ReadyFor(screen.world, state);
    if (!backend) return;
    for (auto _ : state) {
        selection::LevelRandScript::RunStep = selection::LevelRandScript::kStepPageForward;
        screen.Frame();
        backend->RenderIfChanged(screen.world);
        glFinish();
    }
    state.counters["cubes"] = screen.Count("Cube_Box(Clone)");
}
BENCHMARK(BM_RandomGridSoftwareFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
#endif

void BM_ChallengePageTurn(benchmark::State& state) {
    ModeScreen screen("LevelChallenge");
    if (screen.Count("fr__blue(Clone)") != 20) {
        state.SkipWithError("the grid does not show 20 balls");
        return;
    }
    for (auto _ : state) {
        selection::LevelChallengeScript::RunStep = selection::LevelChallengeScript::kStepBuild;
        screen.Frame();
    }
    state.counters["objects"] = screen.world.ObjectCount();
}
BENCHMARK(BM_ChallengePageTurn)->Unit(benchmark::kMicrosecond);

void BM_ChallengeIdleFrame(benchmark::State& state) {
    ModeScreen screen("LevelChallenge");
    for (auto _ : state) screen.Frame();
    state.counters["objects"] = screen.world.ObjectCount();
}
BENCHMARK(BM_ChallengeIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
