// atlas.txt parsing and page decoding.
#include "platform/render/atlas.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/render/image_io.h"
#include "platform/render/render_backend.h"
#include "platform/services/log.h"

namespace cubi::render {

// Turns the atlas index text into picture records with texture coordinates, decodes page images,
// and keeps two process-wide request lists. Both index loaders run Parse, fill in the page sizes
// and then call ResolveUvs, since coordinates are fractions of a page's size. A picture that
// cannot be placed stays in the map with kPageNone, which Find and Has treat as absent. Border
// requests gather under a mutex with a version number until SyncBorders copies them into the
// entries; art requests wait until TakePreparedArt empties them.
const char* PageFile(int page) {
    static constexpr const char* kFiles[kArtPages] = {
        "tiles.png", "ui.png",     "scene.png",         "mahjong.png", "fruit.png",
        "menu.png",  "extras.png", "gallery_tiles.png", "title.png"};
    return page >= 0 && page < kArtPages ? kFiles[page] : nullptr;
}

bool PageHeldAlways(int page) {
    return page == kPageTiles || page == kPageUi;
}

namespace {
int PageOfFile(const std::string& file) {
    // The loop stays inside the art pages, where PageFile is not null; comparing a string with a
    // null pointer would be undefined.
    for (int p = 0; p < kArtPages; ++p)
        if (file == PageFile(p)) return p;
    return kPageNone;
}
}  // namespace

void Atlas::Parse(std::string_view text, std::vector<std::string>& warnings) {
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank and # lines are skipped, so warnings give the line's real place in
        // the file.
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        Entry e;
        std::string name;
        Picture& p = e.picture;
        if (!(ls >> name >> e.file >> p.x >> p.y >> p.w >> p.h) || p.w <= 0 || p.h <= 0) {
            warnings.push_back("atlas.txt line " + std::to_string(lineNo) + " does not parse: " + line);
            continue;
        }
        // Read aside first, so an incomplete set such as three numbers leaves the border at zero
        // instead of half filled.
        float b[4];
        if (ls >> b[0] >> b[1] >> b[2] >> b[3])
            for (int i = 0; i < 4; ++i) p.border[i] = b[i];
        p.page = PageOfFile(e.file);
        if (p.page == kPageNone) {
            warnings.push_back("atlas.txt line " + std::to_string(lineNo) + ": unknown page " + e.file);
            continue;
        }
        // A name listed twice keeps the later line's picture.
        entries_[name] = e;
    }
}

void Atlas::ResolveUvs() {
    for (auto& [name, e] : entries_) {
        Picture& p = e.picture;
        const PageImage& page = pages_[static_cast<std::size_t>(p.page)];
        // A picture must end within its page: x 1900 with width 200 reaches 2100 and is dropped
        // from a 2048 page. The size test also keeps the divisions below from dividing by zero.
        if (page.w <= 0 || page.h <= 0 || p.x + p.w > page.w || p.y + p.h > page.h) {
            p.page = kPageNone;  // reported as missing when drawn
            continue;
        }
        float iw = 1.0f / static_cast<float>(page.w), ih = 1.0f / static_cast<float>(page.h);
        // Rows count from the top, so the bottom edge has the larger v: y 512 and height 256 on a
        // 2048 page give v0 0.375 and v1 0.25.
        p.uv = {static_cast<float>(p.x) * iw, static_cast<float>(p.y + p.h) * ih,
                static_cast<float>(p.x + p.w) * iw, static_cast<float>(p.y) * ih};
    }
}

