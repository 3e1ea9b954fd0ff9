// MakeCube's construction, statics, messages and the per-frame driver with its start-up steps.
#include "board/make_cube.h"

#include "frontend/game_sounds.h"
#include "frontend/menu_script.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi {

// Receives the messages that start a level or act on the board, and moves the board forward once
// per frame. Much of the work is handed on through countdowns: a match or reshuffle sets a timer,
// and FrameStep performs the follow-up in the frame where it runs out. A free-tile pass that finds
// no pair starts RepTime, whose end runs the reshuffle. RunStep takes a new board from 1000 to
// 1003, where play begins. The statics are shared by all boards and outlive each of them, so
// EnsureInitialised resets several of them once per board.
int MakeCube::DefMaxX = 0;
int MakeCube::DefMaxY = 0;
int MakeCube::DefMaxZ = 0;
int MakeCube::CardDefAmount = 0;
int MakeCube::CardAmount = 0;
bool MakeCube::StartFlag = false;
bool MakeCube::FinalFlag = false;
float MakeCube::BusyTime = 0.0f;
float MakeCube::RepTime = 0.0f;
int MakeCube::SeledCount = 0;
std::string MakeCube::FileTabDef0;

// Registers the variables by address, so a write through a registered name takes effect in the
// running board directly.
void MakeCube::RegisterStatics() {
    Statics::Register("MakeCube.DefMaxX", &DefMaxX);
    Statics::Register("MakeCube.DefMaxY", &DefMaxY);
    Statics::Register("MakeCube.DefMaxZ", &DefMaxZ);
    Statics::Register("MakeCube.CardDefAmount", &CardDefAmount);
    Statics::Register("MakeCube.CardAmount", &CardAmount);
    Statics::Register("MakeCube.StartFlag", &StartFlag);
    Statics::Register("MakeCube.FinalFlag", &FinalFlag);
    Statics::Register("MakeCube.BusyTime", &BusyTime);
    Statics::Register("MakeCube.RepTime", &RepTime);
    Statics::Register("MakeCube.SeledCount", &SeledCount);
    Statics::Register("MakeCube.FileTabDef0", &FileTabDef0);
}

namespace {

// Face codes are 16 x suit + rank; the trailing 0 is never dealt.
constexpr int kTabDefInit[kFaceCount + 1] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 19,
                                             20, 21, 22, 23, 24, 25, 33, 34, 35, 36, 37, 38,
                                             39, 40, 41, 49, 50, 51, 52, 53, 54, 55, 0};
// In the same order as the face codes above: index 9 is c1 beside code 17 (16 * 1 + 1), and index
// 27 is ee beside code 49 (16 * 3 + 1).
const char* const kTabDefName[kFaceCount] = {
    "MjCube/MjCubeBox_w1", "MjCube/MjCubeBox_w2", "MjCube/MjCubeBox_w3", "MjCube/MjCubeBox_w4",
    "MjCube/MjCubeBox_w5", "MjCube/MjCubeBox_w6", "MjCube/MjCubeBox_w7", "MjCube/MjCubeBox_w8",
    "MjCube/MjCubeBox_w9", "MjCube/MjCubeBox_c1", "MjCube/MjCubeBox_c2", "MjCube/MjCubeBox_c3",
    "MjCube/MjCubeBox_c4", "MjCube/MjCubeBox_c5", "MjCube/MjCubeBox_c6", "MjCube/MjCubeBox_c7",
    "MjCube/MjCubeBox_c8", "MjCube/MjCubeBox_c9", "MjCube/MjCubeBox_t1", "MjCube/MjCubeBox_t2",
    "MjCube/MjCubeBox_t3", "MjCube/MjCubeBox_t4", "MjCube/MjCubeBox_t5", "MjCube/MjCubeBox_t6",
    "MjCube/MjCubeBox_t7", "MjCube/MjCubeBox_t8", "MjCube/MjCubeBox_t9", "MjCube/MjCubeBox_ee",
    "MjCube/MjCubeBox_ss", "MjCube/MjCubeBox_ww", "MjCube/MjCubeBox_nn", "MjCube/MjCubeBox_cc",
    "MjCube/MjCubeBox_ff", "MjCube/MjCubeBox_bb"};
