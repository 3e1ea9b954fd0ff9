// Runs the artgen executable into temporary folders and checks what the renderer relies on: the index
// names every picture once, cells sit inside trimmed pages without touching, faces are distinct
// and drawn, output is reproducible, and a missing font yields magenta placeholders but still succeeds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#ifndef CUBI_ARTGEN_EXE
// Used when the build does not pass a path of its own. The parts are joined as string literals, so
// CUBI_BINARY_DIR has to be a quoted string.
#define CUBI_ARTGEN_EXE CUBI_BINARY_DIR "/tools/artgen/artgen"
#endif

namespace fs = std::filesystem;

namespace {

// One line of atlas.txt: the picture's name, the page it is on and its rectangle there in pixels.
// The rectangle leaves out the padding around it.
struct Cell {
    std::string name, file;
    int x = 0, y = 0, w = 0, h = 0;
};
// Four bytes per pixel, row after row from the top, so rgba holds w * h * 4 bytes.
struct Page {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};
struct Output {
    // Stays -1 unless the program ended by itself with an exit code.
    int exitCode = -1;
    std::string log;
    std::vector<Cell> cells;
    std::map<std::string, Page> pages;
    // Returns a pointer into cells, valid as long as that vector is not changed, or null when the
    // name is missing; the tests assert on it before use.
    const Cell* Find(const std::string& name) const {
        for (const Cell& c : cells)
            if (c.name == name) return &c;
        return nullptr;
    }
    // The cell's pixels, RGBA, row by row.
    std::vector<unsigned char> Pixels(const Cell& c) const {
        // at() throws when the page could not be loaded, so a bad picture file fails the test here
        // instead of reading from an empty page.
        const Page& p = pages.at(c.file);
        std::vector<unsigned char> out;
        for (int y = c.y; y < c.y + c.h; ++y) {
            // Pixel (x, y) starts at byte (y * w + x) * 4: on a page 256 wide, pixel (3, 2) is at
            // (512 + 3) * 4 = 2060. The sums are done in size_t to keep large pages from
            // overflowing an int.
            const unsigned char* row = &p.rgba[(size_t(y) * size_t(p.w) + size_t(c.x)) * 4];
            out.insert(out.end(), row, row + size_t(c.w) * 4);
        }
        return out;
    }
};

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes as they are, which the comparison of PNG files depends on. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path TempDir(const std::string& tag) {
    // The process id keeps test runs that go on at the same time apart, and the tag separates the
    // folders within one run. A leftover folder with the same name is emptied first, so old output
    // cannot pass for new.
    fs::path d = fs::temp_directory_path() / ("cubi_artgen_" + std::to_string(getpid()) + "_" + tag);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Runs the program once and reads back what it wrote: the exit code, the messages from stderr, the
// index, and each page the index mentions. Paths are quoted because the temporary folder may
// contain spaces.
Output Generate(const fs::path& dir, const std::string& extraArgs = "") {
    Output out;
    std::string cmd = std::string("\"") + CUBI_ARTGEN_EXE + "\" --out \"" + dir.string() + "\" " + extraArgs +
                      " 2>\"" + (dir / "log.txt").string() + "\"";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code itself, so it has to be unpacked. If
    // the command did not exit normally, the result is -1.
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.log = ReadFile(dir / "log.txt");
    std::ifstream index(dir / "atlas.txt");
    for (std::string line; std::getline(index, line);) {
        std::istringstream ls(line);
        Cell c;
        ls >> c.name >> c.file >> c.x >> c.y >> c.w >> c.h;
        // A good line has six fields and nothing after them, not even a space. The stream is
        // tested before the peek, because peeking at the end marks the stream as failed.
        EXPECT_TRUE(ls && ls.peek() == EOF) << "bad index line: " << line;
        out.cells.push_back(c);
        // Many cells share a page, so it is decoded when the first of them turns up and then
        // reused.
        if (out.pages.count(c.file)) continue;
        int w = 0, h = 0, n = 0;
        // The 4 makes stb_image deliver RGBA whatever the file holds, while n still reports the
        // file's own channel count. That is why n can be checked below.
        unsigned char* data = stbi_load((dir / c.file).string().c_str(), &w, &h, &n, 4);
        EXPECT_NE(data, nullptr) << c.file;
        EXPECT_EQ(n, 4) << c.file << " should be stored as RGBA";
        if (!data) continue;
        // The pixels are copied into a vector, so the buffer from stb_image can be freed right
        // after.
        out.pages[c.file] = {w, h, std::vector<unsigned char>(data, data + size_t(w) * size_t(h) * 4)};
        stbi_image_free(data);
    }
    return out;
}

// Three suits of nine and seven single tiles make 34 names.
std::vector<std::string> MahjongNames() {
    std::vector<std::string> n;
    for (char suit : {'w', 'c', 't'})
        for (int r = 1; r <= 9; ++r) n.push_back(std::string("MjCubeBox_") + suit + std::to_string(r));
    for (const char* h : {"ee", "ss", "ww", "nn", "cc", "ff", "bb"})
        n.push_back(std::string("MjCubeBox_") + h);
    return n;
}

std::vector<std::string> FruitNames() {
    std::vector<std::string> n;
    for (int i = 1; i <= 40; ++i) {
        // These four numbers have no picture, which leaves 36 of the 40 names.
        if (i == 13 || i == 25 || i == 27 || i == 39) continue;
        char buf[16];
        // Two digits with a leading zero, so 1 becomes "FrCubeBox_01".
        std::snprintf(buf, sizeof buf, "FrCubeBox_%02d", i);
        n.push_back(buf);
    }
    return n;
}

// Adds up to 140 names: 34 and 36 faces, 16 single pictures, 11 buttons with three looks and an
// icon each, and 10 digits. The index may hold more than these; the tests ask only that none of
// them is missing.
std::vector<std::string> RequiredNames() {
    std::vector<std::string> n = MahjongNames();
    for (const std::string& f : FruitNames()) n.push_back(f);
    for (const char* s :
         {"TileBody", "TileBack", "CubeDark", "MaskSelect", "MaskHint", "Shockwave", "Sparkle", "Gradient",
          "Title", "Help", "PreviewFrame", "MarkerLock", "MarkerDone", "MarkerNew", "Panel", "Star"})
        n.push_back(s);
    for (const char* b : {"Hint", "Reshuffle", "ZoomIn", "ZoomOut", "Exit", "Again", "Menu", "Left", "Right",
                          "Privacy", "Play"}) {
        for (const char* look : {"_normal", "_pressed", "_disabled"})
            n.push_back(std::string("Btn") + b + look);
        n.push_back(std::string("Icon") + b);
    }
    for (int d = 0; d <= 9; ++d) n.push_back("Digit" + std::to_string(d));
    return n;
}

// Share of pixels whose colour differs clearly between two same-sized pictures.
double DifferentShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    // The share is taken over the pixels of a, so b must be at least as long and neither may be
    // empty. The face test makes sure of this by comparing cell sizes first.
    size_t differ = 0, n = a.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        int d = 0;
        for (int c = 0; c < 4; ++c)
            d = std::max(d, std::abs(int(a[i * 4 + size_t(c)]) - int(b[i * 4 + size_t(c)])));
        // d is the largest difference in any one channel, alpha included. A grey of 200 against
        // 240 is 40 apart and counts as the same; against 250 it is 50 apart and counts as
        // different.
        if (d > 48) ++differ;
    }
    return double(differ) / double(n);
}

