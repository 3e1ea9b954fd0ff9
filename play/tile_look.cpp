// Tile tints from the board's state, written after the board's frame.
#include "play/tile_look.h"

#include "board/make_cube.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"

namespace cubi::play {

namespace {

Color Mix(Color a, Color b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t), 1};
}

// A shake runs seven cycles; the red fades out over them.
constexpr int kShakeCycles = 7;
constexpr float kDarkTwinAlpha = 0.4f;

}  // namespace

Color TileTint(const MakeCube& board, int n) {
    for (std::size_t s = 0; s < board.ShakeCubeExist.size(); ++s) {
        if (!board.ShakeCubeExist[s] || board.ShakeCubeIdx[s] != n) continue;
        const float left = 1.0f - static_cast<float>(board.ShakeCubeCount[s]) / kShakeCycles;
        const Color base = board.DarkTwinShown(n) ? kBlockedTint : kFreeTint;
        return Mix(base, kRefusedTint, left);
    }
    if (MakeCube::SeledCount == 1) {
        const int x = board.TouchLocX0, y = board.TouchLocY0, z = board.TouchLocZ0;
        if (InBoardGrid(x, y, z) && board.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))] == n)
            return kSelectedTint;
    }
    // A hint marker sits on its tile's home, and the tile is there while the hint shows.
    if (const Object* tile = board.Tile(n)) {
        for (const ObjectRef* marker : {&board.childCubeHint0, &board.childCubeHint1})
            if (const Object* m = marker->get();
                m && Vector3::Distance(m->position(), tile->position()) < 1e-3f)
                return kHintTint;
    }
    return board.DarkTwinShown(n) ? kBlockedTint : kFreeTint;
}

void TileLook::LateUpdate() {
    Object* b = board.get();
    const MakeCube* cube = b ? b->Get<MakeCube>() : nullptr;
    if (!cube) return;
    for (int n = 1; n <= MakeCube::CardDefAmount && n < kBoardObjects; ++n) {
        Object* tile = cube->Tile(n);
        if (!tile || !tile->renderer) continue;
        tile->renderer->color = TileTint(*cube, n);
        // The tint does most of the telling now; the dark twin only deepens it, so a blocked tile's
        // face still reads.
        if (Object* dark = cube->DarkTwin(n); dark && dark->renderer)
            dark->renderer->color.a = kDarkTwinAlpha;
    }
}

}  // namespace cubi::play
