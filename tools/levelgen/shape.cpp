/*
 * Measures, tests, edits and serialises level shapes held as stacked character grids. Anything but
 * '.' counts as a tile, and Grid::Tile answers false outside the layer, so neighbour lookups need
 * no bounds checks. AdjustCount asks FindEdit for one group of cells at a time, applies it and
 * recounts until the target is met. OffsetOddLayers belongs after that step, because AdjustCount
 * writes new tiles as '#', and before ToText, which copies the characters as they stand.
 */
#include "shape.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <queue>
#include <tuple>

namespace levelgen {

int Grid::Count() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](char c) { return c != '.'; }));
}

int Shape::Count() const {
    int n = 0;
    for (const Grid& g : layers) n += g.Count();
    return n;
}

// A tile at the edge has an empty neighbour outside the grid, so that axis cannot block it. In a
// solid 3 x 3 layer the four corners are free, but the centre and the edge middles are not.
int FreeTiles(const Shape& s) {
    int n = 0;
    for (const Grid& g : s.layers) {
        for (int z = 0; z < g.d; ++z) {
            for (int x = 0; x < g.w; ++x) {
                if (!g.Tile(x, z)) continue;
                const bool zBlocked = g.Tile(x, z - 1) && g.Tile(x, z + 1);
                const bool xBlocked = g.Tile(x - 1, z) && g.Tile(x + 1, z);
                n += !zBlocked && !xBlocked;
            }
        }
    }
    return n;
}

// Starts from all three flags and clears one when a cell disagrees with its image, so a flag
// survives if it holds in every layer. An empty shape keeps all three.
unsigned Symmetries(const Shape& s) {
    unsigned out = kMirrorX | kMirrorZ | kTurn180;
    for (const Grid& g : s.layers) {
        for (int z = 0; z < g.d; ++z) {
            for (int x = 0; x < g.w; ++x) {
                const bool t = g.Tile(x, z);
                if (t != g.Tile(g.w - 1 - x, z)) out &= ~kMirrorX;
                if (t != g.Tile(x, g.d - 1 - z)) out &= ~kMirrorZ;
                if (t != g.Tile(g.w - 1 - x, g.d - 1 - z)) out &= ~kTurn180;
            }
        }
    }
    return out;
}

// Flood fill from the bottom tiles through the six face neighbours; a tile left unseen at the end
// floats. The index uses the shape's own w and d, so the layers must have that same size.
bool Grounded(const Shape& s) {
    const int L = s.Layers();
    std::vector<char> seen(static_cast<std::size_t>(L * s.w * s.d), 0);
    auto idx = [&](int x, int y, int z) { return static_cast<std::size_t>((y * s.d + z) * s.w + x); };
    std::queue<std::array<int, 3>> q;
    for (int z = 0; z < s.d; ++z)
        for (int x = 0; x < s.w; ++x)
            if (s.Tile(x, 0, z)) {
                seen[idx(x, 0, z)] = 1;
                q.push({x, 0, z});
            }
    static constexpr int kSteps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    while (!q.empty()) {
        const auto [x, y, z] = q.front();
        q.pop();
        for (const auto& st : kSteps) {
            const int nx = x + st[0], ny = y + st[1], nz = z + st[2];
            if (nx < 0 || nz < 0 || nx >= s.w || nz >= s.d || ny < 0 || ny >= L) continue;
            if (!s.Tile(nx, ny, nz) || seen[idx(nx, ny, nz)]) continue;
            // Marking on push, not on pop, keeps a cell from entering the queue twice.
            seen[idx(nx, ny, nz)] = 1;
            q.push({nx, ny, nz});
        }
    }
    for (int y = 0; y < L; ++y)
        for (int z = 0; z < s.d; ++z)
            for (int x = 0; x < s.w; ++x)
                if (s.Tile(x, y, z) && !seen[idx(x, y, z)]) return false;
    return true;
}

bool LayersVary(const Shape& s) {
    int changes = 0;
    // Layers A A B A A give two changes and pass; A A A A B gives one and fails. A single layer
    // needs none.
    for (std::size_t i = 1; i < s.layers.size(); ++i) changes += !(s.layers[i] == s.layers[i - 1]);
    return changes >= std::min(2, s.Layers() - 1);
}

