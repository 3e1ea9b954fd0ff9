// A full run of the generator, and the contact sheet used to review the pictures.
#include "tools/artgen/generator.h"

#include <cstdio>
#include <map>

namespace artgen {

// Draws every picture of the catalogue once, in memory, and then writes the results as atlases, a
// contact sheet, or both. Run loads the fonts, renders, groups the pictures by atlas name, packs
// and writes them, and last lays out the pictures chosen for the sheet. Each Rendered points into
// the catalogue, so the catalogue must stay alive and unchanged while the results are in use. Font
// trouble only yields placeholders; failed packing or writing ends the run with 1.
std::vector<Picture> Catalog() {
    std::vector<Picture> out;
    AddTilePictures(out);
    AddUiPictures(out);
    AddMenuPictures(out);
    AddLevelPictures(out);
    AddModesPictures(out);
    return out;
}

// The results of Load are ignored on purpose of the placeholder scheme: a failed font has printed
// its own error, and drawing with it sets the failure flag later.
void LoadFonts(const Options& options, Fonts* fonts) {
    fonts->cjk.Load(options.cjkFont);
    fonts->emoji.Load(options.emojiFont);
    fonts->sans.Load(options.sansFont);
    fonts->sansBold.Load(options.sansBoldFont);
}

std::vector<Rendered> RenderAll(const std::vector<Picture>& catalog, const Fonts& fonts) {
    std::vector<Rendered> out;
    out.reserve(catalog.size());
    // Drops a flag left from earlier drawing, which would otherwise be charged to the first
    // picture.
    TakeDrawFailed();
    for (const Picture& p : catalog) {
        Rendered r{&p, Image(p.w, p.h), false};
        p.draw(r.image, fonts);
        // Must be taken after every draw, so that the failure is tied to this picture. Clear
        // overwrites whatever was half drawn but keeps the size.
        if (TakeDrawFailed()) {
            std::fprintf(stderr, "artgen: error: %s drawn as a magenta placeholder\n", p.name.c_str());
            r.image.Clear(Hex(0xFF00FF));
            r.placeholder = true;
        }
        out.push_back(std::move(r));
    }
    return out;
}

// Stacks three bands: a grid of small pictures, a flow of large ones at half size, and a strip of
// tile faces at 40 px. All heights are worked out before the sheet is created, so the drawing
// loops below must use the same cell, row and margin sums as the measuring code.
Image ContactSheet(const std::vector<Rendered>& pictures, const Fonts& fonts) {
    constexpr int kCols = 10, kCell = 168, kBox = 144, kLabel = 30, kMargin = 12;
    constexpr int kSmall = 40, kSmallStep = 46;
    constexpr int kLarge = 256;  // bigger pictures get a section of their own at half size
    const int width = kCols * kCell;
    std::vector<const Rendered*> small, large, faces;
    for (const Rendered& r : pictures) {
        (std::max(r.image.w, r.image.h) > kLarge ? large : small).push_back(&r);
        if (r.picture->tileFace) faces.push_back(&r);
    }
    // Flow layout of the large section, measured first so the sheet can be sized.
    struct Spot {
        const Rendered* r;
        int x, y, w, h;
    };
    std::vector<Spot> spots;
    // Rounds the row count up: 23 small pictures need 3 rows of 198 px, 594 in all.
    int gridHeight = int((small.size() + kCols - 1) / kCols) * (kCell + kLabel);
    int lx = kMargin, ly = gridHeight + kMargin, rowHeight = 0;
    for (const Rendered* r : large) {
        int w = r->image.w / 2, h = r->image.h / 2;
        // Starts a new row when the picture and its margin would cross the right edge. The second
        // condition keeps a picture wider than the sheet from leaving an empty row first. At half
        // widths of 320, five fit in 1680 px and the sixth wraps.
        if (lx + w + kMargin > width && lx > kMargin) {
            lx = kMargin;
            ly += rowHeight + kLabel + kMargin;
            rowHeight = 0;
        }
        spots.push_back({r, lx, ly, w, h});
        lx += w + kMargin;
        rowHeight = std::max(rowHeight, h);
    }
    int largeBottom = large.empty() ? gridHeight : ly + rowHeight + kLabel + kMargin;
    // (1680 - 24) / 46 gives 36 faces per row, so 42 faces take 2 rows in each pass.
    int perRow = (width - 2 * kMargin) / kSmallStep;
    int smallRows = (int(faces.size()) + perRow - 1) / perRow;
    // The phone-size strip repeats every face at 40 px, then again under the blocked-tile overlay.
    int stripHeight = faces.empty() ? 0 : 2 * smallRows * kSmallStep + 3 * kMargin;
    Image sheet(width, largeBottom + stripHeight);
    sheet.Clear(Hex(0x24272D));

    auto label = [&](const Rendered& r, int cx, int y) {
        std::string size = std::to_string(r.image.w) + "x" + std::to_string(r.image.h);
        for (const std::string& text : {r.picture->name, size}) {
            Mask m = fonts.sans.Text(text, 12.f);
            // Without a usable font the label is left out and the sheet is still made. Run has
            // finished RenderAll by then, so a failed label cannot turn a picture into a
            // placeholder.
            if (m.Empty()) return;
            FillMask(sheet, m, cx - int(m.advance / 2.f), y, [](Vec2) { return Hex(0xE8E8E8); });
            y += 14;
        }
    };
    // Squares are counted from the box's own corner, so every box starts with the same 8 px
    // pattern; it shows through where a picture is transparent.
    auto checker = [&](int x, int y, int w, int h) {
        Paint(sheet,
              [&](Vec2 q) {
                  int u = (int(q.x) - x) / 8, v = (int(q.y) - y) / 8;
                  return (u + v) % 2 ? Hex(0x3B4048) : Hex(0x4B515B);
              },
              {x, y, x + w, y + h});
    };
    for (size_t i = 0; i < small.size(); ++i) {
        const Rendered& r = *small[i];
        int cx = int(i % kCols) * kCell, cy = int(i / kCols) * (kCell + kLabel);
        int bx = cx + (kCell - kBox) / 2, by = cy + (kCell - kBox) / 2;
        checker(bx, by, kBox, kBox);
        // Shrinks to fit but never enlarges: 256x192 is scaled by 0.5625 to 144x108. The floor of
        // 1 below keeps a very thin picture from vanishing.
        float scale = std::min(1.f, float(kBox) / float(std::max(r.image.w, r.image.h)));
        int w = std::max(1, int(float(r.image.w) * scale)), h = std::max(1, int(float(r.image.h) * scale));
        Image fitted = scale < 1.f ? Resize(r.image, w, h) : r.image;
        Blit(sheet, fitted, bx + (kBox - w) / 2, by + (kBox - h) / 2);
        label(r, cx + kCell / 2, cy + kCell + 6);
    }
    for (const Spot& s : spots) {
        checker(s.x, s.y, s.w, s.h);
        Blit(sheet, Resize(s.r->image, s.w, s.h), s.x, s.y);
        label(*s.r, s.x + s.w / 2, s.y + s.h + 14);
    }

    // Phone-size strip on the game's background colours.
    if (faces.empty()) return sheet;
    int top = largeBottom + kMargin;
    Paint(sheet, [](Vec2 q) { return Mix(Hex(0x145A66), Hex(0x0A1630), Clamp01(q.y / 4000.f)); },
          {0, largeBottom, width, sheet.h});
    Image dark(kSmall, kSmall);
    DrawCubeDark(dark);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < faces.size(); ++i) {
            int x = kMargin + int(i % size_t(perRow)) * kSmallStep;
            // The second pass starts below all rows of the first plus a margin, 104 px lower when
            // there are two rows.
            int y = top + pass * (smallRows * kSmallStep + kMargin) + int(i / size_t(perRow)) * kSmallStep;
            Blit(sheet, Resize(faces[i]->image, kSmall, kSmall), x, y);
            if (pass == 1) Blit(sheet, dark, x, y);
        }
    }
    return sheet;
}

