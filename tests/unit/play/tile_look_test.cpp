// Tile tints follow the board: blocked tiles cooler than free ones on every face, the selected tile warm,
// and a tapped blocked tile red while it shakes, back to blocked once the shake is over.
#include "play/tile_look.h"

#include "frontend/menu_script.h"
#include "play_test_support.h"

namespace cubi::test {
namespace {

TEST(TileLook, TintsFollowFreeBlockedSelectedAndRefused) {
    MenuScript::SelNewVer = true;
    MenuScript::SelThemes = 10;
    MenuScript::SelLevel[10] = 0;
    PlayWorld w;
    ASSERT_TRUE(w.FramesUntil([] { return MakeCube::StartFlag; }, 20.0f));
    w.Frames(2);
    MakeCube& board = *w.board();
    int freeTile = 0, blockedTile = 0;
    for (int n = 1; n <= MakeCube::CardDefAmount; ++n) {
        if (!board.Tile(n)) continue;
        (board.DarkTwinShown(n) ? blockedTile : freeTile) = n;
    }
    ASSERT_TRUE(freeTile && blockedTile);
    auto tint = [&](int n) { return board.Tile(n)->renderer->color; };
    EXPECT_EQ(tint(freeTile), play::kFreeTint);
    EXPECT_EQ(tint(blockedTile), play::kBlockedTint);
    // Cooler, not only darker: blue stays well above red.
    EXPECT_GT(play::kBlockedTint.b - play::kBlockedTint.r, 0.15f);

    SendMessage(Find("Scripts"), "SeledObject", board.Tile(blockedTile)->name());
    w.Frames(1);
    const Color refused = tint(blockedTile);
    EXPECT_GT(refused.r, refused.b + 0.2f) << "a refused tap flashes red";
    w.Seconds(1.5f);  // seven shake cycles of about 0.15 s
    EXPECT_EQ(tint(blockedTile), play::kBlockedTint);

    SendMessage(Find("Scripts"), "SeledObject", board.Tile(freeTile)->name());
    w.Frames(1);
    ASSERT_EQ(MakeCube::SeledCount, 1);
    EXPECT_EQ(tint(freeTile), play::kSelectedTint);

    // A hint drops the selection and lights its pair.
    w.Seconds(0.6f);
    SendMessage(Find("Scripts"), "SetHint", 0);
    w.Frames(1);
    ASSERT_TRUE(board.childCubeHint0);
    auto tileAt = [&](int x, int y, int z) {
        return board.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))];
    };
    const int hintA = tileAt(board.enPairHitX1, board.enPairHitY1, board.enPairHitZ1);
    const int hintB = tileAt(board.enPairHitX2, board.enPairHitY2, board.enPairHitZ2);
    EXPECT_EQ(tint(hintA), play::kHintTint);
    EXPECT_EQ(tint(hintB), play::kHintTint);
    if (freeTile != hintA && freeTile != hintB) {
        EXPECT_EQ(tint(freeTile), play::kFreeTint);
    }
}

}  // namespace
}  // namespace cubi::test
