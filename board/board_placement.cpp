// Cell positions, creation of the tiles, dark twins and markers, and the arrival flights they get.
#include <fmt/format.h>

#include "board/make_cube.h"
#include "board/path_follower.h"
#include "platform/core/object.h"
#include "platform/core/path_component.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/services/log.h"

namespace cubi {
namespace {

// Tiles show their face when turned 270 degrees about X.
Quaternion TileRotation() {
    return Quaternion::Euler(270.0f, 0.0f, 0.0f);
}

}  // namespace

float MakeCube::CaleLocPointX(int x, int /*z*/, int /*check*/) const {
    // An integer half: with an odd width the shape sits half a cell right of the centre.
    return MasterStepX * static_cast<float>(x - DefMaxX / 2);
}

// Layer 1 lies at -2.0 and each further layer adds one MasterStepY, so layer 0 falls one step
// below that.
float MakeCube::CaleLocPointY(int y) const {
    return MasterStepY * static_cast<float>(y - 1) - 2.0f;
}

// The half is taken as a float here, unlike in CaleLocPointX: with DefMaxZ 5, rows 0 and 5 land at
// -2.5 and +2.5 steps, symmetric about zero.
float MakeCube::CaleLocPointZ(int z) const {
    return MasterStepZ * (static_cast<float>(z) - 0.5f * static_cast<float>(DefMaxZ));
}

Vector3 MakeCube::HomePosition(int x, int y, int z) const {
    return {CaleLocPointX(x), CaleLocPointY(y), CaleLocPointZ(z)};
}

const std::string& MakeCube::FaceResource(int faceCode) const {
    // Static, because the function returns a reference and an unknown code still needs a string
    // that outlives the call.
    static const std::string kNone;
    for (int p = 0; p < kFaceCount; ++p) {
        if (TabDefInit[static_cast<std::size_t>(p)] == faceCode)
            return SelStyle == 0 ? TabDefName[static_cast<std::size_t>(p)]
                                 : TabDefName1[static_cast<std::size_t>(p)];
    }
    return kNone;
}

// Walks the layout from the highest z down, then y and x upward, and gives each tile cell the next
// face of TabDefBuf. SetLevel0 and InitPathVal must have run before, as the dealt faces and the
// flight delays are used here.
void MakeCube::CreateCube() {
    const int mx = ClampExtent(DefMaxX, kBoardGrid - 1);
    const int my = ClampExtent(DefMaxY, kBoardGrid - 1);
    const int mz = ClampExtent(DefMaxZ, kBoardGrid - 1);
    for (int z = 0; z <= mz; ++z)
        for (int y = 0; y <= my; ++y)
            for (int x = 0; x <= mx; ++x) childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))] = -1;

    Object* mast = MjMastObj.get();
    const Quaternion rotation = TileRotation();
    // One lookup per face and one for the twin, instead of one per tile.
    std::array<const Prefab*, kFaceCount> facePrefabs{};
    // Kept apart from the pointer so that a load that gave null is remembered too and not tried
    // again for each tile.
    std::array<bool, kFaceCount> faceLoaded{};
    const Prefab* darkPrefab = Resources::Load("MjCube/CubeDark");

    // Tile numbers are i + 1, so capping i one short keeps the highest number at kBoardObjects -
    // 1, the last valid index.
    const int limit = CardDefAmount < kBoardObjects - 1 ? CardDefAmount : kBoardObjects - 1;
    int i = 0;
    for (int z = ClampExtent(DefMaxZ, kBoardGrid - 1); z >= 0 && i < limit; --z) {
        for (int y = 0; y < ClampExtent(DefMaxY) && i < limit; ++y) {
            for (int x = 0; x < ClampExtent(DefMaxX) && i < limit; ++x) {
                const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
                const int loc = childCubeObjLoc[cell];
                // Other codes are skipped before i moves on, so such a cell uses up neither a face
                // nor a tile number.
                if (loc != 35 && loc != 64) continue;
                const int face = TabDefBuf[static_cast<std::size_t>(i)];
                // Numbers start at 1, since cells without a tile hold -1 and the scans treat
                // anything below 1 as empty: the first tile takes entry 0 of TabDefBuf and number
                // 1.
                const int n = i + 1;
                const Vector3 home = HomePosition(x, y, z);

                const Prefab* prefab = nullptr;
                int p = 0;
                while (p < kFaceCount && TabDefInit[static_cast<std::size_t>(p)] != face) ++p;
                if (p < kFaceCount) {
                    if (!faceLoaded[static_cast<std::size_t>(p)]) {
                        facePrefabs[static_cast<std::size_t>(p)] = Resources::Load(FaceResource(face));
                        faceLoaded[static_cast<std::size_t>(p)] = true;
                    }
                    prefab = facePrefabs[static_cast<std::size_t>(p)];
                } else {
                    Log::Error("CreateCube: face code " + std::to_string(face) + " has no tile");
                }
                Object* tile = Instantiate(prefab, home, rotation);
                if (tile) {
                    tile->SetName(fmt::format("MJ:{}:{}:{}:{}", i, x, y, z));
                    tile->SetParent(mast, true);
                    childCubeObj[static_cast<std::size_t>(n)] = tile;
                    childCubeObjIdx[cell] = n;
                    childCubeObjType[cell] = face;
                    // No cell is recorded yet, so the next NameTileAt call renames the tile, then
                    // with n in place of the i used above.
                    namedCell_[static_cast<std::size_t>(n)] = -1;
                    // Comes after SetParent because the flight copies the tile's local position,
                    // which depends on its parent.
                    InitPathObject(tile, n);
                }
                childCubeObjOrgPos[cell] = home;

                Object* dark = Instantiate(darkPrefab, home, rotation);
                if (dark) {
                    dark->SetParent(mast, true);
                    dark->SetActive(false);
                }
                childCubeObjDark[static_cast<std::size_t>(n)] = dark;
                darkShown_[static_cast<std::size_t>(n)] = false;
                // Counts the cell even when no tile came out, so later cells keep their own dealt
                // face and number.
                ++i;
            }
        }
    }
}

