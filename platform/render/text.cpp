// Glyph cache and text layout on stb_truetype.
#include "platform/render/text.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
// Turns UTF-8 text into textured quads, drawing each glyph into a shared atlas the first time it
// is asked for. LayoutString and MeasureString split the text into lines and ask GlyphCache for
// metrics, advances and kerning; Get finds a font that has the character, reserves a cell, and
// writes coverage and outline there as two bytes a pixel. Init has to succeed before real fonts
// are used; until then the cache hands out placeholder boxes. Clearing the atlas or growing its
// texture makes earlier UVs stale, which generation_ records, while TakeDirtyRows reports the rows
// that need uploading.
#define CUBI_MAP_FONTS 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#define CUBI_MAP_FONTS 0
#endif

#include "platform/render/baked_glyphs.h"
#include "platform/services/log.h"

namespace cubi::render {

namespace {
constexpr int kSolid = 4;  // a solid block at the atlas origin for placeholder boxes

// The fields don't overlap: a code point from NextCodepoint needs at most 21 of the low 24 bits,
// and px, clamped to 512 by Get, fits the 16 bits above them.
std::uint64_t GlyphKey(FontFace face, int px, char32_t cp) {
    return (static_cast<std::uint64_t>(face) << 40) | (static_cast<std::uint64_t>(px) << 24) | cp;
}

// Characters that move the pen but take no atlas space and no kerning. 0x3000 is the ideographic
// space and 0xA0 the no-break space.
bool IsBlank(char32_t cp) {
    return cp == ' ' || cp == '\n' || cp == '\t' || cp == '\r' || cp == 0x3000 || cp == 0xA0;
}
}  // namespace

// An unset variable leaves the default path; one that is set but empty replaces it.
FontPaths FontPaths::FromEnvironment() {
    FontPaths p;
    if (const char* e = std::getenv("CUBI_FONT_SANS")) p.regular = e;
    if (const char* e = std::getenv("CUBI_FONT_SANS_BOLD")) p.bold = e;
    if (const char* e = std::getenv("CUBI_FONT_CJK")) p.cjk = e;
    if (const char* e = std::getenv("CUBI_BAKED_GLYPHS")) p.baked = e;
    return p;
}

// A font file's bytes. Mapped where the system can, so only the parts a glyph lookup touches become
// resident (the CJK collection is some 17 MB, of which a few hundred glyphs are ever drawn); read
// whole elsewhere.
class FontBytes {
  public:
    FontBytes() = default;
    // The object owns its mapping, so a copy would unmap the same bytes twice.
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() {
#if CUBI_MAP_FONTS
        if (mapped_) munmap(mapped_, size_);
#endif
    }
    bool Open(const std::string& path) {
#if CUBI_MAP_FONTS
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // An empty file is turned down here, because mmap refuses a length of zero. The mapping
        // outlives the descriptor, which can be closed straight away.
        void* m = fstat(fd, &st) == 0 && st.st_size > 0
                      ? mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                      : MAP_FAILED;
        ::close(fd);
        if (m == MAP_FAILED) return false;
        mapped_ = m;
        size_ = static_cast<std::size_t>(st.st_size);
        return true;
#else
        std::ifstream f(path, std::ios::binary | std::ios::ate);
        // Opened at its end, the stream's position is the file size.
        std::streamoff size = f ? static_cast<std::streamoff>(f.tellg()) : -1;
        if (size <= 0) return false;
        // One read: a byte at a time would be far too slow for the CJK collection.
        read_.resize(static_cast<std::size_t>(size));
        f.seekg(0);
        f.read(reinterpret_cast<char*>(read_.data()), size);
        return static_cast<bool>(f);
#endif
    }
    const unsigned char* data() const {
#if CUBI_MAP_FONTS
        return static_cast<const unsigned char*>(mapped_);
#else
        return read_.data();
#endif
    }

