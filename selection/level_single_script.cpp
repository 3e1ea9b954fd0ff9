// The level page screen's start-up, step machine, paging buttons, preview tap and label.
#include "selection/level_single_script.h"

#include <fmt/format.h>

#include "frontend/game_sounds.h"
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
#include "platform/services/time.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"
#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"

namespace cubi {
// Runs the screen that shows one level per page, turning button messages, keys and taps into page
// turns or a level start. Start works out the page count and restores the saved page; Update then
// drives AdvancePageSteps, which reads the records, places the markers and fills the preview. Page
// changes go through Turn, which sets SelPage and RunStep for the machine's next pass. BusyTime
// holds off buttons, paging keys and taps alike. The page is saved on leaving by the menu button
// or starting a level, and only if SetChangeFlag is set.
LevelSingleScript::LevelSingleScript() {
    OnMessage("OnButtonLeft", [this] { OnButtonLeft(); });
    OnMessage("OnButtonFastLeft", [this] { OnButtonFastLeft(); });
    OnMessage("OnButtonRight", [this] { OnButtonRight(); });
    OnMessage("OnButtonFastRight", [this] { OnButtonFastRight(); });
    OnMessage("OnButtonMenu", [this] { OnButtonMenu(); });
}

void LevelSingleScript::Awake() {
    MenuScript::SelLevel[0] = MenuScript::SelLevel[1] = MenuScript::SelLevel[2] = 0;
}

void LevelSingleScript::Start() {
    // Both sides are converted first because integer division would drop the fraction: 1280 by 720
    // would give 1 instead of 1.78.
    RateWH = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    SelThemes = MenuScript::SelThemes;
    SelNewVer = MenuScript::SelNewVer;
    InitPanel();
    StartScript::InterstitialReloadFlag = true;
    // Holds for screens wider than two to one: 2400 by 1080 gives 2.22 and sets the flag, 1920 by
    // 1080 gives 1.78 and does not.
    if (RateWH > 2.0f) StartScript::BannerViewCloseFlag = true;
    for (int i = 0; i < LCamPosMax; ++i) LCamManager[i] = Find(fmt::format("L{} Camera", i + 1));

    int max = 0;
    if (SelNewVer) {
        // New themes are numbered 10 to 12 and their table starts at 0, so theme 11 reads entry 1.
        // A theme outside its family's range leaves max at 0, which means no pages.
        if (SelThemes >= 10 && SelThemes <= 12) max = MaxLevelNew[SelThemes - 10];
    } else if (SelThemes >= 0 && SelThemes <= 2) {
        max = MaxLevelTab[SelThemes];
    }
    MenuScript::SelPageMax = max > 0 ? (max - 1) / LCamPosMax + 1 : 0;
    MaxLevel = max;
    // Must follow the page count, since ReadSetting passes the last page's index, SelPageMax - 1,
    // along with the theme.
    ReadSetting();

    BusyTime = 0.5f;
    StepCount = 0.1f;
    RunStep = kStepBuild;
    ProtectCameraFromWallClip::closestDistance1 = 10.0f;
    FreeLookCam::RotYVal = -10.0f;
}

void LevelSingleScript::InitPanel() {
    UiMessage = Find("UiPanel/Message");
    if (Object* o = UiMessage.get())
        if (auto* label = o->Get<Label>()) label->text.clear();
}

void LevelSingleScript::ReadSetting() {
    SelPage = ReadSelPage(SelThemes, MenuScript::SelPageMax - 1);
}

void LevelSingleScript::WriteSetting() {
    // Nothing here clears the flag, so after the first marked change each call writes the current
    // page.
    if (SetChangeFlag) WriteSelPage(SelThemes, SelPage);
}

void LevelSingleScript::ReadRecord(int theme) {
    // Themes outside both families have no levels and so no records to read.
    FillThemeRecords(theme, MaxLevel, RecordTime, RecordCount);
}

void LevelSingleScript::ShowNameAndArrow() {
    selection::PlaceCornerMarkers(RateWH, MenuLeftObj, MenuRightObj, MenuHomeObj);
    // Update compares against this size and places the markers again only when it differs.
    markersWidth_ = Screen::width;
    markersHeight_ = Screen::height;
}

void LevelSingleScript::CreateAllCube(int page) {
    for (int i = 0; i < LCamPosMax; ++i) {
        const int level = page * LCamPosMax + i;
        // A slot beyond the theme's last level gets -1 in place of a level number.
        SendMessage(LCamManager[i].get(), "CreateLevel", level < MaxLevel ? level : -1);
    }
}

void LevelSingleScript::RemoveAllCube() {
    for (int i = 0; i < LCamPosMax; ++i) SendMessage(LCamManager[i].get(), "RemoveCube", i);
}

void LevelSingleScript::Update() {
    FreeLookCam::RotXVal = -0.35f;
    if (BusyTime > 0) BusyTime -= Time::deltaTime;
    selection::AdvancePageSteps(
        RunStep, StepCount, Time::deltaTime,
        [this] {
            ReadRecord(SelThemes);
            ShowNameAndArrow();
        },
        [this] { CreateAllCube(SelPage); }, [this] { RemoveAllCube(); });
    // A turned phone or a resized window takes the plates along with the buttons that sit on them.
    if (MenuLeftObj.get() && (Screen::width != markersWidth_ || Screen::height != markersHeight_))
        ShowNameAndArrow();
    // The back key leaves without saving the page.
    if (Input::GetKeyDown(Key::Escape)) LoadScene("Menu");
    // Arrows turn one page, the page keys ten, as the buttons beside the preview do.
    if (Input::GetKeyDown(Key::Left)) OnButtonLeft();
    // If several paging keys go down in one frame, the first handler to act sets BusyTime to 0.1
    // and the others return at their guard, so only one turn happens.
    if (Input::GetKeyDown(Key::Right)) OnButtonRight();
    if (Input::GetKeyDown(Key::PageUp)) OnButtonFastLeft();
    if (Input::GetKeyDown(Key::PageDown)) OnButtonFastRight();
}

// The sound depends on a real change of page but the step does not: a turn that ends on the same
// page is silent and still refills the preview.
void LevelSingleScript::Turn(int newPage, bool markChange, int step) {
    if (newPage != SelPage) PlaySfx(Sfx::PageTurn);
    SelPage = newPage;
    if (markChange) SetChangeFlag = true;
    RunStep = step;
}

void LevelSingleScript::OnButtonLeft() {
    if (BusyTime > 0) return;
    BusyTime = 0.1f;
    Log::Info("GUI Left");
    // Wraps from page 0 to the last page. With a single page that is page 0 again, so the line
    // below does not mark a change.
    const int page = SelPage > 0 ? SelPage - 1 : MenuScript::SelPageMax - 1;
    Turn(page, page != SelPage, kStepPageBack);
}

void LevelSingleScript::OnButtonFastLeft() {
    if (BusyTime > 0) return;
    BusyTime = 0.1f;
    Log::Info("GUI Left");
    // Stops at the first page without wrapping: page 25 goes to 15, page 7 to 0.
    Turn(SelPage <= 10 ? 0 : SelPage - 10, true, kStepPageBack);
}

void LevelSingleScript::OnButtonRight() {
    if (BusyTime > 0) return;
    BusyTime = 0.1f;
    Log::Info("GUI Right");
    // On the last page SelPage stays as it is, unlike the wrap on the way back.
    Turn(SelPage < MenuScript::SelPageMax - 1 ? SelPage + 1 : SelPage, true, kStepPageForward);
}

void LevelSingleScript::OnButtonFastRight() {
    if (BusyTime > 0) return;
    BusyTime = 0.1f;
    Log::Info("GUI Right");
    const int last = MenuScript::SelPageMax - 1;
    // Never passes the last page: of 70 pages, 58 is below 59 and goes to 68, while 59 and above
    // go to 69.
    const int page = SelPage < MenuScript::SelPageMax - 11 ? SelPage + 10 : last;
    Turn(page, page != SelPage, kStepPageForward);
}

void LevelSingleScript::OnButtonMenu() {
    if (BusyTime > 0) return;
    BusyTime = 0.1f;
    Log::Info("GUI Zoom In");
    // Saved at once, while the menu itself is loaded by the step machine's next pass.
    WriteSetting();
    RunStep = kStepLeave;
}

void LevelSingleScript::OnGUI() {
    if (BusyTime <= 0) CheckObjectRay();
    // The text is made anew on every call, so it follows SelPage and the records without the
    // paging code touching the label.
    if (Object* o = UiMessage.get())
        if (auto* label = o->Get<Label>()) label->text = MessageText();
}

void LevelSingleScript::CheckObjectRay() {
    Vector2 at;
    if (!PrimaryPointerWentDown(at)) return;
    Object* camObject = _CamObjPlayer.get();
    if (!camObject || !camObject->camera) return;
    // A press on a button belongs to the button, even where the preview shows behind it; and the camera
    // sees only its own rectangle, so a press beside it must not reach the shape through an extrapolated
    // ray.
    if (Object* ui = UIEvents::HitTest(at.x, at.y); ui && ui->Get<Button>()) return;
    if (!camObject->camera->pixelRect().Contains(at)) return;
    _ray = camObject->camera->ScreenPointToRay(at);
    // A press inside the rectangle that meets no collider within _fDistance does nothing.
    if (!Physics::Raycast(_ray, _rayhit, _fDistance)) return;
    const std::string name = _rayhit.object->name();
    // Only an object of this exact instance name starts the level; other hits are just logged.
    if (name == "Cube_Box(Clone)") StartShownLevel();
    Log::Info("Checkray " + name);
}

void LevelSingleScript::StartShownLevel() {
    PlaySfx(Sfx::Select);
    // With one preview per page the level index equals the page index.
    MenuScript::SelLevel[SelThemes] = LCamPosMax * SelPage;
    PlayMode::Source = PlayMode::kThemes;
    WriteSetting();
    StartScript::InterstitialShowFlag = true;
    LoadScene("MainGame");
}

// After a turn RunStep rests at 4001 or 5001, which lies between kStepIdle (1002) and kStepLeave
// (9900) and so still allows a start; 1000, 1001 and 9999 do not.
void LevelSingleScript::PlayShownLevel() {
    // Held off like a tap, and only once the preview is up, so the key cannot start a level unseen.
    if (BusyTime > 0 || RunStep < kStepIdle || RunStep >= kStepLeave) return;
    StartShownLevel();
}

std::string LevelSingleScript::MessageText() const {
    const int number = LevelNumber(SelThemes, SelNewVer, SelPage);
    std::string text = "L:" + std::to_string(number);
    // The page doubles as the record index because each page holds one level. A page outside the
    // slots counts as a time of 0.
    const float best = SelPage >= 0 && SelPage < kRecordSlots ? RecordTime[SelPage] : 0.0f;
    if (best >= kMinRecordSeconds) text += " (" + MinuteSecondText(best) + ")";
    return text;
}

}  // namespace cubi
