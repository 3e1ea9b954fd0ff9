// Frame cost of the renderer on a 240-tile board with its dark twins, markers, an effect and a HUD:
// building the draw lists alone (CPU), the unchanged-frame test and the damage rectangle, building and
// submitting through GLES (CPU, rasterisation kept out of the timing), and a whole frame on the software
// rasteriser at 1280x720 (wall time).
#include <benchmark/benchmark.h>

#include <cstdlib>

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
#include <GLES3/gl3.h>
#endif
#include "bench/frame_art.h"
#include "bench/offscreen_gl.h"
#include "platform/core/screen.h"
#include "platform/render/frame.h"
#include "platform/render/render_backend.h"
#include "platform/ui/widgets.h"
#include "tests/unit/render/board_fixture.h"

namespace cubi {
namespace {

struct Scene {
    Scene(int w, int h) {
        Screen::width = w;
        Screen::height = h;
        World::Current().ClearAll();
        testing::BuildBoardScene(World::Current());
    }
    ~Scene() { World::Current().ClearAll(); }
};

void BM_BuildFrameLists(benchmark::State& state) {
    Scene scene(1280, 720);
    render::Atlas atlas;
    render::GlyphCache glyphs;
    if (!bench::LoadFrameArt(state, atlas, glyphs)) return;
    render::FrameBuilder builder(atlas, &glyphs);
    render::FrameData frame;
    for (auto _ : state) {
        builder.Build(World::Current(), {}, {}, frame);
        benchmark::DoNotOptimize(frame.sprites.data());
    }
    state.counters["draws"] = frame.DrawCalls();
    state.counters["instances"] = static_cast<double>(frame.instances.size());
}
BENCHMARK(BM_BuildFrameLists)->Unit(benchmark::kMicrosecond);

// The test that lets an unchanged frame skip its submit and swap: two equal 240-tile frames, the
// worst case, since every byte is compared.
void BM_SameFrameTest(benchmark::State& state) {
    Scene scene(1280, 720);
    render::Atlas atlas;
    render::GlyphCache glyphs;
    if (!bench::LoadFrameArt(state, atlas, glyphs)) return;
    render::FrameBuilder builder(atlas, &glyphs);
    render::FrameData a, b;
    builder.Build(World::Current(), {}, {}, a);
    builder.Build(World::Current(), {}, {}, b);
    if (!render::SameFrame(a, b)) {
        state.SkipWithError("two builds of an unchanged world differ");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(render::SameFrame(a, b));
    state.counters["bytes"] = static_cast<double>(a.instances.size() * sizeof(render::Instance) +
                                                  a.sprites.size() * sizeof(render::SpriteVertex));
}
BENCHMARK(BM_SameFrameTest)->Unit(benchmark::kMicrosecond);

// Finding the rectangle to redraw when only the HUD changed (its tile counter here).
void BM_ScreenDamage(benchmark::State& state) {
    Scene scene(1280, 720);
    render::Atlas atlas;
    render::GlyphCache glyphs;
    if (!bench::LoadFrameArt(state, atlas, glyphs)) return;
    render::FrameBuilder builder(atlas, &glyphs);
    render::FrameData before, now;
    builder.Build(World::Current(), {}, {}, before);
    Label* label = nullptr;
    World::Current().ForEach([&](Object& o) {
        if (!label) label = o.Get<Label>();
    });
    if (!label) {
        state.SkipWithError("the board scene has no label");
        return;
    }
    label->text += "7";
    builder.Build(World::Current(), {}, {}, now);
    render::PixelRect damage;
    if (!render::ScreenDamage(now, before, damage) || damage.Area() == 0) {
        state.SkipWithError("a label change should be a screen-only change");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(render::ScreenDamage(now, before, damage));
    state.counters["pixels"] = static_cast<double>(damage.Area());
}
BENCHMARK(BM_ScreenDamage)->Unit(benchmark::kMicrosecond);

// The same when the camera turned a little: every tile of the 240 is projected, in both frames.
void BM_TurnedCameraDamage(benchmark::State& state) {
    Scene scene(1280, 720);
    render::Atlas atlas;
    if (!bench::LoadArtIndex(state, atlas)) return;
    render::FrameBuilder builder(atlas, nullptr);
    render::FrameData before, now;
    builder.Build(World::Current(), {}, {}, before);
    Object* camera = nullptr;
    World::Current().ForEach([&](Object& o) {
        if (!camera && o.camera) camera = &o;
    });
    if (!camera) {
        state.SkipWithError("the board scene has no camera");
        return;
    }
    camera->Rotate({0, 0.5f, 0});
    builder.Build(World::Current(), {}, {}, now);
    render::PixelRect damage;
    if (!render::ScreenDamage(now, before, damage) || damage.Area() == 0) {
        state.SkipWithError("a turned camera should give a bounded change");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(render::ScreenDamage(now, before, damage));
    state.counters["pixels"] = static_cast<double>(damage.Area());
    state.counters["instances"] = static_cast<double>(now.instances.size());
}
BENCHMARK(BM_TurnedCameraDamage)->Unit(benchmark::kMicrosecond);

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
void BM_BuildAndSubmit(benchmark::State& state) {
    Scene scene(1280, 720);
    bench::OffscreenGl gl(1280, 720);
    if (!gl.backend) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    gl.backend->Render(World::Current());  // warm: shaders, glyphs, buffers
    glFinish();
    for (auto _ : state) {
        gl.backend->Render(World::Current());
        state.PauseTiming();
        glFinish();  // the rasteriser's work stays out of the measured time
        state.ResumeTiming();
    }
    state.counters["draws"] = gl.backend->drawCalls();
}
BENCHMARK(BM_BuildAndSubmit)->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrame1280x720(benchmark::State& state) {
    Scene scene(1280, 720);
    bench::OffscreenGl gl(1280, 720);
    if (!gl.backend) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    gl.backend->Render(World::Current());
    glFinish();
    for (auto _ : state) {
        gl.backend->Render(World::Current());
        glFinish();
    }
    state.counters["draws"] = gl.backend->drawCalls();
    const char* msaa = std::getenv("CUBI_MSAA");  // the renderer's default on software is none
    state.SetLabel(std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + ", msaa " +
                   (msaa && *msaa ? msaa : "default"));
}
// CPU time is the whole process's: the rasteriser's threads are what a software frame costs.
BENCHMARK(BM_SoftwareFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
#endif

}  // namespace
}  // namespace cubi

BENCHMARK_MAIN();