  private:
#if CUBI_MAP_FONTS
    void* mapped_ = nullptr;
    std::size_t size_ = 0;
#else
    std::vector<unsigned char> read_;
#endif
};

// info keeps pointing into data's bytes, so the two live and die together.
struct GlyphCache::Font {
    FontBytes data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float emScale = 0;  // pixels per font unit at 1 px em
};

// The texture starts at a quarter of the full height, but no lower than 256 rows unless the atlas
// itself is smaller: 2048 gives 512, and 512 gives 256.
GlyphCache::GlyphCache(FontPaths paths, int atlasSize)
    : paths_(std::move(paths)), size_(atlasSize), height_(std::min(atlasSize, std::max(256, atlasSize / 4))) {
    Clear();
}

void GlyphCache::EnsureRows(int rows) {
    // Shelves fill the atlas from the top: only the rows in use are held here (a level's labels use a
    // few hundred of them), the texture the height() rows around them.
    constexpr int kRowStep = 64;
    // Rounded up to whole steps, so 70 rows become 128, and never beyond the atlas. The width is
    // fixed, so rows already held keep their place when the buffer grows.
    rows = std::min(size_, (rows + kRowStep - 1) / kRowStep * kRowStep);
    const std::size_t bytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(size_) * 2;
    if (pixels_.size() >= bytes) return;
    pixels_.reserve(bytes);  // exactly: growing by doubling would hold up to twice the rows
    pixels_.resize(bytes, 0);
}

GlyphCache::~GlyphCache() = default;

// Drops the glyphs, which also ends the life of references returned by Get. The kerning values
// stay, since they don't depend on the atlas. The texture height stays as well.
void GlyphCache::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    EnsureRows(kSolid);
    for (int y = 0; y < kSolid; ++y)
        for (int x = 0; x < kSolid; ++x) {
            pixels_[static_cast<std::size_t>((y * size_ + x) * 2)] = 255;
            pixels_[static_cast<std::size_t>((y * size_ + x) * 2 + 1)] = 255;
        }
    // Packing resumes to the right of the solid block, with one empty pixel between: the first
    // cell starts at x 5.
    shelfX_ = kSolid + 1;
    shelfY_ = 0;
    shelfH_ = kSolid + 1;
    glyphs_.clear();
    dirtyY0_ = 0;
    dirtyY1_ = rows();
    ++generation_;
}

GlyphCache::Font* GlyphCache::Load(FontFace face) {
    int i = static_cast<int>(face);
    if (tried_[i]) return fonts_[i].get();
    // Set before the attempt, so a font that fails is opened and logged once and later calls just
    // return null.
    tried_[i] = true;
    const std::string& path = face == FontFace::Regular ? paths_.regular
                              : face == FontFace::Bold  ? paths_.bold
                                                        : paths_.cjk;
    auto font = std::make_unique<Font>();
    if (!font->data.Open(path)) {
        Log::Error("cannot read font " + path);
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
        Log::Error("cannot parse font " + path);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
    font->emScale = stbtt_ScaleForMappingEmToPixels(&font->info, 1.0f);
    fonts_[i] = std::move(font);
    return fonts_[i].get();
}

// A baked file, when named, is the only source tried: if it fails, Init fails without turning to
// the font files. Otherwise only the regular face is required, and the CJK face is opened when a
// character first needs it.
bool GlyphCache::Init(std::string& error) {
    if (!paths_.baked.empty()) {
        ok_ = LoadBaked(paths_.baked, error);
        return ok_;
    }
    ok_ = Load(FontFace::Regular) != nullptr;
    if (!ok_) {
        error = "cannot load the UI font " + paths_.regular;
        return false;
    }
    Load(FontFace::Bold);  // missing bold falls back to regular
    return true;
}

// Returns null only when no face loads. Regular tries Regular, Cjk, Bold; Bold tries Bold, Cjk,
// Regular; Cjk tries Cjk, Regular, Bold.
GlyphCache::Font* GlyphCache::FontFor(FontFace face, char32_t cp, int& glyphIndex) {
    // The asked face first, then the others: Latin text may carry a CJK character and the reverse.
    FontFace order[3] = {face, face == FontFace::Cjk ? FontFace::Regular : FontFace::Cjk,
                         face == FontFace::Bold ? FontFace::Regular : FontFace::Bold};
    Font* first = nullptr;
    for (FontFace f : order) {
        Font* font = Load(f);
        if (!font) continue;
        // Remembered in case no face has the character: its missing-glyph box is then drawn.
        if (!first) first = font;
        glyphIndex = stbtt_FindGlyphIndex(&font->info, static_cast<int>(cp));
        if (glyphIndex) return font;
    }
    glyphIndex = 0;  // the font's own missing-glyph box
    return first;
}

// Packs cells left to right on shelves, each as tall as its tallest cell plus one empty row. On a
// fresh atlas a 20 by 30 cell goes to (5, 0), the next one starts at x 26, and the next shelf at y
// 31. On false nothing has been reserved, though a new shelf may have been opened.
bool GlyphCache::Place(int w, int h, int& x, int& y) {
    if (w > size_ || h > size_) return false;
    if (shelfX_ + w > size_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > size_) return false;
    // Grows the texture before any pixel is written; Get therefore works out v only after this
    // call.
    if (shelfY_ + h > height_) GrowTo(shelfY_ + h);
    EnsureRows(shelfY_ + h);
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h + 1);
    return true;
}

