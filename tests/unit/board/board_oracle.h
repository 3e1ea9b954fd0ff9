// A reference for the board's free-tile pass, pair search and re-deal, written step by step from their
// description with no attention to speed: plain [x][y][z] arrays, full scans, every step of every
// re-deal attempt. The board's own implementation takes shortcuts; the property test holds it to this.
#pragma once

#include <array>
#include <string>

#include "platform/math/vector.h"
#include "platform/services/random.h"

namespace cubi::oracle {

// Keeps one board as fixed 20-cell-wide grids of tile numbers, faces and marks, which its methods
// change in place. RandomStartup deals the tiles afresh, MaskCanbeSelect marks the free ones and
// clears the pairing marks, and CheckAllEnPair pairs what was marked; AutoReshuffle repeats the
// three in that order. A tile number below 1 means an empty cell. Extents in x and z must stay at
// 19 or less, because the neighbour lookups read one cell past the last scanned one.
template <class T>
using Grid = std::array<std::array<std::array<T, 20>, 20>, 20>;

struct Board {
    int DefMaxX = 0, DefMaxY = 0, DefMaxZ = 0;
    float MasterStepX = 0.8f, MasterStepY = 0.8f, MasterStepZ = 0.8f;
    Grid<int> childCubeObjIdx{}, childCubeObjType{}, childCubeObjEnChk{}, childCubeObjTempB{};
    Grid<Vector3> childCubeObjOrgPos{};
    Grid<float> childCubeObjDistance{};
    int enPairHitX1 = -1, enPairHitY1 = -1, enPairHitZ1 = -1;
    int enPairHitX2 = -1, enPairHitY2 = -1, enPairHitZ2 = -1;
    std::array<bool, 500> darkShown{};        // what the pass last did to each tile's dark twin
    std::array<Vector3, 500> tilePosition{};  // current position of each tile number
    std::array<std::string, 500> tileName{};
    float MoveTime = 0, MoveSpeed = 0;
    int redealLogLines = 0;

    // x is centred with whole-number division and z with a true half: extents of 9 put x = 4 at 0,
    // but z = 4 at 0.8 * (4 - 4.5) = -0.4.
    Vector3 Home(int x, int y, int z) const {
        return {MasterStepX * static_cast<float>(x - DefMaxX / 2),
                MasterStepY * static_cast<float>(y - 1) - 2.0f,
                MasterStepZ * (static_cast<float>(z) - 0.5f * static_cast<float>(DefMaxZ))};
    }

    // A tile is blocked by neighbours on both sides along z (-2, tested first) or on both sides
    // along x (-1); layers above play no part. Removed cells hold face -1 and do not block. The
    // cell needs x and z of at least 1, or the lookups would index -1.
    int CheckOneCanbeSelect(int x, int y, int z) const {
        if (childCubeObjType[x][y][z - 1] >= 1 && childCubeObjType[x][y][z + 1] >= 1) return -2;
        if (childCubeObjType[x - 1][y][z] >= 1 && childCubeObjType[x + 1][y][z] >= 1) return -1;
        return 0;
    }

    int MaskCanbeSelect() {
        for (int x = 0; x < DefMaxX; ++x)
            for (int y = 0; y < DefMaxY; ++y)
                for (int z = 0; z < DefMaxZ; ++z) {
                    childCubeObjEnChk[x][y][z] = 0;
                    childCubeObjTempB[x][y][z] = 0;
                }
        int count = 0;
        for (int z = 0; z < DefMaxZ; ++z)
            for (int y = 1; y < DefMaxY; ++y)
                for (int x = 1; x < DefMaxX; ++x) {
                    const int n = childCubeObjIdx[x][y][z];
                    if (n < 1) continue;
                    if (CheckOneCanbeSelect(x, y, z) == 0) {
                        darkShown[n] = false;
                        childCubeObjEnChk[x][y][z] = 1;
                        ++count;
                    } else {
                        darkShown[n] = true;
                    }
                }
        return count;
    }

