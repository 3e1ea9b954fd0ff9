/*
 * Checks a complete table set and returns every broken rule it finds as text, so an empty result
 * means the tables may be written. A first pass looks at each entry alone, from its characters
 * through its decoded grid to its row and layer sizes, and collects counts for the set as a whole.
 * If that pass finds anything, checking stops there, because the later rules index fixed entries
 * and assume well-formed tables. The second pass compares particular entries with their required
 * content, then enforces the planned copies between tables and rejects other repeats.
 */
#include "rules.h"

#include <algorithm>
#include <map>
#include <set>

#include "levels/layout_decoder.h"

namespace levelgen {

// Entry -1 marks a rule about a whole table, which prints without an index: "name: rule" instead
// of "name[7]: rule".
std::string RuleError::Str() const {
    // Appended piece by piece: GCC 12 at -O3 misreads '"[" + std::to_string(...)' as an overlapping copy.
    std::string text = table;
    if (entry >= 0) text.append("[").append(std::to_string(entry)).append("]");
    return text.append(": ").append(rule);
}

namespace {

// Keeps the raw row lengths, which the size rules need. A '/' also closes the row before it, so
// "##-../.-z" gives one layer with rows "##" and "..", and the "." after the slash is dropped. A
// '-' directly before '/' would add an empty row, which CheckTables reports as a row of 0 cells.
std::vector<std::vector<std::string>> SplitRows(const std::string& layout) {
    // Layers up to the last "/"; cells after it (a tail) are not a layer.
    std::vector<std::vector<std::string>> layers;
    std::vector<std::string> rows;
    std::string row;
    for (char c : layout) {
        if (c == 'z') break;
        if (c == '-') {
            rows.push_back(row);
            row.clear();
        } else if (c == '/') {
            rows.push_back(row);
            layers.push_back(rows);
            rows.clear();
            row.clear();
        } else {
            row += c;
        }
    }
    return layers;
}

// Text between the last '/' and the closing 'z': "##/..-z" gives "..-" and "##/z" gives nothing.
// The last character is cut off unseen, so the layout must already be known to end in 'z'. Without
// a '/' the whole text comes back.
std::string Tail(const std::string& layout) {
    const std::size_t slash = layout.rfind('/');
    if (slash == std::string::npos || layout.empty()) return layout;
    return layout.substr(slash + 1, layout.size() - slash - 2);
}

// Says that count entries of table "to", beginning at toStart, equal those of table "from"
// beginning at fromStart. {0, 25, 1, 0, 25} makes entries 0 to 24 of table 1 repeat entries 25 to
// 49 of table 0.
struct Copy {
    int from, fromStart, to, toStart, count;
};

// LevelTable0 holds the classic levels in order.
const Copy kCopies[] = {{0, 25, 1, 0, 25}, {0, 50, 2, 0, 20}, {0, 70, 3, 0, 70}, {0, 140, 4, 0, 70}};

}  // namespace

std::vector<RuleError> CheckTables(const TableSet& tables) {
    std::vector<RuleError> errors;
    const auto& specs = TableSpecs();
    // Specs and tables are matched by index, so with a different number of tables no further check
    // would mean anything.
    if (tables.size() != specs.size()) {
        errors.push_back({"tables", -1, "expected " + std::to_string(specs.size()) + " tables"});
        return errors;
    }
    int irregular = 0;
    std::set<std::string> tails;
    for (std::size_t t = 0; t < specs.size(); ++t) {
        const TableSpec& shape = specs[t];
        const auto& table = tables[t];
        auto fail = [&](int entry, std::string rule) {
            errors.push_back({shape.name, entry, std::move(rule)});
        };
        // Entries are read up to shape.entries below, so a table of the wrong size is reported
        // once and skipped.
        if (static_cast<int>(table.size()) != shape.entries) {
            fail(-1, "has " + std::to_string(table.size()) + " entries, expected " +
                         std::to_string(shape.entries));
            continue;
        }
        int lo = 1 << 30, hi = 0;
        for (int i = 0; i < shape.entries; ++i) {
            const std::string& s = table[static_cast<std::size_t>(i)];
            if (i >= shape.layouts) {
                if (s != "z") fail(i, "entries after the last layout must be \"z\"");
                continue;
            }
            // Ruling out the empty string here also keeps s.size() - 1 from wrapping around in the
            // 'z' test.
            if (s == "z" || s.empty()) {
                fail(i, "missing layout");
                continue;
            }
            const std::string allowed = shape.offsetTiles ? "#@.-/z" : "#.-/z";
            if (s.find_first_not_of(allowed) != std::string::npos) {
                fail(i, shape.offsetTiles ? "unexpected character" : "\"@\" or an unexpected character");
                continue;
            }
            // The first 'z' must be the last character, which rules out both a missing and an
            // extra one. Tail relies on this.
            if (s.find('z') != s.size() - 1) {
                fail(i, "must end with its only \"z\"");
                continue;
            }
            const cubi::DecodedLayout d = cubi::DecodeLayout(s);
            // An empty string means playable; otherwise the text is the rule to report.
            const std::string playable = cubi::CheckPlayable(d);
            if (!playable.empty()) {
                fail(i, playable);
                continue;
            }
            // Layouts rejected by the checks above do not reach these bounds, so one broken layout
            // may also bring a smallest or largest error for its table.
            lo = std::min(lo, d.tiles);
            hi = std::max(hi, d.tiles);
            if (d.tiles < shape.minTiles || d.tiles > shape.maxTiles)
                fail(i, std::to_string(d.tiles) + " tiles, outside " + std::to_string(shape.minTiles) + ".." +
                            std::to_string(shape.maxTiles));
            if (d.layers < 2 || d.layers > 6) fail(i, std::to_string(d.layers) + " layers, expected 2 to 6");
            if (d.defMaxY != d.layers + 4) fail(i, "DefMaxY is not layers + 4");
            // DefMaxX is one more than the cells in the widest row the grid allows, so 10..16
            // stands for 9 to 15 cells.
            if (d.defMaxX < 10 || d.defMaxX > 16)
                fail(i, "DefMaxX " + std::to_string(d.defMaxX) + " outside 10..16");
            if (d.defMaxZ != 10 && d.defMaxZ != 12 && d.defMaxZ != 14)
                fail(i, "DefMaxZ " + std::to_string(d.defMaxZ) + " is not 10, 12 or 14");
            const auto layers = SplitRows(s);
            // Sizes are gathered over the whole layout. One row length and one row count make it
            // regular; a second size of either kind counts it as irregular, and a third is an
            // error.
            std::set<std::size_t> widths, depths;
            for (const auto& rows : layers) {
                depths.insert(rows.size());
                if (rows.size() < 9 || rows.size() > 13)
                    fail(i, "a layer of " + std::to_string(rows.size()) + " rows");
                for (const auto& row : rows) {
                    widths.insert(row.size());
                    if (row.size() < 8 || row.size() > 15)
                        fail(i, "a row of " + std::to_string(row.size()) + " cells");
                }
            }
            if (widths.size() > 1 || depths.size() > 1) ++irregular;
            if (widths.size() > 2 || depths.size() > 2) fail(i, "rows or layers of more than two sizes");
            const std::string tail = Tail(s);
            if (!tail.empty()) {
                if (tail.find_first_not_of(".-") != std::string::npos) fail(i, "tiles after the last \"/\"");
                // Stores the layout, not its tail, so a planned copy is counted once: entry 41 of
                // table 3 repeats entry 111 of table 0, and the two add one element.
                tails.insert(s);
            }
        }
        // The limits must be reached as well as kept, so the spec states the exact range. If no
        // layout got this far, lo is still 1 << 30 and the table fails here.
        if (lo != shape.minTiles)
            fail(-1, "smallest layout has " + std::to_string(lo) + " tiles, expected " +
                         std::to_string(shape.minTiles));
        if (hi != shape.maxTiles)
            fail(-1, "largest layout has " + std::to_string(hi) + " tiles, expected " +
                         std::to_string(shape.maxTiles));
    }
    // From here on entries are indexed directly, which depends on the table sizes confirmed above.
    if (!errors.empty()) return errors;

    // Fixed layouts.
    auto need = [&](bool ok, int table, int entry, const char* rule) {
        if (!ok) errors.push_back({specs[static_cast<std::size_t>(table)].name, entry, rule});
    };
    need(tables[0][0] == kFirstExample, 0, 0, "must be the first example layout");
    need(tables[6][7] == kSecondExample, 6, 7, "must be the second example layout");
    {
        const cubi::DecodedLayout d = cubi::DecodeLayout(tables[0][1]);
        const auto rows = SplitRows(tables[0][1]);
        // The outer vector holds layers, so this asks for 5 layers; the loops then ask for 9 rows
        // in each and 9 cells in each row.
        bool nineByNine = rows.size() == 5;
        for (const auto& layer : rows) {
            nineByNine = nineByNine && layer.size() == 9;
            for (const auto& row : layer) nineByNine = nineByNine && row.size() == 9;
        }
        need(d.tiles == 84 && nineByNine, 0, 1, "must hold 84 tiles in 5 layers of 9 rows of 9 cells");
    }
    {
        const std::string& s = tables[0][111];
        const std::string end = "/.............-z";
        // The size test comes first because the start position of the compare would wrap around
        // for a shorter layout.
        need(s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0, 0, 111,
             "must end with \"/.............-z\"");
    }
    if (tails.size() != 2)
        errors.push_back(
            {"tables", -1,
             std::to_string(tails.size()) + " layouts with cells after the last \"/\", expected 2"});
    // Unlike the tails, this counts every entry, planned copies included.
    if (irregular == 0 || irregular > 20)
        errors.push_back(
            {"tables", -1, std::to_string(irregular) + " layouts with an odd row or layer, expected a few"});

    // Copies, and no other repeats.
    std::map<std::string, std::vector<std::pair<int, int>>> where;
    // Places are added by table and then by entry, so places[0] is the earliest use of a text. The
    // copies all come from table 0, which puts a source ahead of its copy.
    for (std::size_t t = 0; t < specs.size(); ++t)
        for (int i = 0; i < specs[t].layouts; ++i)
            where[tables[t][static_cast<std::size_t>(i)]].push_back({static_cast<int>(t), i});
    // Accepts b as the planned copy of a when both lie equally far into their ranges: entry 60 of
    // table 0 and entry 10 of table 2 match through {0, 50, 2, 0, 20}, since 60 - 50 = 10 - 0 and
    // 10 is below 20.
    auto copyOf = [](std::pair<int, int> a, std::pair<int, int> b) {
        for (const Copy& c : kCopies) {
            if (a.first == c.from && b.first == c.to && a.second - c.fromStart == b.second - c.toStart &&
                b.second >= c.toStart && b.second < c.toStart + c.count)
                return true;
        }
        return false;
    };
    // Planned copies are required, not just tolerated, so a copy that differs from its source is
    // an error at the copy.
    for (const Copy& c : kCopies) {
        for (int i = 0; i < c.count; ++i) {
            if (tables[static_cast<std::size_t>(c.from)][static_cast<std::size_t>(c.fromStart + i)] !=
                tables[static_cast<std::size_t>(c.to)][static_cast<std::size_t>(c.toStart + i)])
                errors.push_back({specs[static_cast<std::size_t>(c.to)].name, c.toStart + i,
                                  std::string("must equal ") + specs[static_cast<std::size_t>(c.from)].name +
                                      "[" + std::to_string(c.fromStart + i) + "]"});
        }
    }
    for (const auto& [text, places] : where) {
        if (places.size() < 2) continue;
        // Each later place is compared with the first one, not with its neighbour, so every
        // unplanned repeat gets its own error naming the earliest use.
        for (std::size_t k = 1; k < places.size(); ++k) {
            if (copyOf(places[0], places[k])) continue;
            errors.push_back({specs[static_cast<std::size_t>(places[k].first)].name, places[k].second,
                              std::string("repeats ") +
                                  specs[static_cast<std::size_t>(places[0].first)].name + "[" +
                                  std::to_string(places[0].second) + "]"});
        }
    }
    return errors;
}

}  // namespace levelgen