void GlyphCache::GrowTo(int rows) {
    int grown = height_;
    while (grown < rows && grown < size_) grown = std::min(size_, grown * 2);
    // Same pixels, a taller texture: v coordinates shrink by the ratio (a power of two, so exactly).
    const float k = static_cast<float>(height_) / static_cast<float>(grown);
    // A glyph edge at row 100 of 512 has v 100/512; after doubling to 1024 rows, half of that is
    // 100/1024, the same row.
    for (auto& [key, g] : glyphs_) g.v0 *= k, g.v1 *= k;
    height_ = grown;
    ++generation_;
}

// About a fourteenth of the size: 14 px gives 1, 28 px gives 2, and from 49 px on it stays at 4.
int OutlineRadius(int px) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(px) / 14.0f)), 1, 4);
}

void PutGlyphWithOutline(const std::uint8_t* coverage, int w, int h, int radius, std::uint8_t* atlas,
                         int atlasSize, int x, int y) {
    // Outline: coverage dilated by a disc, edges anti-aliased by distance. Each covered pixel spreads
    // its weighted value to its neighbours (the same maximum as gathering, but empty pixels, most of a
    // cell, cost nothing): baked glyphs are outlined this way at start-up in the browser.
    radius = std::clamp(radius, 0, 4);
    float weights[9][9];
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            weights[dy + radius][dx + radius] = std::clamp(
                static_cast<float>(radius) + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f,
                1.0f);
    // Kept per thread so its memory is reused from glyph to glyph.
    static thread_local std::vector<float> outline;
    outline.assign(static_cast<std::size_t>(w * h), 0.0f);
    for (int sy = 0; sy < h; ++sy)
        for (int sx = 0; sx < w; ++sx) {
            const float v = static_cast<float>(coverage[static_cast<std::size_t>(sy * w + sx)]);
            if (v == 0) continue;
            // The offsets start and stop at the cell's sides, so the outline can't spill into a
            // neighbouring cell.
            for (int dy = std::max(-radius, -sy); dy <= radius && sy + dy < h; ++dy) {
                float* row = outline.data() + static_cast<std::size_t>((sy + dy) * w);
                const float* wrow = weights[dy + radius] + radius;
                for (int dx = std::max(-radius, -sx); dx <= radius && sx + dx < w; ++dx)
                    row[sx + dx] = std::max(row[sx + dx], wrow[dx] * v);
            }
        }
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            const std::size_t i = static_cast<std::size_t>(yy * w + xx);
            const std::size_t at = static_cast<std::size_t>(((y + yy) * atlasSize + (x + xx)) * 2);
            // First byte the glyph itself, second the outline, which includes the glyph since the
            // centre weight is 1.
            atlas[at] = coverage[i];
            atlas[at + 1] = static_cast<std::uint8_t>(std::min(255.0f, outline[i] + 0.5f));
        }
}

