// The picture index: where each named picture lives in the atlas pages (atlas.txt), and the lookups
// the renderer makes per frame. A missing picture is reported once by name and drawn magenta.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cubi::render {

// Texture pages every drawable can reach in one draw: the art pages and the glyph cache. Each page is
// on the texture unit of its number. The tiles page (board art) and the UI page (what a level's screen
// draws) are held from the start; the others only while a frame draws from them: one tile style's faces
// each, the pictures only the menu and selection screens draw, large pictures only some scenes show,
// those only the Gallery draws (flat, and with mip levels as the tiles page), and the title.
enum Page : int {
    kPageTiles = 0,
    kPageUi = 1,
    kPageScene = 2,
    kPageMahjong = 3,
    kPageFruit = 4,
    kPageMenu = 5,
    kPageExtras = 6,
    kPageGalleryTiles = 7,
    kPageTitle = 8,
    kPageFont = 9,
    kPageCount = 10,
    kPageNone = -1
};
constexpr int kArtPages = kPageFont;  // the pages read from atlas files

// The file of an art page ("tiles.png", ...); null for the font page and out-of-range numbers.
const char* PageFile(int page);
// True for the pages held from the start; the others are loaded when drawn and let go when unused.
bool PageHeldAlways(int page);

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the picture's bottom edge, v1 its top (GL rows top first)
};

struct Picture {
    int page = kPageNone;
    UvRect uv;
    int x = 0, y = 0, w = 0, h = 0;  // pixels on the page, top-left origin
    // Nine-slice borders in picture pixels (left, bottom, right, top); all zero draws stretched.
    float border[4] = {0, 0, 0, 0};
    bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

// A page's size, and once decoded its pixels with any mip levels below them.
struct PageImage {
    std::string file;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, top row first
    struct Level {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Level> mips;  // levels 1, 2, ... when asked for
};

// Decodes the page at path with mipLevels levels below the first; needs no atlas, so it can run on a
// worker thread while the index is in use. Fails when the picture is not the size expected (w, h > 0).
bool DecodePage(const std::string& path, int expectW, int expectH, int mipLevels, PageImage& out,
                std::string& error);

class Atlas {
  public:
    // Reads DIR/atlas.txt: "NAME FILE X Y W H [LEFT BOTTOM RIGHT TOP]" per line, and the size of each
    // page from its PNG header, so pictures can be placed before any page is decoded. Files map to their
    // fixed pages by PageFile. Lines that do not parse or name an unknown page are reported and skipped;
    // pictures on a page that is missing report as missing when drawn.
    bool LoadIndex(const std::string& dir, std::string& error);
    // Index from text, for tests; every page pageW x pageH.
    void LoadIndexFromText(std::string_view text, int pageW = 2048, int pageH = 2048);
    std::string PagePath(int page) const { return dir_ + "/" + pages_[static_cast<std::size_t>(page)].file; }

    // Null when the picture is unknown or its page failed to load; logs the name once.
    const Picture* Find(const std::string& name) const;
    bool Has(const std::string& name) const;
    void SetBorder(const std::string& name, float left, float bottom, float right, float top);
    const std::vector<PageImage>& pages() const { return pages_; }  // sizes only, no pixels
    const std::string& dir() const { return dir_; }
    int missingReported() const { return static_cast<int>(reported_.size()); }

    // Applies borders given through SetSpriteBorder since the last call.
    void SyncBorders();

  private:
    void Parse(std::string_view text, std::vector<std::string>& warnings);
    void ResolveUvs();

    std::string dir_;
    struct Entry {
        Picture picture;
        std::string file;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::vector<PageImage> pages_{static_cast<std::size_t>(kArtPages)};
    mutable std::unordered_set<std::string> reported_;
    int borderVersion_ = -1;
};

// The SetSpriteBorder registry.
struct SpriteBorder {
    std::string name;
    float border[4];
};
int SpriteBorderVersion();
std::vector<SpriteBorder> SpriteBorders();

// The PrepareArt requests not yet taken, oldest first; taking them empties the list.
std::vector<std::string> TakePreparedArt();

}  // namespace cubi::render
