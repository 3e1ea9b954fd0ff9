// The board: the tile shape of the level being played, on the play scene's object "Scripts". It owns
// the grid, the tile objects and their dark twins, the selection and hint markers, and every rule that
// acts on them; the play controller drives it only through messages and reads its statics.
//
// The code is split by concern: make_cube.cpp (fields, messages, the frame step), board_deal.cpp (layout
// selection and the deal), board_placement.cpp (cell positions, tile and marker creation, the arrival
// flights), board_rules.cpp (free-tile rule and pair search), board_reshuffle.cpp (re-deal, glide,
// automatic reshuffle, hint), board_selection.cpp (taps, shake, removal) and board_undo.cpp (taking
// moves back and bringing them again, and rebuilding a saved board).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/board_history.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi {

class Object;
class PathFollower;

inline constexpr int kBoardGrid = 20;  // every grid array is 20 x 20 x 20
inline constexpr int kBoardCells = kBoardGrid * kBoardGrid * kBoardGrid;
inline constexpr int kBoardObjects = 500;  // tile object slots; tile numbers start at 1
inline constexpr int kBoardPaths = 400;
inline constexpr int kRemovalSlotCount = 22;  // only the first kRemovalSlotsUsed are used
inline constexpr int kRemovalSlotsUsed = 10;
inline constexpr int kShakeSlotCount = 10;
inline constexpr int kFaceCount = 34;
inline constexpr int kAutoReshuffleAttempts = 130;
// Start modes beside the theme numbers: the layout file, the random set and the challenge ladder.
inline constexpr int kStartModeFile = -1;
inline constexpr int kStartModeRandomSet = -2;
inline constexpr int kStartModeChallenge = -3;
inline constexpr int kChallengeTableSplit = 50;  // LevelCTable0 holds levels 0-49, LevelCTable1 50-99

// Flat index of cell [x, y, z]. x varies fastest, so the rule loops, which walk z, then y, then x, read
// memory in order.
constexpr int BoardCell(int x, int y, int z) {
    return (z * kBoardGrid + y) * kBoardGrid + x;
}
constexpr bool InBoardGrid(int x, int y, int z) {
    return x >= 0 && y >= 0 && z >= 0 && x < kBoardGrid && y < kBoardGrid && z < kBoardGrid;
}

template <class T>
using BoardArray = std::array<T, kBoardCells>;

// The layout text in the lines of a layout file ("mjdef.txt"): each line without the quotes, commas,
// plus signs and blanks of a pasted table entry, joined up to the line that starts with the end mark "z".
std::string LayoutFromFileLines(const std::vector<std::string>& lines);

class MakeCube : public Behaviour {
  public:
    MakeCube();
    ~MakeCube() override;
    void Start() override;
    void Update() override;

    // ---- Class-level state, read by the play scene (registered as "MakeCube.<Field>") ----
    static int DefMaxX, DefMaxY, DefMaxZ;  // extents of the used grid
    static int CardDefAmount;              // tiles of the level
    static int CardAmount;                 // tiles still on the board
    static bool StartFlag;                 // start-up complete, play may begin
    static bool FinalFlag;                 // level cleared
    static float BusyTime;                 // taps and requests refused while > 0
    static float RepTime;                  // countdown to an automatic reshuffle
    static int SeledCount;                 // tiles selected
    static std::string FileTabDef0;        // layout read from "mjdef.txt"
    static void RegisterStatics();

    // ---- Grid, indexed by BoardCell(x, y, z) ----
    BoardArray<int> childCubeObjLoc{};   // decoded layout: 35 or 64 for a tile cell, else 0
    BoardArray<int> childCubeObjIdx{};   // tile number in the cell, -1 for none
    BoardArray<int> childCubeObjType{};  // face code; 0 never held a tile, -1 emptied by a removal
    BoardArray<Vector3> childCubeObjOrgPos{};
    BoardArray<float> childCubeObjDistance{};
    BoardArray<int> childCubeObjEnChk{};  // 1 when the tile is free
    BoardArray<int> childCubeObjTempB{};  // 1 when paired by the current pair search