// The reference points into the cache and lasts until the atlas is cleared, which a later Get may
// do when it is full. Every result is stored, even one without pixels, so the work is done once
// for each face, size and character.
const Glyph& GlyphCache::Get(FontFace face, int px, char32_t cp) {
    px = std::clamp(px, 1, 512);
    std::uint64_t key = GlyphKey(face, px, cp);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    if (baked_) return GetBaked(face, px, cp, key);

    Glyph g;
    const float inv = 1.0f / static_cast<float>(size_), invV = 1.0f / static_cast<float>(height_);
    int glyphIndex = 0;
    Font* font = ok_ ? FontFor(face, cp, glyphIndex) : nullptr;
    if (!font) {
        // No font at all: a box the size of a letter, drawn in the placeholder colour.
        g.placeholder = true;
        g.advance = std::round(0.6f * static_cast<float>(px));
        if (!IsBlank(cp)) {
            g.x0 = 0.08f * static_cast<float>(px), g.x1 = 0.52f * static_cast<float>(px);
            g.y0 = 0, g.y1 = 0.7f * static_cast<float>(px);
            // All corners sample the middle of the 4 by 4 solid block, so the box is filled
            // evenly.
            g.u0 = g.u1 = 2 * inv, g.v0 = g.v1 = 2 * invV;
        }
        if (cp == '\n') g.advance = 0;
        return glyphs_.emplace(key, g).first->second;
    }
    float scale = font->emScale * static_cast<float>(px);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&font->info, glyphIndex, &adv, &lsb);
    // Left unrounded; LayoutString rounds the pen position instead.
    g.advance = static_cast<float>(adv) * scale;
    if (cp == '\n' || cp == '\r') g.advance = 0;
    if (cp == '\t') g.advance *= 4;
    if (IsBlank(cp)) return glyphs_.emplace(key, g).first->second;

    int ix0, iy0, ix1, iy1;
    stbtt_GetGlyphBitmapBox(&font->info, glyphIndex, scale, scale, &ix0, &iy0, &ix1, &iy1);
    const int radius = OutlineRadius(px);
    // One pixel more than the outline reaches, which leaves an empty border around the cell.
    const int pad = radius + 1;
    int gw = ix1 - ix0, gh = iy1 - iy0;
    if (gw <= 0 || gh <= 0) return glyphs_.emplace(key, g).first->second;
    int w = gw + 2 * pad, h = gh + 2 * pad;
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        Clear();  // full: start over; labels lay out again next frame with fresh UVs
        // Doesn't fit even an empty atlas: it is kept with its advance only.
        if (!Place(w, h, x, y)) return glyphs_.emplace(key, g).first->second;
    }
    // Zeroed first, because the rasteriser fills only the inner gw by gh part and the outline
    // reads the padding too.
    scratch_.assign(static_cast<std::size_t>(w * h), 0);
    stbtt_MakeGlyphBitmap(&font->info, scratch_.data() + pad * w + pad, gw, gh, w, scale, scale, glyphIndex);
    PutGlyphWithOutline(scratch_.data(), w, h, radius, pixels_.data(), size_, x, y);
    // Joins this cell's rows to those waiting for upload, or starts a new range if none are.
    dirtyY0_ = dirtyY1_ > dirtyY0_ ? std::min(dirtyY0_, y) : y;
    dirtyY1_ = std::max(dirtyY1_, y + h);
    g.x0 = static_cast<float>(ix0 - pad);
    g.x1 = static_cast<float>(ix1 + pad);
    // The bitmap box counts y downwards from the baseline, the layout upwards. With iy0 -14, iy1 0
    // and pad 2, y0 is -2 and y1 is 16.
    g.y0 = static_cast<float>(-(iy1 + pad));
    g.y1 = static_cast<float>(-(iy0 - pad));
    g.u0 = static_cast<float>(x) * inv;
    g.u1 = static_cast<float>(x + w) * inv;
    // Placing the glyph may have grown the texture: v counts in its height as it is now, not invV's.
    g.v0 = static_cast<float>(y + h) * static_cast<float>(1.0 / height_);
    g.v1 = static_cast<float>(y) * static_cast<float>(1.0 / height_);
    return glyphs_.emplace(key, g).first->second;
}

