// The showcase's decoder, tile placement and swing.
#include "frontend/menu_ani_proc.h"

#include <algorithm>

#include "levels/level_tables.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/services/random.h"
#include "platform/services/time.h"

namespace cubi {

// CreateCube picks a face by a random index; the 34 it passes to Random::Range must follow this
// table's length.
const char* const MenuAniProc::TabDefName[34] = {
    "Mjbox_w1", "Mjbox_w2", "Mjbox_w3", "Mjbox_w4", "Mjbox_w5", "Mjbox_w6", "Mjbox_w7",
    "Mjbox_w8", "Mjbox_w9", "Mjbox_c1", "Mjbox_c2", "Mjbox_c3", "Mjbox_c4", "Mjbox_c5",
    "Mjbox_c6", "Mjbox_c7", "Mjbox_c8", "Mjbox_c9", "Mjbox_t1", "Mjbox_t2", "Mjbox_t3",
    "Mjbox_t4", "Mjbox_t5", "Mjbox_t6", "Mjbox_t7", "Mjbox_t8", "Mjbox_t9", "Mjbox_ee",
    "Mjbox_ss", "Mjbox_ww", "Mjbox_nn", "Mjbox_cc", "Mjbox_ff", "Mjbox_bb"};

// The handle list gets its full size at once because CreateCube writes into it by index.
MenuAniProc::MenuAniProc(Object* targetObject) : childCubeObjLoc(std::make_unique<Grid>()) {
    if (targetObject) target = targetObject->ref();
    childCubeObj.resize(kMaxTiles);
}

// Stores the target's position before Start needs it for placing tiles and turning. The viewpoint
// goes 3.5 units down and 3.5 back along z, facing the target.
void MenuAniProc::Awake() {
    if (Object* t = target.get()) TarPos = t->position();
    gameObject().SetPosition({TarPos.x, TarPos.y - 3.5f, TarPos.z - 3.5f});
    gameObject().LookAt(TarPos);
}

// The first turn sets the swing's one end at 45 degrees. Ten seconds at 7 degrees each then carry
// it about 70 degrees back, to roughly 25 on the other side.
void MenuAniProc::Start() {
    CreateLevel(1);
    gameObject().RotateAround(TarPos, {0, 0, -1}, 45.0f);
    CamRotRTime = 10.0f;
}

void MenuAniProc::CreateLevel(int n) {
    CopyLevelBuffer(n);
    CreateCube();
}

void MenuAniProc::CopyLevelBuffer(int n) {
    CopyLevelText(LayoutOrEmpty(LevelTable0::TabDef0(), n));
}

// '#' and '@' are tiles, '-' ends a row, '/' a layer and 'z' the shape; other characters skip a
// column. "##-#/z" stores cells (1,1), (2,1) and (1,2) in layer 0 and gives DefMaxX 3, DefMaxY 3,
// DefMaxZ 1 and three tiles.
void MenuAniProc::CopyLevelText(const std::string& text) {
    Grid& g = *childCubeObjLoc;
    for (auto& column : g)
        for (auto& row : column)
            for (int layer = 0; layer < kSizeZ - 1; ++layer) row[layer] = 0;
    int column = 1, row = 1, layer = 0, tiles = 0, lastColumns = 0, lastRows = 0;
    const std::size_t n = std::min<std::size_t>(text.size(), 1000);
    for (std::size_t i = 0; i < n; ++i) {
        const char ch = text[i];
        if (ch == '#' || ch == '@') {
            // Cells outside the grid are counted but not stored: the shape stays within its arrays.
            if (column < kSizeX && row < kSizeY && layer < kSizeZ) g[column][row][layer] = ch;
            ++column;
            ++tiles;
        } else if (ch == '-') {
            lastColumns = column - 1;
            column = 1;
            ++row;
        } else if (ch == '/') {
            ++layer;
            lastRows = row;
            row = 1;
            column = 1;
        } else if (ch == 'z') {
            // Columns and rows count from 1, so these extents are one past the last and CreateCube
            // loops below them.
            DefMaxX = lastColumns + 1;
            DefMaxY = lastRows + 1;
            DefMaxZ = layer;
            CardDefAmount = tiles;
            return;
        } else {
            ++column;
        }
    }
    // No end mark within reach: keep the extents but place nothing.
    DefMaxX = lastColumns + 1;
    DefMaxY = lastRows + 1;
    DefMaxZ = 0;
    CardDefAmount = tiles;
}

void MenuAniProc::CreateCube() {
    const Grid& g = *childCubeObjLoc;
    const int maxX = std::min(DefMaxX, kSizeX), maxY = std::min(DefMaxY, kSizeY),
              maxZ = std::min(DefMaxZ, kSizeZ);
    // Centres the columns on the target. DefMaxX 5 means four columns at -1.5 to 1.5 steps; 6
    // means five at -2 to 2.
    const float h = (DefMaxX % 2 != 0) ? 0.5f : 1.0f;
    for (int i = 0; i < maxZ; ++i)
        for (int j = 1; j < maxY; ++j)
            for (int k = 1; k < maxX; ++k) {
                // Text rows run downward while y grows upward, so j = 1 takes the last row.
                const int cell = g[k][DefMaxY - j][i];
                if (cell != '#' && cell != '@') continue;
                const int r = Random::Range(0, 34);
                float x = TarPos.x + MasterStepX * (h + static_cast<float>(k - DefMaxX / 2 - 1));
                if (cell == '@') x -= 0.5f * MasterStepX;
                const float y = TarPos.y + MasterStepY * (static_cast<float>(j - 1 - DefMaxY / 2) + 0.7f);
                // Higher layers get a smaller z, toward the viewpoint: layer 0 lies at +0.2, layer
                // 2 at -0.2.
                const float z = TarPos.z + MasterStepZ * static_cast<float>(1 - i);
                Object* tile = Instantiate(std::string("MjBox/") + TabDefName[r], {x, y, z}, quatAng);
                if (tile && created_ < kMaxTiles) childCubeObj[created_] = tile->ref();
                // Counts a tile that failed to load too, leaving its handle empty, so the stop at
                // CardDefAmount still holds.
                ++created_;
                if (created_ >= CardDefAmount || created_ >= kMaxTiles) return;
            }
}

// Two timers take turns: the one that runs out starts the other, and each turns the viewpoint its
// own way.
void MenuAniProc::Update() {
    const float dt = Time::deltaTime;
    if (CamRotRTime > 0) {
        CamRotRTime -= dt;
        if (CamRotRTime <= 0) CamRotLTime = 10.0f;
        gameObject().RotateAround(TarPos, {0, 0, 1}, 7.0f * dt);
    }
    if (CamRotLTime > 0) {
        CamRotLTime -= dt;
        if (CamRotLTime <= 0) CamRotRTime = 10.0f;
        gameObject().RotateAround(TarPos, {0, 0, -1}, 7.0f * dt);
    }
}

}  // namespace cubi