    // ---- Objects ----
    std::array<ObjectRef, kBoardObjects> childCubeObj{};
    std::array<ObjectRef, kBoardObjects> childCubeObjDark{};
    ObjectRef childCubeMask0, childCubeMask1;  // selection marker; a second one never shown
    ObjectRef childCubeHint0, childCubeHint1;  // hint markers, null while no hint shows
    ObjectRef SeledExp;                        // effect of the last match
    ObjectRef MjMastObj;
    ObjectRef PathMastObj;

    // ---- Geometry and faces ----
    float MasterStepX = 0.8f, MasterStepY = 0.8f, MasterStepZ = 0.8f;
    std::array<int, kFaceCount + 1> TabDefInit{};
    std::array<std::string, kFaceCount> TabDefName;
    std::array<std::string, kFaceCount + 2> TabDefName1;
    std::array<int, kBoardObjects> TabDefBuf{};  // face of each tile in creation order

    int SelStyle = 0;
    bool SelNewVer = false;

    // ---- Driver ----
    int RunStep = 0;
    float RunTime = 0.0f;
    float FinalDelayTime = 0.0f;
    float ShowHintTime = 0.0f;
    float MaskCanbeSelectTime = 0.0f;
    float MoveTime = 0.0f;
    float MoveSpeed = 0.0f;

    // ---- Selection ----
    int TouchLocXR = 0, TouchLocYR = 0, TouchLocZR = 0;
    int TouchLocX0 = 0, TouchLocY0 = 0, TouchLocZ0 = 0;
    int TouchLocX1 = 0, TouchLocY1 = 0, TouchLocZ1 = 0;
    std::string SeledName0, SeledName1;
    Vector3 SeledPos0, SeledPos1;

    // ---- Pair search result ----
    int enPairHitX1 = -1, enPairHitY1 = -1, enPairHitZ1 = -1;
    int enPairHitX2 = -1, enPairHitY2 = -1, enPairHitZ2 = -1;

    // ---- Removal and shake slots ----
    std::array<int, kRemovalSlotCount> childPreRemovedCubeIdx{};
    std::array<float, kRemovalSlotCount> childPreRemovedCubeTime{};
    std::array<float, kRemovalSlotCount> childPreRemovedCubeObjDistance{};
    float MoveSpeedStep = 0.0f;
    std::array<bool, kShakeSlotCount> ShakeCubeExist{};
    std::array<int, kShakeSlotCount> ShakeCubeIdx{};
    std::array<int, kShakeSlotCount> ShakeCubeStep{};
    std::array<int, kShakeSlotCount> ShakeCubeCount{};
    std::array<float, kShakeSlotCount> ShakeCubeOneTime{};
    std::array<Vector3, kShakeSlotCount> ShakeCubePos{};
    std::array<Vector3, kShakeSlotCount> ShakeCubeOrgPos{};
    std::array<Vector3, kShakeSlotCount> ShakeCubeShiftPos{};

    // ---- Arrival flight ----
    std::array<ObjectRef, kBoardPaths> PathScripts{};  // the tile whose PathFollower flies it
    std::array<bool, kBoardPaths> PathRunFlag{};
    float PathDivStepTime = 0.1f;

    // ---- Level start (board_deal.cpp) ----
    // Start message body for theme mode (0, 1, 2, 10, 11, 12) or one of the kStartMode values.
    void StartLevel(int mode, int level);
    void StartFile();
    void ClearBoard();
    // Selects and decodes the layout; false (with an error line) when it cannot be played, in which
    // case nothing of the board has changed.
    bool CopyLevelBuffer0(int mode, int level);
    void SetLevel0(int tiles);

    // ---- Placement (board_placement.cpp) ----
    float CaleLocPointX(int x, int z = 0, int check = 0) const;
    float CaleLocPointY(int y) const;
    float CaleLocPointZ(int z) const;
    Vector3 HomePosition(int x, int y, int z) const;
    // Resource path of a face in the current style; empty for a code no face has.
    const std::string& FaceResource(int faceCode) const;
    void CreateCube();
    void CreateMaskCube();
    void ShowMaskCube0(Vector3 position);
    void ShowMaskCube1(Vector3 position);
    void HideMaskCube0();
    void HideMaskCube1();
    void InitPathVal();
    void InitPathObject(Object* tile, int tileNumber);
    PathFollower* PathScript(int tileNumber) const;