    // Takes the first match in z, y, x order, so the scan order decides who pairs with whom. A
    // later hit overwrites the stored pair, which ends up as the last one found.
    int CheckGropEnPair(int ax, int ay, int az) {
        for (int z = 0; z < DefMaxZ; ++z)
            for (int y = 1; y < DefMaxY; ++y)
                for (int x = 1; x < DefMaxX; ++x) {
                    if (x == ax && y == ay && z == az) continue;
                    if (childCubeObjTempB[x][y][z] != 1 && childCubeObjEnChk[x][y][z] != 0 &&
                        childCubeObjIdx[x][y][z] >= 1 &&
                        childCubeObjType[x][y][z] == childCubeObjType[ax][ay][az]) {
                        childCubeObjTempB[x][y][z] = 1;
                        childCubeObjTempB[ax][ay][az] = 1;
                        enPairHitX1 = x, enPairHitY1 = y, enPairHitZ1 = z;
                        enPairHitX2 = ax, enPairHitY2 = ay, enPairHitZ2 = az;
                        return 1;
                    }
                }
        return 0;
    }

    // The marks are read again at each cell, so a tile already taken as a partner is not counted
    // twice: three free tiles of one face give 1, four give 2. Called again without a new
    // MaskCanbeSelect, it finds nothing and leaves the stored pair at -1.
    int CheckAllEnPair() {
        enPairHitX1 = enPairHitY1 = enPairHitZ1 = enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;
        int sum = 0;
        for (int z = 0; z < DefMaxZ; ++z)
            for (int y = 1; y < DefMaxY; ++y)
                for (int x = 1; x < DefMaxX; ++x)
                    if (childCubeObjIdx[x][y][z] >= 1 && childCubeObjEnChk[x][y][z] != 0 &&
                        childCubeObjTempB[x][y][z] != 1)
                        sum += CheckGropEnPair(x, y, z);
        return sum;
    }

    void RandomStartup() {
        std::array<int, 500> I{}, F{};
        int c = 0;
        for (int z = 0; z < DefMaxZ; ++z)
            for (int y = 0; y < DefMaxY; ++y)
                for (int x = 0; x < DefMaxX; ++x)
                    if (childCubeObjIdx[x][y][z] >= 1) {
                        I[c] = childCubeObjIdx[x][y][z];
                        F[c] = childCubeObjType[x][y][z];
                        ++c;
                    }
        // Makes 600 draws whatever the tile count. Number and face swap together, so a tile keeps
        // its face.
        for (int i = 0; i < 300; ++i) {
            const int a = Random::Range(0, c);
            const int b = Random::Range(0, c);
            std::swap(I[a], I[b]);
            std::swap(F[a], F[b]);
        }
        int k = 0;
        for (int z = 0; z < DefMaxZ; ++z)
            for (int y = 0; y < DefMaxY; ++y)
                for (int x = 0; x < DefMaxX; ++x)
                    if (childCubeObjIdx[x][y][z] >= 1) {
                        childCubeObjIdx[x][y][z] = I[k];
                        childCubeObjType[x][y][z] = F[k];
                        ++k;
                    }
        for (int z = 0; z < DefMaxZ; ++z)
            for (int y = 0; y < DefMaxY; ++y)
                for (int x = 0; x < DefMaxX; ++x) {
                    const int n = childCubeObjIdx[x][y][z];
                    if (n < 1) continue;
                    // The tile has not moved yet: its present position becomes the glide start,
                    // and the distance runs from there to the home of its new cell.
                    const Vector3 p = tilePosition[n];
                    childCubeObjOrgPos[x][y][z] = p;
                    childCubeObjDistance[x][y][z] = Vector3::Distance(p, Home(x, y, z));
                    tileName[n] = "MJ:" + std::to_string(n) + ":" + std::to_string(x) + ":" +
                                  std::to_string(y) + ":" + std::to_string(z);
                }
        ++redealLogLines;
        MoveTime = 1.25f;
        MoveSpeed = 3.5f;
    }

    // The automatic reshuffle; returns the attempts made.
    int AutoReshuffle() {
        int attempts = 0;
        // A re-deal leaves the occupied cells as they were, so the same cells are free in every
        // attempt and just the tiles on them change. With fewer than two free cells no attempt can
        // succeed, and all 130 run.
        for (int i = 0; i < 130; ++i) {
            ++attempts;
            RandomStartup();
            MaskCanbeSelect();
            if (CheckAllEnPair() > 0) break;
        }
        return attempts;
    }
};

}  // namespace cubi::oracle
