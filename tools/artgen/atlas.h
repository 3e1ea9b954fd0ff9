// Packing rendered pictures into atlas pages and writing the pages and atlas.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// One picture already converted to 8-bit straight-alpha RGBA.
struct Sprite {
    std::string name;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

struct AtlasCell {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct AtlasPage {
    std::string file;  // e.g. "tiles.png"
    int w = 0, h = 0;
    std::vector<AtlasCell> cells;  // in the order the sprites were given
    std::vector<uint8_t> rgba;
};

constexpr int kAtlasPadding = 2;  // edge-extended pixels on every side of a cell
constexpr int kAtlasMaxSize = 2048;
constexpr int kAtlasSideStep = 16;  // page sides are multiples of this: four mip levels halve evenly

// Packs into the smallest page (a power-of-two width, a height in kAtlasSideStep steps, up to 2048 x 2048)
// that holds every sprite with its padding, then trims the page to the rows and columns its cells use
// (rounded up to kAtlasSideStep).
bool PackAtlas(const std::string& file, const std::vector<const Sprite*>& sprites, AtlasPage* page,
               std::string* error);
// Writes every page as PNG and the index "NAME FILE X Y W H" per line.
bool WriteAtlases(const std::string& dir, const std::vector<AtlasPage>& pages, std::string* error);

}  // namespace artgen
