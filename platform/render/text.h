// Text: the fonts (a Latin UI font, its bold, and a CJK font, all from the system's font packages),
// a glyph cache that rasterises each glyph at the exact pixel size it is drawn at (so text is crisp at
// any canvas scale), and the layout shared by labels, GUI text and 3D text. Where no font files ship
// (the browser), the cache reads glyphs baked at build time at a few sizes and scales the nearest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/vector.h"
#include "platform/ui/widgets.h"

namespace cubi::render {

enum class FontFace : int { Regular = 0, Bold = 1, Cjk = 2, Count = 3 };

struct FontPaths {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    // A folder with glyphs.txt and glyphs.png from glyphgen; when set, no font file is read.
    std::string baked;
    // $CUBI_FONT_SANS, $CUBI_FONT_SANS_BOLD, $CUBI_FONT_CJK, $CUBI_BAKED_GLYPHS override
    static FontPaths FromEnvironment();
};

struct Glyph {
    // Quad relative to the pen on the baseline, pixels, y up; zero size for blanks.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 at the quad's bottom
    float advance = 0;
    bool placeholder = false;  // no font could draw it: shown as a box
};

struct TextStyle {
    float pixelSize = 24;  // em size on screen
    FontFace face = FontFace::Regular;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    Color color{1, 1, 1, 1};
};

// Coverage in R, a dilated copy in G for outlines; R8G8, top row first.
class GlyphCache {
  public:
    explicit GlyphCache(FontPaths paths = FontPaths::FromEnvironment(), int atlasSize = 1024);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Loads the Latin faces now; the CJK face loads at its first use. False (with the missing file
    // named in the log) when the regular face is missing: text then draws as placeholder boxes.
    bool Init(std::string& error);
    bool ok() const { return ok_; }

    const Glyph& Get(FontFace face, int pixelSize, char32_t codepoint);
    float Kern(FontFace face, int pixelSize, char32_t a, char32_t b);
    // Line metrics of a face at a size, pixels: ascent above the baseline, descent below (positive).
    void Metrics(FontFace face, int pixelSize, float& ascent, float& descent, float& lineGap);

    int size() const { return size_; }
    // Rows of the texture, which v coordinates count in: the atlas starts a quarter of size() tall (at
    // least 256 rows; a level's labels fill a few dozen) and doubles, up to size(), when its shelves
    // reach the bottom.
    int height() const { return height_; }
    // The atlas's top rows() rows, red coverage and green outline per texel; the rows below are empty.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int rows() const { return static_cast<int>(pixels_.size() / (static_cast<std::size_t>(size_) * 2)); }
    // Rows touched since the last call, [y0, y1); false when nothing changed.
    bool TakeDirtyRows(int& y0, int& y1);
    // Bumped whenever the atlas is cleared to make room or grows taller: UVs from before are stale.
    int generation() const { return generation_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

    // Baking, at build time: the table of the glyphs in the atlas, the faces' metrics and the kerning of
    // every pair of the given code points, for glyphs.txt. The atlas goes beside it as glyphs.png, its
    // coverage (red of pixels()) as a grey picture; the outlines are drawn again when it is read.
    bool SaveBakedTable(const std::string& file, const std::vector<char32_t>& kernedCodepoints,
                        std::string& error);
    bool baked() const { return baked_ != nullptr; }

  private:
    struct Font;
    struct Baked;
    bool LoadBaked(const std::string& dir, std::string& error);
    const Glyph& GetBaked(FontFace face, int px, char32_t cp, std::uint64_t key);
    float KernBaked(FontFace face, int px, char32_t a, char32_t b) const;
    void OutlineCell(std::uint64_t key);
    void MetricsBaked(FontFace face, int px, float& ascent, float& descent, float& lineGap) const;
    Font* FontFor(FontFace face, char32_t codepoint, int& glyphIndex);
    Font* Load(FontFace face);
    bool Place(int w, int h, int& x, int& y);
    void GrowTo(int rows);
    void EnsureRows(int rows);
    void Clear();

    FontPaths paths_;
    std::unique_ptr<Font> fonts_[static_cast<int>(FontFace::Count)];
    bool tried_[static_cast<int>(FontFace::Count)] = {};
    bool ok_ = false;
    int size_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyY0_ = 0, dirtyY1_ = 0;
    int generation_ = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerns_;
    std::vector<std::uint8_t> scratch_;
    std::unique_ptr<Baked> baked_;
};

// Appends 4 vertices per character (blanks and line breaks included, as zero-size quads) laid out in
// rect (screen pixels, bottom-left origin). Quads are in bottom-left, top-left, top-right,
// bottom-right order. Returns the text's width and height in pixels.
Vector2 LayoutString(GlyphCache& cache, std::string_view utf8, const TextStyle& style, Rect rect,
                     std::vector<UIVertex>& out);
Vector2 MeasureString(GlyphCache& cache, std::string_view utf8, const TextStyle& style);

// Decodes one code point and advances i; invalid bytes decode as U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i);

}  // namespace cubi::render
