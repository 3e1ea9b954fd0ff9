/*
 * Fills the level tables from a list of blocks, each a run of levels whose tile counts climb from
 * one value to another. GenerateAll seeds a random stream from the block's name, plans tile
 * targets and shape families, and has Generator::One search for a shape with the wanted count,
 * layers and share of free tiles. The resulting texts are reordered for difficulty in runs of five
 * and copied to the places the block lists. One Generator serves all blocks and remembers used
 * texts, recent families and glyph positions, so the order of the blocks affects the result.
 */
#include "tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "families.h"
#include "rng.h"
#include "shape.h"

namespace levelgen {

// Rows must stay in the order of the Table enum, because GenerateAll uses its values to index
// vectors laid out from this list.
const std::vector<TableSpec>& TableSpecs() {
    static const std::vector<TableSpec> kSpecs = {
        {"LevelTable0", 213, 210, 84, 240, false},  {"LevelTable1", 30, 25, 140, 184, false},
        {"LevelTable2", 22, 20, 184, 240, false},   {"LevelTable20", 73, 70, 176, 220, false},
        {"LevelTable21", 71, 70, 204, 240, false},  {"LevelTable31", 241, 240, 180, 240, false},
        {"LevelTable32", 211, 210, 58, 182, false}, {"LevelCTable0", 53, 50, 60, 200, true},
        {"LevelCTable1", 53, 50, 100, 240, true},   {"LevelRandTable", 52, 50, 58, 240, true},
    };
    return kSpecs;
}

// Goes unchanged into the first entry of LevelTable0. Its layers hold 20, 20, 4, 20 and 20 tiles,
// 84 together, the lower bound of block table0.
const char* const kFirstExample =
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../"
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../"
    ".........-.........-.........-..#...#..-.........-..#...#..-.........-.........-........./"
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../"
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../z";

// Entry 7 of LevelTable32. It has 10 + 4 + 30 + 4 + 10 = 58 tiles, below the 60 at which block
// table32 starts; the target computed for that level is not used.
const char* const kSecondExample =
    "...........-...........-...#####...-...........-...........-...........-...........-...........-"
    "...#####...-...........-.........../"
    "...........-...........-...#...#...-...........-...........-...........-...........-...........-"
    "...#...#...-...........-.........../"
    "..####.....-.#...#.....-.#.#.#.#...-.#...#.....-.#...#.....-.#...#.....-.....#...#.-.....#...#.-"
    "...#.#.#.#.-.....#...#.-.....####../"
    "...........-...........-...#...#...-...........-...........-...........-...........-...........-"
    "...#...#...-...........-.........../"
    "...........-...........-...#####...-...........-...........-...........-...........-...........-"
    "...#####...-...........-.........../z";

namespace {

enum Table { kT0, kT1, kT2, kT20, kT21, kT31, kT32, kC0, kC1, kRand };

// Irregular layouts the decoder has to cope with; a few of each, placed by hand.
enum class Quirk { kNone, kTailRow, kTailCells, kShortRow, kLongRow, kExtraRow };

// One run of consecutive levels that grow together; copies go to every table listed.
struct Block {
    // Seeds the block's random stream and is matched against kSpecials, so renaming a block
    // changes its levels and loses any quirks listed for it.
    const char* name;
    int count;
    int lo, hi;                               // tile counts of the first and the last level
    std::vector<std::pair<int, int>> places;  // (table, first entry)
    double freeStart, freeEnd;                // wanted free tiles per tile, first and last level
    int layersMin, layersMax;                 // layer counts at the start, growing to 5 and then to layersMax
};

// The index counts within the block, not the table: table20 begins at LevelTable0[70], so its
// index 41 lands at LevelTable0[111] and also at LevelTable20[41].
struct Special {
    const char* block;
    int index;
    Quirk quirk;
};

const Special kSpecials[] = {
    {"table20", 41, Quirk::kTailRow},  // LevelTable0[111]: ends "/.............-z"
    {"table1", 5, Quirk::kTailCells},  // LevelTable0[30]
    {"table31", 57, Quirk::kShortRow}, {"table32", 150, Quirk::kShortRow}, {"table31", 133, Quirk::kLongRow},
    {"table21", 40, Quirk::kLongRow},  {"table31", 199, Quirk::kExtraRow}, {"table32", 90, Quirk::kExtraRow},
};

Quirk QuirkFor(const char* block, int index) {
    for (const Special& s : kSpecials)
        if (std::string(s.block) == block && s.index == index) return s.quirk;
    return Quirk::kNone;
}

// Rounds to the nearest even number, ties upwards: 100.9 gives 100 and 101 gives 102. The cast
// truncates towards zero, so v must not be negative.
int EvenRound(double v) {
    return 2 * static_cast<int>(v / 2.0 + 0.5);
}

// A straight climb from lo to hi with some jitter. In table0 (84 to 140, 25 levels) index 12 has p
// = 0.5, so 112 before jitter. The blocks' bounds are all even, so clamping keeps targets even. A
// block needs at least one level for front() and back().
std::vector<int> Targets(const Block& b, Rng& rng) {
    std::vector<int> t(static_cast<std::size_t>(b.count));
    const double range = b.hi - b.lo;
    for (int i = 0; i < b.count; ++i) {
        const double p = b.count > 1 ? static_cast<double>(i) / (b.count - 1) : 0.0;
        const double jitter = (rng.Unit() - 0.5) * range * 0.12;
        t[static_cast<std::size_t>(i)] = std::clamp(EvenRound(b.lo + range * p + jitter), b.lo, b.hi);
    }
    t.front() = b.lo;
    t.back() = b.hi;
    return t;
}

// p is the level's position in the block, from 0 to 1. Six is tried before four, and a block with
// layersMax 5 skips the six.
int LayersBySchedule(const Block& b, double p, Rng& rng) {
    // Mostly five; fewer early on, six towards the end.
    if (p < 0.2) {
        const int l = rng.Chance(0.5) ? 5 : rng.Int(b.layersMin, 4);
        return std::clamp(l, b.layersMin, 5);
    }
    if (p > 0.75 && b.layersMax > 5 && rng.Chance(0.45)) return 6;
    if (rng.Chance(0.12)) return 4;
    return 5;
}

int LayersFor(const Block& b, double p, int target, Rng& rng) {
    // Small levels get fewer layers, so each layer still holds a shape.
    const int cap = std::clamp(target / 16, 2, 6);
    return std::min(cap, LayersBySchedule(b, p, rng));
}

struct Candidate {
    Shape shape;
    double score;
};

// Deals shuffled rounds in which each family occurs once, then cuts the last round to fit.
std::vector<Family> FamilySchedule(int count, Rng& rng) {
    std::vector<Family> out;
    std::vector<Family> all;
    for (int f = 0; f < kFamilyCount; ++f) all.push_back(static_cast<Family>(f));
    while (static_cast<int>(out.size()) < count) {
        std::vector<Family> round = all;
        rng.Shuffle(round);
        // Two rounds could meet with the same family on both sides of the seam; swapping the ends
        // prevents it.
        if (!out.empty() && round.front() == out.back()) std::swap(round.front(), round.back());
        out.insert(out.end(), round.begin(), round.end());
    }
    out.resize(static_cast<std::size_t>(count));
    return out;
}

Frame PickFrame(int target, int layers, Quirk quirk, bool square, Rng& rng) {
    std::vector<Frame> fits;
    // Mostly odd widths, which centre a shape on a cell.
    const std::vector<int> widths =
        rng.Chance(0.12) ? std::vector<int>{10, 12, 14, 15} : std::vector<int>{9, 11, 13};
    // ApplyQuirk appends the extra row later, so the layer it changes ends up with 11 or 13 rows.
    const std::vector<int> depths =
        quirk == Quirk::kExtraRow ? std::vector<int>{10, 12} : std::vector<int>{9, 11, 13};
    for (int w : widths) {
        if (quirk == Quirk::kTailRow && w != 13) continue;
        if (quirk == Quirk::kTailCells && w != 11) continue;
        if (quirk == Quirk::kLongRow && w > 13) continue;
        for (int d : depths) {
            if (square && d != w) continue;
            const double fill = static_cast<double>(target) / (w * d * layers);
            if (fill >= 0.2 && fill <= 0.62) fits.push_back(Frame{w, d, layers});
        }
    }
    // Reached, for example, when a square frame is needed but the less common widths were drawn,
    // since no usual depth equals them. With depth 9 and five layers, fewer than 135 tiles take
    // the small frame and the rest the large one.
    if (fits.empty()) {
        const int d = depths.front();
        return target < 9 * d * layers / 3 ? Frame{quirk == Quirk::kTailRow     ? 13
                                                   : quirk == Quirk::kTailCells ? 11
                                                                                : 9,
                                                   d, layers}
                                           : Frame{13, depths.back(), layers};
    }
    return rng.Pick(fits);
}

// Shapes that read as a shape: no near-empty layer, not mostly loose single tiles, nothing floating,
// and not one layer repeated.
bool Usable(const Shape& s) {
    int loose = 0;
    for (const Grid& g : s.layers) {
        if (g.Count() < 4) return false;
        for (int z = 0; z < g.d; ++z)
            for (int x = 0; x < g.w; ++x)
                if (g.Tile(x, z) && !g.Tile(x - 1, z) && !g.Tile(x + 1, z) && !g.Tile(x, z - 1) &&
                    !g.Tile(x, z + 1))
                    ++loose;
    }
    // At most 40 per cent may be loose: of 84 tiles, 33 pass and 34 fail.
    if (loose * 10 > s.Count() * 4) return false;
    return Grounded(s) && LayersVary(s);
}

// Works on the text once the shape is accepted, and adds or removes empty cells alone, so the tile
// count stands. mid is index 2 for five layers and 3 for six.
void ApplyQuirk(LayoutText& t, Quirk q, int w) {
    const std::size_t mid = t.layers.size() / 2;
    switch (q) {
        case Quirk::kTailRow:
            t.tail = std::string(13, '.') + "-";
            break;
        case Quirk::kTailCells:
            t.tail = ".....";
            break;
        case Quirk::kShortRow:
            for (std::string& row : t.layers[mid])
                if (row.back() == '.') {
                    row.pop_back();
                    return;
                }
            // Nothing here catches this, so generation stops instead of trying the next candidate.
            throw std::runtime_error("no row to shorten");
        case Quirk::kLongRow:
            t.layers[mid][1] += '.';
            break;
        case Quirk::kExtraRow:
            t.layers[mid].push_back(std::string(static_cast<std::size_t>(w), '.'));
            break;
        case Quirk::kNone:
            break;
    }
}

// The menu shows this one: a hollow stepped pyramid of rings, 9 x 9 cells, five layers, 84 tiles.
Shape ShowcasePyramid() {
    Shape s(9, 9, 5, "pyramid");
    // Doubled coordinates on nine cells run from -8 to 8 in steps of 2, so r = 8, 6, 4 and 2 draw
    // rings of 32, 24, 16 and 8 tiles.
    for (int k = 0; k < 4; ++k) {
        const int r = 8 - 2 * k;
        s.layers[static_cast<std::size_t>(k)].Paint(
            [&](int X, int Z) { return std::max(std::abs(X), std::abs(Z)) == r; });
    }
    // The four cells beside the centre bring the total to 84.
    s.layers[4].Paint([](int X, int Z) { return std::abs(X) + std::abs(Z) == 2; });
    return s;
}

struct Made {
    std::string text;
    std::string family;
    double freeRatio = 0;  // free tiles at the start per tile
    bool movable = false;  // may trade places with a neighbour
};

class Generator {
  public:
    // Both fixed layouts are reserved up front, since GenerateAll places them without calling
    // Claim and a generated level must not repeat them.
    Generator() {
        used_.insert(kFirstExample);
        used_.insert(kSecondExample);
    }

