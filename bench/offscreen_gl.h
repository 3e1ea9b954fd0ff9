// An offscreen GL context and the game's renderer in it, for benchmarks that draw real frames.
#pragma once

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backends/headless/offscreen_context.h"
#include "platform/backends/rasteriser_threads.h"
#include "platform/render/render_backend.h"

namespace cubi::bench {

struct OffscreenGl {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<RenderBackend> backend;  // null, with error set, where there is no GL
    std::string error;
    OffscreenGl(int w, int h) {
        // Compiled shaders kept between runs, in the build tree.
        setenv("MESA_SHADER_CACHE_DIR", CUBI_BINARY_DIR "/mesa-shader-cache", 0);
        LimitRasteriserThreads();  // as many rasteriser threads as the game runs with
        context = OffscreenContext::Create(w, h, error);
        if (context) backend = CreateGles3RenderBackend(DefaultArtDir(), error);
    }
    // The renderer ready to draw the world as a window that keeps its pixels would, its programs and
    // glyphs built by first frames; null, with the benchmark skipped, where there is no GL.
    RenderBackend* ReadyFor(World& world, benchmark::State& state) {
        if (!backend) {
            state.SkipWithError(error.c_str());
            return nullptr;
        }
        backend->SetTargetKeepsPixels(true);
        backend->Render(world);
        backend->Render(world);
        glFinish();
        return backend.get();
    }
};

}  // namespace cubi::bench
#endif
