// The art index and glyphs a benchmark builds frames with: loaded, or the benchmark skipped.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/atlas.h"
#include "platform/render/render_backend.h"
#include "platform/render/text.h"

namespace cubi::bench {

// Loads the art index; without it the benchmark is skipped and false returned.
inline bool LoadArtIndex(benchmark::State& state, render::Atlas& atlas) {
    std::string error;
    if (!atlas.LoadIndex(DefaultArtDir(), error)) {
        state.SkipWithError(("no art index: " + error).c_str());
        return false;
    }
    return true;
}

// The art index and the glyphs a frame is built with.
inline bool LoadFrameArt(benchmark::State& state, render::Atlas& atlas, render::GlyphCache& glyphs) {
    if (!LoadArtIndex(state, atlas)) return false;
    std::string error;
    glyphs.Init(error);
    return true;
}

}  // namespace cubi::bench
