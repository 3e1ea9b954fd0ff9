/*
 * Draws a stack of cell layers in one of several styles, from pyramids and bridges to letters.
 * MakeShape hands the frame to one builder, which takes its choices from the Rng and then paints,
 * erases or thins each Grid with small tests on the cell position. Most tests use doubled
 * coordinates measured from the centre: one cell is a step of 2, and an even width needs no
 * fractions. The Rng is shared and read in code order, so adding or moving a draw changes what
 * later draws decide. Within a layer, later steps override earlier ones, so their order matters
 * too.
 */
#include "families.h"

#include <algorithm>
#include <cstdlib>

#include "glyphs.h"

namespace levelgen {
namespace {

// Outline kinds, tested in doubled coordinates against doubled half sizes rx, rz.
enum Kind { kRect, kDiamond, kDisk, kOctagon };

// A negative radius means an empty outline, which lets callers shrink a radius freely without
// testing it first. The bounding box is checked before the kind, so no outline reaches past rx or
// rz.
bool Inside(int kind, int X, int Z, int rx, int rz) {
    if (rx < 0 || rz < 0) return false;
    const int ax = std::abs(X), az = std::abs(Z);
    if (ax > rx || az > rz) return false;
    switch (kind) {
        case kRect:
            return true;
        case kDiamond:
            // The sum ax/rx + az/rz <= 1, multiplied out to stay in integers. With both radii 4,
            // cell (2,2) gives 16 <= 16 and is in, while (4,2) gives 24 and is out.
            return ax * std::max(rz, 1) + az * std::max(rx, 1) <= std::max(rx, 1) * std::max(rz, 1);
        case kDisk: {
            // Slightly generous ellipse, so small disks are not diamonds.
            const long long rx2 = static_cast<long long>(rx) * rx + rx,
                            rz2 = static_cast<long long>(rz) * rz + rz;
            // With both radii 4, rx2 and rz2 are 20, so cell (4,2) gives 320 + 80 = 400 <= 400 and
            // is in, though the diamond of that size drops it. The products are 64-bit because
            // they grow with the fourth power of the radius.
            return static_cast<long long>(ax) * ax * rz2 + static_cast<long long>(az) * az * rx2 <= rx2 * rz2;
        }
        default: {  // octagon: a rectangle with its corners cut
            // With both radii 6 the cut is 3 and the limit 9: (6,2) stays, while (6,4), (4,6) and
            // (6,6) go, three cells at each corner.
            const int cut = (std::min(rx, rz) + 1) / 2;
            return ax + az <= rx + rz - cut;
        }
    }
}

// The thickness is doubled like the radii, so 2 is a wall one cell wide. Once rx or rz is smaller
// than thick, the inner outline is empty and the ring turns into a solid piece.
bool Ring(int kind, int X, int Z, int rx, int rz, int thick) {
    return Inside(kind, X, Z, rx, rz) && !Inside(kind, X, Z, rx - thick, rz - thick);
}

// The largest doubled distance from the centre: 9 cells run from -8 to 8 in steps of 2, and 8
// cells from -7 to 7.
int MaxRx(const Frame& f) {
    return f.w - 1;
}
int MaxRz(const Frame& f) {
    return f.d - 1;
}

// Doubled half size that stays on the grid's parity, shrunk by `cells` cells from the edge.
int Inset(int maxR, int cells) {
    // Taking off 2 per cell keeps the radius odd or even as it was. Too large an inset stops at
    // -1, which Inside treats as empty.
    return std::max(maxR - 2 * cells, -1);
}

enum Pattern { kSolid, kHoles, kChecker, kDots };

bool PatternKeeps(int pattern, int X, int Z) {
    // Turns the distance from the centre into a cell count and keeps only its parity. Working on
    // absolute values makes the patterns mirror across both axes, and the division also serves
    // even grids, where 1, 3, 5 become 0, 1, 2.
    const int px = (std::abs(X) / 2) % 2, pz = (std::abs(Z) / 2) % 2;
    switch (pattern) {
        case kHoles:
            // Removes cells an odd number of steps out in both directions, such as (2,2), so the
            // cells around each hole still join up.
            return !(px == 1 && pz == 1);
        case kChecker:
            return ((std::abs(X) + std::abs(Z)) / 2) % 2 == 0;
        case kDots:
            return px == 0 && pz == 0;
        default:
            return true;
    }
}

void ApplyPattern(Grid& g, int pattern) {
    // A solid pattern would keep each cell, so the pass is skipped. Other patterns act on the
    // whole layer, including whatever was painted before the call.
    if (pattern == kSolid) return;
    g.Keep([&](int X, int Z) { return PatternKeeps(pattern, X, Z); });
}

// A pattern for an inner layer: mostly solid, sometimes opened up.
int PickPattern(Rng& rng, double open) {
    // The pattern draw happens only when the first draw opens the layer; three of the four entries
    // below are kHoles, so kChecker is the rarer result.
    if (!rng.Chance(open)) return kSolid;
    static const std::vector<int> kOpen = {kHoles, kHoles, kHoles, kChecker};
    return rng.Pick(kOpen);
}

// Decreasing radii from r0, one step of 0, 1 or 2 cells per layer, never below rmin.
std::vector<int> Steps(Rng& rng, int layers, int r0, int rmin, int maxStep) {
    std::vector<int> r(static_cast<std::size_t>(layers));
    int cur = r0;
    for (int k = 0; k < layers; ++k) {
        r[static_cast<std::size_t>(k)] = std::max(cur, rmin);
        // The first step is at least one cell, so layer 1 is smaller than layer 0 unless rmin
        // holds it up. From r0 = 0, draws of 1, 0, 1 give 0, -2, -2, -4.
        cur -= 2 * rng.Int(k == 0 ? 1 : 0, maxStep);
    }
    return r;
}

// The tiers are worked out from the widest (k = 0) to the narrowest and then placed bottom up, or
// top down when inverted; the base and top patterns follow k, not the height.
Shape Pyramid(const Frame& f, Rng& rng) {
    Shape s(f.w, f.d, f.layers, "pyramid");
    const int kind = rng.Int(0, 3);
    const int rx0 = Inset(MaxRx(f), rng.Int(0, 1)), rz0 = Inset(MaxRz(f), rng.Int(0, 1));
    const int maxStep = rng.Chance(0.7) ? 1 : 2;
    // Starting at 0 with a floor far below makes these offsets, not radii, so one list serves both
    // axes and each axis gets its own floor further down.
    const std::vector<int> steps = Steps(rng, f.layers, 0, -1000, maxStep);
    const int hollow = rng.Int(0, 3);  // 0 solid, 1 hollow middles, 2 terraces alternate, 3 ring tiers
    const int thick = 2 * rng.Int(1, 2);
    const bool inverted = rng.Chance(0.12);
    const int topPattern =
        rng.Chance(0.3) ? rng.Pick(std::vector<int>{kDots, kChecker, kHoles, kHoles}) : kSolid;
    const int basePattern = PickPattern(rng, 0.35);
    for (int k = 0; k < f.layers; ++k) {
        const int layer = inverted ? f.layers - 1 - k : k;
        Grid& g = s.layers[static_cast<std::size_t>(layer)];
        // The lower limit is 0 on an odd width and 1 on an even one, which leaves one or two
        // centre cells in place of an empty tier. For rx0 = 8 and offsets 0, -2, -4 the tiers are
        // 9, 7 and 5 cells wide.
        const int rx = std::max(rx0 + steps[static_cast<std::size_t>(k)], rx0 % 2),
                  rz = std::max(rz0 + steps[static_cast<std::size_t>(k)], rz0 % 2);
        g.Paint([&](int X, int Z) { return Inside(kind, X, Z, rx, rz); });
        const bool last = k == f.layers - 1;
        const bool ring =
            (hollow == 1 && k > 0 && !last) || (hollow == 2 && k % 2 == 1) || (hollow == 3 && !last);
        // Erasing the shrunken outline leaves a wall of one or two cells. Where the tier is too
        // small the inner radius is negative, nothing is erased and the tier stays solid.
        if (ring) g.Erase([&](int X, int Z) { return Inside(kind, X, Z, rx - thick, rz - thick); });
        if (k == 0) ApplyPattern(g, basePattern);
        // The k > 0 test keeps a one-layer shape from being thinned twice, as its only tier is
        // both base and top.
        if (last && k > 0) ApplyPattern(g, topPattern);
    }
    return s;
}

struct Spot {
    int X, Z;
};

// Gives the four sign combinations without repeats: (4,2) yields four spots, (4,0) two and (0,0)
// one. Towers stacks no tower twice on the same place this way.
std::vector<Spot> Mirrored4(int px, int pz) {
    std::vector<Spot> out;
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) {
            Spot p{sx * px, sz * pz};
            bool dup = false;
            for (const Spot& q : out) dup = dup || (q.X == p.X && q.Z == p.Z);
            if (!dup) out.push_back(p);
        }
    return out;
}

Shape Towers(const Frame& f, Rng& rng) {
    Shape s(f.w, f.d, f.layers, "towers");
    const int kind = rng.Pick(std::vector<int>{kRect, kRect, kDisk, kOctagon});
    const int rx = Inset(MaxRx(f), rng.Int(0, 1)), rz = Inset(MaxRz(f), rng.Int(0, 1));
    const int foot = rng.Int(1, 3);  // 1: 3x3, 2: plus, 3: hollow 3x3 (single columns read as litter)
    const int reach = 2;
    const int plan = rng.Int(0, 5);
    // A foot reaches one cell, 2 in doubled units, past its spot, so the spot stays at least that
    // far inside rx. For rx = 8 and a draw of 1 the spot is at 4 and its foot covers 2 to 6.
    const int px = std::max(rx - reach - 2 * rng.Int(0, 2), 0),
              pz = std::max(rz - reach - 2 * rng.Int(0, 2), 0);
    std::vector<Spot> spots;
    std::vector<int> heights;
    const int top = f.layers - 1;
    auto add = [&](std::vector<Spot> ps, int h) {
        for (const Spot& p : ps) {
            spots.push_back(p);
            heights.push_back(h);
        }
    };
    // Secondary towers end one or two layers below the main ones but reach at least layer 1.
    // Heights are the index of the last layer, so a tower of height 3 fills layers 0 to 3.
    const int low = std::max(1, top - rng.Int(1, 2));
    switch (plan) {
        case 0:
            add({{0, 0}}, top);
            break;
        case 1:
            add({{-px, 0}, {px, 0}}, top);
            break;
        case 2:
            add(Mirrored4(px, pz), top);
            break;
        case 3:
            add({{-px, 0}, {px, 0}, {0, -pz}, {0, pz}}, top);
            break;
        case 4:
            add(Mirrored4(px, pz), low);
            add({{0, 0}}, top);
            break;
        default:
            add(Mirrored4(px, pz), top);
            add({{-px, 0}, {px, 0}, {0, -pz}, {0, pz}}, low);
            break;
    }
    // The lowest layers carry plates: at least one, and at most all but three layers when the
    // frame has more than three.
    const int plates = rng.Int(1, std::max(1, f.layers - 3));
    const int basePattern = PickPattern(rng, 0.4);
    const bool spire = foot != 0 && rng.Chance(0.5);
    for (int k = 0; k < f.layers; ++k) {
        Grid& g = s.layers[static_cast<std::size_t>(k)];
        if (k < plates) {
            // Each plate is one cell smaller on each side than the one below. Those above the
            // ground lose their middle and keep a band two cells wide.
            const int shrink = 2 * k;
            g.Paint([&](int X, int Z) { return Inside(kind, X, Z, rx - shrink, rz - shrink); });
            if (k == 0) ApplyPattern(g, basePattern);
            if (k > 0)
                g.Erase([&](int X, int Z) { return Inside(kind, X, Z, rx - shrink - 4, rz - shrink - 4); });
        }
        // Towers come after the plates, so they fill in again where the pattern or the erased
        // middle would have left them standing on nothing.
        for (std::size_t i = 0; i < spots.size(); ++i) {
            if (k > heights[i]) continue;
            const bool tip = spire && k == heights[i] && k > 0;
            g.Paint([&](int X, int Z) {
                const int dx = std::abs(X - spots[i].X), dz = std::abs(Z - spots[i].Z);
                if (tip) return dx <= 1 && dz <= 1;  // the centre cell (2 x 2 on even grids)
                switch (foot) {
                    case 0:
                        return dx <= 1 && dz <= 1;
                    case 1:
                        return dx <= 3 && dz <= 3;
                    case 2:
                        return (dx <= 1 && dz <= 3) || (dz <= 1 && dx <= 3);
                    default:
                        return dx <= 3 && dz <= 3 && !(dx <= 1 && dz <= 1);
                }
            });
        }
    }
    return s;
}

Shape Rings(const Frame& f, Rng& rng) {
    Shape s(f.w, f.d, f.layers, "rings");
    const int kind = rng.Int(0, 3);
    const int thick = 2 * rng.Int(1, 2);
    const int gap = 2 * rng.Int(1, 2);
    const int mode = rng.Int(0, 2);  // 0 concentric with shifting phase, 1 vase of single rings, 2 frames
    const int rx = Inset(MaxRx(f), rng.Int(0, 1)), rz = Inset(MaxRz(f), rng.Int(0, 1));
    const bool floor = rng.Chance(0.5);
    const bool hub = rng.Chance(0.5);
    std::vector<int> bulge(static_cast<std::size_t>(f.layers));
    {
        const int shape = rng.Int(0, 2);  // narrowing, waist, swelling
        for (int k = 0; k < f.layers; ++k) {
            const int mid = std::abs(2 * k - (f.layers - 1));
            // Even offsets to the radius, never above zero, so a ring cannot outgrow rx. With five
            // layers the narrowing form gives 0, -2, -4, -4, -6, the waist 0, -2, -4, -2, 0 and
            // the swelling -4, -2, 0, -2, -4.
            bulge[static_cast<std::size_t>(k)] = shape == 0   ? -2 * (k / 2 + (k > 0))
                                                 : shape == 1 ? -2 * ((f.layers - 1 - mid) / 2 + 1) + 2
                                                              : -2 * (mid / 2);
        }
    }
    for (int k = 0; k < f.layers; ++k) {
        Grid& g = s.layers[static_cast<std::size_t>(k)];
        const int b = bulge[static_cast<std::size_t>(k)];
        if (mode == 0) {
            // Rings shift inwards by a cell on every other layer and the outermost one steps in
            // towards the top.
            const int phase = (k % 2) * 2;
            const int start = 2 * (k / 2);
            // With rx = 12 and both thick and gap 2, layer 0 has rings at 12, 8, 4 and 0, layers 1
            // and 2 at 10, 6 and 2, and layer 3 at 8, 4 and 0. Radii below zero paint nothing, so
            // the fixed end only has to lie beyond the widest frame.
            for (int r = start; r < 40; r += thick + gap) {
                const int ox = rx - r - phase, oz = rz - r - phase;
                g.Paint([&](int X, int Z) { return Ring(kind, X, Z, ox, oz, thick); });
            }
        } else if (mode == 1) {
            g.Paint([&](int X, int Z) { return Ring(kind, X, Z, rx + b, rz + b, thick); });
        } else {
            g.Paint([&](int X, int Z) { return Ring(kRect, X, Z, rx + b, rz + b, thick); });
            const bool diag = k % 2 == 1;
            g.Paint([&](int X, int Z) {
                if (!Inside(kRect, X, Z, rx + b, rz + b)) return false;
                // Cross-multiplying makes the diagonals aim at the corners of a frame that is not
                // square. With both radii 6 the test becomes a difference of at most 1, which is
                // the exact diagonal.
                return diag ? std::abs(std::abs(X) * std::max(rz, 1) - std::abs(Z) * std::max(rx, 1)) <=
                                  std::max(rx, rz)
                            : (std::abs(X) <= 1 || std::abs(Z) <= 1);
            });
        }
        if (k == 0 && floor) {
            // The floor is painted over the rings of layer 0 before the pattern runs, so kHoles
            // perforates those rings as well. The hub follows later and is not cut.
            g.Paint([&](int X, int Z) { return Inside(kind, X, Z, rx + b - 2, rz + b - 2); });
            ApplyPattern(g, rng.Pick(std::vector<int>{kSolid, kHoles}));
        }
        if (hub)
            g.Paint([&](int X, int Z) {
                // On an odd width the hub is three cells long and one cell at the top; on an even
                // width it is four and two.
                return std::abs(X) <= 1 + (k == f.layers - 1 ? 0 : 2) && std::abs(Z) <= 1;
            });
    }
    return s;
}

Shape Star(const Frame& f, Rng& rng) {
    Shape s(f.w, f.d, f.layers, "star");
    const int rx = MaxRx(f), rz = MaxRz(f);
    const int order = rng.Int(0, 3);  // plus/x alternating, star all, plus growing, x shrinking
    const int width = rng.Int(0, 2);  // arm half widths: thin, medium, thick
    const int hubR = 2 * rng.Int(1, 2);
    const bool plate = rng.Chance(0.5);
    const int plateKind = rng.Pick(std::vector<int>{kDiamond, kDisk, kOctagon});
    for (int k = 0; k < f.layers; ++k) {
        Grid& g = s.layers[static_cast<std::size_t>(k)];
        // Order 2 starts small and grows towards the top, the others lose a cell at each arm end
        // per layer. The floor of 2 below keeps a stub of the arms in tall stacks.
        const int shrink = order == 2 ? 2 * (f.layers - 1 - k) : 2 * k;
        const int ax = std::max(rx - shrink, 2), az = std::max(rz - shrink, 2);
        const bool plus = order == 0 ? k % 2 == 0 : order == 1 ? true : order == 2;
        const bool diag = order == 0 ? k % 2 == 1 : order == 1 ? true : order == 3;
        // Gives 1 or 3, a bar of one or three cells on an odd grid and two or four on an even one.
        // The medium width switches between them from layer to layer.
        const int w = 1 + 2 * (width == 2 ? 1 : width == 1 ? (k % 2) : 0);
        g.Paint([&](int X, int Z) {
            const int x = std::abs(X), z = std::abs(Z);
            if (plus && ((x <= w && z <= az) || (z <= w && x <= ax))) return true;
            // Measures the distance from the line to the corner of the arm box, scaled by its
            // sides. With ax = az = 8 and w = 1 it allows |x - z| <= 2, the diagonal and a cell
            // beside it on each side, so the cells touch edge to edge.
            if (diag && x <= ax && z <= az && std::abs(x * az - z * ax) <= (w + 1) * std::max(ax, az))
                return true;
            // The added hubR rounds the hub out: radius 2 has the limit 6 and gives a plus of five
            // cells on an odd grid, radius 4 has the limit 20 and gives a 5x5 block without its
            // corners.
            return x * x + z * z <= hubR * hubR + hubR;
        });
        if (k == 0 && plate) {
            g.Paint([&](int X, int Z) { return Inside(plateKind, X, Z, rx - 4, rz - 4); });
            // This thins the whole of layer 0, arms and hub included, not just the plate.
            ApplyPattern(g, rng.Pick(std::vector<int>{kSolid, kHoles, kChecker}));
        }
    }
    return s;
}

Shape Bridge(const Frame& f, Rng& rng) {
    Shape s(f.w, f.d, f.layers, "bridge");
    // Arches below, a deck over them, railings on top when there is room.
    const bool alongX = f.w >= f.d ? rng.Chance(0.8) : rng.Chance(0.2);
    const int span = alongX ? MaxRx(f) : MaxRz(f);
    const int across = alongX ? MaxRz(f) : MaxRx(f);
    // Arches at least six cells apart, so the piers between them are two cells or more.
    const int arches = rng.Int(1, std::max(1, span / 6));
    const int band = std::max(2, across - 2 * rng.Int(0, 3));
    const bool rails = f.layers >= 4 && rng.Chance(0.6);
    const int deck = f.layers - 1 - (rails ? 1 : 0);  // layer of the deck
    const int height = std::max(1, deck);             // the openings fill the layers below the deck
    const int pitch = 2 * span / arches;              // doubled arch spacing
    // The opening takes one or two cells off half the pitch on each side to leave a pier, and span
    // - 4 keeps the ends of the bridge standing. The minimum of 4 wins over both.
    const int half = std::max(4, std::min(pitch / 2 - 2 * rng.Int(1, 2), span - 4));
    const bool footing = rng.Chance(0.5);
    // The second bridge reuses this one with its axes swapped, which fits only a square frame. The
    // draw comes first, so it is spent on other frames too.
    const bool crossing = rng.Chance(0.2) && f.w == f.d;
    const bool hollowDeck = band >= 6 && rng.Chance(0.3);
    // Decides one cell of the bridge with U along it and V across it, so the same code serves both
    // directions and the crossing.
    auto body = [&](int k, int U, int V) {
        if (std::abs(U) > span || std::abs(V) > band) return false;
        if (k < height) {
            const int first = -span + pitch / 2;
            int best = 1 << 20;
            for (int i = 0; i < arches; ++i) {
                const int c = first + i * pitch;
                // Keeps the signed distance to the nearest arch centre; the huge start value makes
                // the first arch win.
                if (std::abs(U - c) < std::abs(best)) best = U - c;
            }
            // Half ellipse: wide at the ground, closing just under the deck.
            const long long u = best, A = half, H = height;
            // The ellipse u²/A² + (2k+1)²/(2H)² < 1 with its fractions cleared, taken at the
            // middle height of the layer. With A = 6 and H = 2 the opening covers |u| <= 5 on
            // layer 0 and |u| <= 3 on layer 1.
            if (u * u * 4 * H * H + static_cast<long long>(2 * k + 1) * (2 * k + 1) * A * A <
                A * A * 4 * H * H)
                return false;
        }
        // Above the deck only the outermost rows and the two ends remain, a closed railing. The
        // hollow deck below it keeps a border two cells wide.
        if (k > deck) return std::abs(V) >= band - 1 || std::abs(U) >= span - 1;
        if (k == deck && hollowDeck) return !(std::abs(V) <= band - 4 && std::abs(U) <= span - 4);
        return true;
    };
    for (int k = 0; k < f.layers; ++k) {
        Grid& g = s.layers[static_cast<std::size_t>(k)];
        g.Paint([&](int X, int Z) {
            const bool a = alongX ? body(k, X, Z) : body(k, Z, X);
            const bool b = crossing && (alongX ? body(k, Z, X) : body(k, X, Z));
            // A cell is filled if either bridge has it, so where they cross, the body of one can
            // close an arch of the other.
            return a || b;
        });
        if (k == 0 && footing) {
            // Wider feet under the piers.
            Grid copy = g;
            // Reads from the copy while writing to g; reading g itself would let fresh feet grow
            // further feet and spread across the layer.
            for (int z = 0; z < g.d; ++z)
                for (int x = 0; x < g.w; ++x)
                    if (copy.Tile(x, z)) {
                        if (alongX) {
                            g.Set(x, z - 1, '#');
                            g.Set(x, z + 1, '#');
                        } else {
                            g.Set(x - 1, z, '#');
                            g.Set(x + 1, z, '#');
                        }
                    }
        }
    }
    return s;
}

Shape Box(const Frame& f, Rng& rng) {
    Shape s(f.w, f.d, f.layers, "box");
    const int rx = Inset(MaxRx(f), rng.Int(0, 1)), rz = Inset(MaxRz(f), rng.Int(0, 1));
    const int floorPattern = rng.Pick(std::vector<int>{kSolid, kHoles, kHoles, kChecker});
    const int lid = rng.Int(0, 3);  // full, rim, rim + cross, gable roof
    const bool nested = rng.Chance(0.4) && std::min(rx, rz) >= 8;
    const int windows = rng.Int(0, 2);
    const int wnd = 2 * rng.Int(0, 1) + 1;
    // Gable layers come out of the upper part of the box, leaving at least the floor and one wall
    // layer. With two layers or fewer this is zero or negative, and the top falls back to a plain
    // rim.
    const int roofLayers = lid == 3 ? std::min(2, f.layers - 2) : 0;
    for (int k = 0; k < f.layers; ++k) {
        Grid& g = s.layers[static_cast<std::size_t>(k)];
        const bool last = k == f.layers - 1;
        const int roofStep =
            roofLayers > 0 && k >= f.layers - roofLayers ? k - (f.layers - roofLayers) + 1 : 0;
        if (k == 0) {
            g.Paint([&](int X, int Z) { return Inside(kRect, X, Z, rx, rz); });
            ApplyPattern(g, floorPattern);
            // Painted after the pattern so that the outer edge of the floor stays whole under the
            // walls.
            g.Paint([&](int X, int Z) { return Ring(kRect, X, Z, rx, rz, 2); });
        } else if (roofStep > 0) {
            // Each roof step draws the long sides in by two cells: for rz = 8 the half depths are
            // 4 and then 0, the ridge. Below the ridge only a one-cell rim is kept, so the roof is
            // hollow.
            const int bz = rz - 4 * roofStep;
            g.Paint([&](int X, int Z) { return std::abs(X) <= rx && std::abs(Z) <= std::max(bz, rz % 2); });
            if (!last)
                g.Erase([&](int X, int Z) {
                    return std::abs(X) <= rx - 2 && std::abs(Z) <= std::max(bz, rz % 2) - 2;
                });
        } else if (last) {
            if (lid == 0) g.Paint([&](int X, int Z) { return Inside(kRect, X, Z, rx, rz); });
            g.Paint([&](int X, int Z) { return Ring(kRect, X, Z, rx, rz, 2); });
            if (lid == 2)
                g.Paint([&](int X, int Z) {
                    return Inside(kRect, X, Z, rx, rz) && (std::abs(X) <= 1 || std::abs(Z) <= 1);
                });
            // Here the rim is not painted again, so the holes can notch it: with rx = 6 the edge
            // cell (6,2) is removed.
            if (lid == 0 && rng.Chance(0.5)) ApplyPattern(g, kHoles);
        } else {
            g.Paint([&](int X, int Z) { return Ring(kRect, X, Z, rx, rz, 2); });
            // Erases whole strips through the middle, which at this point hold nothing but the
            // wall, so each side gets one opening. The corner variant below acts on even layers
            // instead.
            if (windows == 1 && k % 2 == 1)
                g.Erase([&](int X, int Z) { return std::abs(X) <= wnd || std::abs(Z) <= wnd; });
            if (windows == 2 && k % 2 == 0)
                g.Erase([&](int X, int Z) { return std::abs(X) >= rx - 2 && std::abs(Z) >= rz - 2; });
            // The inner box is painted after the openings, so they do not cut it. It starts two
            // cells in, leaving one empty cell between the walls, and stops with a free layer
            // under the lid.
            if (nested)
                g.Paint([&](int X, int Z) {
                    return Ring(kRect, X, Z, rx - 4 - (k % 2) * 0, rz - 4, 2) && k < f.layers - 2;
                });
        }
    }
    return s;
}

// A small stack centred at (cx, cz): a shrinking pyramid, a tower or a ring stack.
bool TwinPart(int kind, int part, int k, int layers, int X, int Z, int r) {
    switch (part) {
        case 0:
            return Inside(kind, X, Z, r - 2 * k, r - 2 * k);
        case 1:
            return Ring(kind, X, Z, r - (k == layers - 1 ? 2 : 0), r - (k == layers - 1 ? 2 : 0), 2);
        case 2:
            return k % 2 == 0 ? Inside(kind, X, Z, r - 2 * (k / 2), r - 2 * (k / 2))
                              : Ring(kind, X, Z, r, r, 2);
        case 3:
            // Widest at half height: with five layers the radii are r - 4, r - 2, r, r - 2 and r -
            // 4.
            return Inside(kDiamond, X, Z, r - std::abs(2 * k - (layers - 1)),
                          r - std::abs(2 * k - (layers - 1)));
        case 4:
            return Inside(kind, X, Z, r - (k == layers - 1 ? 2 : 0), r - (k == layers - 1 ? 2 : 0));
        default:
            return Inside(kind, X, Z, r - 2 * (k / 2), r - 2 * (k / 2));
    }
}

Shape Twins(const Frame& f, Rng& rng) {
    Shape s(f.w, f.d, f.layers, "twins");
    const bool alongX = f.w >= f.d ? rng.Chance(0.75) : rng.Chance(0.25);
    const int span = alongX ? MaxRx(f) : MaxRz(f);
    const int across = alongX ? MaxRz(f) : MaxRx(f);
    // Half the span is the limit, so the two parts at most share the middle line. With span 16 and
    // across 8, r = 8 puts the centres at -8 and 8, and r = 6 puts them at -10 and 10 with a gap
    // between.
    const int r = std::min(across, span / 2) - 2 * rng.Int(0, 1);  // doubled radius of each part
    const int off = span - r;
    const int kind = rng.Int(0, 3);
    const int part = rng.Int(0, 5);
    const int bridge = rng.Int(0, 2);  // none, low, high
    const bool base = rng.Chance(0.5);
    for (int k = 0; k < f.layers; ++k) {
        Grid& g = s.layers[static_cast<std::size_t>(k)];
        g.Paint([&](int X, int Z) {
            const int U = alongX ? X : Z, V = alongX ? Z : X;
            if (TwinPart(kind, part, k, f.layers, U - off, V, r) ||
                TwinPart(kind, part, k, f.layers, U + off, V, r))
                return true;
            // Reached only by cells outside both parts, so the slab and the bridges just fill the
            // space between the centres.
            if (k == 0 && base) return std::abs(U) <= off && std::abs(V) <= std::max(r - 4, 1);
            if (bridge == 1 && k == 1) return std::abs(U) <= off && std::abs(V) <= 1;
            if (bridge == 2 && k == f.layers - 2) return std::abs(U) <= off && std::abs(V) <= 1;
            return false;
        });
        // Pillars hold up the high bridge.
        if (bridge == 2 && k < f.layers - 2)
            g.Paint([&](int X, int Z) {
                const int U = alongX ? X : Z, V = alongX ? Z : X;
                return std::abs(U) <= 1 && std::abs(V) <= 1;
            });
    }
    return s;
}

// A square spiral path, arms one empty cell apart, drawn from the centre outwards until it leaves
// the layer.
void SpiralPath(Grid& g, int legs) {
    // Starts at the centre, or just before it on an even size, and keeps what was drawn when the
    // path runs off the grid.
    int x = (g.w - 1) / 2, z = (g.d - 1) / 2;
    static constexpr int kDx[4] = {1, 0, -1, 0}, kDz[4] = {0, 1, 0, -1};
    int dir = 0;
    g.Set(x, z, '#');
    int len = 2;
    for (int leg = 0; leg < legs; ++leg) {
        for (int i = 0; i < len; ++i) {
            x += kDx[dir];
            z += kDz[dir];
            if (!g.In(x, z)) return;
            g.Set(x, z, '#');
        }
        dir = (dir + 1) % 4;
        // Leg lengths run 2, 2, 4, 4, 6, 6: two cells more after each pair puts a new arm two
        // cells outside the last, which leaves the empty lane.
        if (leg % 2 == 1) len += 2;
    }
}

// A quarter turn about the centre of a square layer.
Grid Turn(const Grid& g) {
    Grid out(g.w, g.d);
    for (int z = 0; z < g.d; ++z)
        for (int x = 0; x < g.w; ++x)
            if (g.Tile(x, z)) out.Set(g.d - 1 - z, x, g.Get(x, z));
    return out;
}

// Ties on the diagonals go to one fixed side, so each cell belongs to exactly one sector; the
// centre counts as sector 0.
int Octant(int X, int Z) {
    // 0..7 counter-clockwise from +X, by sign and magnitude tests only.
    const int ax = std::abs(X), az = std::abs(Z);
    if (X >= 0 && Z >= 0) return ax >= az ? 0 : 1;
    if (X < 0 && Z >= 0) return az > ax ? 2 : 3;
    if (X < 0 && Z < 0) return ax > az ? 4 : 5;
    return az > ax ? 6 : 7;
}

Shape Spiral(const Frame& f, Rng& rng) {
    Shape s(f.w, f.d, f.layers, "spiral");
    const bool square = f.w == f.d && f.w % 2 == 1;
    // Square spiral, staircase or pinwheel; the staircase's wedges read less well from above, so
    // it comes up less often.
    const int pick = rng.Int(0, 4);
    // The square spiral and the pinwheel rely on Turn and a true centre cell, so frames that are
    // not square or have an even width get the staircase.
    const int mode = !square ? 1 : pick < 2 ? 0 : pick < 4 ? 2 : 1;
    const int rx = MaxRx(f), rz = MaxRz(f);
    const int legs = rng.Int(7, 16);
    const int span = rng.Int(2, 4);
    const int outer = 2 * rng.Int(2, 4) + 2;
    const int turn = rng.Chance(0.5) ? 1 : 2;
    const int armWidth = rng.Int(0, 1);
    const bool base = rng.Chance(0.5);
    for (int k = 0; k < f.layers; ++k) {
        Grid& g = s.layers[static_cast<std::size_t>(k)];
        if (mode == 0) {
            // The same spiral, a leg shorter on each layer, turned a quarter each time.
            Grid path(f.w, f.d);
            SpiralPath(path, std::max(4, legs - k));
            for (int t = 0; t < k % 4; ++t) path = Turn(path);
            g = path;
        } else if (mode == 1) {
            // Steps winding round a central pillar, one sector per layer.
            g.Paint([](int X, int Z) { return std::abs(X) <= 2 && std::abs(Z) <= 2; });
            g.Paint([&](int X, int Z) {
                // Turns the sectors back by the layer's rotation; 64 keeps the value positive
                // before the remainder for any rotation up to 64. With k = 3 and turn = 2, sector
                // 6 becomes 0, so the step starts there.
                const int o = (Octant(X, Z) - k * turn + 64) % 8;
                const bool ring = std::abs(X) <= std::min(rx, outer) && std::abs(Z) <= std::min(rz, outer);
                return ring && (o < span || (k == 0 && base));
            });
        } else {
            // Four hooked arms turning an eighth or a quarter per layer.
            Grid arm(f.w, f.d);
            // One arm pointing to +X: a stem one or three cells thick, with a hook at its end that
            // runs towards +Z for about half the depth.
            arm.Paint([&](int X, int Z) {
                const bool stem = X >= 0 && std::abs(Z) <= 2 * armWidth && X <= rx;
                const bool hook = X >= rx - 2 - 2 * armWidth && X <= rx && Z >= 0 && Z <= rz / 2 + 1;
                return stem || hook;
            });
            Grid all(f.w, f.d);
            Grid a = arm;
            // Lays the arm and its three quarter turns over each other.
            for (int t = 0; t < 4; ++t) {
                for (int z = 0; z < f.d; ++z)
                    for (int x = 0; x < f.w; ++x)
                        if (a.Tile(x, z)) all.Set(x, z, '#');
                a = Turn(a);
            }
            if (k % 2 == 1) all = Turn(all);
            if (k % 2 == 1) {
                // Mirror the arms on odd layers so each turns the other way.
                Grid m(f.w, f.d);
                for (int z = 0; z < f.d; ++z)
                    for (int x = 0; x < f.w; ++x)
                        if (all.Tile(x, z)) m.Set(f.w - 1 - x, z, '#');
                all = m;
            }
            all.Paint([](int X, int Z) { return std::abs(X) <= 2 && std::abs(Z) <= 2; });
            g = all;
        }
        if (k == 0 && base && mode != 1)
            g.Paint([&](int X, int Z) {
                // The pattern is part of the paint test, so it only limits what is added and does
                // not cut the spiral already there, as ApplyPattern would.
                return Inside(kDisk, X, Z, rx - 2, rz - 2) && PatternKeeps(kHoles, X, Z);
            });
    }
    return s;
}

void Blit(Grid& g, const Glyph& gl, int ox, int oz) {
    for (int r = 0; r < gl.Height(); ++r)
        for (int c = 0; c < gl.Width(); ++c)
            if (gl.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#')
                g.Set(ox + c, oz + r, '#');
}

// Grows the cells by one in the four straight directions. It reads g and writes a copy, so one
// call adds exactly one cell and two calls add two.
Grid Dilate(const Grid& g) {
    Grid out = g;
    for (int z = 0; z < g.d; ++z)
        for (int x = 0; x < g.w; ++x)
            if (g.Tile(x - 1, z) || g.Tile(x + 1, z) || g.Tile(x, z - 1) || g.Tile(x, z + 1))
                out.Set(x, z, '#');
    return out;
}

// Keeps a cell when at least one straight neighbour is empty, so a solid 3x3 block loses its
// middle. A one-cell stroke survives, but the centre of a plus does not.
Grid Outline(const Grid& g) {
    Grid out(g.w, g.d);
    for (int z = 0; z < g.d; ++z)
        for (int x = 0; x < g.w; ++x)
            if (g.Tile(x, z) &&
                !(g.Tile(x - 1, z) && g.Tile(x + 1, z) && g.Tile(x, z - 1) && g.Tile(x, z + 1)))
                out.Set(x, z, '#');
    return out;
}

Shape GlyphShape(const Frame& f, Rng& rng, const std::vector<Glyph>& set, const char* family) {
    Shape s(f.w, f.d, f.layers, family);
    std::vector<const Glyph*> fits;
    for (const Glyph& gl : set)
        if (gl.Width() <= f.w && gl.Height() <= f.d && (f.w - gl.Width()) % 2 == 0 &&
            (f.d - gl.Height()) % 2 == 0)
            fits.push_back(&gl);
    // Without a fitting glyph the layers stay as constructed and no random number is drawn;
    // callers have to expect such a shape.
    if (fits.empty()) return s;
    // The variant wraps round the glyphs that fit, so the same variant can pick another glyph in a
    // frame of another size.
    const Glyph& gl = *fits[static_cast<std::size_t>(f.variant) % fits.size()];
    Grid base(f.w, f.d);
    Blit(base, gl, (f.w - gl.Width()) / 2, (f.d - gl.Height()) / 2);
    const int mode = rng.Int(0, 3);  // extrude, relief, frame, alternate outline
    const bool frame = f.w - gl.Width() >= 2 && f.d - gl.Height() >= 2 && rng.Chance(0.5);
    const int rx = MaxRx(f), rz = MaxRz(f);
    for (int k = 0; k < f.layers; ++k) {
        Grid& g = s.layers[static_cast<std::size_t>(k)];
        const bool last = k == f.layers - 1;
        switch (mode) {
            case 0:
                g = k == 0 ? Dilate(base) : last ? Outline(base) : base;
                break;
            case 1:
                // Two cells wider at the ground, one cell wider above, then the plain glyph. The
                // outline on top needs a fourth layer, so lower stacks end solid.
                g = k == 0          ? Dilate(Dilate(base))
                    : k == 1        ? Dilate(base)
                    : last && k > 2 ? Outline(base)
                                    : base;
                break;
            case 2:
                g = base;
                if (k == 0) g.Paint([&](int X, int Z) { return Inside(kRect, X, Z, rx, rz); });
                // The plate covers the glyph on layer 0 and the holes go through both, so the
                // letter or emblem shows from layer 1 upwards.
                if (k == 0) ApplyPattern(g, kHoles);
                break;
            default:
                g = k % 2 == 0 ? base : Outline(base);
                break;
        }
        // Comes after the mode's own painting, so the rim stays unbroken even around the
        // perforated plate.
        if (frame && k < 2) g.Paint([&](int X, int Z) { return Ring(kRect, X, Z, rx, rz, 2); });
    }
    return s;
}

}  // namespace

// Each name equals the one its builder gives the Shape, so the two have to change together. A
// value outside the enum gets an empty string.
const char* FamilyName(Family f) {
    switch (f) {
        case Family::kPyramid:
            return "pyramid";
        case Family::kTowers:
            return "towers";
        case Family::kRings:
            return "rings";
        case Family::kStar:
            return "star";
        case Family::kBridge:
            return "bridge";
        case Family::kBox:
            return "box";
        case Family::kTwins:
            return "twins";
        case Family::kSpiral:
            return "spiral";
        case Family::kLetter:
            return "letter";
        case Family::kEmblem:
            return "emblem";
    }
    return "";
}

// Spiral paths, winding steps and hooked arms have a turning direction, so this family alone
// answers false.
bool FamilyMirrored(Family f) {
    return f != Family::kSpiral;
}

// Letters and emblems share one builder and differ in glyph set and name. A value outside the enum
// gives a shape named "none" with nothing painted on it.
Shape MakeShape(Family family, const Frame& f, Rng& rng) {
    switch (family) {
        case Family::kPyramid:
            return Pyramid(f, rng);
        case Family::kTowers:
            return Towers(f, rng);
        case Family::kRings:
            return Rings(f, rng);
        case Family::kStar:
            return Star(f, rng);
        case Family::kBridge:
            return Bridge(f, rng);
        case Family::kBox:
            return Box(f, rng);
        case Family::kTwins:
            return Twins(f, rng);
        case Family::kSpiral:
            return Spiral(f, rng);
        case Family::kLetter:
            return GlyphShape(f, rng, Letters(), "letter");
        case Family::kEmblem:
            return GlyphShape(f, rng, Emblems(), "emblem");
    }
    return Shape(f.w, f.d, f.layers, "none");
}

}  // namespace levelgen
