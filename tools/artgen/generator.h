// Drives a run: loads the fonts, draws every picture (placeholders where a font failed), packs the
// atlases, and writes them and the optional contact sheet.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/atlas.h"
#include "tools/artgen/pictures.h"

namespace artgen {

struct Options {
    std::string outDir;                  // empty: do not write atlases
    std::string sheetPath;               // empty: no contact sheet
    std::vector<std::string> sheetOnly;  // name prefixes to put on the sheet; empty: all
    std::string cjkFont = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    std::string emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::string sansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string sansBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

struct Rendered {
    const Picture* picture = nullptr;
    Image image;
    bool placeholder = false;
};

void LoadFonts(const Options& options, Fonts* fonts);
// Draws every picture; one that could not be drawn becomes solid magenta and is reported on stderr.
std::vector<Rendered> RenderAll(const std::vector<Picture>& catalog, const Fonts& fonts);
Image ContactSheet(const std::vector<Rendered>& pictures, const Fonts& fonts);
// Returns the process exit code: 0 also when fonts were missing (placeholders), 1 when output failed.
int Run(const Options& options);

}  // namespace artgen
