// Baked glyphs: the glyph cache's atlas and glyph table written at build time (glyphgen) and read back
// where no font files ship. A baked table holds each glyph at a few pixel sizes; a request at any other
// size takes the nearest larger baked size (or the largest) and scales its quad, so text shrinks from a
// sharper picture rather than growing from a blurred one.
#include "platform/render/baked_glyphs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/render/image_io.h"
#include "platform/render/render_backend.h"
#include "platform/services/log.h"

namespace cubi::render {

namespace {
// Writes the glyph cache out as a text table and reads such a table back, with its image, as the
// source of glyphs, kerning and metrics. LoadBaked gathers and checks everything in a separate
// Baked and changes the cache only once nothing can fail. From then on GetBaked picks a baked
// size, scales the quad and stores the result in glyphs_, while OutlineCell completes the cell's
// pixels at first use and marks their rows dirty. Kerning and metrics are kept per pixel of em and
// multiplied by the size asked for.
constexpr const char* kTableHeader = "cubitaire-glyphs 1";

// Packs the face from bit 40 up, the pixel size in bits 24 to 39 and the character in the low 24
// bits. The size must stay below 0x10000 or it would run into the face. SaveBakedTable takes the
// keys of glyphs_ apart by the same layout, so the two must change together.
std::uint64_t BakedKey(int face, int px, char32_t cp) {
    return (static_cast<std::uint64_t>(face) << 40) | (static_cast<std::uint64_t>(px) << 24) | cp;
}
// Each character gets 21 bits, enough for Unicode's highest code point, 0x10FFFF. The face has the
// two bits left at the top, so it must be below 4. The pair is ordered: (a, b) and (b, a) are
// different keys.
std::uint64_t KernKey(int face, char32_t a, char32_t b) {
    return (static_cast<std::uint64_t>(face) << 62) | (static_cast<std::uint64_t>(a & 0x1FFFFF) << 21) |
           (b & 0x1FFFFF);
}
}  // namespace

// Tries every ordered pair of the kerned characters in every face, so the work grows with the
// square of that list: 100 characters mean 10000 lookups a face.
bool GlyphCache::SaveBakedTable(const std::string& file, const std::vector<char32_t>& kerned,
                                std::string& error) {
    std::ofstream out(file);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    char line[256];
    out << kTableHeader << "\natlas " << size_ << "\n";
    for (int f = 0; f < kFaces; ++f) {
        float a, d, g;
        // Asked at one pixel, the metrics come out per pixel of em, the unit MetricsBaked
        // multiplies.
        Metrics(static_cast<FontFace>(f), 1, a, d, g);
        // Nine significant digits bring a float back exactly when it is read.
        std::snprintf(line, sizeof line, "face %d %.9g %.9g %.9g\n", f, a, d, g);
        out << line;
    }
    // Sorted, so the same fonts and text give the same file.
    std::vector<std::uint64_t> keys;
    // Placeholders have no picture to bake. Left out of the table, their characters go through
    // GetBaked's own search and fallback.
    for (const auto& [key, g] : glyphs_)
        if (!g.placeholder) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    const float s = static_cast<float>(size_), sv = static_cast<float>(height_);
    for (std::uint64_t key : keys) {
        const Glyph& g = glyphs_.at(key);
        const int face = static_cast<int>(key >> 40), px = static_cast<int>((key >> 24) & 0xFFFF);
        const auto cp = static_cast<unsigned>(key & 0xFFFFFF);
        // Turns texture coordinates back into whole pixels; rounding removes the float error, so
        // 0.0625 of a 1024 atlas gives 64. The top edge is v1, so the cell's y comes from it and
        // the height from v0.
        const long ax = std::lround(g.u0 * s), ay = std::lround(g.v1 * sv);
        const long aw = std::lround(g.u1 * s) - ax, ah = std::lround(g.v0 * sv) - ay;
        std::snprintf(line, sizeof line, "glyph %d %d %u %g %g %g %g %ld %ld %ld %ld %.9g\n", face, px, cp,
                      g.x0, g.y0, g.x1, g.y1, ax, ay, aw, ah, g.advance);
        out << line;
    }
    for (int f = 0; f < kFaces; ++f)
        for (char32_t a : kerned)
            for (char32_t b : kerned) {
                float units = Kern(static_cast<FontFace>(f), 1, a, b);
                // KernBaked reads an absent pair as zero, so zero pairs need no line.
                if (units == 0) continue;
                std::snprintf(line, sizeof line, "kern %d %u %u %.9g\n", f, static_cast<unsigned>(a),
                              static_cast<unsigned>(b), units);
                out << line;
            }
    // Buffered text may fail only when it reaches the disk, so the stream is flushed before its
    // state is tested.
    out.flush();
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

bool GlyphCache::LoadBaked(const std::string& dir, std::string& error) {
    // Filled apart from the cache, so an error return leaves the glyphs in use as they were.
    auto baked = std::make_unique<Baked>();
    std::ifstream in(dir + "/glyphs.txt");
    std::string line;
    if (!in || !std::getline(in, line) || line != kTableHeader) {
        error = "no baked glyph table in " + dir + "/glyphs.txt";
        return false;
    }
    int atlas = 0, lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string kind;
        ls >> kind;
        bool ok = true;
        if (kind == "atlas") {
            // Has to come before the first glyph line, which needs the size to check its cell and
            // work out coordinates.
            ok = static_cast<bool>(ls >> atlas) && atlas > 0 && atlas <= 8192;
        } else if (kind == "face") {
            int f;
            float a, d, g;
            ok = (ls >> f >> a >> d >> g) && f >= 0 && f < kFaces;
            if (ok) baked->ascent[f] = a, baked->descent[f] = d, baked->lineGap[f] = g;
        } else if (kind == "glyph") {
            int f, px;
            unsigned cp;
            long ax, ay, aw, ah;
            Glyph g;
            // The cell must lie wholly inside the atlas because OutlineCell later indexes the
            // pixels with it unchecked. The size limit is the one BakedKey needs.
            ok = (ls >> f >> px >> cp >> g.x0 >> g.y0 >> g.x1 >> g.y1 >> ax >> ay >> aw >> ah >> g.advance) &&
                 f >= 0 && f < kFaces && px > 0 && px < 0x10000 && atlas > 0 && ax >= 0 && ay >= 0 &&
                 aw >= 0 && ah >= 0 && ax + aw <= atlas && ay + ah <= atlas;
            if (ok) {
                const float inv = 1.0f / static_cast<float>(atlas);
                g.u0 = static_cast<float>(ax) * inv, g.u1 = static_cast<float>(ax + aw) * inv;
                g.v0 = static_cast<float>(ay + ah) * inv, g.v1 = static_cast<float>(ay) * inv;
                baked->glyphs[BakedKey(f, px, cp)] = g;
                baked->cells[BakedKey(f, px, cp)] = {static_cast<int>(ax),
                                                     static_cast<int>(ay),
                                                     static_cast<int>(aw),
                                                     static_cast<int>(ah),
                                                     px,
                                                     false};
                std::vector<int>& sizes = baked->sizes[f];
                // Each size is listed once per face; the lists are sorted after reading, as
                // GetBaked's binary search requires.
                if (std::find(sizes.begin(), sizes.end(), px) == sizes.end()) sizes.push_back(px);
            }
        } else if (kind == "kern") {
            int f;
            unsigned a, b;
            float units;
            ok = (ls >> f >> a >> b >> units) && f >= 0 && f < kFaces;
            if (ok) baked->kerns[KernKey(f, a, b)] = units;
        } else {
            // Blank lines and # comments pass; a line of an unknown kind fails the load.
            ok = kind.empty() || kind[0] == '#';
        }
        if (!ok) {
            error = dir + "/glyphs.txt line " + std::to_string(lineNo) + " does not parse: " + line;
            return false;
        }
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    if (!LoadPngRgba(dir + "/glyphs.png", rgba, w, h, why)) {
        error = "cannot load the baked glyphs: " + why;
        return false;
    }
    if (w != atlas || h != atlas) {
        error = dir + "/glyphs.png is " + std::to_string(w) + "x" + std::to_string(h) + ", the table says " +
                std::to_string(atlas);
        return false;
    }
    for (auto& sizes : baked->sizes) std::sort(sizes.begin(), sizes.end());
    size_ = height_ = atlas;
    // Two bytes a pixel: coverage first, outline second.
    pixels_.assign(static_cast<std::size_t>(atlas) * static_cast<std::size_t>(atlas) * 2, 0);
    // Only coverage is stored; each glyph's outline is drawn at its first use (OutlineCell), as the
    // cache draws it from a font: start-up then pays only for the glyphs the first screen shows.
    for (std::size_t i = 0; i < pixels_.size() / 2; ++i) pixels_[i * 2] = rgba[i * 4];
    // The solid block at the origin, as a cleared cache has it.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels_[static_cast<std::size_t>((y * atlas + x) * 2)] =
                pixels_[static_cast<std::size_t>((y * atlas + x) * 2 + 1)] = 255;
    // Stored glyphs point into the atlas just replaced, so they go. The new generation number
    // tells holders of laid-out text, such as FrameBuilder::Build, that their coordinates are out
    // of date.
    glyphs_.clear();
    dirtyY0_ = 0;
    dirtyY1_ = size_;
    ++generation_;
    baked_ = std::move(baked);
    return true;
}

const Glyph& GlyphCache::GetBaked(FontFace face, int px, char32_t cp, std::uint64_t key) {
    // The asked face first, then the others, as with fonts.
    const FontFace order[3] = {face, face == FontFace::Cjk ? FontFace::Regular : FontFace::Cjk,
                               face == FontFace::Bold ? FontFace::Regular : FontFace::Bold};
    // The character itself is tried in all three faces before '?' is tried in any.
    for (char32_t want : {cp, static_cast<char32_t>('?')}) {
        for (FontFace f : order) {
            const std::vector<int>& sizes = baked_->sizes[static_cast<int>(f)];
            if (sizes.empty()) continue;
            auto at = std::lower_bound(sizes.begin(), sizes.end(), px);
            // With 16, 32 and 64 baked, a request for 24 takes 32 and scales by 0.75; a request
            // for 100 takes 64 and scales by 1.5625.
            const int bakedPx = at == sizes.end() ? sizes.back() : *at;
            auto it = baked_->glyphs.find(BakedKey(static_cast<int>(f), bakedPx, want));
            if (it == baked_->glyphs.end()) continue;
            if (want != cp && baked_->reported.insert(cp).second)
                Log::Error("no baked glyph for U+" + fmt::format("{:04X}", static_cast<unsigned>(cp)) +
                           ", drawn as '?'");
            // Cells go by the baked key, not by the caller's, which stands for the size asked for.
            OutlineCell(it->first);
            Glyph g = it->second;
            const float s = static_cast<float>(px) / static_cast<float>(bakedPx);
            // Only the quad and the advance scale; the texture coordinates still name the baked
            // cell.
            g.x0 *= s, g.y0 *= s, g.x1 *= s, g.y1 *= s, g.advance *= s;
            return glyphs_.emplace(key, g).first->second;
        }
    }
    // Reached when no face has the character or '?'. The advance keeps a gap in the line, 12
    // pixels at size 20.
    Glyph g;
    g.placeholder = true;
    g.advance = std::round(0.6f * static_cast<float>(px));
    return glyphs_.emplace(key, g).first->second;
}

void GlyphCache::OutlineCell(std::uint64_t key) {
    auto it = baked_->cells.find(key);
    if (it == baked_->cells.end() || it->second.outlined) return;
    BakedCell& c = it->second;
    // Set before the size test, so an empty cell is not looked at again either.
    c.outlined = true;
    if (c.w <= 0 || c.h <= 0) return;
    // The coverage is copied out first because the call below reads packed rows and writes into
    // the same atlas pixels.
    scratch_.resize(static_cast<std::size_t>(c.w * c.h));
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            scratch_[static_cast<std::size_t>(y * c.w + x)] =
                pixels_[static_cast<std::size_t>(((c.y + y) * size_ + c.x + x) * 2)];
    PutGlyphWithOutline(scratch_.data(), c.w, c.h, OutlineRadius(c.px), pixels_.data(), size_, c.x, c.y);
    // An empty dirty range starts afresh at this cell, otherwise the range grows to include it:
    // from 0..0, a cell at y 100 with height 20 gives 100..120.
    dirtyY0_ = dirtyY1_ > dirtyY0_ ? std::min(dirtyY0_, c.y) : c.y;
    dirtyY1_ = std::max(dirtyY1_, c.y + c.h);
}

// Values are per em, so one entry serves every size: -0.05 at 40 pixels is -2. A pair not in the
// table gives zero.
float GlyphCache::KernBaked(FontFace face, int px, char32_t a, char32_t b) const {
    auto it = baked_->kerns.find(KernKey(static_cast<int>(face), a, b));
    return it == baked_->kerns.end() ? 0.0f : it->second * static_cast<float>(px);
}

void GlyphCache::MetricsBaked(FontFace face, int px, float& ascent, float& descent, float& lineGap) const {
    const int f = static_cast<int>(face);
    const float p = static_cast<float>(px);
    ascent = baked_->ascent[f] * p;
    descent = baked_->descent[f] * p;
    lineGap = baked_->lineGap[f] * p;
}

}  // namespace cubi::render
