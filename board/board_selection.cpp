// Taps on tiles: selection, the shake of a blocked tile, matching a pair, the shrink and removal of the
// matched tiles and the effect of a match.
#include "board/make_cube.h"
#include "frontend/game_sounds.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi {
namespace {

// Turns the name of a tapped object into a board cell, then selects, shakes or matches the tile
// there and runs the animations that follow. SeledObject drives this: the cell arrays decide which
// tile a tap means, and RemovePair clears both cells of a match at once, while the tile objects
// live on in removal slots until PreRemovedCubeProc has shrunk them. The arrays therefore run
// ahead of the scene. The countdowns that RemovePair sets are finished by FrameStep, which runs
// the next free-tile pass or ends the level.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// One or two decimal digits at s[at]; the second only when allowSecond. -1 when s[at] is no digit.
int ReadCellIndex(const std::string& s, std::size_t at, bool allowSecond) {
    if (at >= s.size() || !IsDigit(s[at])) return -1;
    int v = s[at] - '0';
    // "12" gives 1, then 1 * 10 + 2 = 12; in "1:" the second character is no digit, so the result
    // stays 1.
    if (allowSecond && at + 1 < s.size() && IsDigit(s[at + 1])) v = v * 10 + (s[at + 1] - '0');
    return v;
}

}  // namespace

// Needs four colons: x follows the second, y the third and z the fourth, and the text between the
// first and second is skipped. "M:5:3:4:2" gives x 3, y 4, z 2. The TouchLoc fields are written
// only when all three indices are valid, so a refused name leaves the previous values in place.
bool MakeCube::GetTouchedIndexXY(const std::string& name) {
    std::size_t colon[4];
    std::size_t from = 0;
    for (auto& c : colon) {
        c = name.find(':', from);
        if (c == std::string::npos) return false;
        from = c + 1;
    }
    const int x = ReadCellIndex(name, colon[1] + 1, true);
    const int y = ReadCellIndex(name, colon[2] + 1, true);
    // z is last in the name: its second digit needs two characters after the separator.
    const int z = ReadCellIndex(name, colon[3] + 1, name.size() - colon[3] - 1 >= 2);
    if (x < 0 || y < 0 || z < 0 || !InBoardGrid(x, y, z)) return false;
    TouchLocXR = x;
    TouchLocYR = y;
    TouchLocZR = z;
    return true;
}

// SeledCount is 0 with nothing selected and 1 while a first tile is held. A tap on a free tile
// either completes a pair with the held tile or becomes the new held tile.
void MakeCube::SeledObject(const std::string& name) {
    // A tap can be the first message the board gets. Initialising later would reset SeledCount
    // after the tap had set it.
    EnsureInitialised();
    // Removed tiles ("Deaded...") and other objects are not tiles.
    if (name.empty() || name[0] != 'M') return;
    if (!GetTouchedIndexXY(name)) return;
    Object* hit = Find(name);
    if (!hit) return;
    const Vector3 p = hit->position();
    const int x = TouchLocXR, y = TouchLocYR, z = TouchLocZR;
    const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
    // A name can only point at a cell that still holds a tile; anything else would act on no tile.
    if (childCubeObjIdx[cell] < 1) return;

    // A blocked tile only shakes; a tile selected before it stays selected.
    const int rule = CheckOneCanbeSelect(x, y, z);
    if (rule < 0) {
        CreateShakeCube(childCubeObjIdx[cell], rule);
        PlaySfx(Sfx::Blocked);
        return;
    }
    // Shortens a hint that is still showing instead of removing it here; FrameStep destroys the
    // markers when the time runs out.
    if (ShowHintTime > 0.3f) ShowHintTime = 0.3f;

    if (SeledCount != 0 && SeledCount != 1) return;
    if (SeledCount == 1) {
        // A second tap on the held tile does not deselect it; it only makes a sound.
        if (name == SeledName0) {
            PlaySfx(Sfx::Tap);
            return;
        }
        TouchLocX1 = x;
        TouchLocY1 = y;
        TouchLocZ1 = z;
        const auto first = static_cast<std::size_t>(BoardCell(TouchLocX0, TouchLocY0, TouchLocZ0));
        if (childCubeObjType[first] == childCubeObjType[cell]) {
            CreateExp(p.x, p.y, p.z);
            PlaySfx(Sfx::Match);
            SeledName1 = name;
            SeledPos1 = p;
            ++SeledCount;
            // The step must be recorded before RemovePair, which sets both face codes to -1; Undo
            // needs those faces to rebuild the tiles.
            history.Push({BoardStep::Kind::Match,
                          {{TouchLocX0, TouchLocY0, TouchLocZ0, childCubeObjType[first]},
                           {x, y, z, childCubeObjType[cell]}},
                          {}});
            RemovePair(first, cell);
            return;
        }
    }
    // Select this tile (also when another face was selected).
    TouchLocX0 = x;
    TouchLocY0 = y;
    TouchLocZ0 = z;
    SeledName0 = name;
    SeledPos0 = p;
    SeledCount = 1;
    ShowMaskCube0(p);
    HideMaskCube1();
    PlaySfx(Sfx::Select);
}