// Counts fully opaque pure magenta and nothing near it, so blended edge pixels are left out.
double MagentaShare(const std::vector<unsigned char>& px) {
    size_t m = 0, n = px.size() / 4;
    for (size_t i = 0; i < n; ++i)
        if (px[i * 4] == 255 && px[i * 4 + 1] == 0 && px[i * 4 + 2] == 255 && px[i * 4 + 3] == 255) ++m;
    return double(m) / double(n);
}

// Generating the pictures is the slow part, so it is done once for the suite and the tests share
// the result. They must leave the generated files and out_ as they are.
class ArtgenTest : public ::testing::Test {
  protected:
    // Plain pointers let the folder and the run wait until the suite starts; as static objects
    // they would be created when the program loads, even if these tests are filtered out.
    static void SetUpTestSuite() {
        dir_ = new fs::path(TempDir("default"));
        out_ = new Output(Generate(*dir_));
    }
    static void TearDownTestSuite() {
        // The folder has to go first, as its path is held by the object deleted last.
        fs::remove_all(*dir_);
        delete out_;
        delete dir_;
    }
    static fs::path* dir_;
    static Output* out_;
};
fs::path* ArtgenTest::dir_ = nullptr;
Output* ArtgenTest::out_ = nullptr;

TEST_F(ArtgenTest, IndexNamesEveryPictureExactlyOnce) {
    // Stops here on failure, with the program's own messages, since an incomplete index would set
    // off a long list of follow-up errors.
    ASSERT_EQ(out_->exitCode, 0) << out_->log;
    EXPECT_EQ(out_->log, "") << "a run with every font present reports nothing";
    std::map<std::string, int> seen;
    for (const Cell& c : out_->cells) ++seen[c.name];
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name << " listed more than once";
    for (const std::string& name : RequiredNames()) EXPECT_EQ(seen.count(name), 1u) << name << " missing";
    // --list names the same set.
    fs::path listFile = *dir_ / "list.txt";
    // The names go to standard output, which is sent to a file because std::system does not hand
    // it back.
    ASSERT_EQ(std::system(
                  (std::string("\"") + CUBI_ARTGEN_EXE + "\" --list >\"" + listFile.string() + "\"").c_str()),
              0);
    std::istringstream list(ReadFile(listFile));
    std::set<std::string> listed;
    for (std::string line; std::getline(list, line);) listed.insert(line);
    std::set<std::string> indexed;
    for (const auto& [name, count] : seen) indexed.insert(name);
    // Comparing sets works in both directions: a name listed but not drawn fails, and so does one
    // drawn but not listed.
    EXPECT_EQ(listed, indexed);
}

