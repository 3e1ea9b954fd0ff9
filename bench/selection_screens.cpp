// CPU of the selection screens, without drawing (the world frame only; GL is not involved):
//
//   BM_LevelPageTurn   one page turn of the level page: the 240-tile preview (new theme 10, index 65) is
//                      destroyed and built again, and the frame that does it runs to its end, where the
//                      old cubes are freed. Target: under 2 ms.
//   BM_MenuFrame       one frame of the menu with its 84-tile showcase swinging. Target: under 0.2 ms.
//   BM_MenuFrameWithFrameData   the same plus building the frame's draw lists (the GL backend's CPU
//                      side, no GL calls), for reference.
//   BM_MenuSoftwareFrame   one menu frame drawn on the software rasteriser at 1280x720, the way the
//                      window draws it (only the part that changed), CPU of the whole process. Set
//                      LP_NUM_THREADS=1 for numbers that compare across machines.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/board_bench_support.h"
#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
#include <GLES3/gl3.h>
#endif
#include "bench/offscreen_gl.h"
#include "content/content.h"
#include "content/game_statics.h"
#include "frontend/menu_script.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/atlas.h"
#include "platform/render/frame.h"
#include "platform/render/render_backend.h"
#include "platform/render/text.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_events.h"
#include "play/play_statics.h"
#include "selection/level_single_script.h"

using namespace cubi;

namespace {

// A world with every scene and shared static of the game, started at the given scene.
class Screens : public bench::ContentWorld {
  public:
    explicit Screens(const std::string& scene) {
        UIEvents::Install(world);
        world.AddFrameHook(World::Phase::Gui, [] { GUI::BeginPass(); });
        MenuScript::SelNewVer = true;
        MenuScript::SelThemes = 10;
        Prefs::SetInt("SelPage10", 65);
        world.LoadSceneNow(scene);
        Frames(60);
    }
};

void BM_LevelPageTurn(benchmark::State& state) {
    Screens screens("LevelSingle");
    if (screens.Count("Cube_Box(Clone)") != 240) {
        state.SkipWithError("the preview does not hold the 240-tile level");
        return;
    }
    for (auto _ : state) {
        // What a paging button that keeps the page does: tear down and build the same preview.
        LevelSingleScript::RunStep = LevelSingleScript::kStepPageForward;
        screens.Frame();
    }
    state.counters["cubes"] = screens.Count("Cube_Box(Clone)");
}
BENCHMARK(BM_LevelPageTurn)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    Screens screens("Menu");
    for (auto _ : state) screens.Frame();
    state.counters["objects"] = screens.world.ObjectCount();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWithFrameData(benchmark::State& state) {
    render::Atlas atlas;
    render::GlyphCache glyphs;
    if (!bench::LoadFrameArt(state, atlas, glyphs)) return;
    render::FrameBuilder builder(atlas, &glyphs);
    render::FrameData data;
    Screens screens("Menu");
    for (auto _ : state) {
        screens.Frame();
        builder.Build(screens.world, GUI::Commands(), {}, data);
    }
}
BENCHMARK(BM_MenuFrameWithFrameData)->Unit(benchmark::kMicrosecond);

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
void BM_MenuSoftwareFrame(benchmark::State& state) {
    Screens screens("Menu");
    bench::OffscreenGl gl(Screen::width, Screen::height);
    RenderBackend* backend = gl.ReadyFor(screens.world, state);
    if (!backend) return;
    long pixels = 0;
    for (auto _ : state) {
        screens.Frames(3);  // the menu draws at 20 Hz
        backend->RenderIfChanged(screens.world);
        glFinish();
        pixels += backend->drawnPixels();
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
// CPU time is the whole process's: the rasteriser's threads are what a software frame costs.
// The same first three seconds of the swing every run, so runs compare.
BENCHMARK(BM_MenuSoftwareFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(90)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
#endif

}  // namespace

BENCHMARK_MAIN();