    // A layout near `target` tiles (exactly `target` when exact), of the preferred family if it can.
    Made One(const Block& b, int index, int target, bool exact, int layers, Family preferred,
             double freeWanted, bool offset, bool offsetTop, Rng& rng) {
        const Quirk quirk = QuirkFor(b.name, index);
        std::vector<Family> order;
        for (int f = 0; f < kFamilyCount; ++f)
            if (static_cast<Family>(f) != preferred) order.push_back(static_cast<Family>(f));
        rng.Shuffle(order);
        // Fall back on families the last few levels did not use, so neighbours look different.
        std::stable_partition(order.begin(), order.end(), [&](Family f) {
            return std::find(recent_.begin(), recent_.end(), f) == recent_.end();
        });
        order.insert(order.begin(), preferred);
        const int maxChange = std::max(6, target / 12);
        // Counts this close to the curve are taken as they come (bar an odd one), so most shapes need
        // no touching up.
        const int tol = exact ? 0 : std::max(4, target / 25);
        // Target 200 has tol 8 when not exact: a count of 215 aims for 208, and 195 is stepped
        // towards the target to 196. Clamping to the block's even bounds keeps the result even.
        auto wanted = [&](int c) {
            if (exact) return target;
            int w = std::clamp(c, target - tol, target + tol);
            if (w % 2 != 0) w += w < target ? 1 : -1;
            return std::clamp(w, b.lo, b.hi);
        };
        for (Family fam : order) {
            std::vector<Candidate> cands;
            for (int attempt = 0; attempt < 80; ++attempt) {
                // Spirals turn by quarters, which needs a square layer.
                Frame frame = PickFrame(target, layers, quirk, fam == Family::kSpiral, rng);
                // Three neighbouring variants take turns; an accepted letter or emblem moves
                // glyphs_ on by 3, past all of them.
                frame.variant = glyphs_ + attempt % 3;
                Shape s = MakeShape(fam, frame, rng);
                if (s.Layers() != layers || !Usable(s)) continue;
                const int c = s.Count();
                if (std::abs(c - target) > maxChange) continue;
                const double fr = static_cast<double>(FreeTiles(s)) / c;
                if (std::abs(fr - freeWanted) > 0.22) continue;  // far too easy or too hard here
                const bool mirrored = (Symmetries(s) & (kMirrorX | kMirrorZ)) != 0;
                // Lower is better. At target 200, changing 6 tiles costs 6 / 200 * 20 = 0.6, the
                // same as missing the wanted free share by 0.05.
                double score = std::abs(wanted(c) - c) / static_cast<double>(target) * 20.0 +
                               std::abs(fr - freeWanted) * 12.0;
                if (FamilyMirrored(fam) && !mirrored) score += 3.0;
                if (c % 2 != 0) score += 1.0;  // an odd count can rarely be evened out symmetrically
                cands.push_back({std::move(s), score});
            }
            std::stable_sort(cands.begin(), cands.end(),
                             [](const Candidate& a, const Candidate& c) { return a.score < c.score; });
            // First pass keeps every symmetry the shape had; the second only its mirror in x.
            for (int pass = 0; pass < 2; ++pass) {
                for (const Candidate& cand : cands) {
                    // A fresh copy, because AdjustCount may fail after changing some cells.
                    Shape shape = cand.shape;
                    const unsigned before = Symmetries(shape);
                    if (!AdjustCount(shape, wanted(shape.Count()), maxChange)) continue;
                    const unsigned after = Symmetries(shape);
                    if (pass == 0 && (after & before) != before) continue;
                    if (FamilyMirrored(fam) && (before & kMirrorX) && !(after & kMirrorX)) continue;
                    // Edits can thin out a layer or make layers alike, so the shape is tested
                    // again.
                    if (!Usable(shape)) continue;
                    if (offset) OffsetOddLayers(shape);
                    if (offsetTop) {
                        for (char& ch : shape.layers.back().cells)
                            if (ch != '.') ch = '@';
                    }
                    LayoutText t = ToText(shape);
                    ApplyQuirk(t, quirk, shape.w);
                    std::string text = t.Str();
                    // This test comes last because a successful insert reserves the text for good;
                    // a duplicate moves on to the next candidate.
                    if (!used_.insert(text).second) continue;
                    if (shape.Count() != cand.shape.Count()) ++touched_;
                    if (fam == Family::kLetter || fam == Family::kEmblem) glyphs_ += 3;
                    recent_.push_back(fam);
                    if (recent_.size() > 4) recent_.erase(recent_.begin());
                    return Made{text, FamilyName(fam), static_cast<double>(FreeTiles(shape)) / shape.Count(),
                                quirk == Quirk::kNone};
                }
            }
        }
        char msg[160];
        std::snprintf(msg, sizeof msg, "no shape found for %s[%d] (%d tiles, %d layers)", b.name, index,
                      target, layers);
        throw std::runtime_error(msg);
    }