TEST_F(ArtgenTest, CellsFitTheirPagesWithPaddingBetweenThem) {
    ASSERT_FALSE(out_->cells.empty());
    EXPECT_TRUE(out_->pages.count("tiles.png"));
    EXPECT_TRUE(out_->pages.count("ui.png"));
    EXPECT_TRUE(out_->pages.count("scene.png"));
    EXPECT_TRUE(out_->pages.count("title.png"));
    size_t bytes = 0;
    for (const auto& [file, page] : out_->pages) {
        EXPECT_TRUE(page.w % 16 == 0 && page.h % 16 == 0) << file << " " << page.w << "x" << page.h;
        EXPECT_LE(std::max(page.w, page.h), 2048) << file;
        bytes += size_t(page.w) * size_t(page.h) * 4;
    }
    // The limit is 64 MiB of decoded pixels over all pages. A full 2048 by 2048 page takes 16 MiB,
    // so four of them would already be too much.
    EXPECT_LT(bytes, size_t(64) << 20);
    // Each cell has its own border of 2 pixels on every side, so two neighbours are at least 4
    // pixels apart.
    const int pad = 2;
    for (size_t i = 0; i < out_->cells.size(); ++i) {
        const Cell& a = out_->cells[i];
        const Page& p = out_->pages.at(a.file);
        EXPECT_TRUE(a.w > 0 && a.h > 0 && a.x >= pad && a.y >= pad && a.x + a.w + pad <= p.w &&
                    a.y + a.h + pad <= p.h)
            << a.name << " is not inside " << a.file << " with its padding";
        // Starts after i, so each pair is looked at once and no cell is compared with itself.
        for (size_t j = i + 1; j < out_->cells.size(); ++j) {
            const Cell& b = out_->cells[j];
            if (b.file != a.file) continue;
            // Two cells are apart if their padded rectangles are clear of each other along at
            // least one axis. A cell at x 2 with width 128 has its border end at 132, so a
            // neighbour to its right must start at 134 or later.
            bool apart = a.x + a.w + pad <= b.x - pad || b.x + b.w + pad <= a.x - pad ||
                         a.y + a.h + pad <= b.y - pad || b.y + b.h + pad <= a.y - pad;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap or touch";
        }
    }
    // No page keeps empty rows or columns past the rounding of its sides.
    std::map<std::string, std::pair<int, int>> used;
    for (const Cell& c : out_->cells) {
        // A new entry starts at 0 by 0 and grows to the furthest right and bottom edge of the
        // page's cells, padding included.
        auto& [w, h] = used[c.file];
        w = std::max(w, c.x + c.w + pad), h = std::max(h, c.y + c.h + pad);
    }
    for (const auto& [file, page] : out_->pages) {
        // Sides are rounded up to a multiple of 16, so less than 16 pixels may be spare. If the
        // cells need 1001, a width of 1008 passes (1001 > 992), but 1024 fails (1001 is not above
        // 1008).
        EXPECT_GT(used[file].first, page.w - 16) << file << " is wider than its pictures need";
        EXPECT_GT(used[file].second, page.h - 16) << file << " is taller than its pictures need";
    }
}

