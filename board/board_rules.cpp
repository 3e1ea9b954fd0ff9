// The free-tile rule, the pass that marks free tiles and darkens blocked ones, and the greedy pair
// search that counts free pairs and keeps one for the hint.
#include <vector>

#include "board/grid_scan.h"
#include "board/make_cube.h"
#include "platform/core/object.h"

namespace cubi {
namespace {

// A neighbour outside the arrays holds no tile; the layouts keep a free border, so this only matters
// for bad data.
bool HoldsTile(const BoardArray<int>& type, int x, int y, int z) {
    return InBoardGrid(x, y, z) && type[static_cast<std::size_t>(BoardCell(x, y, z))] >= 1;
}

}  // namespace

int MakeCube::CheckOneCanbeSelect(int x, int y, int z, int /*c*/) const {
    const auto& t = childCubeObjType;
    if (HoldsTile(t, x, y, z - 1) && HoldsTile(t, x, y, z + 1)) return -2;
    if (HoldsTile(t, x - 1, y, z) && HoldsTile(t, x + 1, y, z)) return -1;
    return 0;
}

bool MakeCube::DarkTwinShown(int tileNumber) const {
    if (tileNumber < 0 || tileNumber >= kBoardObjects) return false;
    return darkShown_[static_cast<std::size_t>(tileNumber)];
}

void MakeCube::SetDarkTwinShown(int tileNumber, bool shown) {
    if (tileNumber < 0 || tileNumber >= kBoardObjects) return;
    const auto n = static_cast<std::size_t>(tileNumber);
    if (darkShown_[n] == shown) return;
    darkShown_[n] = shown;
    if (Object* dark = childCubeObjDark[n].get()) dark->SetActive(shown);
}

int MakeCube::MaskCanbeSelect() {
    const int mx = ClampExtent(DefMaxX), my = ClampExtent(DefMaxY), mz = ClampExtent(DefMaxZ);
    for (int z = 0; z < mz; ++z) {
        for (int y = 0; y < my; ++y) {
            const auto row = static_cast<std::size_t>(BoardCell(0, y, z));
            std::fill_n(childCubeObjEnChk.begin() + static_cast<std::ptrdiff_t>(row), mx, 0);
            std::fill_n(childCubeObjTempB.begin() + static_cast<std::ptrdiff_t>(row), mx, 0);
        }
    }
    int count = 0;
    ScanGrid(DefMaxX, DefMaxY, DefMaxZ, GridFrom::Interior, [&](int x, int y, int z) {
        const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
        const int n = childCubeObjIdx[cell];
        if (n < 1) return;
        if (CheckOneCanbeSelect(x, y, z) == 0) {
            SetDarkTwinShown(n, false);
            childCubeObjEnChk[cell] = 1;
            ++count;
        } else {
            SetDarkTwinShown(n, true);
        }
    });
    return count;
}

int MakeCube::CheckAllEnPair() {
    enPairHitX1 = enPairHitY1 = enPairHitZ1 = -1;
    enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;

    // The candidates, in scan order. A tile only ever pairs with a later candidate: an earlier one of
    // its face would already have taken it. So pairing within this list is the whole search.
    struct Candidate {
        int cell;
        int type;
    };
    thread_local std::vector<Candidate> candidates;
    candidates.clear();
    ScanGrid(DefMaxX, DefMaxY, DefMaxZ, GridFrom::Interior, [&](int x, int y, int z) {
        const int cell = BoardCell(x, y, z);
        const auto c = static_cast<std::size_t>(cell);
        if (childCubeObjIdx[c] >= 1 && childCubeObjEnChk[c] != 0 && childCubeObjTempB[c] != 1)
            candidates.push_back({cell, childCubeObjType[c]});
    });
    int sum = 0;
    const std::size_t count = candidates.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto a = static_cast<std::size_t>(candidates[i].cell);
        if (childCubeObjTempB[a] == 1) continue;
        for (std::size_t j = i + 1; j < count; ++j) {
            const auto b = static_cast<std::size_t>(candidates[j].cell);
            if (candidates[j].type != candidates[i].type || childCubeObjTempB[b] == 1) continue;
            childCubeObjTempB[a] = 1;
            childCubeObjTempB[b] = 1;
            // The second tile of the pair is stored first.
            const int bc = candidates[j].cell, ac = candidates[i].cell;
            enPairHitX1 = bc % kBoardGrid;
            enPairHitY1 = (bc / kBoardGrid) % kBoardGrid;
            enPairHitZ1 = bc / (kBoardGrid * kBoardGrid);
            enPairHitX2 = ac % kBoardGrid;
            enPairHitY2 = (ac / kBoardGrid) % kBoardGrid;
            enPairHitZ2 = ac / (kBoardGrid * kBoardGrid);
            ++sum;
            break;
        }
    }
    return sum;
}

int MakeCube::CheckGropEnPair(int x, int y, int z) {
    if (!InBoardGrid(x, y, z)) return 0;
    const auto a = static_cast<std::size_t>(BoardCell(x, y, z));
    const bool found = !ScanGrid(DefMaxX, DefMaxY, DefMaxZ, GridFrom::Interior, [&](int bx, int by, int bz) {
        const auto b = static_cast<std::size_t>(BoardCell(bx, by, bz));
        if (b == a) return true;
        if (childCubeObjTempB[b] == 1 || childCubeObjEnChk[b] == 0 || childCubeObjIdx[b] < 1 ||
            childCubeObjType[b] != childCubeObjType[a])
            return true;
        childCubeObjTempB[b] = 1;
        childCubeObjTempB[a] = 1;
        enPairHitX1 = bx, enPairHitY1 = by, enPairHitZ1 = bz;
        enPairHitX2 = x, enPairHitY2 = y, enPairHitZ2 = z;
        return false;
    });
    return found ? 1 : 0;
}

}  // namespace cubi