// Cached as a fraction of the em, so one entry serves all sizes: -80 units in a font of 1000 units
// an em is stored as -0.08 and gives -1.6 at 20 px. Only the asked face is consulted, so a pair
// with a character borrowed from another face gets 0.
float GlyphCache::Kern(FontFace face, int px, char32_t a, char32_t b) {
    if (!ok_ || IsBlank(a) || IsBlank(b)) return 0;
    if (baked_) return KernBaked(face, px, a, b);
    std::uint64_t key = (static_cast<std::uint64_t>(face) << 62) |
                        (static_cast<std::uint64_t>(a & 0x1FFFFF) << 21) | (b & 0x1FFFFF);
    float units;
    auto it = kerns_.find(key);
    if (it != kerns_.end()) {
        units = it->second;
    } else {
        Font* font = Load(face);
        int ga = 0, gb = 0;
        units = 0;
        if (font && (ga = stbtt_FindGlyphIndex(&font->info, static_cast<int>(a))) &&
            (gb = stbtt_FindGlyphIndex(&font->info, static_cast<int>(b))))
            units = static_cast<float>(stbtt_GetGlyphKernAdvance(&font->info, ga, gb)) * font->emScale;
        kerns_.emplace(key, units);
    }
    return units * static_cast<float>(px);
}

void GlyphCache::Metrics(FontFace face, int px, float& ascent, float& descent, float& lineGap) {
    if (baked_) {
        MetricsBaked(face, px, ascent, descent, lineGap);
        return;
    }
    Font* font = ok_ ? Load(face) : nullptr;
    if (!font && ok_) font = Load(FontFace::Regular);
    float p = static_cast<float>(px);
    if (!font) {
        ascent = 0.8f * p, descent = 0.2f * p, lineGap = 0;
        return;
    }
    float s = font->emScale * p;
    ascent = static_cast<float>(font->ascent) * s;
    // The font gives descent as a negative number below the baseline; callers get it as a positive
    // height.
    descent = -static_cast<float>(font->descent) * s;
    lineGap = static_cast<float>(font->lineGap) * s;
}

// Hands over the rows from y0 up to but not including y1 and forgets them, so the caller has to
// upload them. On false the arguments are left alone.
bool GlyphCache::TakeDirtyRows(int& y0, int& y1) {
    if (dirtyY1_ <= dirtyY0_) return false;
    y0 = dirtyY0_;
    y1 = dirtyY1_;
    dirtyY0_ = dirtyY1_ = 0;
    return true;
}

// Needs i below s.size(), and moves it on by at least one byte. E4 B8 AD reads as 4, then 0x138,
// then 0x4E2D, and i moves by 3.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end of the text gives U+FFFD and
    // skips one byte.
    if (extra <= 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return extra == 0 ? c : 0xFFFD;
    }
    char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again on
            // its own.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

namespace {
struct Lines {
    std::vector<char32_t> cps;
    std::vector<std::size_t> starts;  // index of each line's first code point; '\n' ends its line
};

void Split(std::string_view utf8, Lines& l) {
    l.cps.clear();
    // Even empty text has one line, which keeps the line count minus one from going below zero.
    // "a\nb" gives starts 0 and 2, and a trailing newline opens an empty last line.
    l.starts.assign(1, 0);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = NextCodepoint(utf8, i);
        l.cps.push_back(cp);
        if (cp == '\n') l.starts.push_back(l.cps.size());
    }
}

