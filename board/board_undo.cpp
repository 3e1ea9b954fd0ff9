// Taking moves back and bringing them again (undo and redo), the reshuffle as one step of its own, and
// rebuilding a board from its saved cells.
#include <fmt/format.h>

#include <map>
#include <set>
#include <tuple>

#include "board/make_cube.h"
#include "frontend/game_sounds.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/math/quaternion.h"
#include "platform/services/log.h"

namespace cubi {

// Takes steps from the history and changes the cell arrays and tile objects to match them. Undo
// and Redo follow one pattern: refuse while HistoryBusy, check the step against the board, change
// the board, and let the history move on only for a step that fits. A match step creates or
// removes two tiles, while a reshuffle step hands the existing tiles to other cells through
// ArrangeCells. Saved boards take a separate path: RestoreCells checks the cells and parks them in
// pendingRestore_, and CreateRestoredCubes builds them in the first start-up step.
std::vector<CellFace> MakeCube::OccupiedCells() const {
    std::vector<CellFace> cells;
    const int mx = ClampExtent(DefMaxX), my = ClampExtent(DefMaxY), mz = ClampExtent(DefMaxZ);
    // The fixed order means two lists of the same board compare equal, which RunReshuffle relies
    // on when it compares a recorded step with the current cells.
    for (int z = 0; z < mz; ++z)
        for (int y = 0; y < my; ++y)
            for (int x = 0; x < mx; ++x) {
                const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
                if (childCubeObjIdx[cell] >= 1) cells.push_back({x, y, z, childCubeObjType[cell]});
            }
    return cells;
}

// History steps are allowed only in play, at RunStep 1003, with tiles left, so the match that
// clears the board cannot be taken back. The timers are compared with > 0 because BusyTime comes
// to rest slightly below 0 and FinalDelayTime starts at -1.
bool MakeCube::HistoryBusy() const {
    if (RunStep != 1003 || !StartFlag || CardAmount <= 0) return true;
    if (BusyTime > 0.0f || RepTime > 0.0f || MoveTime > 0.0f || MaskCanbeSelectTime > 0.0f ||
        FinalDelayTime > 0.0f)
        return true;
    // A shrinking tile has already left its cell but still owns its object and number, so the step
    // waits until it is destroyed.
    for (int s = 0; s < kRemovalSlotsUsed; ++s) {
        const auto i = static_cast<std::size_t>(s);
        if (childPreRemovedCubeIdx[i] >= 1 && childPreRemovedCubeTime[i] > 0.0f) return true;
    }
    return false;
}

// Creates a tile and its dark twin in an empty cell. It returns false with the arrays unchanged if
// the cell is outside the grid or taken, the face has no resource, no number is free or the tile
// cannot be created. CardAmount is left to the caller.
bool MakeCube::PlaceTile(int x, int y, int z, int face) {
    if (!InBoardGrid(x, y, z)) return false;
    const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
    if (childCubeObjIdx[cell] >= 1 || FaceResource(face).empty()) return false;
    // The lowest tile number that neither a cell nor a live object holds.
    std::vector<bool> used(kBoardObjects, false);
    for (int idx : childCubeObjIdx)
        if (idx >= 1 && idx < kBoardObjects) used[static_cast<std::size_t>(idx)] = true;
    // Counting starts at 1 because a cell holds a tile only when its number is at least 1. If
    // cells use 1 and 2 and a dark twin numbered 3 still exists, the new tile gets 4.
    int n = 1;
    while (n < kBoardObjects && (used[static_cast<std::size_t>(n)] || Tile(n) || DarkTwin(n))) ++n;
    if (n >= kBoardObjects) return false;

    // Tiles show their face turned 270 degrees about X, as when they were first made.
    const Quaternion rotation = Quaternion::Euler(270.0f, 0.0f, 0.0f);
    const Vector3 home = HomePosition(x, y, z);
    Object* tile = Instantiate(FaceResource(face), home, rotation);
    if (!tile) return false;
    Object* mast = MjMastObj.get();
    tile->SetParent(mast, true);
    const auto slot = static_cast<std::size_t>(n);
    childCubeObj[slot] = tile;
    childCubeObjIdx[cell] = n;
    childCubeObjType[cell] = face;
    childCubeObjOrgPos[cell] = home;
    namedCell_[slot] = -1;
    NameTileAt(n, x, y, z);
    Object* dark = Instantiate("MjCube/CubeDark", home, rotation);
    if (dark) {
        dark->SetParent(mast, true);
        dark->SetActive(false);
    }
    childCubeObjDark[slot] = dark;
    // Must agree with the inactive twin above: SetDarkTwinShown does nothing when the flag already
    // has the wanted value, so a stale true would keep the twin from being shown.
    darkShown_[slot] = false;
    return true;
}

// Gives the board the faces in cells without creating or destroying tiles. The list must name
// exactly the occupied cells and use each face as often as the board does. Every check comes
// before the first write, so false means that nothing changed.
bool MakeCube::ArrangeCells(const std::vector<CellFace>& cells) {
    const std::vector<CellFace> now = OccupiedCells();
    if (cells.size() != now.size()) return false;
    // The tiles of each face, to be handed out to the cells that are to hold that face.
    std::map<int, std::vector<int>> tilesOfFace;
    std::set<std::tuple<int, int, int>> occupied;
    for (const CellFace& c : now) {
        tilesOfFace[c.face].push_back(childCubeObjIdx[static_cast<std::size_t>(BoardCell(c.x, c.y, c.z))]);
        occupied.insert({c.x, c.y, c.z});
    }
    std::map<int, std::size_t> wanted;
    for (const CellFace& c : cells) {
        // Erasing also catches duplicates: a cell named twice is no longer in the set the second
        // time. As the sizes are equal, passing this loop means every occupied cell is named once.
        if (!occupied.erase({c.x, c.y, c.z})) return false;
        ++wanted[c.face];
    }
    for (const auto& [face, count] : wanted) {
        auto it = tilesOfFace.find(face);
        // Equal counts per face guarantee that pool.back() below never meets an empty pool.
        if (it == tilesOfFace.end() || it->second.size() != count) return false;
    }
    for (const CellFace& c : cells) {
        std::vector<int>& pool = tilesOfFace[c.face];
        const auto cell = static_cast<std::size_t>(BoardCell(c.x, c.y, c.z));
        // Tiles with the same face are interchangeable, so any of them will do. If face 5 has
        // tiles 3 and 8, the first cell wanting it gets 8 and the next gets 3.
        childCubeObjIdx[cell] = pool.back();
        childCubeObjType[cell] = c.face;
        pool.pop_back();
    }
    RecordGlideStarts();
    MoveTime = 1.25f;
    MoveSpeed = 3.5f;
    // Tiles are not taken while they glide, as after a reshuffle.
    BusyTime = 1.25f;
    return true;
}

// Drops the selection and hint, which may refer to cells whose tiles have changed. MaskCanbeSelect
// has to run before CheckAllEnPair, because it sets the free flags and clears the pairing marks
// that the search reads.
void MakeCube::AfterHistoryStep() {
    HideMaskCube0();
    HideMaskCube1();
    SeledCount = 0;
    DestroyHintMarkers();
    ShowHintTime = 0.0f;
    MaskCanbeSelect();
    CheckAllEnPair();
}

bool MakeCube::Undo() {
    EnsureInitialised();
    if (HistoryBusy() || !history.CanUndo()) return false;
    // The newest step is only looked at here; it leaves the undo list at TakeUndo, once the board
    // has been changed.
    const BoardStep step = *history.undoSteps().rbegin();
    if (step.kind == BoardStep::Kind::Match) {
        if (step.before.size() != 2) return false;
        // Both cells are checked before either is filled, so a step that does not fit cannot put
        // back half a pair.
        for (const CellFace& c : step.before) {
            if (!InBoardGrid(c.x, c.y, c.z) ||
                childCubeObjIdx[static_cast<std::size_t>(BoardCell(c.x, c.y, c.z))] >= 1 ||
                FaceResource(c.face).empty())
                return false;
        }
        // Counted per tile actually placed, so CardAmount follows the tiles that were made.
        for (const CellFace& c : step.before)
            if (PlaceTile(c.x, c.y, c.z, c.face)) CardAmount += 1;
    } else if (!ArrangeCells(step.before)) {
        Log::Error("Undo: the board does not match the reshuffle it would take back");
        return false;
    }
    history.TakeUndo();
    PlaySfx(Sfx::Tap);
    AfterHistoryStep();
    return true;
}

// A match is replayed through RemovePair, as after a tap. That clears the selection and starts the
// countdown to the next free-tile pass, so AfterHistoryStep is needed only for a reshuffle.
bool MakeCube::Redo() {
    EnsureInitialised();
    if (HistoryBusy() || !history.CanRedo()) return false;
    const BoardStep step = *history.NextRedo();
    if (step.kind == BoardStep::Kind::Match) {
        if (step.before.size() != 2) return false;
        std::size_t cells[2];
        for (int k = 0; k < 2; ++k) {
            const CellFace& c = step.before[static_cast<std::size_t>(k)];
            if (!InBoardGrid(c.x, c.y, c.z)) return false;
            cells[k] = static_cast<std::size_t>(BoardCell(c.x, c.y, c.z));
            if (childCubeObjIdx[cells[k]] < 1 || childCubeObjType[cells[k]] != c.face) return false;
        }
        history.TakeRedo();
        // The effect appears at the second tile of the pair, as it does for a tap. Its position
        // must be read before RemovePair clears the cell.
        if (Object* tile = Tile(childCubeObjIdx[cells[1]])) {
            const Vector3 p = tile->position();
            CreateExp(p.x, p.y, p.z);
        }
        PlaySfx(Sfx::Match);
        DestroyHintMarkers();
        ShowHintTime = 0.0f;
        RemovePair(cells[0], cells[1]);
        return true;
    }
    if (!ArrangeCells(step.after)) {
        Log::Error("Redo: the board does not match the reshuffle it would bring back");
        return false;
    }
    history.TakeRedo();
    PlaySfx(Sfx::Reshuffle);
    AfterHistoryStep();
    return true;
}

// Called by FrameStep when RepTime runs out. The request flag is read and cleared first, so it
// applies to this run only and tells a reshuffle that was asked for from one forced by a board
// without pairs.
void MakeCube::RunReshuffle() {
    const bool requested = reshuffleRequested_;
    reshuffleRequested_ = false;
    std::vector<CellFace> before = OccupiedCells();
    // A match brought back by redo that leaves no free pair brings back the re-deal that followed it,
    // instead of drawing a new one.
    if (const BoardStep* next = history.NextRedo();
        !requested && next && next->kind == BoardStep::Kind::Reshuffle && next->before == before) {
        const std::vector<CellFace> after = next->after;
        // If the recorded arrangement does not fit, nothing has changed and a new one is drawn
        // below.
        if (ArrangeCells(after)) {
            history.TakeRedo();
            MaskCanbeSelect();
            CheckAllEnPair();
            return;
        }
    }
    AutoReshuffle();
    // The re-deal of a first deal without a free pair is not a move: taking it back would only bring
    // back a board with nothing to play.
    if (!requested && !history.CanUndo()) return;
    // before was read ahead of the re-deal and OccupiedCells is read after it, so the step can be
    // played in both directions.
    history.Push({BoardStep::Kind::Reshuffle, std::move(before), OccupiedCells()});
}

// Checks a saved board against the loaded layout without touching any cell. On failure why holds
// the reason; the comma in each return assigns the text first and then yields false.
bool MakeCube::RestoreCells(const std::vector<CellFace>& cells, std::string& why) {
    EnsureInitialised();
    if (RunStep != 1000) return why = "the level is not about to be built", false;
    if (cells.empty() || cells.size() % 2 != 0)
        return why = fmt::format("{} tiles cannot be a board in play", cells.size()), false;
    if (static_cast<int>(cells.size()) > CardDefAmount)
        return why = fmt::format("{} tiles on a layout of {}", cells.size(), CardDefAmount), false;
    std::set<std::tuple<int, int, int>> seen;
    std::map<int, int> faceCount;
    for (const CellFace& c : cells) {
        if (!InBoardGrid(c.x, c.y, c.z) || c.x >= ClampExtent(DefMaxX) || c.y >= ClampExtent(DefMaxY) ||
            c.z >= ClampExtent(DefMaxZ))
            return why = fmt::format("cell {} {} {} is outside the layout", c.x, c.y, c.z), false;
        const int loc = childCubeObjLoc[static_cast<std::size_t>(BoardCell(c.x, c.y, c.z))];
        if (loc != 35 && loc != 64)
            return why = fmt::format("cell {} {} {} holds no tile in this layout", c.x, c.y, c.z), false;
        if (!seen.insert({c.x, c.y, c.z}).second)
            return why = fmt::format("cell {} {} {} is named twice", c.x, c.y, c.z), false;
        if (FaceResource(c.face).empty()) return why = fmt::format("face {} has no tile", c.face), false;
        ++faceCount[c.face];
    }
    // An even total is not enough: faces 5, 5, 5 and 7 make four tiles, but neither face could be
    // cleared in pairs.
    for (const auto& [face, count] : faceCount)
        if (count % 2 != 0) return why = fmt::format("face {} has an odd number of tiles", face), false;
    pendingRestore_ = cells;
    return true;
}

void MakeCube::CreateRestoredCubes() {
    // The layout's cells that no longer hold a tile are left out while the tiles are made, and the
    // faces are dealt in the order in which the tiles are made, so each cell gets its saved face.
    std::map<std::tuple<int, int, int>, int> faceAt;
    for (const CellFace& c : pendingRestore_) faceAt[{c.x, c.y, c.z}] = c.face;
    std::vector<std::size_t> emptied;
    int i = 0;
    for (int z = ClampExtent(DefMaxZ, kBoardGrid - 1); z >= 0; --z)
        for (int y = 0; y < ClampExtent(DefMaxY); ++y)
            for (int x = 0; x < ClampExtent(DefMaxX); ++x) {
                const auto cell = static_cast<std::size_t>(BoardCell(x, y, z));
                const int loc = childCubeObjLoc[cell];
                if (loc != 35 && loc != 64) continue;
                auto it = faceAt.find({x, y, z});
                if (it == faceAt.end()) {
                    emptied.push_back(cell);
                    continue;
                }
                // The index advances only for cells that keep a tile. With layout cells A, B and
                // C, of which B is empty, entry 0 gets A's face and entry 1 gets C's.
                if (i < kBoardObjects) TabDefBuf[static_cast<std::size_t>(i++)] = it->second;
            }
    std::vector<int> loc(emptied.size());
    for (std::size_t k = 0; k < emptied.size(); ++k) {
        loc[k] = childCubeObjLoc[emptied[k]];
        // The code is neither 35 nor 64 while CreateCube runs; the original value is kept in loc
        // and put back afterwards, so the layout itself stays complete.
        childCubeObjLoc[emptied[k]] = 0;
    }
    CreateCube();
    for (std::size_t k = 0; k < emptied.size(); ++k) {
        childCubeObjLoc[emptied[k]] = loc[k];
        childCubeObjType[emptied[k]] = -1;
    }
    // Set after CreateCube so that the saved number of tiles is the one that stands, not the full
    // layout's.
    CardAmount = static_cast<int>(pendingRestore_.size());
    // Left filled, it would make a later pass through step 1000 build this saved board again.
    pendingRestore_.clear();
}

}  // namespace cubi