// The fruit set skips pictures 13, 25, 27 and 39; the last two names are never selected by a face.
const char* const kTabDefName1[kFaceCount + 2] = {
    "FrCube/FrCubeBox_01", "FrCube/FrCubeBox_02", "FrCube/FrCubeBox_03", "FrCube/FrCubeBox_04",
    "FrCube/FrCubeBox_05", "FrCube/FrCubeBox_06", "FrCube/FrCubeBox_07", "FrCube/FrCubeBox_08",
    "FrCube/FrCubeBox_09", "FrCube/FrCubeBox_10", "FrCube/FrCubeBox_11", "FrCube/FrCubeBox_12",
    "FrCube/FrCubeBox_14", "FrCube/FrCubeBox_15", "FrCube/FrCubeBox_16", "FrCube/FrCubeBox_17",
    "FrCube/FrCubeBox_18", "FrCube/FrCubeBox_19", "FrCube/FrCubeBox_20", "FrCube/FrCubeBox_21",
    "FrCube/FrCubeBox_22", "FrCube/FrCubeBox_23", "FrCube/FrCubeBox_24", "FrCube/FrCubeBox_26",
    "FrCube/FrCubeBox_28", "FrCube/FrCubeBox_29", "FrCube/FrCubeBox_30", "FrCube/FrCubeBox_31",
    "FrCube/FrCubeBox_32", "FrCube/FrCubeBox_33", "FrCube/FrCubeBox_34", "FrCube/FrCubeBox_35",
    "FrCube/FrCubeBox_36", "FrCube/FrCubeBox_37", "FrCube/FrCubeBox_38", "FrCube/FrCubeBox_40"};

}  // namespace

MakeCube::MakeCube() {
    // Runs one entry further than the name loop below, to copy the trailing 0 as well.
    for (int i = 0; i <= kFaceCount; ++i) TabDefInit[i] = kTabDefInit[i];
    for (int i = 0; i < kFaceCount; ++i) TabDefName[i] = kTabDefName[i];
    for (int i = 0; i < kFaceCount + 2; ++i) TabDefName1[i] = kTabDefName1[i];
    // -1 means no tile, the same value RemovePair writes into a cleared cell.
    childCubeObjIdx.fill(-1);
    namedCell_.fill(-1);

    // The start messages carry the level index; the others carry an unused argument, so they are taken
    // with or without one.
    const int themes[] = {0, 1, 2, 10, 11, 12};
    // t is captured by value: each handler needs its own number, and the loop variable is gone by
    // the time a message arrives.
    for (int t : themes)
        OnMessageInt("Start" + std::to_string(t), [this, t](int level) { StartLevel(t, level); });
    OnMessageInt("StartRandom", [this](int level) { StartLevel(kStartModeRandomSet, level); });
    OnMessageInt("StartChallenge", [this](int level) { StartLevel(kStartModeChallenge, level); });
    OnMessageInt("StartFile", [this](int) { StartFile(); });
    OnMessage("StartFile", [this] { StartFile(); });
    OnMessageText("SeledObject", [this](const std::string& name) { SeledObject(name); });
    OnMessageInt("SetHint", [this](int) { SetHint(); });
    OnMessage("SetHint", [this] { SetHint(); });
    OnMessageInt("SetReshuffle", [this](int) { SetReshuffle(); });
    OnMessage("SetReshuffle", [this] { SetReshuffle(); });
    // The result is dropped, so an undo or redo that is refused leaves the board as it was without
    // any notice to the sender.
    OnMessageInt("SetUndo", [this](int) { Undo(); });
    OnMessage("SetUndo", [this] { Undo(); });
    OnMessageInt("SetRedo", [this](int) { Redo(); });
    OnMessage("SetRedo", [this] { Redo(); });
}

MakeCube::~MakeCube() = default;

void MakeCube::Start() {
    EnsureInitialised();
}

// Runs once, before the first frame or before the first message if one comes earlier, so a start
// message sent right after the board was created still finds its scene objects and the menu's choices.
void MakeCube::EnsureInitialised() {
    if (initialised_) return;
    initialised_ = true;
    MjMastObj = Find("MjMastObj");
    PathMastObj = Find("PathMastObj");
    // The menu's choices are copied once, so a later change in the menu does not reach a board
    // that is already set up.
    SelStyle = MenuScript::SelStyle;
    SelNewVer = MenuScript::SelNewVer;
    // Below 0 means not running; FrameStep only counts down a value above 0.
    FinalDelayTime = -1.0f;
    SeledCount = 0;
    FinalFlag = false;
    StartFlag = false;
}