int Run(const Options& options) {
    Fonts fonts;
    LoadFonts(options, &fonts);
    std::vector<Picture> catalog = Catalog();
    std::vector<Rendered> rendered = RenderAll(catalog, fonts);

    if (!options.outDir.empty()) {
        std::map<std::string, std::vector<Sprite>> byAtlas;
        std::vector<std::string> order;
        for (const Rendered& r : rendered) {
            auto& list = byAtlas[r.picture->atlas];
            // Tested before the push, so each atlas is noted once, at its first picture. The map
            // alone would give name order instead of catalogue order.
            if (list.empty()) order.push_back(r.picture->atlas);
            list.push_back({r.picture->name, r.image.w, r.image.h, ToRgba8(r.image)});
        }
        std::vector<AtlasPage> pages;
        for (const std::string& atlas : order) {
            std::vector<const Sprite*> sprites;
            // The pointers stay valid because the lists no longer grow once grouping is done.
            for (const Sprite& s : byAtlas[atlas]) sprites.push_back(&s);
            AtlasPage page;
            std::string error;
            if (!PackAtlas(atlas + ".png", sprites, &page, &error)) {
                std::fprintf(stderr, "artgen: error: %s\n", error.c_str());
                return 1;
            }
            pages.push_back(std::move(page));
        }
        std::string error;
        if (!WriteAtlases(options.outDir, pages, &error)) {
            std::fprintf(stderr, "artgen: error: %s\n", error.c_str());
            return 1;
        }
    }
    // Comes after the atlases, so a sheet that cannot be written still leaves them on disk.
    if (!options.sheetPath.empty()) {
        std::vector<Rendered> shown;
        for (const Rendered& r : rendered) {
            // No prefixes means every picture is kept; otherwise one matching prefix is enough.
            bool keep = options.sheetOnly.empty();
            for (const std::string& prefix : options.sheetOnly)
                keep = keep || r.picture->name.starts_with(prefix);
            if (keep) shown.push_back(r);
        }
        Image sheet = ContactSheet(shown, fonts);
        std::string error;
        if (!WritePng(options.sheetPath, ToRgba8(sheet), sheet.w, sheet.h, &error)) {
            std::fprintf(stderr, "artgen: error: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace artgen