// Shared by taps and Redo. The tile numbers are handed to StartupRemovedCube before the cells are
// cleared, since the cells are where those numbers come from.
void MakeCube::RemovePair(std::size_t first, std::size_t cell) {
    CardAmount -= 2;
    StartupRemovedCube(childCubeObjIdx[first]);
    StartupRemovedCube(childCubeObjIdx[cell]);
    childCubeObjIdx[first] = -1;
    childCubeObjType[first] = -1;
    childCubeObjIdx[cell] = -1;
    childCubeObjType[cell] = -1;
    HideMaskCube0();
    HideMaskCube1();
    SeledCount = 0;
    if (CardAmount != 0) {
        // A short countdown instead of a direct call: FrameStep runs the free-tile pass and the
        // pair search when it ends.
        MaskCanbeSelectTime = 0.01f;
    } else {
        // The last pair is gone: FrameStep raises FinalFlag after half a second, while the board
        // counts as busy for two.
        FinalDelayTime = 0.5f;
        BusyTime = 2.0f;
    }
}

// A tile that is already shaking is left alone. A second slot would take the displaced position as
// its origin and leave the tile there at the end. With every slot taken, the tile does not shake.
void MakeCube::CreateShakeCube(int tileNumber, int code) {
    for (int s = 0; s < kShakeSlotCount; ++s)
        if (ShakeCubeExist[static_cast<std::size_t>(s)] &&
            ShakeCubeIdx[static_cast<std::size_t>(s)] == tileNumber)
            return;
    Object* tile = Tile(tileNumber);
    for (int s = 0; s < kShakeSlotCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (ShakeCubeExist[i]) continue;
        ShakeCubeIdx[i] = tileNumber;
        ShakeCubeOrgPos[i] = tile ? tile->position() : Vector3::Zero();
        ShakeCubeStep[i] = 0;
        ShakeCubeCount[i] = 0;
        ShakeCubeExist[i] = true;
        // Along the axis on which the tile is blocked.
        ShakeCubeShiftPos[i] = code == -2 ? Vector3(0.0f, 0.0f, 0.02f) : Vector3(0.02f, 0.0f, 0.0f);
        return;
    }
}

