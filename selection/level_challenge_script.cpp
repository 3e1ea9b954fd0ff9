// The challenge grid's start-up, page build (frames, numbers, times and locks), touch areas and level
// start.
#include "selection/level_challenge_script.h"

#include <algorithm>
#include <cmath>

#include "frontend/menu_script.h"
#include "frontend/play_mode.h"
#include "frontend/primary_pointer.h"
#include "frontend/records.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/time.h"
#include "selection/page_steps.h"

namespace cubi::selection {
namespace {

// Frame, lock and digits get depths 0.01 apart so that no two of them share a plane within a cell.
constexpr float kFrameZ = -2.9f;
constexpr float kLockZ = -2.91f;
constexpr float kDigitZ = -2.92f;
constexpr float kShownTimeSeconds = 2.0f;  // shorter bests are no real completions and show nothing
constexpr int kTimeCharsDrawn = 5;

void SetAlpha(Object* o, float alpha) {
    if (o && o->renderer) {
        o->renderer->color.a = alpha;
        o->renderer->transparent = true;
    }
}

std::string TwoDigits(long long v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// Centres the columns on x = 0: with four columns of 1.1 the centres are -1.65, -0.55, 0.55 and
// 1.65. Drawing and hit testing both use it, so a frame and its touch area stay together.
float LevelChallengeScript::CalePosX(int x) const {
    return FrameWidth * (static_cast<float>(x) - static_cast<float>(DefMaxX) * 0.5f) + FrameWidth * 0.5f;
}

// Row 0 is the lowest. With five rows of 1.1 the centres run from -1.65 up to 2.75, half a row
// above a grid centred on zero.
float LevelChallengeScript::CalePosY(int y) const {
    return FrameHeight + FrameHeight * (static_cast<float>(y) - static_cast<float>(DefMaxY) * 0.5f);
}

std::string LevelChallengeScript::UseTimeText(float seconds) {
    // Stored values come from the preferences file; a huge or broken one must not overflow.
    const double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, 6.0e6) : 0.0;
    // Both parts are truncated: 125.9 s gives 2 minutes and 5 seconds, shown as "02:05".
    const long long minutes = static_cast<long long>(t / 60.0);
    const long long secs = static_cast<long long>(std::fmod(t, 60.0));
    return TwoDigits(minutes) + ":" + TwoDigits(secs);
}

void LevelChallengeScript::Start() {
    // The record table holds 500 levels; a larger ladder would read past it.
    DefMaxLevelB = std::clamp(MenuScript::DefMaxLevelB, 0, kStoredLevels);
    // Rounds up, so 45 levels make (45 + 19) / 20 = 3 pages, and an empty ladder makes none.
    SelPageMax = (DefMaxLevelB + kBallsPerPage - 1) / kBallsPerPage;
    SelPage = MenuScript::SelPageB;
    if (SelPage < 0 || SelPage >= SelPageMax) SelPage = 0;
    Log::Info("DefMaxLevelB =" + std::to_string(DefMaxLevelB));

    std::fill(std::begin(RecordTime), std::end(RecordTime), 0.0f);
    FrameWidth = FrameHeight = 1.1f;
    GameOverFlag = 0;
    StartRunFlag = false;
    StepCount = 0.1f;
    ReadRecord();
    // RunStep is shared and can still hold kStepLeft from an earlier visit, so each start has to
    // put it back to the build step.
    RunStep = kStepBuild;
}

// RunMaxLevel is the zero-based index of the highest open level. A negative stored value becomes 0
// here, which keeps level 1 open; the menu's copy takes the stored value as it is.
void LevelChallengeScript::ReadRecord() {
    const int stored = Prefs::GetInt(kRunMaxLevelBKey);
    RunMaxLevel = stored;
    MenuScript::RunMaxSubLevelB = stored;
    for (int i = 0; i < kStoredLevels; ++i) RecordTime[i] = ReadRecordTimeForList(RecordTimeBKey(i));
    if (RunMaxLevel < 0) RunMaxLevel = 0;
}

void LevelChallengeScript::Update() {
    // The timer runs down only while it is not negative, so the -1 set after the wait parks it.
    if (StepCount >= 0) StepCount -= Time::deltaTime;
    switch (RunStep) {
        case kStepBuild:
            GameOverFlag = 0;
            // The order matters: InitValBall assigns the numbers that InitPutBall reads, and
            // ShowAllBall moves objects that must already exist.
            ShowNameAndArrow();
            InitValBall(SelPage);
            InitPutBall(SelPage);
            ShowAllBall(1);
            StepCount = 0.1f;
            RunStep = kStepWaitTouches;
            break;
        case kStepWaitTouches:
            if (StepCount <= 0) {
                GameOverFlag = 0;
                StepCount = -1;
                // On the first build this is what opens the screen to presses and paging keys,
                // about 0.1 s after the page was put up.
                StartRunFlag = true;
                RunStep = kStepIdle;
            }
            break;
        case kStepLeave:
            // The step changes before the load, so a further Update before the scene goes does not
            // ask for the menu again.
            RunStep = kStepLeft;
            LoadScene("Menu");
            break;
        default:
            break;
    }
    if (KeyBusyTime >= 0) KeyBusyTime -= Time::deltaTime;
    // Input comes after the switch, so a step set by Act takes effect in the next Update.
    if (GameOverFlag == 0 && StartRunFlag) {
        // On a keyboard the paging keys turn the page as the markers do.
        if (PageBackKeyDown()) Act(kTouchLeft);
        if (PageForwardKeyDown()) Act(kTouchRight);
        for (const Vector2& at : PressesThisFrame()) TouchOneProc(at.x, at.y);
    }
}

void LevelChallengeScript::OnGUI() {
    // Only the step is set here; Update does the loading, so repeated passes in one frame do no
    // more than one.
    if (Input::GetKeyDown(Key::Escape)) RunStep = kStepLeave;
}

void LevelChallengeScript::ShowNameAndArrow() {
    // Each page build comes through here, so the old markers must go first or they would pile up
    // under the new ones.
    for (ObjectRef* r : {&MenuNameObj, &MenuLeftObj, &MenuRightObj, &MenuHomeObj}) DestroyRef(*r);
    // Places the markers below the grid: the bottom row's lower edge is at -2.2, and three
    // quarters of a row less gives -3.025.
    const float yM =
        FrameHeight + FrameHeight * (-0.5f - static_cast<float>(DefMaxY) * 0.5f) - 0.75f * FrameHeight;
    struct Placed {
        const char* path;
        Vector3 at;
        ObjectRef* field;
    };
    const Placed placed[] = {{"Level/pblv_challenge", {0, 4.1f, -2.7f}, &MenuNameObj},
                             {"Level/pblv_left", {-1.4f, yM, kFrameZ}, &MenuLeftObj},
                             {"Level/pblv_right", {1.4f, yM, kFrameZ}, &MenuRightObj},
                             {"Level/pblv_menu", {0, yM, kFrameZ}, &MenuHomeObj}};
    for (const Placed& p : placed)
        if (Object* o = Instantiate(p.path, p.at, quatAng)) *p.field = o->ref();
}

void LevelChallengeScript::InitValBall(int page) {
    for (auto& column : BallID)
        for (int& id : column) id = 0;
    int n[kBallsPerPage];
    // Only k is compared with the ladder's length, so the last page also numbers cells beyond it:
    // with 45 levels, page 2 holds 41 to 60. PutABall draws no digits for 46 and up, and Act
    // refuses them.
    for (int k = 0; k < kBallsPerPage; ++k) n[k] = k < DefMaxLevelB ? page * kBallsPerPage + k + 1 : 0;
    int next = 0;
    // Filling starts at the highest row because y grows upwards; the page's first number lands top
    // left, in BallID[0][4].
    for (int y = DefMaxY - 1; y >= 0; --y)
        for (int x = 0; x < DefMaxX; ++x) BallID[x][y] = n[next++];
}

void LevelChallengeScript::InitPutBall(int /*page*/) {
    for (int x = 0; x < DefMaxX; ++x)
        for (int y = 0; y < DefMaxY; ++y) {
            // Balls are numbered from 1, levels from 0. With RunMaxLevel at 5, ball 6 gives a = 5
            // and is open, while ball 7 is locked.
            const int a = BallID[x][y] - 1;
            if (a < 0) return;
            if (a > RunMaxLevel) {
                PutABall(x, y, 0, 0);
                // A flag of 0 still clears the cell's time and lock slots, so a cell beyond the
                // ladder keeps nothing from the previous page.
                ShowALock(x, y, a < DefMaxLevelB ? 1 : 0);
            } else {
                PutABall(x, y, 0, 1);
                ShowAUseTime(x, y, 0, BallID[x][y], a < DefMaxLevelB ? 1 : 0);
            }
        }
}

// Returns null when the object could not be created; the callers then leave the slot empty.
Object* LevelChallengeScript::PutDigit(const std::string& path, Vector3 at, float scale, float alpha) {
    Object* o = Instantiate(path, at, quatAng);
    if (!o) return nullptr;
    o->SetLocalScale({scale, scale, scale});
    SetAlpha(o, alpha);
    return o;
}

void LevelChallengeScript::PutABall(int x, int y, int /*ignored*/, int flag) {
    const float cx = CalePosX(x), cy = CalePosY(y);
    const int l = BallID[x][y];
    // The slot is emptied before it is refilled, since overwriting the reference alone would leave
    // the last page's frame in the scene.
    DestroyRef(childFrameObj[x][y]);
    if (Object* frame = Instantiate("Level/fr__blue", {cx, cy, kFrameZ}, quatAng)) {
        SetAlpha(frame, 0.5f);
        childFrameObj[x][y] = frame->ref();
    }
    // All three digit slots are cleared before the early return and whatever the new length, or a
    // shorter number would keep digits of a longer one.
    DestroyRef(childNum0Obj[x][y]);
    DestroyRef(childNum1Obj[x][y]);
    DestroyRef(childNum2Obj[x][y]);
    if (l > DefMaxLevelB || l >= 1000) return;
    // An unlocked ball lifts its number to make room for the time below it.
    const float yd = flag == 1 ? cy + 0.12f : cy;
    auto digit = [&](int d, float dx, ObjectRef& slot) {
        if (Object* o = PutDigit("NumW/num_" + std::to_string(d), {cx + dx, yd, kDigitZ}, 0.22f, 0.5f))
            slot = o->ref();
    };
    if (l < 10) {
        digit(l, 0, childNum0Obj[x][y]);
    } else if (l < 100) {
        digit(l / 10, -0.1f, childNum0Obj[x][y]);
        digit(l % 10, 0.1f, childNum1Obj[x][y]);
    } else {
        // Splits the number by place: 347 puts 3 at -0.2, 4 in the middle and 7 at 0.2.
        digit(l / 100, -0.2f, childNum0Obj[x][y]);
        digit((l / 10) % 10, 0, childNum1Obj[x][y]);
        digit(l % 10, 0.2f, childNum2Obj[x][y]);
    }
}

void LevelChallengeScript::ShowAUseTime(int x, int y, int /*ignored*/, int number, int flag) {
    for (int k = 0; k < kTimeCharsDrawn; ++k) DestroyRef(childTimeObj[k][x][y]);
    // The slots are already empty by now, so each early return leaves the cell without a time. The
    // number is one-based, hence the range from 1 to kRecordSlots before it indexes RecordTime.
    if (flag == 0 || number < 1 || number > kRecordSlots) return;
    const float t = RecordTime[number - 1];
    if (t < kShownTimeSeconds) return;
    const std::string text = UseTimeText(t);
    const float cx = CalePosX(x), cy = CalePosY(y);
    for (int k = 0; k < kTimeCharsDrawn && k < static_cast<int>(text.size()); ++k) {
        const char c = text[static_cast<std::size_t>(k)];
        const std::string path = c == ':' ? "NumW/num_colon" : "NumW/num_" + std::string(1, c);
        // Five characters 0.15 apart span -0.3 to 0.3, so in "02:05" the colon sits on the cell's
        // centre line.
        const Vector3 at{cx - 0.3f + 0.15f * static_cast<float>(k), cy - 0.2f, kDigitZ};
        if (Object* o = PutDigit(path, at, 0.15f, 0.6f)) childTimeObj[k][x][y] = o->ref();
    }
}

// The lock borrows slot 0 of the time characters. A cell therefore shows either a time or a lock,
// and clearing the slots for one also removes the other.
void LevelChallengeScript::ShowALock(int x, int y, int flag) {
    for (int k = 0; k < kTimeCharsDrawn; ++k) DestroyRef(childTimeObj[k][x][y]);
    if (!flag) return;
    if (Object* lock = Instantiate("Level/fr__lock", {CalePosX(x), CalePosY(y), kLockZ}, quatAng)) {
        SetAlpha(lock, 0.45f);
        childTimeObj[0][x][y] = lock->ref();
    }
}

void LevelChallengeScript::ShowAllBall(int flag) {
    // An odd flag puts the digits at -2.92, an even one at 2.92, on the other side of zero from
    // the frames.
    const float z = flag % 2 != 0 ? kDigitZ : -kDigitZ;
    auto move = [z](const ObjectRef& r) {
        if (Object* o = r.get()) {
            const Vector3 p = o->position();
            o->SetPosition({p.x, p.y, z});
        }
    };
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            move(childNum0Obj[x][y]);
            move(childNum1Obj[x][y]);
            move(childNum2Obj[x][y]);
            for (int k = 0; k < kTimeCharsDrawn; ++k)
                if (Object* o = childTimeObj[k][x][y].get())
                    if (o->name() != "fr__lock(Clone)") move(childTimeObj[k][x][y]);
        }
}

void LevelChallengeScript::TouchOneProc(float screenX, float screenY) {
    Vector3 world;
    // A press that cannot be turned into a world point is dropped.
    if (MainCameraWorldPoint(screenX, screenY, world)) Act(GetTouchObjXY(world.x, world.y));
}

void LevelChallengeScript::Act(int code) {
    switch (code) {
        case kTouchBall: {
            // Relies on GetTouchObjXY having just stored the cell; the paging keys pass only
            // marker codes, so they never get here with indices of -1.
            const int a = BallID[SelFrameIdxX][SelFrameIdxY] - 1;
            Log::Info("sel locked ??" + std::to_string(a) + " " + std::to_string(RunMaxLevel) + " " +
                      std::to_string(SelPage));
            if (a >= DefMaxLevelB) {
                Log::Info("sel Out Range!");
                return;
            }
            if (a > RunMaxLevel) {
                Log::Info("sel locked!");
                return;
            }
            SelThemes = 0;
            SelLevel = a;
            // The choice is handed over through shared state, so it has to be written before the
            // scene is loaded. The level is zero-based; just the log shows a + 1.
            MenuScript::SelLevelB = a;
            MenuScript::SelThemes = 0;
            PlayMode::Source = PlayMode::kChallenge;
            Log::Info("tap " + std::to_string(a + 1));
            LoadScene("MainGame");
            break;
        }
        case kTouchLeft:
            // Wraps round: with three pages, left from page 0 goes to 2, and right from 2 goes to
            // 0.
            SelPage = SelPage > 0 ? SelPage - 1 : SelPageMax - 1;
            // Start reads this value, so coming back to the screen opens the same page.
            MenuScript::SelPageB = SelPage;
            RunStep = kStepBuild;
            Log::Info("sel Left" + std::to_string(SelPage));
            break;
        case kTouchRight:
            SelPage = SelPage < SelPageMax - 1 ? SelPage + 1 : 0;
            MenuScript::SelPageB = SelPage;
            RunStep = kStepBuild;
            Log::Info("sel right" + std::to_string(SelPage) + " " + std::to_string(SelPageMax));
            break;
        case kTouchMenu:
            RunStep = kStepLeave;
            Log::Info("sel home" + std::to_string(SelPage));
            break;
        default:
            break;
    }
}

// Besides returning a code, a hit on a ball stores its cell for Act, so the two must be called as
// a pair. A marker hit leaves the stored cell alone; a miss resets it to -1.
int LevelChallengeScript::GetTouchObjXY(float x, float y) {
    const float halfW = FrameWidth / 2, halfH = FrameHeight / 2;
    for (int row = 0; row < DefMaxY; ++row)
        for (int col = 0; col < DefMaxX; ++col) {
            // Cells without a number take no touch.
            if (BallID[col][row] < 1) continue;
            if (InsideBox(CalePosX(col), CalePosY(row), halfW, halfH, x, y)) {
                SelFrameIdxX = col;
                SelFrameIdxY = row;
                return kTouchBall;
            }
        }
    // The first match wins where areas overlap: balls, then left, right and home. The arrows are
    // given twice the width of the home marker.
    if (StrictlyInside(MenuLeftObj, x, y, FrameWidth, halfH)) return kTouchLeft;
    if (StrictlyInside(MenuRightObj, x, y, FrameWidth, halfH)) return kTouchRight;
    if (StrictlyInside(MenuHomeObj, x, y, halfW, halfH)) return kTouchMenu;
    SelFrameIdxX = SelFrameIdxY = -1;
    return kTouchNothing;
}

}  // namespace cubi::selection
