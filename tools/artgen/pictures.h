// The catalog of every picture the game loads: its name, the atlas it belongs to, its size and how to
// draw it. The order here is the order of atlas.txt and of the contact sheet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/fonts.h"
#include "tools/artgen/image.h"

namespace artgen {

struct Picture {
    std::string name;
    // The page: "tiles" (board art), "mahjong" and "fruit" (one style's faces each), "ui" (what a level's
    // screen draws), "menu" (what only the menu and selection screens draw), "title" (the title, in both
    // languages), "scene" (large pictures only some scenes show), "extras" and "gallery_tiles" (drawn by the
    // Gallery alone; the second with mip levels, as the tiles page)
    std::string atlas;
    int w = 0, h = 0;
    std::function<void(Image&, const Fonts&)> draw;
    bool tileFace = false;  // shown again at phone size on the contact sheet
};

constexpr int kFaceSize = 128;

void AddTilePictures(std::vector<Picture>& out);
void AddUiPictures(std::vector<Picture>& out);
void AddMenuPictures(std::vector<Picture>& out);
void AddLevelPictures(std::vector<Picture>& out);
void AddModesPictures(std::vector<Picture>& out);
std::vector<Picture> Catalog();

// Shared with the help picture, which shows small tiles.
void DrawTileBody(Image& img);
void DrawCirclesFace(Image& img, int count);
void DrawMaskGlow(Image& img, Color core, Color glow, float wash = 0.0f);
void DrawCubeDark(Image& img);

// The game's button body (look 0 normal, 1 pressed, 2 disabled) with content drawn on its face: the
// content gets the face's centre, the pixels per 128-pixel unit and the body colour.
using ButtonContent = std::function<void(Image&, Vec2 centre, float scale, Color base)>;
void DrawButtonWith(Image& img, uint32_t colour, int look, const ButtonContent& content);
// A white signed-distance icon (100-unit box) with its shadow, as the buttons draw theirs.
void DrawButtonIcon(Image& img, float (*icon)(Vec2), Vec2 centre, float scale, Color shadow);
// The isometric cube of the title.
void DrawEmblem(Image& img, Vec2 centre, float size);

// The help card: a heading and three illustrated columns of text lines, in the given fonts.
struct HelpText {
    const char* heading;
    std::vector<const char*> columns[3];
};
void DrawHelpCard(Image& img, const Font& headingFont, const Font& textFont, const HelpText& text);

// Places a mask so that its ink box is centred on `centre`.
template <class PaintFn>
void FillMaskCentred(Image& img, const Mask& m, Vec2 centre, PaintFn&& paint, float opacity = 1.f) {
    int x = int(std::lround(centre.x - float(m.ox) - float(m.w) / 2.f));
    int y = int(std::lround(centre.y - float(m.oy) - float(m.h) / 2.f));
    FillMask(img, m, x, y, paint, opacity);
}

}  // namespace artgen