bool Atlas::LoadIndex(const std::string& dir, std::string& error) {
    dir_ = dir;
    std::ifstream f(dir + "/atlas.txt");
    if (!f) {
        error = "cannot read " + dir + "/atlas.txt";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::vector<std::string> warnings;
    Parse(ss.str(), warnings);
    for (const auto& w : warnings) Log::Error(w);
    for (int p = 0; p < kArtPages; ++p) {
        PageImage& page = pages_[static_cast<std::size_t>(p)];
        page.file = PageFile(p);
        // An unreadable page does not fail the load; size zero makes ResolveUvs drop only the
        // pictures on it.
        if (!PngSize(PagePath(p), page.w, page.h)) page.w = page.h = 0;
    }
    ResolveUvs();
    return true;
}

bool DecodePage(const std::string& path, int expectW, int expectH, int mipLevels, PageImage& out,
                std::string& error) {
    std::string why;
    out.mips.clear();
    if (!LoadPngRgba(path, out.rgba, out.w, out.h, why)) {
        error = "cannot load atlas page " + path + ": " + why;
        out.w = out.h = 0;
        return false;
    }
    // Coordinates worked out for the expected size would cut the wrong pixels from a page of
    // another size.
    if (out.w != expectW || out.h != expectH) {
        error = "atlas page " + path + " changed size while loading";
        out = {};
        return false;
    }
    const std::vector<std::uint8_t>* src = &out.rgba;
    int w = out.w, h = out.h;
    // Stops at 1x1 even when more levels were asked for.
    for (int level = 0; level < mipLevels && (w > 1 || h > 1); ++level) {
        PageImage::Level next;
        HalveRgba(*src, w, h, next.rgba, next.w, next.h);
        out.mips.push_back(std::move(next));
        // Taken again after each push_back, which may move the levels and leave an older pointer
        // dangling.
        src = &out.mips.back().rgba;
        w = out.mips.back().w, h = out.mips.back().h;
    }
    return true;
}

void Atlas::LoadIndexFromText(std::string_view text, int pageW, int pageH) {
    std::vector<std::string> warnings;
    Parse(text, warnings);
    for (const auto& w : warnings) Log::Error(w);
    for (int p = 0; p < kArtPages; ++p)
        pages_[static_cast<std::size_t>(p)] = {PageFile(p), pageW, pageH, {}, {}};
    ResolveUvs();
}

const Picture* Atlas::Find(const std::string& name) const {
    auto it = entries_.find(name);
    if (it != entries_.end() && it->second.picture.page != kPageNone) return &it->second.picture;
    // The insert succeeds only for a name not seen before, which keeps a picture looked up every
    // frame from filling the log.
    if (reported_.insert(name).second) Log::Error("missing picture \"" + name + "\", drawn magenta");
    return nullptr;
}

bool Atlas::Has(const std::string& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.picture.page != kPageNone;
}

void Atlas::SetBorder(const std::string& name, float left, float bottom, float right, float top) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    float* b = it->second.picture.border;
    b[0] = left, b[1] = bottom, b[2] = right, b[3] = top;
}

namespace {
struct BorderRegistry {
    std::mutex mutex;
    std::vector<SpriteBorder> borders;
    int version = 0;
};
BorderRegistry& Borders() {
    // Built at first use, so a caller running during static initialisation finds it ready.
    static BorderRegistry r;
    return r;
}
}  // namespace

namespace {
struct PrepareRegistry {
    std::mutex mutex;
    std::vector<std::string> pictures;
};
PrepareRegistry& Prepared() {
    static PrepareRegistry r;
    return r;
}
}  // namespace

std::vector<std::string> TakePreparedArt() {
    std::lock_guard<std::mutex> lock(Prepared().mutex);
    return std::exchange(Prepared().pictures, {});
}

int SpriteBorderVersion() {
    std::lock_guard<std::mutex> lock(Borders().mutex);
    return Borders().version;
}

std::vector<SpriteBorder> SpriteBorders() {
    std::lock_guard<std::mutex> lock(Borders().mutex);
    return Borders().borders;
}

void Atlas::SyncBorders() {
    // The version is read before the list is copied. A border added in between is already in the
    // copy, and the next call merely applies it again.
    int v = SpriteBorderVersion();
    if (v == borderVersion_) return;
    borderVersion_ = v;
    // The whole list is replayed in the order given, so the last border set for a picture wins.
    for (const SpriteBorder& b : SpriteBorders())
        SetBorder(b.name, b.border[0], b.border[1], b.border[2], b.border[3]);
}

}  // namespace cubi::render

namespace cubi {
void PrepareArt(const std::vector<std::string>& pictures) {
#ifndef __EMSCRIPTEN__
    auto& r = render::Prepared();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.pictures.insert(r.pictures.end(), pictures.begin(), pictures.end());
    // Without a renderer taking them (headless runs), only the latest few are worth keeping.
    constexpr std::size_t kKept = 64;
    // Drops the oldest: 60 waiting and 10 new make 70, so the first 6 go.
    if (r.pictures.size() > kKept)
        r.pictures.erase(r.pictures.begin(), r.pictures.end() - static_cast<std::ptrdiff_t>(kKept));
#else
    (void)pictures;
#endif
}

void SetSpriteBorder(const std::string& picture, float left, float bottom, float right, float top) {
    auto& r = render::Borders();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.borders.push_back({picture, {left, bottom, right, top}});
    ++r.version;
}
}  // namespace cubi
