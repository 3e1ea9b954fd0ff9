// The themed page screen's start-up, step machine, marker rays and preview press.
#include "selection/level_script.h"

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
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"

namespace cubi::selection {

// Runs the themed page screen from its start-up to the moment a level or the menu is loaded. Start
// takes theme and page from MenuScript and arms RunStep; each Update passes it to
// AdvancePageSteps, which places the markers and then fills the preview cameras by message. Paging
// changes SelPage and RunStep and leaves the refill to the machine's next pass. OnGUI tries the
// marker ray before the preview's viewport, and CheckRayTime, shared by both, keeps one press from
// doing two things.
void LevelScript::Awake() {
    MenuScript::SelLevel[0] = MenuScript::SelLevel[1] = MenuScript::SelLevel[2] = 0;
}

int LevelScript::LevelCount() const {
    // The range check keeps a foreign theme from indexing past the three classic entries. The 0 it
    // yields instead also turns off the random marker, Enter and the preview press.
    return SelThemes >= 0 && SelThemes < 3 ? MaxLevel[SelThemes] : 0;
}

void LevelScript::Start() {
    SelPage = MenuScript::SelPage;
    SelThemes = MenuScript::SelThemes;
    StartScript::InterstitialReloadFlag = true;
    // Scene names count from one, so slot 0 looks for "L1 Camera".
    for (int i = 0; i < LCamPosMax; ++i) LCamManager[i] = Find(fmt::format("L{} Camera", i + 1));
    StoreViewports();
    ReadRecord(SelThemes);
    // Holds off OnGUI and the paging keys for half a second while the build and wait steps run.
    BusyTime = 0.5f;
    StepCount = 0.1f;
    RunStep = kStepBuild;
    // Rounds up to whole pages: 70 levels at one per page give 69 / 1 + 1 = 70. This must be set
    // before the page check below, which compares against it.
    MenuScript::SelPageMax = LevelCount() > 0 ? (LevelCount() - 1) / LCamPosMax + 1 : 0;
    // The page comes from the last level started here; one the theme does not have starts over.
    if (SelPage < 0 || SelPage >= MenuScript::SelPageMax) SelPage = 0;
    ProtectCameraFromWallClip::closestDistance1 = 10.0f;
    FreeLookCam::RotYVal = -10.0f;
}

// Camera rectangles are fractions of the screen, so they are scaled to pixels to compare with
// pointer positions: x 0.25 on a screen 800 wide becomes 200. A slot without a camera keeps its
// former values.
void LevelScript::StoreViewports() {
    for (int i = 0; i < LCamPosMax; ++i) {
        Object* o = LCamManager[i].get();
        if (!o || !o->camera) continue;
        const Rect r = o->camera->rect;
        LCamPosX[i] = r.x * static_cast<float>(Screen::width);
        LCamPosY[i] = r.y * static_cast<float>(Screen::height);
        if (i == 0) {
            LCamPosWidth = r.width * static_cast<float>(Screen::width);
            LCamPosHeight = r.height * static_cast<float>(Screen::height);
        }
    }
}

void LevelScript::ReadRecord(int theme) {
    // LevelCount looks at SelThemes and not at the parameter, so callers must pass the screen's
    // own theme.
    if (LevelCount() == 0) return;
    // The screen reads the theme's first 200 slots, though a classic theme has 70 levels.
    FillThemeRecords(theme, 200, RecordTime, RecordCount);
}

void LevelScript::ShowNameAndArrow() {
    PlaceCornerMarkers(1.0f, MenuLeftObj, MenuRightObj, MenuHomeObj);
}

// The page's markers for the screen's present shape: the corner markers, and the random marker the
// scene made.
void LevelScript::PlaceMarkers() {
    ShowNameAndArrow();
    if (Object* random = Find("pblv_random(Clone)"))
        random->SetPosition(MarkerPoint(kRandomMarkerAt.x, kRandomMarkerAt.y, 1.0f));
    // Remembering the size lets FollowScreenShape rebuild the markers once per change instead of
    // every frame.
    markersWidth_ = Screen::width;
    markersHeight_ = Screen::height;
}

// A turned phone or a resized window: the markers and the preview's touch area follow the new shape.
void LevelScript::FollowScreenShape() {
    // Until the build step has made the left marker there is nothing to move, so its reference
    // doubles as the sign that the page is built.
    if (!MenuLeftObj.get() || (Screen::width == markersWidth_ && Screen::height == markersHeight_)) return;
    PlaceMarkers();
    StoreViewports();
}

void LevelScript::CreateAllCube(int page) {
    for (int i = 0; i < LCamPosMax; ++i) {
        const int level = page * LCamPosMax + i;
        // Slots past the last level are sent -1, never a level number the theme lacks.
        SendMessage(LCamManager[i].get(), "CreateLevel", level < LevelCount() ? level : -1);
    }
}

void LevelScript::RemoveAllCube() {
    for (int i = 0; i < LCamPosMax; ++i) SendMessage(LCamManager[i].get(), "RemoveCube", i);
}

void LevelScript::Update() {
    FreeLookCam::RotXVal = 1.0f;
    // The countdown stops once it is below zero, and presses are accepted from zero down.
    if (CheckRayTime >= 0) CheckRayTime -= Time::deltaTime;
    if (BusyTime > 0) BusyTime -= Time::deltaTime;
    AdvancePageSteps(
        RunStep, StepCount, Time::deltaTime,
        [this] {
            ReadRecord(SelThemes);
            PlaceMarkers();
            Log::Info("SelPage=" + std::to_string(SelPage));
        },
        [this] { CreateAllCube(SelPage); }, [this] { RemoveAllCube(); });
    // Runs after the step machine, so markers built in this frame already carry the present size
    // and are not built twice.
    FollowScreenShape();
    // Escape is not subject to BusyTime, and the return keeps a paging key or Enter in the same
    // frame from acting as well.
    if (Input::GetKeyDown(Key::Escape)) {
        LoadScene("Menu");
        return;
    }
    if (BusyTime <= 0) CheckKeys();
}

void LevelScript::OnGUI() {
    if (BusyTime > 0) return;
    Checkray();
    CheckObjRay();
}

void LevelScript::Checkray() {
    if (CheckRayTime > 0) return;
    Vector2 at;
    Object* camObject = _camPlayer.get();
    if (PrimaryPointerWentDown(at) && camObject && camObject->camera) {
        _ray = camObject->camera->ScreenPointToRay(at);
        if (Physics::Raycast(_ray, _rayhit, _fDistance)) {
            const std::string name = _rayhit.object->name();
            Log::Info("Checkray " + name);
            if (name == "pblv_left(Clone)") {
                PageBack();
            } else if (name == "pblv_right(Clone)") {
                PageForward();
            } else if (name == "pblv_random(Clone)") {
                // A random start leaves MenuScript::SelPage alone, whereas Enter and the preview
                // press store the page first.
                if (LevelCount() > 0) StartLevel(Random::Range(0, LevelCount()));
            } else if (name == "pblv_menu(Clone)") {
                // The menu is not loaded here; the next pass of the step machine does that.
                RunStep = kStepLeave;
            }
            // Set for whatever object the ray hits, marker or not, and CheckObjRay returns while
            // it is positive.
            CheckRayTime = 0.2f;
        }
    }
    // Releasing the button ends the hold early; a negative value also stops the countdown in
    // Update.
    if (Input::GetMouseButtonUp(0)) CheckRayTime = -0.01f;
}

void LevelScript::PageBack() {
    // Wraps from the first page to the last: with 70 pages, page 0 goes to 69.
    SelPage = SelPage > 0 ? SelPage - 1 : MenuScript::SelPageMax - 1;
    RunStep = kStepPageBack;
    Log::Info("sel Left" + std::to_string(SelPage));
}

void LevelScript::PageForward() {
    // Going forward stops at the last page instead of wrapping; the step is set regardless, so
    // that page is simply refilled.
    if (SelPage < MenuScript::SelPageMax - 1) SelPage += 1;
    RunStep = kStepPageForward;
}

void LevelScript::CheckKeys() {
    // On a keyboard the paging keys turn the page as the markers do, Enter plays the page.
    if (PageBackKeyDown()) PageBack();
    if (PageForwardKeyDown()) PageForward();
    if (Input::GetKeyDown(Key::Enter) && LevelCount() > 0) {
        MenuScript::SelPage = SelPage;
        StartLevel(LCamPosMax * SelPage);
    }
}

void LevelScript::CheckObjRay() {
    if (CheckRayTime > 0) return;
    Vector2 at;
    if (LevelCount() == 0 || !PrimaryPointerWentDown(at)) return;
    StoreViewports();  // the window may have been resized since the screen opened
    for (int i = 0; i < LCamPosMax; ++i) {
        // Edges count as inside: a viewport at x 200 and 400 wide takes presses from 200 to 600.
        // Every slot is tested with the first camera's size.
        if (LCamPosX[i] <= at.x && at.x <= LCamPosX[i] + LCamPosWidth && LCamPosY[i] <= at.y &&
            at.y <= LCamPosY[i] + LCamPosHeight) {
            MenuScript::SelPage = SelPage;
            StartLevel(LCamPosMax * SelPage + i);
            return;
        }
    }
}

void LevelScript::StartLevel(int level) {
    // SelThemes serves as an array index here, hence the check. The level and the source are both
    // written before the load so they are in place when the game scene starts.
    if (SelThemes >= 0 && SelThemes < MenuScript::kSelLevelCount) MenuScript::SelLevel[SelThemes] = level;
    PlayMode::Source = PlayMode::kThemedPages;
    LoadScene("MainGame");
}

}  // namespace cubi::selection
