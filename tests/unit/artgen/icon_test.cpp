// The desktop icon as artgen writes it: every launcher size in an icon theme's layout, the picture
// inside its square with a margin, and the small sizes drawn as the same picture as the large one.
#include <gtest/gtest.h>
#include <stb/stb_image.h>  // the implementation is compiled once, in the renderer
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef CUBI_ARTGEN_EXE
#define CUBI_ARTGEN_EXE CUBI_BINARY_DIR "/tools/artgen/artgen"
#endif

namespace fs = std::filesystem;

namespace {

// Row-major pixels, four bytes each, which Load fills. An empty px marks a picture that could not
// be read.
struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // No bounds check, so callers must test px for emptiness first. With w = 48, the alpha of
    // pixel (2, 1) is at (1 * 48 + 2) * 4 + 3 = 203.
    unsigned char At(int x, int y, int c) const {
        return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)];
    }
};

const int kSizes[] = {48, 64, 128, 256};

class IconTest : public ::testing::Test {
  protected:
    // The tool runs once and all tests read its output. The process id keeps parallel runs out of
    // each other's directory, and the removal clears leftovers from an earlier process with the
    // same id.
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() / ("cubi_icons_" + std::to_string(getpid())));
        fs::remove_all(*dir_);
        const std::string cmd = std::string("\"") + CUBI_ARTGEN_EXE + "\" --icons \"" + dir_->string() + "\"";
        const int status = std::system(cmd.c_str());
        // system() returns a wait status, not an exit code. A tool killed by a signal gives -1 and
        // so cannot pass for success.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    // A failed read is recorded as a non-fatal failure and returns an empty px, so the callers can
    // skip that size and still check the others.
    static Rgba Load(int size) {
        const std::string n = std::to_string(size);
        const fs::path file = *dir_ / (n + "x" + n) / "apps" / "cubitaire.png";
        Rgba img;
        int channels = 0;
        // The final 4 makes stb deliver RGBA whatever the file holds, which At relies on; channels
        // only receives the file's own count.
        unsigned char* data = stbi_load(file.string().c_str(), &img.w, &img.h, &channels, 4);
        if (!data) {
            ADD_FAILURE() << "cannot read " << file;
            return img;
        }
        img.px.assign(data, data + size_t(img.w) * size_t(img.h) * 4);
        stbi_image_free(data);
        return img;
    }
    // Static because gtest builds a new fixture object for each test, while the directory and exit
    // code must last for the suite.
    static fs::path* dir_;
    static int exitCode_;
};
fs::path* IconTest::dir_ = nullptr;
int IconTest::exitCode_ = -1;

TEST_F(IconTest, EverySizeAndTheSvgLandInTheIconThemeLayout) {
    ASSERT_EQ(exitCode_, 0);
    for (int size : kSizes) {
        Rgba img = Load(size);
        EXPECT_EQ(img.w, size);
        EXPECT_EQ(img.h, size);
    }
    std::ifstream svgFile(*dir_ / "scalable" / "apps" / "cubitaire.svg");
    std::stringstream svg;
    svg << svgFile.rdbuf();
    EXPECT_NE(svg.str().find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.str().find("viewBox=\"0 0 256 256\""), std::string::npos);
    EXPECT_NE(svg.str().find("<polygon"), std::string::npos);
    EXPECT_NE(svg.str().rfind("</svg>"), std::string::npos);
}

TEST_F(IconTest, PictureFillsMostOfTheSquareAndKeepsAClearMargin) {
    for (int size : kSizes) {
        SCOPED_TRACE(size);
        Rgba img = Load(size);
        if (img.px.empty()) continue;
        int opaque = 0, edgeInk = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Above 200 a pixel counts as solid, leaving out faint antialiased rims. The
                // border check below is stricter: there even an alpha of 1 counts.
                if (img.At(x, y, 3) > 200) ++opaque;
                const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                if (edge && img.At(x, y, 3) > 0) ++edgeInk;
            }
        }
        // At size 48 there are 2304 pixels, so between 1037 and 1958 of them must be solid.
        const double share = double(opaque) / double(size * size);
        EXPECT_GT(share, 0.45) << "too small to read in a launcher";
        EXPECT_LT(share, 0.85) << "crowds its square";
        EXPECT_EQ(edgeInk, 0) << "the picture is cut off at the border";
    }
}

TEST_F(IconTest, SmallSizesShowTheSamePictureAsTheLargest) {
    const Rgba large = Load(256);
    if (large.px.empty()) return;
    for (int size : {48, 64, 128}) {
        SCOPED_TRACE(size);
        const Rgba small = Load(size);
        if (small.px.empty()) continue;
        // Box-average the large one down and compare premultiplied colour, so transparent pixels' hidden
        // colour does not count.
        const double k = 256.0 / size;
        double diff = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                double sum[4] = {0, 0, 0, 0}, n = 0;
                // Each box ends at the same truncated bound where the next begins, so no source
                // pixel is skipped or counted twice. For size 48, k is 5.33: x = 0 covers columns
                // 0 to 4 and x = 1 covers 5 to 9.
                for (int sy = int(y * k); sy < int((y + 1) * k); ++sy) {
                    for (int sx = int(x * k); sx < int((x + 1) * k); ++sx) {
                        const double a = large.At(sx, sy, 3) / 255.0;
                        // A colour value of 200 at alpha 51 weighs in as 200 * 0.2 = 40.
                        for (int c = 0; c < 3; ++c) sum[c] += large.At(sx, sy, c) * a;
                        sum[3] += large.At(sx, sy, 3);
                        ++n;
                    }
                }
                const double a = small.At(x, y, 3) / 255.0;
                for (int c = 0; c < 3; ++c) diff += std::abs(sum[c] / n - small.At(x, y, c) * a);
                diff += std::abs(sum[3] / n - small.At(x, y, 3));
            }
        }
        // For size 48 the sum runs over 48 * 48 * 4 = 9216 values, so the total difference must
        // stay below 73728.
        EXPECT_LT(diff / (size * size * 4), 8.0) << "mean difference per channel, out of 255";
    }
}

}  // namespace
