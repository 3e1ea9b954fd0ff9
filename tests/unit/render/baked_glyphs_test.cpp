// Baked glyphs: what glyphgen writes reads back as the same text the fonts draw, at baked sizes exactly
// and at other sizes scaled from the nearest larger one; broken tables are refused with their line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/text.h"

namespace cubi::render {
namespace {

namespace fs = std::filesystem;

// Runs the glyph generator once for the whole suite on a tiny source file, then reads its output
// back through a cache and compares it with a second cache that draws from the fonts. The suite
// hooks leave the output folder and the generator's exit code in static members, and each test's
// SetUp checks that code before it builds both caches. The tests compare glyph measures, kerning
// and raw atlas pixels, then feed the cache damaged tables. The last test runs the generator alone
// and needs no fixture.
class BakedGlyphsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id keeps two runs at the same time out of each other's folder; the removal
        // clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("cubi_baked_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "src");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the generator scans the folder.
        std::ofstream(dir_ / "src" / "texts.cpp") << "const char* kTitle = \"+2 \xE4\xB8\xAD\";\n";  // 中
        const std::string cmd = std::string(CUBI_GLYPHGEN_EXE) + " --out " + dir_.string() + " --scan " +
                                (dir_ / "src").string() + " --sizes 20,40 > /dev/null";
        // Only stored here and asserted in SetUp, so a failed generator fails each test instead of
        // letting it read an empty folder.
        exitCode_ = std::system(cmd.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    void SetUp() override {
        ASSERT_EQ(exitCode_, 0);
        std::string error;
        ASSERT_TRUE(fonts.Init(error)) << error;
        FontPaths paths;
        paths.baked = dir_.string();
        baked = std::make_unique<GlyphCache>(paths);
        ASSERT_TRUE(baked->Init(error)) << error;
        // Guards the comparisons: without it they would prove nothing if this cache also drew from
        // the fonts.
        ASSERT_TRUE(baked->baked());
    }
    // The glyph's cell in its atlas, red and green, row by row.
    static std::vector<std::uint8_t> Cell(const GlyphCache& c, const Glyph& g) {
        // Cells are compared by content because the two atlases may place the same glyph
        // differently. v1 gives the first row and v0 the end row. A pixel is two bytes, so in an
        // atlas 512 wide, pixel 10 of row 3 starts at 3 * 1024 + 20 = 3092.
        const int s = c.size();
        const int x0 = static_cast<int>(std::lround(g.u0 * s)), x1 = static_cast<int>(std::lround(g.u1 * s));
        const int y0 = static_cast<int>(std::lround(g.v1 * c.height()));
        const int y1 = static_cast<int>(std::lround(g.v0 * c.height()));
        std::vector<std::uint8_t> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0 * 2; x < x1 * 2; ++x)
                out.push_back(c.pixels()[static_cast<std::size_t>(y * s * 2 + x)]);
        return out;
    }
    static fs::path dir_;
    static int exitCode_;
    GlyphCache fonts;
    std::unique_ptr<GlyphCache> baked;
};
fs::path BakedGlyphsTest::dir_;
// Stays -1 unless the generator was run, so SetUp cannot mistake a run that never happened for
// success.
int BakedGlyphsTest::exitCode_ = -1;

TEST_F(BakedGlyphsTest, AtABakedSizeEverythingMatchesTheFonts) {
    for (FontFace face : {FontFace::Regular, FontFace::Bold})
        for (char32_t cp : {U'A', U'g', U'7', U'\u4E2D'}) {
            const Glyph f = fonts.Get(face, 40, cp);
            const Glyph b = baked->Get(face, 40, cp);
            EXPECT_FLOAT_EQ(b.advance, f.advance) << static_cast<unsigned>(cp);
            EXPECT_FLOAT_EQ(b.x0, f.x0);
            EXPECT_FLOAT_EQ(b.y1, f.y1);
            EXPECT_FALSE(b.placeholder);
            // Coverage and outline alike: the outline is drawn again on reading and must come out the same.
            EXPECT_EQ(Cell(*baked, b), Cell(fonts, f)) << static_cast<unsigned>(cp);
        }
    EXPECT_FLOAT_EQ(baked->Kern(FontFace::Regular, 40, 'A', 'V'),
                    fonts.Kern(FontFace::Regular, 40, 'A', 'V'));
    // Two caches that both return zero would pass the equality above, so the pair must really
    // kern.
    EXPECT_LT(baked->Kern(FontFace::Regular, 40, 'A', 'V'), 0) << "the pair the fixture relies on kerns";
    float fa, fd, fg, ba, bd, bg;
    fonts.Metrics(FontFace::Bold, 40, fa, fd, fg);
    baked->Metrics(FontFace::Bold, 40, ba, bd, bg);
    EXPECT_NEAR(ba, fa, 1e-3);
    EXPECT_NEAR(bd, fd, 1e-3);
}

TEST_F(BakedGlyphsTest, OtherSizesScaleTheNearestLargerBakedGlyph) {
    struct Case {
        int px, from;
    };
    // With 20 and 40 baked, 30 shrinks the 40 glyph by 0.75 and 12 shrinks the 20 glyph by 0.6.
    // Nothing baked is larger than 80, so the largest is stretched by 2.
    for (Case c : {Case{30, 40}, Case{12, 20}, Case{80, 40}}) {
        const Glyph b = baked->Get(FontFace::Regular, c.px, 'H');
        const Glyph source = baked->Get(FontFace::Regular, c.from, 'H');
        const float s = static_cast<float>(c.px) / static_cast<float>(c.from);
        EXPECT_FLOAT_EQ(b.advance, source.advance * s) << c.px;
        EXPECT_FLOAT_EQ(b.x1, source.x1 * s) << c.px;
        // The same atlas coordinate shows that the baked cell is reused and only the measures are
        // scaled.
        EXPECT_EQ(b.u0, source.u0) << c.px;
        // And close to what the font itself gives at that size.
        EXPECT_NEAR(b.advance, fonts.Get(FontFace::Regular, c.px, 'H').advance, 0.05f * c.px) << c.px;
    }
}

TEST_F(BakedGlyphsTest, ACharacterNotBakedShowsAsAQuestionMark) {
    const Glyph missing = baked->Get(FontFace::Regular, 40, U'\u0416');  // not in any scanned text
    const Glyph question = baked->Get(FontFace::Regular, 40, '?');
    EXPECT_FALSE(missing.placeholder);
    EXPECT_EQ(missing.u0, question.u0);
    EXPECT_EQ(missing.advance, question.advance);
}

TEST_F(BakedGlyphsTest, BrokenOrMissingFilesAreRefusedWithTheReason) {
    const fs::path broken = dir_ / "broken";
    fs::create_directories(broken);
    // With a good picture beside it, the table is the only thing wrong in each case.
    fs::copy_file(dir_ / "glyphs.png", broken / "glyphs.png", fs::copy_options::overwrite_existing);
    struct Case {
        std::string table, expect;
    };
    // Each table gets one step further before it is refused: no content, an unreadable field, a
    // glyph outside the atlas, and a size that disagrees with the copied picture. Line numbers in
    // the messages count from 1, header included.
    const Case cases[] = {
        {"", "no baked glyph table"},
        {"cubitaire-glyphs 1\natlas 512\nglyph 0 40 65 nonsense\n", "line 3 does not parse"},
        {"cubitaire-glyphs 1\natlas 512\nglyph 0 40 65 0 0 1 1 500 500 40 40 10\n",
         "line 3"},  // off the atlas
        {"cubitaire-glyphs 1\natlas 256\n", "the table says 256"},
    };
    for (const Case& c : cases) {
        // Opening for output truncates the file, so nothing of the previous case's table remains.
        std::ofstream(broken / "glyphs.txt") << c.table;
        FontPaths paths;
        paths.baked = broken.string();
        GlyphCache cache(paths);
        std::string error;
        EXPECT_FALSE(cache.Init(error)) << c.table;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_TRUE(cache.Get(FontFace::Regular, 20, 'A').placeholder) << "text still draws, as boxes";
    }
}

TEST(Glyphgen, RefusesBadArguments) {
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code; 2 is the
    // generator's answer to bad usage, here no arguments, a zero size, a size that is no number
    // and an unknown option.
    const std::string exe = CUBI_GLYPHGEN_EXE;
    for (const char* args : {"", " --out /tmp --sizes 0,20", " --out /tmp --sizes 20,x", " --bogus 1"})
        EXPECT_EQ(WEXITSTATUS(std::system((exe + args + " 2> /dev/null").c_str())), 2) << args;
}

}  // namespace
}  // namespace cubi::render
