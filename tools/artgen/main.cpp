// artgen: draws every texture the game loads and packs them into atlases, at build time.
//
// Usage:
//   artgen --out DIR [--sheet FILE] [--sheet-only PREFIX[,PREFIX...]]
//          [--font-cjk FILE] [--font-emoji FILE] [--font-sans FILE] [--font-sans-bold FILE]
//   artgen --list
//   artgen --icons DIR      the desktop icon only (icon_art.h)
//
// Output in DIR:
//   tiles.png    dark overlay, markers, board effects, the selection screens' blank cube
//   mahjong.png, fruit.png  the faces of one tile style each
//   ui.png       what a level's screen draws: its buttons, panel, star
//   menu.png     what only the menu and selection screens draw
//   title.png    the title and its Chinese version, which the start screen and the menu show
//   scene.png    help card (and its Chinese version), preview frame: large pictures only some scenes show
//   extras.png   what only the Gallery draws: icons, digits, level-page markers
//   gallery_tiles.png  the same with mip levels: tile body and back, background gradient
//   atlas.txt  one line per picture: "NAME ATLASFILE X Y W H"
//              (pixels, origin at the top-left of the page, W and H the picture's own size),
//              e.g. "MjCubeBox_w1 tiles.png 2 2 128 128"
// Pages are RGBA8 PNG with straight (not premultiplied) alpha, each side a multiple of 16, at most
// 2048, and no larger than their pictures need. Every cell has 2 px of its own border pixels repeated around
// it, so linear filtering and the first mip levels do not bleed between neighbours. Names are unique across
// pages.
//
// Tile faces (MjCubeBox_*, FrCubeBox_*, TileBody, TileBack) are 128 x 128 and opaque over the whole
// square: the outer 4-5 px band is the cube's bevelled edge, the rounded panel inside it is the face.
// CubeDark, MaskSelect and MaskHint are 128 x 128 overlays for the same square.
//
// A missing font is reported on stderr and the pictures that need it are drawn solid magenta; the exit
// code stays 0 so the build goes on. Output is byte-for-byte the same on every run.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/artgen/generator.h"
#include "tools/artgen/icon_art.h"

namespace {

void Usage(FILE* to) {
    std::fprintf(
        to,
        "usage: artgen --out DIR [--sheet FILE] [--sheet-only PREFIX[,PREFIX...]]\n"
        "              [--font-cjk FILE] [--font-emoji FILE] [--font-sans FILE] [--font-sans-bold FILE]\n"
        "       artgen --list\n"
        "       artgen --icons DIR\n");
}

std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(',', start);
        if (end == std::string::npos) end = s.size();
        if (end > start) out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    artgen::Options options;
    bool list = false;
    std::string iconsDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string* target) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "artgen: %s needs a value\n", arg.c_str());
                return false;
            }
            *target = argv[++i];
            return true;
        };
        std::string only;
        bool ok = true;
        if (arg == "--out") {
            ok = value(&options.outDir);
        } else if (arg == "--sheet") {
            ok = value(&options.sheetPath);
        } else if (arg == "--sheet-only") {
            ok = value(&only);
            options.sheetOnly = SplitComma(only);
        } else if (arg == "--font-cjk") {
            ok = value(&options.cjkFont);
        } else if (arg == "--font-emoji") {
            ok = value(&options.emojiFont);
        } else if (arg == "--font-sans") {
            ok = value(&options.sansFont);
        } else if (arg == "--font-sans-bold") {
            ok = value(&options.sansBoldFont);
        } else if (arg == "--icons") {
            ok = value(&iconsDir);
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "artgen: unknown option %s\n", arg.c_str());
            ok = false;
        }
        if (!ok) {
            Usage(stderr);
            return 2;
        }
    }
    if (list) {
        for (const artgen::Picture& p : artgen::Catalog()) std::printf("%s\n", p.name.c_str());
        return 0;
    }
    if (!iconsDir.empty()) {
        std::string error;
        if (artgen::WriteIcons(iconsDir, &error)) return 0;
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    if (options.outDir.empty() && options.sheetPath.empty()) {
        Usage(stderr);
        return 2;
    }
    return artgen::Run(options);
}