    // Returns its own argument, so a caller that passes a temporary must copy the result within
    // the same expression, as GenerateAll does.
    const std::string& Claim(const std::string& text) {
        if (!used_.insert(text).second) throw std::runtime_error("fixed layout repeats another");
        return text;
    }

    int Touched() const { return touched_; }

  private:
    std::set<std::string> used_;
    int touched_ = 0;
    std::vector<Family> recent_;
    int glyphs_ = 0;  // walks through the letters and emblems so neighbours differ
};

}  // namespace

Generated GenerateAll() {
    const auto& specs = TableSpecs();
    Generated out;
    out.tables.resize(specs.size());
    out.families.resize(specs.size());
    for (std::size_t t = 0; t < specs.size(); ++t) {
        // "z" is the text of a shape with no layers; entries that no block reaches keep it.
        out.tables[t].assign(static_cast<std::size_t>(specs[t].entries), "z");
        out.families[t].assign(static_cast<std::size_t>(specs[t].entries), "");
    }
    // The blocks in LevelTable0 follow on without gaps: 0 to 24, 25 to 49, 50 to 69, 70 to 139 and
    // 140 to 209. Changing a count means moving the later first entries too, or blocks overlap or
    // leave "z" gaps.
    const std::vector<Block> blocks = {
        {"table0", 25, 84, 140, {{kT0, 0}}, 0.62, 0.42, 3, 5},
        {"table1", 25, 140, 184, {{kT1, 0}, {kT0, 25}}, 0.45, 0.32, 4, 6},
        {"table2", 20, 184, 240, {{kT2, 0}, {kT0, 50}}, 0.34, 0.22, 4, 6},
        {"table20", 70, 176, 220, {{kT20, 0}, {kT0, 70}}, 0.40, 0.22, 4, 6},
        {"table21", 70, 204, 240, {{kT21, 0}, {kT0, 140}}, 0.32, 0.16, 4, 6},
        {"table31", 240, 180, 240, {{kT31, 0}}, 0.40, 0.15, 4, 6},
        {"table32", 210, 60, 182, {{kT32, 0}}, 0.65, 0.28, 2, 6},
        {"ctable0", 50, 60, 200, {{kC0, 0}}, 0.55, 0.28, 3, 6},
        {"ctable1", 50, 100, 240, {{kC1, 0}}, 0.45, 0.18, 4, 6},
        {"randtable", 50, 58, 240, {{kRand, 0}}, 0.55, 0.18, 3, 6},
    };
    Generator gen;
    for (const Block& b : blocks) {
        Rng rng(HashName(b.name) ^ 0x43756269u);
        const std::vector<int> targets = Targets(b, rng);
        const std::vector<Family> schedule = FamilySchedule(b.count, rng);
        // The first place listed decides the fixed layouts and the "@" pattern. Block table1 lists
        // kT1 first, so it gets neither although it also fills part of LevelTable0.
        const int table = b.places.front().first;
        std::vector<Made> level(static_cast<std::size_t>(b.count));
        for (int i = 0; i < b.count; ++i) {
            const double p = b.count > 1 ? static_cast<double>(i) / (b.count - 1) : 0.0;
            Made& made = level[static_cast<std::size_t>(i)];
            if (table == kT0 && i == 0) {
                made = {kFirstExample, ""};
            } else if (table == kT32 && i == 7) {
                made = {kSecondExample, ""};
            } else {
                const int layers = LayersFor(b, p, targets[static_cast<std::size_t>(i)], rng);
                // Changes evenly along the block: table0 goes from 0.62 to 0.42, so it wants 0.52
                // halfway.
                const double wanted = b.freeStart + (b.freeEnd - b.freeStart) * p;
                // "@" tiles: every other layer in the C tables, and in the random set alternately
                // every other layer or the top layer.
                const bool offset = table == kC0 || table == kC1 || (table == kRand && i % 2 == 0);
                const bool offsetTop = table == kRand && i % 2 == 1;
                if (table == kT0 && i == 1) {
                    made = {gen.Claim(ToText(ShowcasePyramid()).Str()), "pyramid"};
                } else {
                    const bool exact = i == 0 || i == b.count - 1;  // the ends of the range must occur
                    made = gen.One(b, i, targets[static_cast<std::size_t>(i)], exact, layers,
                                   schedule[static_cast<std::size_t>(i)], wanted, offset, offsetTop, rng);
                    made.movable = made.movable && !exact;
                }
            }
        }
        // Within each run of five levels the easier ones (more tiles free per tile) come first, so
        // difficulty climbs steadily while the tile counts barely move.
        for (int s0 = 0; s0 < b.count; s0 += 5) {
            std::vector<std::size_t> slots;
            for (int i = s0; i < std::min(s0 + 5, b.count); ++i)
                if (level[static_cast<std::size_t>(i)].movable) slots.push_back(static_cast<std::size_t>(i));
            std::vector<Made> run;
            for (std::size_t i : slots) run.push_back(level[i]);
            std::stable_sort(run.begin(), run.end(),
                             [](const Made& a, const Made& c) { return a.freeRatio > c.freeRatio; });
            for (std::size_t k = 0; k < slots.size(); ++k) level[slots[k]] = run[k];
        }
        for (int i = 0; i < b.count; ++i) {
            const Made& made = level[static_cast<std::size_t>(i)];
            // Copying after the sort keeps the tables in step: LevelTable2[0] equals
            // LevelTable0[50].
            for (auto [tab, first] : b.places) {
                out.tables[static_cast<std::size_t>(tab)][static_cast<std::size_t>(first + i)] = made.text;
                out.families[static_cast<std::size_t>(tab)][static_cast<std::size_t>(first + i)] =
                    made.family;
            }
        }
    }
    out.touchedUp = gen.Touched();
    return out;
}

}  // namespace levelgen