void MakeCube::Update() {
    FrameStep(Time::deltaTime);
}

// Animations come first, then the countdowns, the glide and the start-up step. As RunStartupStep
// is last, a timer it sets loses its first slice of time in the next frame.
void MakeCube::FrameStep(float dt) {
    PreRemovedCubeProc();
    CheckShakeCube(dt);

    // FinalFlag is raised only in the frame that crosses 0; after that the outer test fails.
    if (FinalDelayTime > 0.0f) {
        FinalDelayTime -= dt;
        if (FinalDelayTime <= 0.0f) FinalFlag = true;
    }
    if (ShowHintTime > 0.0f) {
        ShowHintTime -= dt;
        // A countdown that lands exactly on 0 (frame times like 1/64 s) has run out too.
        if (ShowHintTime <= 0.0f) DestroyHintMarkers();
    }
    // Ends slightly below 0 and stays there: nothing fires on it.
    if (BusyTime >= 0.0f) BusyTime -= dt;
    // Checked before the free-tile countdown below, so a RepTime set there starts counting in the
    // next frame.
    if (RepTime > 0.0f) {
        RepTime -= dt;
        if (RepTime <= 0.0f) {
            PlaySfx(Sfx::Reshuffle);
            RunReshuffle();
        }
    }
    // Set after a match. The pass and the pair search run once, in the frame where the time runs
    // out.
    if (MaskCanbeSelectTime > 0.0f) {
        MaskCanbeSelectTime -= dt;
        if (MaskCanbeSelectTime <= 0.0f) {
            if (MaskCanbeSelect() == 1) {
                // The tiles are already home; the glide only holds the board busy for a moment.
                MoveTime = 1.25f;
                MoveSpeed = 3.0f;
                BusyTime = 0.5f;
            } else if (CheckAllEnPair() == 0) {
                if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
                // The reshuffle comes after 1.5 s while the board stays busy for 2.0 s, which
                // leaves half a second beyond the re-deal.
                RepTime = 1.5f;
                BusyTime = 2.0f;
            }
        }
    }
    MoveRandom();
    if (RunTime > 0.0f) RunTime -= dt;
    RunStartupStep();
}

// Step 1000 builds the tiles, 1001 keeps them hidden for about half a second, 1002 shows them for
// 4 s before play opens, and 1003 is play itself. RestoreCells accepts a board only at 1000, and
// HistoryBusy refuses steps before 1003, so these numbers must change together.
void MakeCube::RunStartupStep() {
    switch (RunStep) {
        case 1000:
            if (pendingRestore_.empty())
                CreateCube();
            else
                CreateRestoredCubes();
            CreateMaskCube();
            // Nothing shows until the flights begin.
            if (Object* mast = MjMastObj.get()) mast->SetActive(false);
            RunTime = 0.51f;
            RunStep = 1001;
            break;
        case 1001:
            if (RunTime > 0.0f) break;
            if (Object* mast = MjMastObj.get()) mast->SetActive(true);
            RunTime = 4.0f;
            RunStep = 1002;
            break;
        case 1002:
            if (RunTime > 0.0f) break;
            StartFlag = true;
            MaskCanbeSelect();
            // A deal without a free pair is replaced after 0.3 s; RunReshuffle does not record
            // that as a move when there is nothing to undo.
            if (CheckAllEnPair() == 0) RepTime = 0.3f;
            RunStep = 1003;
            break;
        default:
            break;
    }
}

// Can be called with no hint showing: each marker is destroyed only if its handle still leads to
// an object, and both handles are emptied either way.
void MakeCube::DestroyHintMarkers() {
    if (Object* h = childCubeHint0.get()) Destroy(h);
    if (Object* h = childCubeHint1.get()) Destroy(h);
    childCubeHint0.Reset();
    childCubeHint1.Reset();
}

// Returns null for a number outside the array, such as the -1 of an empty cell, and callers test
// the pointer before using it. A destroyed tile is looked up the same way, through its handle.
Object* MakeCube::Tile(int tileNumber) const {
    if (tileNumber < 0 || tileNumber >= kBoardObjects) return nullptr;
    return childCubeObj[static_cast<std::size_t>(tileNumber)].get();
}

Object* MakeCube::DarkTwin(int tileNumber) const {
    if (tileNumber < 0 || tileNumber >= kBoardObjects) return nullptr;
    return childCubeObjDark[static_cast<std::size_t>(tileNumber)].get();
}

}  // namespace cubi
