// The random-level screen's start-up, step machine, touch areas and level start.
#include "selection/level_rand_script.h"

#include <fmt/format.h>

#include <string>

#include "frontend/menu_script.h"
#include "frontend/play_mode.h"
#include "frontend/primary_pointer.h"
#include "frontend/records.h"
#include "frontend/start_script.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/time.h"

namespace cubi::selection {
namespace {

constexpr int kRecordLevels = 100;  // records kept for the set, more than it has levels

}  // namespace

void LevelRandScript::Awake() {
    // Theme and page are taken over before Start runs, because Start checks the page against the
    // size of the set.
    SelThemes = MenuScript::SelThemes;
    SelPage = MenuScript::SelPageC;
}

int LevelRandScript::LevelCount() const {
    // Any theme but 0 has no levels; the cells are then sent -1 and neither a cell nor the random
    // marker starts anything.
    return SelThemes == 0 ? MaxLevel[0] : 0;
}

void LevelRandScript::Start() {
    LCamPosMax = kCells;
    FrameHeight = 0.75f;
    FrameWidth = 1.5f;
    StartScript::InterstitialReloadFlag = true;
    // Slot i belongs to the camera object named from i + 1, so the first is "L1 Camera".
    for (int i = 0; i < kCells; ++i) LCamManager[i] = Find(fmt::format("L{} Camera", i + 1));
    ReadRecord(0);
    // Rounds up: a set that exactly fills two pages gives 2, and one more level gives 3.
    MenuScript::SelPageMaxC = (MaxLevel[0] - 1) / kCells + 1;
    // A page kept from an earlier visit (or written by a script) that the set no longer has starts over.
    if (SelPage < 0 || SelPage >= MenuScript::SelPageMaxC) SelPage = 0;
    StepCount = 0.1f;
    RunStep = kStepBuild;
}

void LevelRandScript::ReadRecord(int theme) {
    // The keys carry no theme of their own: the set is played as theme 0.
    (void)theme;
    // Stops at the smaller of the two limits, so raising kRecordLevels alone cannot push the index
    // past kRecordSlots.
    for (int i = 0; i < kRecordLevels && i < kRecordSlots; ++i) {
        RecordTime[i] = ReadRecordTimeForList(RecordTimeCKey(i));
        RecordCount[i] = ReadRecordCountForList(RecordCountCKey(i));
    }
}

void LevelRandScript::ShowNameAndArrow() {
    // The old objects are destroyed first, since this runs again while the screen is up and would
    // otherwise leave duplicates.
    for (ObjectRef* r : {&MenuNameObj, &MenuLeftObj, &MenuRightObj, &MenuHomeObj, &MenuRandomObj})
        DestroyRef(*r);
    struct Placed {
        const char* path;
        Vector3 at;
        ObjectRef* field;
    };
    const Placed placed[] = {{"Level/pblv_randomtile", {0, 4.1f, -2.7f}, &MenuNameObj},
                             {"Level/pblv_left", {-2, -4.7f, -2.9f}, &MenuLeftObj},
                             {"Level/pblv_right", {2, -4.7f, -2.9f}, &MenuRightObj},
                             {"Level/pblv_menu", {0.5f, -4.7f, -2.9f}, &MenuHomeObj},
                             {"Level/pblv_random", {-0.5f, -4.7f, -2.9f}, &MenuRandomObj}};
    for (const Placed& p : placed)
        if (Object* o = Instantiate(p.path, p.at, quatAng)) *p.field = o->ref();
}

void LevelRandScript::CreateAllCube(int page) {
    for (int i = 0; i < kCells; ++i) {
        const int level = page * kCells + i;
        // Levels are zero-based and run on across pages: cell i of page 2 gets 2 * kCells + i. A
        // cell past the end of the set is sent -1 in place of a level, so each cell is told
        // something on each page.
        SendMessage(LCamManager[i].get(), "CreateLevelRandom", level < LevelCount() ? level : -1);
    }
}

void LevelRandScript::RemoveAllCube() {
    // Unlike the create message, this one carries the cell index and not a level.
    for (int i = 0; i < kCells; ++i) SendMessage(LCamManager[i].get(), "RemoveCube", i);
}

void LevelRandScript::Update() {
    // AdvancePageSteps decides when each action runs; this class only supplies them. The actions
    // capture this and not the page, so CreateAllCube uses the SelPage that Act set before.
    AdvancePageSteps(
        RunStep, StepCount, Time::deltaTime,
        [this] {
            ReadRecord(0);
            ShowNameAndArrow();
        },
        [this] { CreateAllCube(SelPage); }, [this] { RemoveAllCube(); });
    if (KeyBusyTime >= 0) KeyBusyTime -= Time::deltaTime;
    // Escape loads the menu directly, whereas the menu marker goes through kStepLeave.
    if (Input::GetKeyDown(Key::Escape)) LoadScene("Menu");
    // On a keyboard the paging keys turn the page as the markers do.
    if (PageBackKeyDown()) Act(kTouchLeft);
    if (PageForwardKeyDown()) Act(kTouchRight);
    for (const Vector2& at : PressesThisFrame()) TouchOneProc(at.x, at.y);
}

void LevelRandScript::TouchOneProc(float screenX, float screenY) {
    Vector3 world;
    if (MainCameraWorldPoint(screenX, screenY, world)) Act(GetTouchObjXY(world.x, world.y));
}

void LevelRandScript::Act(int code) {
    // The codes 1 to 9999 stand for cells, so marker codes must stay outside that range or they
    // would be taken for levels. Code 3 on page 2 means level 2 * kCells + 2.
    if (code >= 1 && code <= 9999) {
        const int level = SelPage * kCells + code - 1;
        // A press on a cell past the end of the set does nothing.
        if (level < LevelCount()) StartLevel(level);
        return;
    }
    switch (code) {
        case kTouchLeft:
            SelPage = SelPage > 0 ? SelPage - 1 : MenuScript::SelPageMaxC - 1;
            // Awake reads this back, so the screen reopens on the page last shown.
            MenuScript::SelPageC = SelPage;
            // Each direction has its own step, not a plain rebuild, and the new page is already in
            // SelPage when that step runs.
            RunStep = kStepPageBack;
            Log::Info("sel Left" + std::to_string(SelPage));
            break;
        case kTouchRight:
            SelPage = SelPage < MenuScript::SelPageMaxC - 1 ? SelPage + 1 : 0;
            MenuScript::SelPageC = SelPage;
            RunStep = kStepPageForward;
            break;
        case kTouchMenu:
            RunStep = kStepLeave;
            break;
        case kTouchRandom:
            // An empty set has no level to draw, so the press is ignored.
            if (LevelCount() > 0) StartLevel(Random::Range(0, LevelCount()));
            break;
        default:
            break;
    }
}

// Does not check the level; callers must pass one below LevelCount(). The shared fields are
// written before the load because they carry the choice into the play scene.
void LevelRandScript::StartLevel(int level) {
    MenuScript::SelLevelC = level;
    PlayMode::Source = PlayMode::kRandomSet;
    StartScript::InterstitialShowFlag = true;
    LoadScene("MainGame");
}

int LevelRandScript::GetTouchObjXY(float x, float y) const {
    // Returns i + 1, which Act undoes with its - 1. The code alone identifies the cell, so unlike
    // the challenge grid nothing is stored and the method can be const.
    for (int i = 0; i < kCells; ++i)
        if (InsideBox(LCamPos[i][0], LCamPos[i][1], LCamWidth2, LCamHeight2, x, y)) return i + 1;
    if (StrictlyInside(MenuLeftObj, x, y, FrameWidth / 2, FrameHeight / 2)) return kTouchLeft;
    if (StrictlyInside(MenuRightObj, x, y, FrameWidth / 2, FrameHeight / 2)) return kTouchRight;
    // Home and random stand only 1 apart in the middle, so their areas are half as wide as those
    // of the arrows.
    if (StrictlyInside(MenuHomeObj, x, y, FrameWidth * 0.25f, FrameHeight * 0.5f)) return kTouchMenu;
    if (StrictlyInside(MenuRandomObj, x, y, FrameWidth * 0.25f, FrameHeight * 0.5f)) return kTouchRandom;
    return kTouchNothing;
}

}  // namespace cubi::selection
