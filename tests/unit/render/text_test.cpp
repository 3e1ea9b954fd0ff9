// Text: UTF-8 decoding, the glyph cache and the layout labels get.
#include "platform/render/text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/render/render_test_util.h"

namespace cubi::render {
namespace {

// Each case is decoded to its end and the whole sequence compared, so a wrong value, a lost byte
// or an extra replacement all fail. The string "\xE8\x90" must give U+FFFD twice: the first call
// may step over one byte only, leaving 0x90 to be replaced on its own.
TEST(Utf8, DecodesAndRecovers) {
    struct Case {
        std::string in;
        std::vector<char32_t> out;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},             // é
        {"\xE8\x90\xAC", {0x842C}},       // 萬
        {"\xF0\x9F\x8D\x8E", {0x1F34E}},  // four bytes
        {"\xE8\x90", {0xFFFD, 0xFFFD}},   // cut short: each byte replaced, no over-read
        {"\xFFz", {0xFFFD, 'z'}},         // invalid lead byte
        {"\xC3(", {0xFFFD, '('}},         // bad continuation
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // NextCodepoint moves i forward itself, which is why the loop has no increment; a call
        // that left i unchanged would never end.
        for (std::size_t i = 0; i < c.in.size();) got.push_back(NextCodepoint(c.in, i));
        EXPECT_EQ(got, c.out) << c.in;
    }
}

class TextTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so no test lays text out with a cache
    // whose Init failed.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(cache.Init(error)) << error;
    }
    std::vector<UIVertex> Layout(const std::string& text, TextStyle st, Rect r) {
        std::vector<UIVertex> v;
        LayoutString(cache, text, st, r, v);
        return v;
    }
    GlyphCache cache;
};

TEST_F(TextTest, FourVerticesPerCharacterIncludingBlanksAndBreaks) {
    TextStyle st;
    // Two letters, a space, five letters, the line break and two letters make 11 characters.
    // Blanks and breaks keep their four vertices, so character i starts at vertex 4 * i.
    EXPECT_EQ(Layout("Hi there\nok", st, {0, 0, 200, 100}).size(), 11u * 4);
    EXPECT_EQ(Layout("東南 中", st, {0, 0, 200, 100}).size(), 4u * 4) << "per code point, not per byte";
}

TEST_F(TextTest, AlignmentPlacesTheLineInTheRectangle) {
    TextStyle st;
    st.pixelSize = 32;
    const Rect r{100, 50, 400, 80};
    // The width depends on the font in use, so the expected edges are derived from it. With w =
    // 120, the line would start at 100, 240 or 380 for left, centre and right.
    float w = MeasureString(cache, "Level 12", st).x;
    ASSERT_GT(w, 60);
    struct Case {
        TextAnchor anchor;
        float expectLeft;
    };
    for (const Case& c :
         {Case{TextAnchor::MiddleLeft, 100}, Case{TextAnchor::MiddleCenter, 100 + (400 - w) / 2},
          Case{TextAnchor::MiddleRight, 500 - w}}) {
        st.alignment = c.anchor;
        std::vector<UIVertex> v = Layout("Level 12", st, r);
        // The pen starts at the rounded left edge; glyph boxes may start a little before it.
        EXPECT_NEAR(v[0].position.x, std::round(c.expectLeft), 6.0f) << static_cast<int>(c.anchor);
    }
    st.alignment = TextAnchor::UpperLeft;
    float top = 0;
    // Y grows upwards here: the rectangle spans 50 to 130, and the highest vertex of a top-aligned
    // line must lie between 118 and 131.
    for (const UIVertex& u : Layout("Lg", st, r)) top = std::max(top, u.position.y);
    EXPECT_LE(top, 130.0f + 1);
    EXPECT_GT(top, 130.0f - 12);
}

TEST_F(TextTest, GlyphsSitOnWholePixelsAndScaleWithSize) {
    TextStyle st;
    st.pixelSize = 20;
    // The fractional origin matters: with whole coordinates, positions could come out whole
    // without any snapping.
    std::vector<UIVertex> small = Layout("H", st, {10.3f, 10.7f, 100, 40});
    st.pixelSize = 40;
    std::vector<UIVertex> big = Layout("H", st, {10.3f, 10.7f, 100, 40});
    for (const UIVertex& v : small) {
        EXPECT_FLOAT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_FLOAT_EQ(v.position.y, std::round(v.position.y));
    }
    // Vertices 0 and 1 share a vertical edge, so their y difference is the height of the glyph
    // box. The tolerance leaves room for rounding to whole pixels at each size.
    float hSmall = small[1].position.y - small[0].position.y, hBig = big[1].position.y - big[0].position.y;
    EXPECT_NEAR(hBig / hSmall, 2.0f, 0.25f) << "rasterised at each size, not scaled from one";
}

