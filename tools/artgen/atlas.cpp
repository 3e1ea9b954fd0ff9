// Atlas packing (skyline packer from stb_rect_pack) and output.
#include "tools/artgen/atlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "tools/artgen/image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace artgen {

namespace {

bool TryPack(const std::vector<const Sprite*>& sprites, int w, int h, std::vector<stbrp_rect>* rects) {
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
    rects->assign(sprites.size(), stbrp_rect{});
    for (size_t i = 0; i < sprites.size(); ++i) {
        (*rects)[i].id = int(i);
        (*rects)[i].w = sprites[i]->w + 2 * kAtlasPadding;
        (*rects)[i].h = sprites[i]->h + 2 * kAtlasPadding;
    }
    return stbrp_pack_rects(&ctx, rects->data(), int(rects->size())) == 1;
}

// Copies a sprite into the page and repeats its border pixels into the padding around it.
void Place(const Sprite& s, int x, int y, AtlasPage* page) {
    for (int py = -kAtlasPadding; py < s.h + kAtlasPadding; ++py) {
        int sy = std::clamp(py, 0, s.h - 1);
        for (int px = -kAtlasPadding; px < s.w + kAtlasPadding; ++px) {
            int sx = std::clamp(px, 0, s.w - 1);
            const uint8_t* src = &s.rgba[(size_t(sy) * size_t(s.w) + size_t(sx)) * 4];
            uint8_t* dst = &page->rgba[(size_t(y + py) * size_t(page->w) + size_t(x + px)) * 4];
            std::copy(src, src + 4, dst);
        }
    }
}

}  // namespace

bool PackAtlas(const std::string& file, const std::vector<const Sprite*>& sprites, AtlasPage* page,
               std::string* error) {
    std::vector<std::pair<int, int>> sizes;
    // Power-of-two widths keep the packer's columns regular; heights go in steps, so a page that
    // overflows a power of two by a few rows does not double.
    for (int w = 64; w <= kAtlasMaxSize; w *= 2)
        for (int h = kAtlasSideStep; h <= kAtlasMaxSize; h += kAtlasSideStep) sizes.push_back({w, h});
    std::stable_sort(sizes.begin(), sizes.end(),
                     [](auto a, auto b) { return a.first * a.second < b.first * b.second; });
    // The page ends where its pictures do: every texel of it is held in memory while it is drawn. Of the
    // sizes that hold them, the one whose trimmed page is smallest wins; sides stay a multiple of
    // kAtlasSideStep so each mip level is exactly half the one above.
    auto roundUp = [](int v) { return (v + kAtlasSideStep - 1) / kAtlasSideStep * kAtlasSideStep; };
    std::vector<stbrp_rect> rects, best;
    int bestW = 0, bestH = 0;
    for (auto [w, h] : sizes) {
        if (!best.empty() && w * h >= bestW * bestH) break;  // trimming never makes a page larger
        if (!TryPack(sprites, w, h, &rects)) continue;
        int usedW = 0, usedH = 0;
        for (const stbrp_rect& r : rects)
            usedW = std::max(usedW, r.x + r.w), usedH = std::max(usedH, r.y + r.h);
        usedW = std::min(w, roundUp(usedW)), usedH = std::min(h, roundUp(usedH));
        if (best.empty() || usedW * usedH < bestW * bestH) best = rects, bestW = usedW, bestH = usedH;
    }
    if (!best.empty()) {
        page->file = file;
        page->w = bestW;
        page->h = bestH;
        page->rgba.assign(size_t(page->w) * size_t(page->h) * 4, 0);
        page->cells.clear();
        for (size_t i = 0; i < sprites.size(); ++i) {
            int x = best[i].x + kAtlasPadding, y = best[i].y + kAtlasPadding;
            Place(*sprites[i], x, y, page);
            page->cells.push_back({sprites[i]->name, x, y, sprites[i]->w, sprites[i]->h});
        }
        return true;
    }
    if (error) *error = "pictures for " + file + " do not fit a 2048 x 2048 page";
    return false;
}

bool WriteAtlases(const std::string& dir, const std::vector<AtlasPage>& pages, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const AtlasPage& p : pages)
        if (!WritePng(dir + "/" + p.file, p.rgba, p.w, p.h, error)) return false;
    // Written last and through a temporary name, so a reader never sees an index without its pages.
    std::string index = dir + "/atlas.txt";
    {
        std::ofstream out(index + ".tmp", std::ios::binary | std::ios::trunc);
        for (const AtlasPage& p : pages)
            for (const AtlasCell& c : p.cells)
                out << c.name << ' ' << p.file << ' ' << c.x << ' ' << c.y << ' ' << c.w << ' ' << c.h
                    << '\n';
        if (!out) {
            if (error) *error = "cannot write " + index;
            return false;
        }
    }
    std::filesystem::rename(index + ".tmp", index, ec);
    if (ec) {
        if (error) *error = "cannot write " + index + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace artgen
