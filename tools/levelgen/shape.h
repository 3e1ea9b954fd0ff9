// A level shape while it is being designed: layers of equal rows, bottom layer first.
#pragma once

#include <string>
#include <vector>

#include "rng.h"

namespace levelgen {

// One layer: w cells per row (x), d rows (z). Doubled coordinates X = 2x - (w - 1) and Z = 2z - (d - 1)
// are integers centred on the layer, so symmetric shapes are written without fractions.
struct Grid {
    int w = 0, d = 0;
    std::vector<char> cells;  // '.', '#' or '@'

    Grid() = default;
    Grid(int width, int depth) : w(width), d(depth), cells(static_cast<std::size_t>(width * depth), '.') {}

    bool In(int x, int z) const { return x >= 0 && z >= 0 && x < w && z < d; }
    char Get(int x, int z) const { return In(x, z) ? cells[static_cast<std::size_t>(z * w + x)] : '.'; }
    bool Tile(int x, int z) const { return Get(x, z) != '.'; }
    void Set(int x, int z, char c) {
        if (In(x, z)) cells[static_cast<std::size_t>(z * w + x)] = c;
    }
    int X(int x) const { return 2 * x - (w - 1); }
    int Z(int z) const { return 2 * z - (d - 1); }
    int Count() const;
    bool operator==(const Grid& o) const { return w == o.w && d == o.d && cells == o.cells; }

    // Sets every cell whose doubled coordinates satisfy pred.
    template <typename Pred>
    void Paint(Pred pred, char c = '#') {
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x)
                if (pred(X(x), Z(z))) Set(x, z, c);
    }
    template <typename Pred>
    void Erase(Pred pred) {
        Paint(pred, '.');
    }
    // Keeps only the cells whose doubled coordinates satisfy pred.
    template <typename Pred>
    void Keep(Pred pred) {
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x)
                if (!pred(X(x), Z(z))) Set(x, z, '.');
    }
};

struct Shape {
    int w = 0, d = 0;
    std::vector<Grid> layers;
    std::string family;

    Shape() = default;
    Shape(int width, int depth, int layerCount, std::string name)
        : w(width),
          d(depth),
          layers(static_cast<std::size_t>(layerCount), Grid(width, depth)),
          family(std::move(name)) {}

    int Layers() const { return static_cast<int>(layers.size()); }
    int Count() const;
    bool Tile(int x, int y, int z) const {
        return y >= 0 && y < Layers() && layers[static_cast<std::size_t>(y)].Tile(x, z);
    }
};

// Free tiles by the in-layer rule: a tile is free unless both row neighbours (x +- 1) or both column
// neighbours (z +- 1) hold tiles.
int FreeTiles(const Shape& s);

enum Symmetry : unsigned { kMirrorX = 1, kMirrorZ = 2, kTurn180 = 4 };
unsigned Symmetries(const Shape& s);

// True when every tile is joined, face to face, to some tile of the bottom layer: nothing floats.
bool Grounded(const Shape& s);

// True when the shape changes from layer to layer: at least twice (once for two layers).
bool LayersVary(const Shape& s);

// Adds or removes tiles in symmetric groups (keeping every symmetry the shape has where it can) until
// it has exactly `target` tiles. Works from the top layer down, fills notches and trims spurs so the
// outline stays clean. Returns false when it cannot reach the target within max_changes tiles.
bool AdjustCount(Shape& s, int target, int max_changes);

// The layout string: rows joined by "-", every layer closed by "/", then "z".
struct LayoutText {
    std::vector<std::vector<std::string>> layers;
    std::string tail;  // cells after the last "/" (normally none)
    std::string Str() const;
};
LayoutText ToText(const Shape& s);

// Turns the tiles of odd layers into "@" (a tile drawn half a step aside).
void OffsetOddLayers(Shape& s);

}  // namespace levelgen