TEST_F(TextTest, CjkInLatinTextFallsBackToTheCjkFont) {
    const Glyph& g = cache.Get(FontFace::Regular, 24, 0x842C);
    EXPECT_FALSE(g.placeholder);
    EXPECT_GT(g.x1 - g.x0, 10.0f);
    EXPECT_GT(g.advance, 18.0f) << "a full-width character";
}

TEST_F(TextTest, FullAtlasStartsOverWithFreshCoordinates) {
    GlyphCache small(FontPaths::FromEnvironment(), 64);
    std::string error;
    ASSERT_TRUE(small.Init(error));
    int gen = small.generation();
    // Twenty-six letters at 30 pixels cannot all fit in this small page, so the cache must start
    // over along the way, which the generation count shows.
    for (char32_t c = 'A'; c <= 'Z'; ++c) small.Get(FontFace::Regular, 30, c);
    EXPECT_GT(small.generation(), gen);
    const Glyph& z = small.Get(FontFace::Regular, 30, 'Z');
    EXPECT_GT(z.u1, z.u0);
    EXPECT_LE(z.u1, 1.0f);
    EXPECT_LE(z.v0, 1.0f);
}

// The cache holds only the rows its glyphs fill, and its texture only a part of the page until they
// reach its bottom; every glyph and every row it asks to send lie inside them, and glyphs placed before
// the rows and the texture grew keep their pixels at the coordinates they have now.
TEST_F(TextTest, HeldRowsCoverEveryGlyphAndDirtyRow) {
    int y0 = 0, y1 = 0;
    cache.TakeDirtyRows(y0, y1);
    const int firstHeight = cache.height();
    EXPECT_LT(firstHeight, cache.size()) << "the texture starts below the whole page";
    // This reference is held across all the later Get calls and read again at the end, so the
    // cache must keep it valid and update its coordinates when the texture grows.
    const Glyph& first = cache.Get(FontFace::Bold, 40, 'W');
    // Copies a glyph's pixels using the present height, two bytes to a texel, with v1 the lower
    // row and v0 the upper. A glyph ending at row 32 has v0 = 0.125 at height 256 and 0.0625 at
    // 512, yet the same rows are read.
    auto cell = [&](const Glyph& g) {
        const int s = cache.size(), rows = cache.height();
        std::vector<std::uint8_t> out;
        for (int y = static_cast<int>(std::lround(g.v1 * rows));
             y < static_cast<int>(std::lround(g.v0 * rows)); ++y)
            for (int x = static_cast<int>(std::lround(g.u0 * s)) * 2;
                 x < static_cast<int>(std::lround(g.u1 * s)) * 2; ++x)
                out.push_back(cache.pixels()[static_cast<std::size_t>(y * s * 2 + x)]);
        return out;
    };
    const std::vector<std::uint8_t> before = cell(first);
    ASSERT_FALSE(before.empty());
    EXPECT_LT(cache.rows(), cache.size() / 4) << "a few glyphs hold a few rows, not the page";
    for (int px = 20; px <= 90; px += 10)
        for (char32_t c = 'A'; c <= 'Z'; ++c) {
            const Glyph& g = cache.Get(FontFace::Regular, px, c);
            ASSERT_LE(std::lround(g.v0 * cache.height()), cache.rows()) << px << " " << static_cast<char>(c);
            ASSERT_LE(cache.rows(), cache.height());
            if (cache.TakeDirtyRows(y0, y1)) {
                ASSERT_LE(y1, cache.rows());
            }
        }
    // Eight sizes of 26 letters plus the first W make 209. A smaller count would mean that the
    // cache started over, and the comparison with the first glyph would prove nothing.
    ASSERT_EQ(cache.glyphCount(), 8 * 26 + 1) << "the atlas filled up; the growth case needs fewer glyphs";
    EXPECT_GT(cache.rows(), 256) << "the glyphs above should have grown the rows";
    EXPECT_GT(cache.height(), firstHeight) << "and the texture with them";
    EXPECT_EQ(cell(first), before);
}

TEST(TextFonts, MissingFontIsNamedAndDrawsPlaceholderBoxes) {
    // The capture must exist before Init runs, or the error it logs would be missed.
    cubi::testing::LogCapture log;
    FontPaths paths;
    paths.regular = "/nonexistent/Sans.ttf";
    GlyphCache cache(paths);
    std::string error;
    EXPECT_FALSE(cache.Init(error));
    EXPECT_NE(error.find("/nonexistent/Sans.ttf"), std::string::npos);
    EXPECT_EQ(log.CountErrorsContaining("/nonexistent/Sans.ttf"), 1);
    std::vector<UIVertex> v;
    TextStyle st;
    // Layout must still work after Init has failed, giving four vertices for each of the two
    // characters.
    LayoutString(cache, "ab", st, {0, 0, 100, 30}, v);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, (Color{1, 0, 1, 1}));
    EXPECT_GT(v[2].position.x, v[0].position.x) << "a visible box";
}

}  // namespace
}  // namespace cubi::render
