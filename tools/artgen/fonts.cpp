// FreeType glue: outline text into coverage masks (with emboldening), colour strikes into images.
#include "tools/artgen/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace artgen {

namespace {
// Renders text and colour glyphs through one FreeType face per font. Text goes over the decoded
// characters twice: the first pass measures the ink box and records pen positions, the second
// reloads each outline, repeats the same emboldening and shift, and renders it through GraySpans
// into the mask. Each load overwrites the face's single glyph slot, so nothing read from it
// outlives the next load. A request that cannot be served returns an empty result and sets one
// shared flag, which the generator takes after every picture.
bool gDrawFailed = false;

// The lead byte decides how many bytes follow, and each of those adds six bits. E4 B8 AD has two
// followers: 4, then 0x138, then 0x4E2D. Input is expected to be well-formed UTF-8; the bounds
// check only keeps a sequence cut off at the end from reading past the view.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k <= extra && i + size_t(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3f);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

struct SpanTarget {
    Mask* mask;
    int left, top;  // pixel column of mask x = 0, and the raster row just above mask row 0
};

// FreeType calls this for each rendered scanline, with y growing upwards while mask rows grow
// downwards. With top = 10, raster row 9 becomes mask row 0 and raster row 0 becomes mask row 9.
void GraySpans(int y, int count, const FT_Span* spans, void* user) {
    auto* t = static_cast<SpanTarget*>(user);
    int row = t->top - 1 - y;
    if (row < 0 || row >= t->mask->h) return;
    for (int i = 0; i < count; ++i) {
        float cov = float(spans[i].coverage) / 255.f;
        for (int x = spans[i].x; x < spans[i].x + int(spans[i].len); ++x) {
            int col = x - t->left;
            if (col < 0 || col >= t->mask->w) continue;
            float& a = t->mask->a[size_t(row) * size_t(t->mask->w) + size_t(col)];
            // Neighbouring glyphs can overlap when kerned or emboldened. Keeping the larger
            // coverage merges them, where adding could exceed 1 and overwriting could cut into the
            // earlier glyph.
            a = std::max(a, cov);
        }
    }
}
// FreeType grows the outline by the full strength to the right and upwards; shift it back so the
// bold outline is centred on the plain glyph and can serve as its border.
void Embolden(FT_Outline* o, FT_Pos strength) {
    if (strength == 0) return;
    FT_Outline_Embolden(o, strength);
    FT_Outline_Translate(o, -strength / 2, -strength / 2);
}

}  // namespace

void MarkDrawFailed() {
    gDrawFailed = true;
}
// Reading also clears the flag, so one failed picture does not condemn the next.
bool TakeDrawFailed() {
    bool f = gDrawFailed;
    gDrawFailed = false;
    return f;
}

// Owns both FreeType handles. The face has to go first, because closing the library also destroys
// the faces opened from it. The null checks let a half-finished Load be destroyed too.
struct Font::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    // Loads glyph `cp` (unhinted, so sizes scale smoothly) and reports a missing one once.
    bool LoadOutline(char32_t cp, const std::string& path, FT_UInt* index) const {
        *index = FT_Get_Char_Index(face, FT_ULong(cp));
        // Index 0 is the font's "missing glyph" box, so it counts as a failure instead of being
        // drawn. Text gives up on it in its first pass, so the second pass cannot print the
        // message again.
        if (*index == 0) {
            std::fprintf(stderr, "artgen: error: font %s has no glyph for U+%04X\n", path.c_str(),
                         unsigned(cp));
            return false;
        }
        return FT_Load_Glyph(face, *index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
               face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

bool Font::Load(const std::string& path, int faceIndex) {
    path_ = path;
    // A fresh Impl closes any font loaded earlier, so after a failed Load the old face is gone and
    // Ok() is false.
    impl_ = std::make_unique<Impl>();
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr,
                     "artgen: error: font file %s not found; pictures that need it become placeholders\n",
                     path.c_str());
        return false;
    }
    if (FT_Init_FreeType(&impl_->lib) != 0) {
        std::fprintf(stderr, "artgen: error: FreeType did not start\n");
        return false;
    }
    FT_Error err = FT_New_Face(impl_->lib, path.c_str(), faceIndex, &impl_->face);
    if (err != 0) {
        impl_->face = nullptr;
        std::fprintf(stderr,
                     "artgen: error: cannot read font %s (FreeType error %d); pictures that need it become "
                     "placeholders\n",
                     path.c_str(), int(err));
        return false;
    }
    // Bitmap-only colour fonts cannot be scaled by FreeType: pick their one strike and scale ourselves.
    if (!FT_IS_SCALABLE(impl_->face) && impl_->face->num_fixed_sizes > 0) FT_Select_Size(impl_->face, 0);
    return true;
}

