/*
 * Measures finished layout tables and shows them as a text report and as PNG sheets. For the
 * report, each layout is decoded to a grid, its free tiles and mirror symmetry are worked out
 * there, and the figures are gathered per table before a summary line and its histograms are
 * printed. The sheets take another path: they walk the raw layout text and paint it cell by cell
 * into an RGB buffer that stb writes out. Both pair a table with its TableSpec by index and take
 * names and layout counts from there.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "levels/layout_decoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace levelgen {

int FreeAtStart(const std::string& layout) {
    const cubi::DecodedLayout d = cubi::DecodeLayout(layout);
    int n = 0;
    for (int z = 0; z < d.defMaxZ; ++z)
        for (int y = 1; y < d.defMaxY; ++y)
            for (int x = 1; x < d.defMaxX; ++x) {
                if (!d.At(x, y, z)) continue;
                // A tile is blocked when it has neighbours on both sides along z, or on both sides
                // along x, so it needs an open side on each axis to count. Only cells with the
                // same y are looked at. In a lone full 3 by 3 layer the centre and the four edge
                // middles are blocked, which leaves the 4 corners free.
                const bool zBlocked = d.At(x, y, z - 1) && d.At(x, y, z + 1);
                const bool xBlocked = d.At(x - 1, y, z) && d.At(x + 1, y, z);
                n += !zBlocked && !xBlocked;
            }
    return n;
}

namespace {

// True if either mirror maps the whole grid onto itself; one differing cell in any layer rules
// that mirror out for good. Only whether a cell is filled is compared, not its value.
bool MirrorSymmetric(const std::string& s) {
    const cubi::DecodedLayout d = cubi::DecodeLayout(s);
    bool mx = true, mz = true;
    for (int y = 0; y < d.defMaxY; ++y)
        for (int z = 1; z < d.defMaxZ; ++z)
            for (int x = 1; x < d.defMaxX; ++x) {
                const bool t = d.At(x, y, z) != 0;
                // Cells run from 1 to defMaxX - 1, so x pairs with defMaxX - x: with defMaxX 10,
                // cell 1 meets 9 and cell 5 meets itself.
                mx = mx && t == (d.At(d.defMaxX - x, y, z) != 0);
                mz = mz && t == (d.At(x, y, d.defMaxZ - z) != 0);
            }
    return mx || mz;
}

}  // namespace

void WriteReport(std::ostream& out, const TableSet& tables,
                 const std::vector<std::vector<std::string>>& families, bool perLayout) {
    const auto& specs = TableSpecs();
    char line[400];
    for (std::size_t t = 0; t < tables.size() && t < specs.size(); ++t) {
        const TableSpec& shape = specs[t];
        std::map<int, int> layers, widths, depths;
        std::map<std::string, int> fams;
        // The minimums start far above any real count and the maximums at 0, so the first layout
        // sets them all.
        int lo = 1 << 30, hi = 0, flo = 1 << 30, fhi = 0, sym = 0, n = 0;
        long long sum = 0, fsum = 0;
        std::vector<double> ratio;
        for (int i = 0; i < shape.layouts && i < static_cast<int>(tables[t].size()); ++i) {
            const std::string& s = tables[t][static_cast<std::size_t>(i)];
            const cubi::DecodedLayout d = cubi::DecodeLayout(s);
            const int free = FreeAtStart(s);
            ++n;
            lo = std::min(lo, d.tiles);
            hi = std::max(hi, d.tiles);
            sum += d.tiles;
            flo = std::min(flo, free);
            fhi = std::max(fhi, free);
            fsum += free;
            ratio.push_back(d.tiles ? static_cast<double>(free) / d.tiles : 0.0);
            ++layers[d.layers];
            ++widths[d.defMaxX - 1];
            ++depths[d.defMaxZ - 1];
            sym += MirrorSymmetric(s);
            // A layout without a family name is listed as "fixed". When families is empty, as for
            // tables read from files, nothing is counted and the families line is left out below.
            const std::string fam = t < families.size() && static_cast<std::size_t>(i) < families[t].size() &&
                                            !families[t][static_cast<std::size_t>(i)].empty()
                                        ? families[t][static_cast<std::size_t>(i)]
                                        : "fixed";
            if (t < families.size()) ++fams[fam];
            if (perLayout) {
                std::snprintf(line, sizeof line,
                              "  %s[%d] %-8s %2dx%2dx%d tiles %3d free %3d (%.2f per tile)\n", shape.name, i,
                              t < families.size() ? fam.c_str() : "", d.defMaxX - 1, d.defMaxZ - 1, d.layers,
                              d.tiles, free, ratio.back());
                out << line;
            }
        }
        // Without layouts the means and the percentage below would divide by zero.
        if (n == 0) continue;
        // Mean ratio over one quarter of the levels in table order. Integer bounds let quarters
        // differ in size without gaps or overlap: 10 levels split into 0-1, 2-4, 5-6 and 7-9. An
        // empty quarter, possible with fewer than 4 levels, gives 0.
        auto quarter = [&](int q) {
            const std::size_t a = ratio.size() * static_cast<std::size_t>(q) / 4,
                              b = ratio.size() * static_cast<std::size_t>(q + 1) / 4;
            double s = 0;
            for (std::size_t i = a; i < b; ++i) s += ratio[i];
            return b > a ? s / static_cast<double>(b - a) : 0.0;
        };
        // Rank correlation of free tiles per tile with the level index: below 0 means later levels
        // leave fewer tiles free, i.e. get harder.
        std::vector<std::size_t> order(ratio.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // After sorting, order[r] is the level with the r-th smallest ratio. The stable sort
        // leaves equal ratios in level order, so the result does not depend on the library's sort.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return ratio[a] < ratio[b]; });
        double d2 = 0;
        for (std::size_t r = 0; r < order.size(); ++r) {
            const double diff = static_cast<double>(r) - static_cast<double>(order[r]);
            d2 += diff * diff;
        }
        const double nn = static_cast<double>(order.size());
        // Spearman's formula. Three levels with falling ratios give order 2, 1, 0, so d2 is 4 + 0
        // + 4 = 8 and rho is 1 - 48 / 24 = -1. A single level would make the divisor 0, hence the
        // test.
        const double rho = nn > 1 ? 1.0 - 6.0 * d2 / (nn * (nn * nn - 1.0)) : 0.0;
        std::snprintf(
            line, sizeof line,
            "%s: %d layouts, tiles %d..%d (mean %.0f); free at start %d..%d (mean %.1f); free per tile by "
            "quarter %.2f %.2f %.2f %.2f, rank correlation with level %.2f; mirror symmetric %d%%\n",
            shape.name, n, lo, hi, static_cast<double>(sum) / n, flo, fhi, static_cast<double>(fsum) / n,
            quarter(0), quarter(1), quarter(2), quarter(3), rho, sym * 100 / n);
        out << line;
        // Prints each value with its number of layouts: "5x12" under layers means 12 layouts have
        // 5 layers.
        auto hist = [&](const char* what, const std::map<int, int>& h) {
            out << "    " << what << ":";
            for (auto [k, v] : h) out << " " << k << "x" << v;
            out << "\n";
        };
        hist("layers", layers);
        hist("row cells", widths);
        hist("rows per layer", depths);
        if (!fams.empty()) {
            out << "    families:";
            for (const auto& [k, v] : fams) out << " " << k << " " << v;
            out << "\n";
        }
    }
}

namespace {

// 3 x 5 digits for the entry labels.
const char* const kDigits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                 "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                 "111101111101111", "111101111001111"};

// RGB picture, 3 bytes per pixel, rows from the top without padding, white at first.
struct Image {
    int w, h;
    std::vector<unsigned char> px;
    Image(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width * height * 3), 255) {}
    // The loop bounds clip the rectangle to the picture, so parts outside it are dropped instead
    // of written past px.
    void Rect(int x, int y, int rw, int rh, unsigned char r, unsigned char g, unsigned char b) {
        for (int j = std::max(y, 0); j < std::min(y + rh, h); ++j)
            for (int i = std::max(x, 0); i < std::min(x + rw, w); ++i) {
                const std::size_t o = static_cast<std::size_t>((j * w + i) * 3);
                px[o] = r;
                px[o + 1] = g;
                px[o + 2] = b;
            }
    }
    // Digits are 3 pixels wide and advance by 4, whatever the cell size. v must not be negative,
    // since a minus sign would index outside kDigits.
    void Number(int x, int y, int v) {
        const std::string s = std::to_string(v);
        for (std::size_t k = 0; k < s.size(); ++k) {
            const char* d = kDigits[s[k] - '0'];
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 3; ++i)
                    if (d[j * 3 + i] == '1') Rect(x + static_cast<int>(k) * 4 + i, y + j, 1, 1, 40, 40, 40);
        }
    }
};

}  // namespace

// Reads tables[t] up to the spec's layout count without a size test, so the tables must have
// passed CheckTables first, as they have in main. perPage 0 puts a whole table on one sheet.
bool WriteSheets(const std::string& dir, const TableSet& tables, int cell, int perPage) {
    const auto& specs = TableSpecs();
    const int columns = 4;
    const int label = 16;
    // Each block has a label strip and 6 layer slots of 16 cells plus a gap. Rows of at most 15
    // cells and layers of at most 13 rows, as CheckTables demands, stay inside their slot. With
    // cell 4 a block is 16 + 6 * 68 + 8 = 432 pixels wide.
    const int layerW = 16 * cell + cell, blockW = label + 6 * layerW + 2 * cell;
    const int blockH = 14 * cell + 2 * cell;
    for (std::size_t t = 0; t < tables.size() && t < specs.size(); ++t) {
        const int n = specs[t].layouts;
        // Rounds up: 70 layouts at 32 per page make 101 / 32 = 3 pages, the last holding 6.
        const int pages = perPage > 0 ? (n + perPage - 1) / perPage : 1;
        for (int page = 0; page < pages; ++page) {
            const int first = perPage > 0 ? page * perPage : 0;
            const int count = perPage > 0 ? std::min(perPage, n - first) : n;
            const int rows = (count + columns - 1) / columns;
            Image img(columns * blockW, rows * blockH + cell);
            for (int k = 0; k < count; ++k) {
                const int i = first + k;
                const int bx = (k % columns) * blockW, by = (k / columns) * blockH + cell;
                img.Number(bx + 1, by + 1, i);
                const std::string& s = tables[t][static_cast<std::size_t>(i)];
                int layer = 0, x = 0, z = 0;
                for (char c : s) {
                    if (c == 'z') break;
                    const int ox = bx + label + layer * layerW, oz = by;
                    if (c == '-') {
                        ++z;
                        x = 0;
                        continue;
                    }
                    if (c == '/') {
                        ++layer;
                        x = z = 0;
                        continue;
                    }
                    // A seventh layer would run into the next block, so its cells are passed over.
                    // Cells after the last '/' are still painted if a slot is left.
                    if (layer >= 6) {
                        ++x;
                        continue;
                    }
                    // Squares are one pixel smaller than the cell, which leaves grid lines between
                    // them. That is why cell must be at least 2, the minimum main enforces.
                    if (c == '#')
                        img.Rect(ox + x * cell, oz + z * cell, cell - 1, cell - 1, 30, 70, 160);
                    else if (c == '@')
                        img.Rect(ox + x * cell, oz + z * cell, cell - 1, cell - 1, 200, 100, 20);
                    else
                        img.Rect(ox + x * cell, oz + z * cell, cell - 1, cell - 1, 225, 225, 225);
                    ++x;
                }
            }
            std::string path = dir + "/" + specs[t].name;
            // Page numbers count from 0 and appear only when a table needs several sheets.
            if (pages > 1) path.append("_").append(std::to_string(page));
            path += ".png";
            // The first failed write ends the run; sheets already written stay on disk.
            if (!stbi_write_png(path.c_str(), img.w, img.h, 3, img.px.data(), img.w * 3)) return false;
        }
    }
    return true;
}

}  // namespace levelgen
