// The baked glyph table's in-memory form, shared by the glyph cache's two files.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/text.h"

namespace cubi::render {

constexpr int kFaces = static_cast<int>(FontFace::Count);

// How far a glyph's outline reaches at a pixel size (its cell is padded by one more pixel).
int OutlineRadius(int px);
// Writes coverage (w x h, packed rows) into red of the RG8 atlas at (x, y), and its outline into green.
void PutGlyphWithOutline(const std::uint8_t* coverage, int w, int h, int radius, std::uint8_t* atlas,
                         int atlasSize, int x, int y);

// A baked glyph's cell in the atlas, and whether its outline is drawn yet.
struct BakedCell {
    int x = 0, y = 0, w = 0, h = 0;
    int px = 0;
    bool outlined = false;
};

struct GlyphCache::Baked {
    std::unordered_map<std::uint64_t, Glyph> glyphs;                        // at their baked size
    std::unordered_map<std::uint64_t, BakedCell> cells;                     // by the same key
    std::vector<int> sizes[kFaces];                                         // ascending
    float ascent[kFaces] = {}, descent[kFaces] = {}, lineGap[kFaces] = {};  // per pixel of em
    std::unordered_map<std::uint64_t, float> kerns;                         // per pixel of em
    std::unordered_set<char32_t> reported;
};

}  // namespace cubi::render