    // ---- Rules (board_rules.cpp) ----
    int CheckOneCanbeSelect(int x, int y, int z, int c = 0) const;
    int MaskCanbeSelect();
    int CheckAllEnPair();
    int CheckGropEnPair(int x, int y, int z);
    // Whether the dark twin of a tile was last shown (blocked) or hidden (free) by the board.
    bool DarkTwinShown(int tileNumber) const;

    // ---- Reshuffle and hint (board_reshuffle.cpp) ----
    void RandomStartup();
    void MoveRandom();
    // Up to 130 re-deals, each followed by the free-tile pass and the pair search, stopping at the first
    // that finds a free pair. Returns the number of attempts made.
    int AutoReshuffle();
    void SetReshuffle();
    void SetHint();

    // ---- Selection and removal (board_selection.cpp) ----
    void SeledObject(const std::string& name);
    // Parses the cell of a tile name into TouchLocXR/YR/ZR; false when the name is no tile name or the
    // cell lies outside the grid.
    bool GetTouchedIndexXY(const std::string& name);
    void CreateShakeCube(int tileNumber, int code);
    void CheckShakeCube(float dt);
    void StartupRemovedCube(int tileNumber);
    void PreRemovedCubeProc();
    void CreateExp(float x, float y, float z);

    // ---- Undo, redo and saved boards (board_undo.cpp) ----
    BoardHistory history;
    // Whether the board is in the middle of something (start-up, arrival, removal, glide, a pending
    // reshuffle or the end of the level), when moves are neither taken back nor brought again.
    bool HistoryBusy() const;
    // Take back the last match or reshuffle / bring back the last one taken back; false when refused.
    bool Undo();
    bool Redo();
    // Every occupied cell and its face, by z, then y, then x.
    std::vector<CellFace> OccupiedCells() const;
    // Builds the level with only these tiles, at its next start-up step, instead of the full deal.
    // Refused (false, with the reason) unless every cell is a cell of the decoded layout with a face of
    // the set, no cell is named twice and the count is even and not zero; nothing changes then.
    bool RestoreCells(const std::vector<CellFace>& cells, std::string& why);

    // Tile object of a tile number, or null (also for numbers outside the slots).
    Object* Tile(int tileNumber) const;
    Object* DarkTwin(int tileNumber) const;

  private:
    void EnsureInitialised();
    void FrameStep(float dt);
    void RunStartupStep();
    void DestroyHintMarkers();
    void SetDarkTwinShown(int tileNumber, bool shown);
    // Names the tile "MJ:" + number + ":" + x + ":" + y + ":" + z unless it already carries that name.
    void NameTileAt(int tileNumber, int x, int y, int z);
    // Shared tail of a re-deal: positions before the glide, distances and names (step 4 of the re-deal).
    void RecordGlideStarts();
    // Takes a matched pair off the board: the shrink, the counters and the countdowns that follow.
    void RemovePair(std::size_t cellA, std::size_t cellB);
    // The automatic or requested reshuffle when its countdown runs out, recorded as one step.
    void RunReshuffle();
    // Puts a tile of this face back into an empty cell, as a fresh tile object.
    bool PlaceTile(int x, int y, int z, int face);
    // Moves the tiles so the occupied cells hold these faces, gliding them there; false (nothing
    // changed) unless the cells are exactly the occupied ones and hold the same faces overall.
    bool ArrangeCells(const std::vector<CellFace>& cells);
    // After a step is taken back or brought again: no selection, no hint, marks and pairs fresh.
    void AfterHistoryStep();
    void CreateRestoredCubes();

    bool reshuffleRequested_ = false;  // the next reshuffle was asked for, not automatic
    std::vector<CellFace> pendingRestore_;

    bool initialised_ = false;
    // What the board last did to each dark twin, so the free-tile pass touches only those that change.
    std::array<bool, kBoardObjects> darkShown_{};
    // Cell each tile was last named after with its own tile number; -1 while it has its creation name.
    std::array<int, kBoardObjects> namedCell_{};
};

// Integer extents as loop bounds: statics can be written from outside (scenario scripts), so every loop
// over the grid clamps them to the arrays.
inline int ClampExtent(int v, int limit = kBoardGrid) {
    return v < 0 ? 0 : (v > limit ? limit : v);
}

}  // namespace cubi