// When a texture is filtered, samples near a cell's border also pick up pixels just outside it.
// With the edge repeated there, they find the cell's own colour and not a neighbour's.
TEST_F(ArtgenTest, PaddingRepeatsTheCellEdge) {
    for (const char* name : {"MjCubeBox_w1", "TileBack", "Help", "Gradient"}) {
        const Cell* c = out_->Find(name);
        ASSERT_NE(c, nullptr) << name;
        const Page& p = out_->pages.at(c->file);
        auto px = [&](int x, int y) { return &p.rgba[(size_t(y) * size_t(p.w) + size_t(x)) * 4]; };
        // Every seventh pixel is enough of a sample. Above and below, the padding row next to the
        // cell is checked; at the sides, the outer of the two columns.
        for (int x = c->x; x < c->x + c->w; x += 7) {
            EXPECT_EQ(0, std::memcmp(px(x, c->y - 1), px(x, c->y), 4)) << name << " top edge at " << x;
            EXPECT_EQ(0, std::memcmp(px(x, c->y + c->h), px(x, c->y + c->h - 1), 4))
                << name << " bottom edge";
        }
        for (int y = c->y; y < c->y + c->h; y += 7) {
            EXPECT_EQ(0, std::memcmp(px(c->x - 2, y), px(c->x, y), 4)) << name << " left edge at " << y;
            EXPECT_EQ(0, std::memcmp(px(c->x + c->w + 1, y), px(c->x + c->w - 1, y), 4))
                << name << " right edge";
        }
    }
}