void MakeCube::CheckShakeCube(float dt) {
    const float v = 12.0f * dt;
    for (int s = 0; s < kShakeSlotCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (!ShakeCubeExist[i]) continue;
        Object* tile = Tile(ShakeCubeIdx[i]);
        auto moveTowardsTarget = [&] {
            if (tile) tile->SetPosition(Vector3::MoveTowards(tile->position(), ShakeCubePos[i], v));
        };
        switch (ShakeCubeStep[i]) {
            case 0:
                ShakeCubePos[i] = ShakeCubeOrgPos[i] + ShakeCubeShiftPos[i];
                ShakeCubeStep[i] = 1;
                ShakeCubeOneTime[i] = 0.075f;
                break;
            case 1:
                moveTowardsTarget();
                ShakeCubeOneTime[i] -= dt;
                if (ShakeCubeOneTime[i] < 0.0f) {
                    ShakeCubePos[i] = ShakeCubeOrgPos[i] - ShakeCubeShiftPos[i] * 2.0f;
                    ShakeCubeStep[i] = 2;
                    ShakeCubeOneTime[i] = 0.075f;
                }
                break;
            default:
                moveTowardsTarget();
                ShakeCubeOneTime[i] -= dt;
                if (ShakeCubeOneTime[i] < 0.0f) {
                    ++ShakeCubeCount[i];
                    // After seven swings, a little over a second, the tile is set exactly on its
                    // origin, because the last target lies beside it. Only then is the slot free
                    // again.
                    if (ShakeCubeCount[i] >= 7) {
                        if (tile) tile->SetPosition(ShakeCubeOrgPos[i]);
                        ShakeCubeExist[i] = false;
                    } else {
                        ShakeCubeStep[i] = 0;
                    }
                }
                break;
        }
    }
}

// Takes a slot whose number is 0 or below; tile numbers start at 1. The new name no longer begins
// with 'M', so SeledObject ignores taps on the shrinking tile.
void MakeCube::StartupRemovedCube(int tileNumber) {
    for (int s = 0; s < kRemovalSlotsUsed; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (childPreRemovedCubeIdx[i] > 0) continue;
        childPreRemovedCubeIdx[i] = tileNumber;
        if (Object* tile = Tile(tileNumber)) tile->SetName("Deaded" + std::to_string(tileNumber));
        childPreRemovedCubeObjDistance[i] = 4.0f * MasterStepZ;
        childPreRemovedCubeTime[i] = 0.5f;
        MoveSpeedStep = 2.75f;
        return;
    }
    // Every slot busy: no shrink, the tile goes at once.
    PlaySfx(Sfx::Sparkle);
    if (Object* tile = Tile(tileNumber)) Destroy(tile);
    if (Object* dark = DarkTwin(tileNumber)) Destroy(dark);
}

void MakeCube::PreRemovedCubeProc() {
    const float dt = Time::deltaTime;
    for (int s = 0; s < kRemovalSlotsUsed; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const int t = childPreRemovedCubeIdx[i];
        if (t < 1 || childPreRemovedCubeTime[i] <= 0.0f) continue;
        childPreRemovedCubeTime[i] -= dt;
        // With the values from StartupRemovedCube this is 4 * 2.75 * 0.013 = 0.143 times
        // MasterStepZ of scale per second. Time alone ends the removal, whatever scale is left.
        const float d = childPreRemovedCubeObjDistance[i] * MoveSpeedStep * dt * 0.013f;
        if (Object* tile = Tile(t)) {
            const Vector3 scale = tile->localScale();
            if (scale.x - d > 0.0f)
                tile->SetLocalScale({scale.x - d, scale.y - d, scale.z - d});
            else
                tile->SetLocalScale(Vector3::Zero());
        }
        if (childPreRemovedCubeTime[i] <= 0.0f) {
            PlaySfx(Sfx::Sparkle);
            if (Object* tile = Tile(t)) Destroy(tile);
            // The dark twin is a separate object under the same tile number. It has to go too, or
            // PlaceTile would treat the number as still in use.
            if (Object* dark = DarkTwin(t)) Destroy(dark);
            childPreRemovedCubeIdx[i] = -1;
        }
    }
}

void MakeCube::CreateExp(float x, float y, float z) {
    // At most one match effect exists at a time; a quick second match replaces the first one's.
    if (Object* old = SeledExp.get()) Destroy(old);
    SeledExp = Instantiate("Playing/MyShockwave", {x, y, z - MasterStepZ});
}

}  // namespace cubi
