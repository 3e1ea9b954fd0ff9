// The free-tile rule, the free-tile pass with its dark twins, and the greedy pair search.
#include "board_test_support.h"

namespace cubi::test {
namespace {

// Checks the chain that decides what a player may pick: the rule for a single tile, the pass that
// applies it to the whole board, and the pair search that works on the result of that pass. Each
// test paints small layers by hand, so the grid is known exactly. The order matters:
// MaskCanbeSelect has to run after a change to the grid and before CheckAllEnPair, which counts
// only the tiles marked free.
struct RuleCase {
    const char* what;
    std::vector<std::string> layer;
    int x, z, want;
};

TEST(BoardRules, FreeTileRule) {
    // A tile is blocked on an axis when both its neighbours there are present: -1 stands for x, -2
    // for z and 0 for free. In the full block, (2, 1) has tiles at x = 1 and x = 3 but nothing at
    // z = 0, so it gives -1.
    const RuleCase cases[] = {
        {"corner of a block", {"###", "###", "###"}, 1, 1, 0},
        {"far corner", {"###", "###", "###"}, 3, 3, 0},
        {"edge along x", {"###", "###", "###"}, 2, 1, -1},
        {"edge along z", {"###", "###", "###"}, 1, 2, -2},
        {"centre: z is tested first", {"###", "###", "###"}, 2, 2, -2},
        {"end of a single row", {"####"}, 1, 1, 0},
        {"inside a single row", {"####"}, 3, 1, -1},
        {"closed on all four sides", {".#.", "###", ".#."}, 2, 2, -2},
        {"removed neighbours open both sides", {".x.", "x##", ".#."}, 2, 2, 0},
        {"never-used cells open both sides", {"...", ".##", ".#."}, 2, 2, 0},
        {"lone tile", {"#"}, 1, 1, 0},
    };
    for (const RuleCase& c : cases) {
        BoardWorld w;
        int next = 1;
        PaintLayer(w, 3, c.layer, &next);
        EXPECT_EQ(w.board->CheckOneCanbeSelect(c.x, 3, c.z), c.want) << c.what;
    }
}

TEST(BoardRules, LayersAboveAndBelowNeverBlock) {
    BoardWorld w;
    int next = 1;
    PaintLayer(w, 3, {"###", "###", "###"}, &next);
    PaintLayer(w, 4, {"#"}, &next);
    PaintLayer(w, 2, {"###", "###", "###"}, &next);
    EXPECT_EQ(w.board->CheckOneCanbeSelect(1, 3, 1), 0) << "under a tile, open in its own layer";
    EXPECT_EQ(w.board->CheckOneCanbeSelect(1, 4, 1), 0) << "on top of a full layer";
}

TEST(BoardRules, PassMarksCornersAndShowsBlockedTwins) {
    BoardWorld w;
    int next = 1;
    PaintLayer(w, 3, {"####", "####", "####"}, &next);
    // The pass returns the number of free tiles, here the four corners of the 4 by 3 block.
    EXPECT_EQ(w.board->MaskCanbeSelect(), 4);
    for (int z = 1; z <= 3; ++z)
        for (int x = 1; x <= 4; ++x) {
            const bool corner = (x == 1 || x == 4) && (z == 1 || z == 3);
            EXPECT_EQ(w.EnChk(x, 3, z), corner ? 1 : 0) << x << "," << z;
            EXPECT_EQ(w.board->DarkTwinShown(w.Idx(x, 3, z)), !corner);
        }
    // Removing a corner frees its neighbours and hides their twins again.
    w.Type(1, 3, 1) = -1;
    w.Idx(1, 3, 1) = -1;
    // One free corner is gone, while (2, 1) loses its x neighbour and (1, 2) its z neighbour, so
    // the count is 4 - 1 + 2 = 5.
    EXPECT_EQ(w.board->MaskCanbeSelect(), 5);
    EXPECT_EQ(w.EnChk(2, 3, 1), 1);
    EXPECT_EQ(w.EnChk(1, 3, 2), 1);
    EXPECT_FALSE(w.board->DarkTwinShown(w.Idx(2, 3, 1)));
}

TEST(BoardRules, PairSearchCountsGreedilyAndKeepsTheLastPair) {
    struct Case {
        const char* what;
        std::vector<std::string> row;  // one row: every tile but the inner ones is free
        int pairs;
    };
    const Case cases[] = {
        {"three of a face make one pair", {"a.a.a"}, 1},
        {"four make two", {"a.a.a.a"}, 2},
        {"two faces", {"a.b.a.b.c"}, 2},
        {"nothing alike", {"a.b.c.d"}, 0},
        {"blocked tiles do not count", {"aaa"}, 1},
    };
    for (const Case& c : cases) {
        BoardWorld w;
        int next = 1;
        PaintLayer(w, 3, c.row, &next);
        w.board->MaskCanbeSelect();
        EXPECT_EQ(w.board->CheckAllEnPair(), c.pairs) << c.what;
    }

    // Stored pair: the pair whose first tile comes last in scan order, its second tile first.
    BoardWorld w;
    int next = 1;
    PaintLayer(w, 3, {"b.a.a.b"}, &next);  // scan order: b(1) a(3) a(5) b(7)
    w.board->MaskCanbeSelect();
    ASSERT_EQ(w.board->CheckAllEnPair(), 2);
    // The b at 1 pairs with the b at 7 first, then the a at 3 with the a at 5. The later pair
    // overwrites the stored one, and its second tile goes into the first set of fields.
    EXPECT_EQ(w.board->enPairHitX1, 5);
    EXPECT_EQ(w.board->enPairHitX2, 3);
    EXPECT_EQ(w.board->enPairHitY1, 3);
    EXPECT_EQ(w.board->enPairHitZ2, 1);
    // Both tiles of a counted pair are marked, which keeps them out of further pairs.
    EXPECT_EQ(w.TempB(1, 3, 1), 1);
    EXPECT_EQ(w.TempB(7, 3, 1), 1);

    // With no free pair, all six fields read -1.
    w.Type(7, 3, 1) = 9;
    w.Type(5, 3, 1) = 8;
    w.board->MaskCanbeSelect();
    EXPECT_EQ(w.board->CheckAllEnPair(), 0);
    for (int v : {w.board->enPairHitX1, w.board->enPairHitY1, w.board->enPairHitZ1, w.board->enPairHitX2,
                  w.board->enPairHitY2, w.board->enPairHitZ2})
        EXPECT_EQ(v, -1);
}

}  // namespace
}  // namespace cubi::test