// Calls Get for each character, so measuring text also draws its new glyphs into the atlas.
float LineWidth(GlyphCache& cache, const TextStyle& st, int px, const Lines& l, std::size_t b,
                std::size_t e) {
    float w = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (l.cps[i] == '\n') break;
        w += cache.Get(st.face, px, l.cps[i]).advance;
        if (i + 1 < e) w += cache.Kern(st.face, px, l.cps[i], l.cps[i + 1]);
    }
    return w;
}
}  // namespace

// Appends four vertices for each code point, blanks and newlines included. Text is neither wrapped
// nor clipped to rect, which only anchors it; the returned size is unrounded.
Vector2 LayoutString(GlyphCache& cache, std::string_view utf8, const TextStyle& st, Rect rect,
                     std::vector<UIVertex>& out) {
    static thread_local Lines l;
    Split(utf8, l);
    const int px = std::max(1, static_cast<int>(std::lround(st.pixelSize)));
    float ascent, descent, gap;
    cache.Metrics(st.face, px, ascent, descent, gap);
    const float lineH = (ascent + descent + gap) * st.lineSpacing;
    const std::size_t nLines = l.starts.size();
    const float totalH = lineH * static_cast<float>(nLines - 1) + ascent + descent;
    int a = static_cast<int>(st.alignment);
    // Alignments run left to right, then top to bottom: 5 is column 2, row 1, so right and middle.
    int col = a % 3, row = a / 3;
    // y grows upwards. For a rect from 10 to 50 and text 20 tall, top is 50, 40 or 30 for the
    // three rows.
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + (rect.height + totalH) * 0.5f
                           : rect.y + totalH;
    float maxW = 0;
    for (std::size_t li = 0; li < nLines; ++li) {
        std::size_t b = l.starts[li];
        std::size_t e = li + 1 < nLines ? l.starts[li + 1] : l.cps.size();
        float w = LineWidth(cache, st, px, l, b, e);
        maxW = std::max(maxW, w);
        float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
        // Whole pixels: glyphs were rasterised for pixel alignment, so they stay sharp.
        x = std::round(x);
        float baseline = std::round(top - ascent - lineH * static_cast<float>(li));
        for (std::size_t i = b; i < e; ++i) {
            const Glyph& g = cache.Get(st.face, px, l.cps[i]);
            // Only the drawn position is rounded; x keeps its fraction, so errors don't add up.
            // Advances of 7.4 put glyphs at 0, 7 and 15.
            float gx = std::round(x);
            Color c = g.placeholder ? Color{1, 0, 1, st.color.a} : st.color;
            out.push_back({{gx + g.x0, baseline + g.y0}, {g.u0, g.v0}, c});
            out.push_back({{gx + g.x0, baseline + g.y1}, {g.u0, g.v1}, c});
            out.push_back({{gx + g.x1, baseline + g.y1}, {g.u1, g.v1}, c});
            out.push_back({{gx + g.x1, baseline + g.y0}, {g.u1, g.v0}, c});
            x += g.advance;
            if (i + 1 < e) x += cache.Kern(st.face, px, l.cps[i], l.cps[i + 1]);
        }
    }
    return {maxW, totalH};
}

// Repeats LayoutString's arithmetic without making vertices; the two have to change together for
// measured and drawn sizes to agree.
Vector2 MeasureString(GlyphCache& cache, std::string_view utf8, const TextStyle& st) {
    static thread_local Lines l;
    Split(utf8, l);
    const int px = std::max(1, static_cast<int>(std::lround(st.pixelSize)));
    float ascent, descent, gap;
    cache.Metrics(st.face, px, ascent, descent, gap);
    float maxW = 0;
    for (std::size_t li = 0; li < l.starts.size(); ++li) {
        std::size_t e = li + 1 < l.starts.size() ? l.starts[li + 1] : l.cps.size();
        maxW = std::max(maxW, LineWidth(cache, st, px, l, l.starts[li], e));
    }
    float lineH = (ascent + descent + gap) * st.lineSpacing;
    return {maxW, lineH * static_cast<float>(l.starts.size() - 1) + ascent + descent};
}

}  // namespace cubi::render