namespace {

// The cells that a symmetric edit must change together.
std::vector<std::pair<int, int>> Orbit(const Shape& s, int x, int z, unsigned sym) {
    // Images that coincide are dropped. On a 9 x 9 layer with both mirrors, (1, 2) gives (1, 2),
    // (7, 2), (1, 6) and (7, 6), while the centre (4, 4) gives one cell.
    std::vector<std::pair<int, int>> out{{x, z}};
    auto add = [&](int a, int b) {
        if (std::find(out.begin(), out.end(), std::make_pair(a, b)) == out.end()) out.emplace_back(a, b);
    };
    const int mx = s.w - 1 - x, mz = s.d - 1 - z;
    if (sym & kMirrorX) add(mx, z);
    if (sym & kMirrorZ) add(x, mz);
    if (sym & kTurn180) add(mx, mz);
    if ((sym & kMirrorX) && (sym & kMirrorZ)) add(mx, mz);
    if ((sym & kMirrorX) && (sym & kTurn180)) add(x, mz);
    return out;
}

int LayerNeighbours(const Grid& g, int x, int z) {
    return g.Tile(x - 1, z) + g.Tile(x + 1, z) + g.Tile(x, z - 1) + g.Tile(x, z + 1);
}

struct Edit {
    int score = 0;
    int layer = 0;
    std::vector<std::pair<int, int>> cells;
};

// The best single symmetric edit towards the target, or none.
bool FindEdit(const Shape& s, int delta, unsigned sym, Edit& best) {
    bool found = false;
    const int L = s.Layers();
    for (int y = L - 1; y >= 0; --y) {
        const Grid& g = s.layers[static_cast<std::size_t>(y)];
        if (delta > 0 && y > 0 && g.Count() == 0) continue;  // never start a new layer
        for (int z = 0; z < s.d; ++z) {
            for (int x = 0; x < s.w; ++x) {
                const bool tile = g.Tile(x, z);
                if ((delta > 0) == tile) continue;
                auto orbit = Orbit(s, x, z, sym);
                const int size = static_cast<int>(orbit.size());
                // A larger group would overshoot, so an edit can only move the count towards the
                // target.
                if (size > std::abs(delta)) continue;
                // The scan meets a group once per member; scoring it at its smallest cell alone
                // avoids repeats.
                if (orbit.front() != *std::min_element(orbit.begin(), orbit.end())) continue;
                int score = 0;
                bool ok = true;
                // The one cell every symmetry keeps in place may be capped or opened even where it
                // has no neighbour or no open side: the result is still symmetric and reads as meant.
                const bool centre = sym != 0 && size == 1;
                for (auto [ox, oz] : orbit) {
                    const int n = LayerNeighbours(g, ox, oz);
                    const bool below = y == 0 || s.Tile(ox, y - 1, oz);
                    const bool above = s.Tile(ox, y + 1, oz);
                    if (delta > 0) {
                        // Fill notches on supported cells next to the layer's tiles.
                        if (!below || (n == 0 && !centre)) ok = false;
                        score += n * 300;
                    } else {
                        // Trim corners and spurs that carry nothing; never punch a hole.
                        if (above || (n == 4 && !centre)) ok = false;
                        score += (4 - n) * 300;
                    }
                    // Additions lose points for distance from the centre and removals gain them,
                    // so shapes fill near the middle and are trimmed from outside.
                    score -= (std::abs(g.X(ox)) + std::abs(g.Z(oz))) * (delta > 0 ? 1 : -1);
                }
                if (!ok) continue;
                // Exact fits first, then edits in the fullest layer (where one more or less shows
                // least), then the neatest cell.
                score += (size == std::abs(delta) ? 100000 : size * 5000) + g.Count() * 4;
                // The strict comparison keeps the first of equal edits, which favours upper
                // layers.
                if (!found || score > best.score) {
                    best = Edit{score, y, std::move(orbit)};
                    found = true;
                }
            }
        }
    }
    return found;
}

}  // namespace

// A false result may leave s partly edited, so pass a copy that can be discarded.
bool AdjustCount(Shape& s, int target, int max_changes) {
    int count = s.Count();
    if (std::abs(target - count) > max_changes) return false;
    const unsigned full = Symmetries(s);
    for (int guard = 0; count != target && guard < 4 * max_changes + 8; ++guard) {
        const int delta = target - count;
        Edit edit;
        // Keep every symmetry if possible, then give up one at a time.
        const unsigned tries[] = {full, full & ~kMirrorZ, full & ~kTurn180 & ~kMirrorZ, full & kTurn180, 0u};
        bool found = false;
        for (unsigned sym : tries) {
            if (FindEdit(s, delta, sym, edit)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
        Grid& g = s.layers[static_cast<std::size_t>(edit.layer)];
        for (auto [x, z] : edit.cells) g.Set(x, z, delta > 0 ? '#' : '.');
        count = s.Count();
    }
    // Trimming looks just at the cell directly above, so it can still cut off tiles that hung on
    // sideways; the final test catches that.
    return count == target && Grounded(s);
}

// Two layers with the rows "#." and ".#" become "#.-.#/#.-.#/z". The tail goes between the last
// slash and the "z".
std::string LayoutText::Str() const {
    std::string out;
    for (const auto& layer : layers) {
        for (std::size_t r = 0; r < layer.size(); ++r) {
            out += layer[r];
            out += r + 1 < layer.size() ? '-' : '/';
        }
    }
    out += tail;
    out += 'z';
    return out;
}

LayoutText ToText(const Shape& s) {
    LayoutText t;
    for (const Grid& g : s.layers) {
        std::vector<std::string> rows;
        for (int z = 0; z < g.d; ++z) {
            std::string row;
            for (int x = 0; x < g.w; ++x) row += g.Get(x, z);
            rows.push_back(std::move(row));
        }
        t.layers.push_back(std::move(rows));
    }
    return t;
}

void OffsetOddLayers(Shape& s) {
    for (std::size_t y = 1; y < s.layers.size(); y += 2)
        for (char& c : s.layers[y].cells)
            if (c != '.') c = '@';
}

}  // namespace levelgen