bool Font::Ok() const {
    return impl_ && impl_->face;
}

Mask Font::Text(std::string_view utf8, float px, float bold, float tracking) const {
    if (!Ok()) {
        MarkDrawFailed();
        return {};
    }
    FT_Face face = impl_->face;
    // At 72 dpi one point is one pixel, and sizes are in 1/64 units: px = 12 becomes 768. The size
    // stays set on the shared face, so it must be set on each call before any glyph is loaded.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(px * 64.f)), 72, 72);
    std::vector<char32_t> cps = DecodeUtf8(utf8);
    auto strength = FT_Pos(std::lround(bold * 64.f));

    // Pass 1 finds the ink box and the pen positions, pass 2 rasterises into it.
    std::vector<FT_Pos> pens;
    // The inverted limits survive when no glyph has any points, which is how the test after the
    // loop recognises text without ink.
    FT_Pos pen = 0, xMin = LONG_MAX, yMin = LONG_MAX, xMax = LONG_MIN, yMax = LONG_MIN;
    FT_UInt prev = 0;
    for (char32_t cp : cps) {
        FT_UInt index = 0;
        if (!impl_->LoadOutline(cp, path_, &index)) {
            MarkDrawFailed();
            return {};
        }
        // The first glyph has no predecessor. Unfitted kerning keeps fractions of a pixel, in step
        // with the unhinted outlines.
        if (prev && FT_HAS_KERNING(face)) {
            FT_Vector k;
            if (FT_Get_Kerning(face, prev, index, FT_KERNING_UNFITTED, &k) == 0) pen += k.x;
        }
        prev = index;
        FT_Outline* o = &face->glyph->outline;
        Embolden(o, strength);
        FT_Outline_Translate(o, pen, 0);
        pens.push_back(pen);
        if (o->n_points > 0) {
            FT_BBox b;
            FT_Outline_Get_CBox(o, &b);
            xMin = std::min(xMin, b.xMin);
            yMin = std::min(yMin, b.yMin);
            xMax = std::max(xMax, b.xMax);
            yMax = std::max(yMax, b.yMax);
        }
        // Emboldening changes only the outline, so the advance is that of the plain glyph and bold
        // text stays aligned with plain text of the same string.
        pen += face->glyph->advance.x + FT_Pos(std::lround(tracking * 64.f));
    }
    if (xMin > xMax) {  // only spaces
        Mask m(1, 1);
        m.advance = float(pen) / 64.f;
        return m;
    }
    // Rounds outwards to whole pixels so that partly covered edge pixels fit: -10 to 650 units
    // becomes columns -1 to 11, a mask 12 wide.
    int left = int(std::floor(float(xMin) / 64.f)), right = int(std::ceil(float(xMax) / 64.f));
    int bottom = int(std::floor(float(yMin) / 64.f)), top = int(std::ceil(float(yMax) / 64.f));
    Mask m(right - left, top - bottom);
    m.ox = left;
    m.oy = -top;
    m.advance = float(pen) / 64.f;

    SpanTarget target{&m, left, top};
    for (size_t i = 0; i < cps.size(); ++i) {
        FT_UInt index = 0;
        // The slot now holds another glyph, so the outline is loaded again. Pass 1 has already
        // shown that every character loads.
        impl_->LoadOutline(cps[i], path_, &index);
        FT_Outline* o = &face->glyph->outline;
        if (o->n_points == 0) continue;
        Embolden(o, strength);
        FT_Outline_Translate(o, pens[i], 0);
        FT_Raster_Params params{};
        // The direct flag sends spans to the callback instead of a bitmap, and the clip flag makes
        // FreeType honour clip_box, which is in whole pixels.
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = GraySpans;
        params.user = &target;
        params.clip_box = {left, bottom, right, top};
        FT_Outline_Render(impl_->lib, o, &params);
    }
    return m;
}

Image Font::ColorGlyph(char32_t cp) const {
    if (!Ok()) {
        MarkDrawFailed();
        return {};
    }
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(cp));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        std::fprintf(stderr, "artgen: error: font %s has no colour glyph for U+%04X\n", path_.c_str(),
                     unsigned(cp));
        MarkDrawFailed();
        return {};
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    Image img(int(bm.width), int(bm.rows));
    for (int y = 0; y < img.h; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4.
        const unsigned char* row = bm.buffer + y * bm.pitch;
        for (int x = 0; x < img.w; ++x) {
            float* p = img.At(x, y);
            // The strike is premultiplied BGRA already.
            p[0] = float(row[x * 4 + 2]) / 255.f;
            p[1] = float(row[x * 4 + 1]) / 255.f;
            p[2] = float(row[x * 4 + 0]) / 255.f;
            p[3] = float(row[x * 4 + 3]) / 255.f;
        }
    }
    return img;
}

}  // namespace artgen
