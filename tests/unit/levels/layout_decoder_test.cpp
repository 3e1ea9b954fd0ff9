/*
 * Feeds layout strings to DecodeLayout, compares the extents, counts and cells that come back, and
 * passes results on to CheckPlayable, which answers with an empty string or the reason a board
 * cannot be played. In a layout "-" ends a row, "/" ends a layer and "z" ends the data. Cells are
 * read as At(x, y, z), where x and z count from 1 and y is the height of the layer. The tile total
 * in the result counts what was read, while StoredTiles counts what reached the grid, so a gap
 * between them means tiles outside the extents. The last tests cover table lookup outside its
 * range and the reset of script statics.
 */
#include "levels/layout_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "levels/level_tables.h"

namespace cubi {
namespace {

// A layer of `rows` rows of `width` cells, every cell a tile when `full`, else empty.
std::string Layer(int width, int rows, bool full) {
    std::string row(static_cast<std::size_t>(width), full ? '#' : '.');
    std::string out;
    for (int r = 0; r < rows; ++r) {
        out += row;
        // Rows are joined by "-" and the last one is closed by "/", so Layer(3, 2, true) is
        // "###-###/". No "z" is added, which lets callers stack layers and end the layout
        // themselves.
        out += r + 1 < rows ? '-' : '/';
    }
    return out;
}

// Counts the non-zero cells of the grid itself, independently of the decoder's own total.
int StoredTiles(const DecodedLayout& d) {
    int n = 0;
    for (auto c : d.cells) n += c != 0;
    return n;
}

TEST(LayoutDecoder, FirstExampleExtentsAndTiles) {
    const DecodedLayout d = DecodeLayout(LevelTable0::TabDef0()[0]);
    EXPECT_EQ(d.error, "");
    // The x and z extents are one more than the measured size: 9 cells give 10. The y extent is
    // firstLayer + layers + 1, here 3 + 5 + 1 = 9.
    EXPECT_EQ(d.defMaxX, 10);
    EXPECT_EQ(d.defMaxY, 9);
    EXPECT_EQ(d.defMaxZ, 10);
    EXPECT_EQ(d.tiles, 84);
    EXPECT_EQ(d.layers, 5);
    EXPECT_EQ(d.firstLayer, 3);
    EXPECT_EQ(StoredTiles(d), 84);
    // Row 1 of the bottom layer is "....#....": its tile is cell x = 5; the middle layer (y = 5) has
    // tiles only in rows 4 and 6.
    EXPECT_EQ(d.At(5, 3, 1), '#');
    EXPECT_EQ(d.At(4, 3, 1), 0);
    EXPECT_EQ(d.At(3, 5, 4), '#');
    EXPECT_EQ(d.At(5, 5, 5), 0);
    EXPECT_EQ(d.At(1, 2, 5), 0);  // nothing below the bottom layer
    EXPECT_EQ(CheckPlayable(d), "");
}

TEST(LayoutDecoder, SecondExampleExtentsAndTiles) {
    const DecodedLayout d = DecodeLayout(LevelTable32::TabDef0()[7]);
    EXPECT_EQ(d.error, "");
    // Rows of 11 cells and layers of 11 rows both give 12.
    EXPECT_EQ(d.defMaxX, 12);
    EXPECT_EQ(d.defMaxY, 9);
    EXPECT_EQ(d.defMaxZ, 12);
    EXPECT_EQ(d.tiles, 58);
    EXPECT_EQ(StoredTiles(d), 58);
}

TEST(LayoutDecoder, FirstLayerDependsOnLayerCount) {
    struct Case {
        int layers, firstLayer;
    };
    // Up to seven layers start at y = 3. Taller stacks start lower, 8 at y = 2 and 9 at y = 1, and
    // the start never sinks below 1, as the case of 12 shows.
    for (const Case c : {Case{1, 3}, Case{5, 3}, Case{7, 3}, Case{8, 2}, Case{9, 1}, Case{12, 1}}) {
        std::string s;
        for (int i = 0; i < c.layers; ++i) s += Layer(3, 2, true);
        s += "z";
        const DecodedLayout d = DecodeLayout(s);
        SCOPED_TRACE(c.layers);
        EXPECT_EQ(d.error, "");
        EXPECT_EQ(d.layers, c.layers);
        EXPECT_EQ(d.firstLayer, c.firstLayer);
        EXPECT_EQ(d.defMaxY, c.firstLayer + c.layers + 1);
        EXPECT_EQ(d.At(1, c.firstLayer, 1), '#');
        // The last layer's second row, so both the height of the stack and the row order are
        // checked.
        EXPECT_EQ(d.At(1, c.firstLayer + c.layers - 1, 2), '#');
        EXPECT_EQ(d.At(1, c.firstLayer - 1, 1), 0);
        // Each layer is 3 by 2, so it holds 6 tiles.
        EXPECT_EQ(StoredTiles(d), 6 * c.layers);
    }
}

TEST(LayoutDecoder, TrailingRowAfterLastLayerCountsWidthButNoLayer) {
    // Rows of 9 cells, then a 13-cell empty row after the final "/".
    const std::string s = Layer(9, 9, true) + Layer(9, 9, true) + ".............-z";
    const DecodedLayout d = DecodeLayout(s);
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.layers, 2);
    // The "-" after the 13 empty cells makes the decoder measure them, giving 13 + 1 = 14. No "/"
    // follows, so neither the layer count nor the depth changes.
    EXPECT_EQ(d.defMaxX, 14);
    EXPECT_EQ(d.defMaxY, 3 + 2 + 1);
    EXPECT_EQ(d.defMaxZ, 10);
    // Two full layers of 9 by 9 give 2 * 81 tiles.
    EXPECT_EQ(d.tiles, 162);
}

TEST(LayoutDecoder, WidthAndDepthAreMeasuredOnlyAtTheirSeparators) {
    // The last row of the layer is longer than the others and is never measured: its last tile lies
    // outside the copied range, which CheckPlayable reports.
    const std::string s = "##-##-###/z";
    const DecodedLayout d = DecodeLayout(s);
    EXPECT_EQ(d.error, "");
    // Width is taken at "-", where the rows have 2 cells, giving 3. Depth is taken at "/", after 3
    // rows, giving 4. The third tile of the last row sits at x = 3, which is not below the x
    // extent, so 7 tiles are read and 6 stored.
    EXPECT_EQ(d.defMaxX, 3);
    EXPECT_EQ(d.defMaxZ, 4);
    EXPECT_EQ(d.tiles, 7);
    EXPECT_EQ(StoredTiles(d), 6);
    EXPECT_EQ(d.At(3, 3, 3), 0);
    EXPECT_EQ(CheckPlayable(d), "odd tile count (7)");
    // One tile more makes the total even, so the parity check no longer answers first and the two
    // tiles at x = 3 and 4 are reported.
    EXPECT_EQ(CheckPlayable(DecodeLayout("##-##-####/z")), "2 tiles outside the decoded extents");
}

TEST(LayoutDecoder, AtSignIsATileWithItsOwnCode) {
    const DecodedLayout d = DecodeLayout("#@x-@./z");
    EXPECT_EQ(d.tiles, 3);
    // A cell keeps the character code of its tile, so the two kinds stay distinguishable.
    EXPECT_EQ(d.At(1, 3, 1), '#');
    EXPECT_EQ(d.At(2, 3, 1), '@');
    EXPECT_EQ(d.At(3, 3, 1), 0);  // unknown characters are empty cells
    EXPECT_EQ(d.At(1, 3, 2), '@');
}

TEST(LayoutDecoder, BadDataIsNeverWrittenOutsideTheGridAndIsReported) {
    std::string manyLayers;
    for (int i = 0; i < 17; ++i) manyLayers += Layer(2, 2, true);  // y0 = 1, top layer at y = 17
    std::string tooManyLayers = manyLayers;
    for (int i = 0; i < 3; ++i) tooManyLayers += Layer(2, 2, true);  // layers at y = 18, 19, 20
    tooManyLayers += "z";
    struct Case {
        const char* name;
        std::string layout;
        const char* error;
    };
    // The rows of 19 and 30 cells end at different separators, because the length limit has to
    // hold at "/" too, where width is not measured. The last case puts "z" at index 5000, just
    // past the 5000 characters searched.
    const Case cases[] = {
        {"row of 19 cells", std::string(19, '#') + "-#/z", "row longer than 18 cells"},
        {"row of 30 cells", std::string(30, '#') + "/z", "row longer than 18 cells"},
        {"19 rows", Layer(2, 19, true) + "z", "layer with more than 18 rows"},
        {"20 layers", tooManyLayers, "too many layers: the top layer is above y = 18"},
        {"no z", Layer(4, 4, true), "no \"z\" within the first 5000 characters"},
        {"z after 5000", std::string(5000, '.') + "z", "no \"z\" within the first 5000 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedLayout d = DecodeLayout(c.layout);
        EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
        // A decoding error is passed on unchanged, ahead of the playability rules.
        EXPECT_EQ(CheckPlayable(d), d.error);
        EXPECT_LE(d.defMaxX, kLayoutGrid);
        EXPECT_LE(d.defMaxY, kLayoutGrid);
        EXPECT_LE(d.defMaxZ, kLayoutGrid);
        // Sweeps the plane at index 19 on each axis, which must stay empty even after oversized
        // input.
        for (int a = 0; a < kLayoutGrid; ++a) {
            for (int b = 0; b < kLayoutGrid; ++b) {
                EXPECT_EQ(d.At(19, a, b), 0);
                EXPECT_EQ(d.At(a, 19, b), 0);
                EXPECT_EQ(d.At(a, b, 19), 0);
            }
        }
    }
    // 17 layers still fit when the bottom one is at y = 1; one more does not.
    const DecodedLayout fits = DecodeLayout(manyLayers + "z");
    EXPECT_EQ(fits.error, "");
    // The bottom layer is at y = 1, so the extent is 1 + 17 + 1.
    EXPECT_EQ(fits.defMaxY, 19);
    EXPECT_EQ(fits.At(1, 17, 1), '#');
    EXPECT_NE(DecodeLayout(manyLayers + Layer(2, 2, true) + "z").error, "");
    // Without "z" the layout decodes to an empty board.
    const DecodedLayout open = DecodeLayout(Layer(4, 4, true));
    EXPECT_EQ(open.defMaxY, 1);
    // The text holds 16 tiles, yet none may reach the grid.
    EXPECT_EQ(StoredTiles(open), 0);
}

TEST(LayoutDecoder, PlayabilityOfTileCounts) {
    EXPECT_EQ(CheckPlayable(DecodeLayout("..-../z")), "no tiles");
    EXPECT_EQ(CheckPlayable(DecodeLayout("#.#-#../z")), "odd tile count (3)");
    std::string big;
    // Each layer has 17 * 8 = 136 tiles, so two of them meet the limit of 272 exactly and are
    // still accepted.
    for (int i = 0; i < 2; ++i) big += Layer(17, 8, true);  // 272 tiles
    EXPECT_EQ(CheckPlayable(DecodeLayout(big + "z")), "");
    // Two more tiles keep the total even, so the upper limit is what gets reported and not the
    // parity.
    big += "##/z";
    EXPECT_EQ(CheckPlayable(DecodeLayout(big)), "more than 272 tiles (274)");
}

TEST(LevelTables, LayoutOrEmptyNeverLeavesTheTable) {
    const auto& t = LevelTable1::TabDef0();
    // An index below zero or one past the end gives "z", a layout with no tiles.
    EXPECT_EQ(LayoutOrEmpty(t, -1), "z");
    EXPECT_EQ(LayoutOrEmpty(t, static_cast<int>(t.size())), "z");
    // Comparing addresses shows that a valid index returns the table's own entry and not a copy.
    EXPECT_EQ(&LayoutOrEmpty(t, 0), &t[0]);
}

TEST(LevelTables, ScriptStaticsReset) {
    // One value is changed first, so the test fails if the reset leaves it alone.
    LevelScript::MaxEveryLevel[1] = 3;
    LevelScript::ResetStatics();
    EXPECT_EQ(LevelScript::MaxEveryLevel[0], 25);
    EXPECT_EQ(LevelScript::MaxEveryLevel[1], 25);
    EXPECT_EQ(LevelScript::MaxEveryLevel[2], 20);
}

}  // namespace
}  // namespace cubi