void MakeCube::CreateMaskCube() {
    Object* mast = MjMastObj.get();
    const Vector3 corner = HomePosition(0, 0, 0);
    if (Object* m = Instantiate("MjCube/MjCubeBox__hint", corner, TileRotation())) {
        m->SetName("MJMask0");
        m->SetParent(mast, true);
        m->SetActive(false);
        childCubeMask0 = m;
    }
    if (Object* m = Instantiate("MjCube/MjCubeBox__hint", corner)) {
        m->SetParent(mast, true);
        m->SetName("MJMask1");
        m->SetActive(false);
        childCubeMask1 = m;
    }
}

void MakeCube::ShowMaskCube0(Vector3 position) {
    if (Object* m = childCubeMask0.get()) {
        m->SetPosition(position);
        m->SetActive(true);
    }
}

void MakeCube::ShowMaskCube1(Vector3 position) {
    if (Object* m = childCubeMask1.get()) {
        m->SetPosition(position);
        m->SetActive(true);
    }
}

void MakeCube::HideMaskCube0() {
    if (Object* m = childCubeMask0.get()) m->SetActive(false);
}

void MakeCube::HideMaskCube1() {
    if (Object* m = childCubeMask1.get()) m->SetActive(false);
}

void MakeCube::InitPathVal() {
    PathRunFlag.fill(false);
    // Spreads the start delays over 3.0 in total whatever the tile count: 100 tiles give 0.03 per
    // tile. CardDefAmount must already hold the new layout's count.
    PathDivStepTime = 3.0f / static_cast<float>(CardDefAmount);
    Log::Info(fmt::format("InitPathVal  {}", 0.5f + PathDivStepTime * static_cast<float>(CardDefAmount)));
}

void MakeCube::InitPathObject(Object* tile, int tileNumber) {
    if (!tile || tileNumber < 0 || tileNumber >= kBoardPaths) return;
    const auto n = static_cast<std::size_t>(tileNumber);
    // One flight per tile number: a repeat call does nothing until InitPathVal or ClearBoard
    // resets the flags.
    if (PathRunFlag[n]) return;
    PathRunFlag[n] = true;

    if (tile->renderer) tile->renderer->enabled = true;
    PathFollower* follower = tile->Add<PathFollower>();
    // The tile is stored, not the follower; PathScript looks the component up again from it.
    PathScripts[n] = tile;

    // Without the path the tile simply stays on its home position, visible.
    const Prefab* pathPrefab = Resources::Load("Paths/PathTest");
    if (!pathPrefab) return;
    Object* pathObj = Instantiate(pathPrefab, Vector3::Zero());
    if (!pathObj) return;
    pathObj->SetName("Path0" + std::to_string(tileNumber));
    pathObj->SetParent(PathMastObj.get(), true);
    pathObj->SetLocalPosition(tile->localPosition());

    follower->followedPath = pathObj;
    follower->OrgPos = tile->localPosition();
    follower->Speed = 5.0f;
    // With 100 tiles, number 1 waits 0.13 and number 100 waits 3.1, so the delays grow in creation
    // order.
    follower->DelayTime = 0.1f + PathDivStepTime * static_cast<float>(tileNumber);
    follower->FixedRotate = {-90.0f, 0.0f, 0.0f};
    follower->FixedRotateFlag = false;
    follower->PathObj = pathObj;
    follower->StartFlag = 1;
}

// Null for a number out of range, for a slot without a tile and for a tile without a follower.
PathFollower* MakeCube::PathScript(int tileNumber) const {
    if (tileNumber < 0 || tileNumber >= kBoardPaths) return nullptr;
    Object* tile = PathScripts[static_cast<std::size_t>(tileNumber)].get();
    return tile ? tile->Get<PathFollower>() : nullptr;
}

}  // namespace cubi