TEST_F(ArtgenTest, TileFacesAreOpaqueDrawnAndPairwiseDistinct) {
    const Cell* body = out_->Find("TileBody");
    ASSERT_NE(body, nullptr);
    // The bare tile body is the yardstick: a face that hardly differs from it has nothing drawn on
    // it.
    std::vector<unsigned char> blank = out_->Pixels(*body);
    // The two sets are checked one after the other, so faces are compared within their own set and
    // not across them.
    for (const auto& set : {MahjongNames(), FruitNames()}) {
        std::vector<std::vector<unsigned char>> faces;
        for (const std::string& name : set) {
            const Cell* c = out_->Find(name);
            ASSERT_NE(c, nullptr) << name;
            // Equal sizes are required before DifferentShare, which walks both pictures with one
            // index.
            ASSERT_EQ(c->w, body->w) << name;
            ASSERT_EQ(c->h, body->h) << name;
            faces.push_back(out_->Pixels(*c));
            size_t translucent = 0;
            // Starts at 3 and moves by 4, so it looks at the alpha bytes alone.
            for (size_t i = 3; i < faces.back().size(); i += 4) translucent += faces.back()[i] != 255;
            EXPECT_EQ(translucent, 0u) << name << " must cover the whole cube side";
            // Even the white dragon's frame covers a few percent of the face.
            EXPECT_GT(DifferentShare(faces.back(), blank), 0.04) << name << " looks like a blank tile";
            EXPECT_LT(MagentaShare(faces.back()), 0.01) << name << " is a placeholder";
        }
        // Each pair once: 561 comparisons for the 34 faces and 630 for the 36. A pair has to
        // differ clearly in more than 1% of its pixels.
        for (size_t i = 0; i < faces.size(); ++i)
            for (size_t j = i + 1; j < faces.size(); ++j)
                EXPECT_GT(DifferentShare(faces[i], faces[j]), 0.01)
                    << set[i] << " and " << set[j] << " look alike";
    }
}

TEST_F(ArtgenTest, SecondRunWritesTheSameBytes) {
    fs::path again = TempDir("again");
    Output second = Generate(again);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    // Compared inside EXPECT_TRUE, so a mismatch prints the file name and not the binary contents
    // of two pictures.
    for (const char* file : {"atlas.txt", "tiles.png", "ui.png"})
        EXPECT_TRUE(ReadFile(*dir_ / file) == ReadFile(again / file)) << file << " differs between runs";
    fs::remove_all(again);
}

// Not part of the fixture, because it needs a run of its own with other font paths.
TEST(ArtgenMissingFont, NamesTheFileAndDrawsMagentaPlaceholders) {
    fs::path dir = TempDir("nofont");
    // Both paths lie in a folder that was just created empty, so the files are certain not to
    // exist whatever fonts the machine has.
    const std::string missingEmoji = (dir / "no-such-emoji.ttf").string();
    const std::string missingCjk = (dir / "no-such-cjk.ttc").string();
    Output out = Generate(dir, "--font-emoji \"" + missingEmoji + "\" --font-cjk \"" + missingCjk + "\"");
    EXPECT_EQ(out.exitCode, 0) << "missing fonts must not stop the build";
    EXPECT_NE(out.log.find(missingEmoji), std::string::npos) << out.log;
    EXPECT_NE(out.log.find(missingCjk), std::string::npos) << out.log;

    struct Case {
        std::string name;
        bool placeholder;
    };
    // Losing these two fonts must not spoil what is drawn without them. So MjCubeBox_w1 and
    // MjCubeBox_ee turn into placeholders, while MjCubeBox_c5, MjCubeBox_t1 and MjCubeBox_bb, the
    // title and the button have to come out as usual.
    const std::vector<Case> cases = {
        {"FrCubeBox_01", true}, {"FrCubeBox_40", true},    {"MjCubeBox_w1", true},  {"MjCubeBox_ee", true},
        {"MjCubeBox_ff", true}, {"MjCubeBox_c5", false},   {"MjCubeBox_t1", false}, {"MjCubeBox_bb", false},
        {"Title", false},       {"BtnPlay_normal", false},
    };
    for (const Case& c : cases) {
        const Cell* cell = out.Find(c.name);
        ASSERT_NE(cell, nullptr) << c.name << " must still be in the index";
        double share = MagentaShare(out.Pixels(*cell));
        if (c.placeholder) {
            // Not a full 100%, so a placeholder may carry some other pixels besides the magenta.
            EXPECT_GT(share, 0.9) << c.name;
            // The log has to name the picture as well as the font, so a reader can tell which
            // pictures were affected.
            EXPECT_NE(out.log.find(c.name), std::string::npos) << c.name << " not reported";
        } else {
            EXPECT_LT(share, 0.01) << c.name;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
