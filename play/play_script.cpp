// Play controller: start-up, the frame step with its step machine, the timer and the GUI pass, the
// record, the end-of-level effect and the final dialog.
#include "play/play_script.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/make_cube.h"
#include "frontend/game_sounds.h"
#include "frontend/menu_script.h"
#include "frontend/play_mode.h"
#include "frontend/records.h"
#include "frontend/sound_director.h"
#include "frontend/start_script.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/atomic_file.h"
#include "platform/services/attention.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "play/free_look_cam.h"
#include "play/hud_layout.h"
#include "play/protect_camera_from_wall_clip.h"

namespace cubi::play {

namespace {

constexpr const char* kTopPath = "MenuPanel/Canvas/MenuPanel/TopObject/";
constexpr const char* kLeftPath = "MenuPanel/Canvas/MenuPanel/LeftObject/";
constexpr const char* kRigCameraPath = "Cameras/FreeLookCameraRig/Pivot/MainCamera";
constexpr float kMaxTimerSeconds = 6000.0f;  // the shown time stops just under 100 minutes
constexpr float kPlayOnlyFadedAlpha = 0.45f;
// Distance per second of a held zoom button: 0.2 a frame at 60 frames a second, 6 units per press.
constexpr float kZoomButtonSpeed = 12.0f;
// The level-clear fountain streams this long (the dialog opens 1.2 s in), then lets its stars run out.
constexpr float kExpFinalSeconds = 4.5f;

void SetText(const ObjectRef& ref, const std::string& text) {
    if (Label* l = LabelOf(ref)) {
        if (l->text != text) l->text = text;
    }
}

void SetInteractable(const ObjectRef& ref, bool on) {
    if (Button* b = ButtonOf(ref)) b->interactable = on;
}

}  // namespace

Label* LabelOf(const ObjectRef& ref) {
    Object* o = ref.get();
    return o ? o->Get<Label>() : nullptr;
}

Button* ButtonOf(const ObjectRef& ref) {
    Object* o = ref.get();
    return o ? o->Get<Button>() : nullptr;
}

float PlayScript::Clock() {
    return Time::unscaledTime;
}

PlayScript::PlayScript() {
    OnMessage("OnButtonHint", [this] { OnButtonHint(); });
    OnMessage("OnButtoReshuffle", [this] { OnButtoReshuffle(); });
    OnMessage("OnButtonZoomIn", [this] { OnButtonZoomIn(); });
    OnMessage("OnButtonZoomOut", [this] { OnButtonZoomOut(); });
    OnMessage("OnButtonExit", [this] { OnButtonExit(); });
    OnMessage("OnButtonAgain", [this] { OnButtonAgain(); });
    OnMessage("OnButtonUndo", [this] { OnButtonUndo(); });
    OnMessage("OnButtonRedo", [this] { OnButtonRedo(); });
    OnMessage("OnButtonPause", [this] { OnButtonPause(); });
    OnMessage("OnButtonResume", [this] { OnButtonResume(); });
}

void PlayScript::Start() {
    Input::multiTouchEnabled = true;
    CubeManager = Find("Scripts");
    RateWH = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);

    SelNewVer = MenuScript::SelNewVer;
    SelThemes0 = MenuScript::SelThemes;
    // A theme outside the table has no chosen level; reading past the table would be undefined.
    const bool themeInTable = SelThemes0 >= 0 && SelThemes0 < MenuScript::kSelLevelCount;
    SelLevel0 = themeInTable ? MenuScript::SelLevel[SelThemes0] : 0;
    SelLevel1 = LevelNumber(SelThemes0, SelNewVer, SelLevel0);
    if (PlaysLevelSet()) {
        SelLevel0 = LevelSetIndex();
        SelLevel1 = SelLevel0 + 1;
    }

    InitFinalDialog();
    InitGuiPanel();

    ProtectCameraFromWallClip::closestDistance1 = SelThemes0 == 0 ? 17.0f : SelThemes0 == 1 ? 18.0f : 19.0f;
    FreeLookCam::RotYVal = -5.0f;
    FreeLookCam::RotXVal = 0.0f;

    ReadRecord(SelThemes0, SelLevel0);

    ReshuffleCount = 3;
    HintCount = 5;
    if (SelLevel1 > 100) {
        ReshuffleCount = 1;
        HintCount = 1;
    }

    GameOverType = 0;
    RunStep = kStepStart;
    StartScript::BannerViewCloseFlag = true;

    if (!_camPlayer) {
        if (Camera* main = MainCamera()) _camPlayer = main->owner;
    }
    input._camPlayer = _camPlayer;
    input.CubeManager = CubeManager;

    PauseCard = Find("MenuPanel/Canvas/PauseCard");
    if (Object* card = PauseCard.get()) card->SetActive(false);
    seenAppLeaves_ = Attention::leaveCount();
    // A continued level is the one the selection now names; any other pending save is stale.
    continuing_ = std::move(PendingContinue::save);
    PendingContinue::save.reset();
}

void PlayScript::OnDestroy() {
    // The skin dies with this behaviour; the GUI must not keep pointing at it.
    if (GUI::skin == skin.get()) GUI::skin = nullptr;
    // The program is closing with the level in play (a scene change by a button sets leaving_). The
    // board may be gone already, so the last save is written again with the time and view of now.
    if (leaving_ || !lastSave_ || GameOverType != 0) return;
    if (!Paused) UpdateTimer();
    lastSave_->seconds = CurrentRunTime;
    lastSave_->distance = ProtectCameraFromWallClip::closestDistance1;
    if (const FreeLookCam* rig = Rig()) {
        lastSave_->look = rig->m_LookAngle;
        lastSave_->tilt = rig->m_TiltAngle;
    }
    lastSave_->hints = HintCount;
    lastSave_->reshuffles = ReshuffleCount;
    WriteLevelSave(*lastSave_);
    // The program may end right after this: the save must be on disk first.
    FlushLevelSave();
}

FreeLookCam* PlayScript::Rig() const {
    Object* o = Find("Cameras/FreeLookCameraRig");
    return o ? o->Get<FreeLookCam>() : nullptr;
}

MakeCube* PlayScript::Board() const {
    Object* o = CubeManager.get();
    return o ? o->Get<MakeCube>() : nullptr;
}

void PlayScript::SaveLevel() {
    MakeCube* board = Board();
    if (!board || !StartRunFlag || GameOverType != 0 || MakeCube::CardAmount <= 0) return;
    // Only once the board stands: before that there is nothing of this run to keep.
    if (board->RunStep != 1003) return;
    LevelSave save;
    save.source = PlayMode::Source;
    save.theme = SelThemes0;
    save.newThemes = SelNewVer;
    save.level = SelLevel0;
    save.levelNumber = SelLevel1;
    save.style = board->SelStyle;
    save.cells = board->OccupiedCells();
    save.undo = board->history.undoSteps();
    save.redo = board->history.redoSteps();
    save.seconds = CurrentRunTime;
    save.hints = HintCount;
    save.reshuffles = ReshuffleCount;
    save.distance = ProtectCameraFromWallClip::closestDistance1;
    if (const FreeLookCam* rig = Rig()) {
        save.look = rig->m_LookAngle;
        save.tilt = rig->m_TiltAngle;
    }
    WriteLevelSave(save);
    ownsSave_ = true;
    lastSave_ = save;
    savedUndo_ = save.undo.size();
    savedRedo_ = save.redo.size();
    savedTiles_ = MakeCube::CardAmount;
}

void PlayScript::SaveAfterMoves() {
    MakeCube* board = Board();
    if (!board || !StartRunFlag || GameOverType != 0 || board->RunStep != 1003) return;
    // The board as it stands when play begins is no move of the player's: it only sets the baseline.
    if (savedTiles_ < 0) {
        savedUndo_ = board->history.undoSteps().size();
        savedRedo_ = board->history.redoSteps().size();
        savedTiles_ = MakeCube::CardAmount;
        return;
    }
    if (board->history.undoSteps().size() == savedUndo_ && board->history.redoSteps().size() == savedRedo_ &&
        MakeCube::CardAmount == savedTiles_)
        return;
    SaveLevel();
}

void PlayScript::ForgetSave() {
    leaving_ = true;
    lastSave_.reset();
    if (ownsSave_) DeleteLevelSave();
    ownsSave_ = false;
}

bool PlayScript::ApplyContinue() {
    LevelSave save = std::move(*continuing_);
    continuing_.reset();
    MakeCube* board = Board();
    std::string why = "the play scene has no board";
    if (board && board->RestoreCells(save.cells, why)) {
        board->history.Restore(save.undo, save.redo);
        HintCount = save.hints;
        ReshuffleCount = save.reshuffles;
        continuedSeconds_ = save.seconds;
        ContinuedLevel = true;
        CurrentRunTime = save.seconds;
        FinalTimeFormatted = MinuteSecondText(CurrentRunTime);
        continuedView_ = {save.distance, save.look, save.tilt};
        ownsSave_ = true;
        Log::Info(fmt::format("resume: continuing level {} with {} tiles at {:.1f} s", SelLevel1,
                              save.cells.size(), save.seconds));
        return true;
    }
    // Never block the game: the save goes aside for a look later, and the level starts afresh.
    const std::string path = LevelSavePath();
    std::string moveError;
    FlushLevelSave();
    const std::string moved = path.empty() ? std::string() : MoveFileAside(path, moveError);
    Log::Error(fmt::format("resume: the saved level does not fit level {} ({}); {}playing it afresh",
                           SelLevel1, why,
                           moved.empty() ? std::string() : "moved the save to " + moved + "; "));
    return false;
}

void PlayScript::InitFinalDialog() {
    FinalDialogObject = Find("MenuPanel/Canvas/FinalPanel");
    FinalTimeText = Find("MenuPanel/Canvas/FinalPanel/TimeText");
    SetText(FinalTimeText, "");
    if (Object* dialog = FinalDialogObject.get()) dialog->SetActive(false);
}

void PlayScript::InitGuiPanel() {
    const std::string top = kTopPath, left = kLeftPath;
    LevelText = Find(top + "LevelText");
    TilesText = Find(top + "TilesText");
    TimeText = Find(top + "TimeText");
    BestText = Find(top + "BestText");
    for (const ObjectRef* r : {&LevelText, &TilesText, &TimeText, &BestText}) SetText(*r, "");
    UndoButton = Find("MenuPanel/Canvas/MenuPanel/UndoButton");
    RedoButton = Find("MenuPanel/Canvas/MenuPanel/RedoButton");
    HintButton = Find(left + "HintButton");
    ReshuffleButton = Find(left + "ReshuffleButton");
    HintCountText = Find(left + "HintButton/Text");
    ReshuffleCountText = Find(left + "ReshuffleButton/Text");
    SetInteractable(HintButton, true);
    SetInteractable(ReshuffleButton, true);

    Log::Info(fmt::format("RateWH {}", RateWH));
    ShiftForWideScreen();
    laidOutWidth_ = Screen::width;
    laidOutHeight_ = Screen::height;
}

void PlayScript::FollowScreenShape() {
    if (Screen::width == laidOutWidth_ && Screen::height == laidOutHeight_) return;
    laidOutWidth_ = Screen::width;
    laidOutHeight_ = Screen::height;
    if (Screen::width <= 0 || Screen::height <= 0) return;
    RateWH = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    ArrangeHud(Find("MenuPanel/Canvas"), Screen::width, Screen::height);
    ShiftForWideScreen();
}

void PlayScript::ShiftForWideScreen() {
    // Very wide (phone-shaped) screens: keep the controls off the rounded corners and the notch.
    if (RateWH > 2.0f) {
        const float h = static_cast<float>(Screen::height);
        if (Object* panel = Find("MenuPanel/Canvas/MenuPanel")) {
            for (const ObjectRef& c : panel->children()) {
                if (RectTransform* rt = RectOf(c.get())) {
                    Vector2 p = rt->position();
                    rt->SetPosition({p.x, p.y + (h / -1125.0f) * 45.0f});
                }
            }
        }
        if (Object* column = Find("MenuPanel/Canvas/MenuPanel/LeftObject")) {
            for (const ObjectRef& c : column->children()) {
                if (RectTransform* rt = RectOf(c.get())) {
                    Vector2 p = rt->position();
                    rt->SetPosition({p.x + (h / 2436.0f) * 135.0f, p.y});
                }
            }
        }
    }
}

void PlayScript::ReadRecord(int theme, int levelIndex) {
    RecordTime = PlaysLevelSet() ? ReadLevelSetBestTime(levelIndex) : ReadBestTime(theme, levelIndex);
    RecordTimeFormatted = MinuteSecondText(RecordTime);
}

void PlayScript::WriteRecord(int theme, int levelIndex, float seconds) {
    const RecordResult result = PlaysLevelSet() ? WriteLevelSetRecord(levelIndex, seconds)
                                                : cubi::WriteRecord(theme, levelIndex, seconds);
    if (result == RecordResult::kTooFast) return;
    NewRecord = result == RecordResult::kNewBest;
    RecordTimeFormatted = MinuteSecondText(seconds);
}

void PlayScript::CreateExpFinal() {
    Object* cam = Find(kRigCameraPath);
    Object* fx = Instantiate("Playing/Eff_Heal_1_loop", {0, 0, 0});
    SeledExpFinal = fx;
    ExpFinalTime = kExpFinalSeconds;
    if (fx && cam) {
        fx->SetParent(cam);
        fx->SetLocalPosition({0, 0, 6});
    }
}

void PlayScript::StopExpFinal() {
    ExpFinalTime = -1.0f;
    Object* fx = SeledExpFinal.get();
    if (!fx || !fx->particles) return;
    // The last stars finish their flight; then nothing moves behind the dialog and the screen can rest.
    fx->particles->Stop();
    Destroy(fx, fx->particles->startLifetime);
}

void PlayScript::ShowFinalDialog() {
    Object* dialog = FinalDialogObject.get();
    if (dialog) dialog->SetActive(true);
    SetText(FinalTimeText, FinalTimeFormatted);
    // The best time as stored now, so a run that set it shows the same time twice, with the badge.
    const float best = ReadBestTime(SelThemes0, SelLevel0);
    if (dialog) {
        if (Object* text = dialog->FindChild("BestTimeText"))
            SetText(text, IsShownBestTime(best) ? MinuteSecondText(best) : std::string("--:--"));
        if (Object* badge = dialog->FindChild("RecordBadge")) badge->SetActive(NewRecord);
    }
}

void PlayScript::Update() {
    const float dt = Time::deltaTime;
    if (GameOverType == 0 && StartRunFlag && MakeCube::FinalFlag) {
        RunStep = kStepCleared;
        GameOverType = 1;
        return;
    }
    if (KeyBusyTime >= 0) KeyBusyTime -= dt;
    if (BusyTime >= 0) BusyTime -= dt;
    if (ExpFinalTime > 0 && (ExpFinalTime -= dt) <= 0) StopExpFinal();
    if (input.MoveEnableTime >= 0) input.MoveEnableTime -= dt;

    // A press moves the distance at a steady speed for half a second, whatever the frame rate: the
    // share of each frame is its part of the press's time, the last frame only what is left of it.
    float& distance = ProtectCameraFromWallClip::closestDistance1;
    if (SetZoomOutTime > 0) {
        const float share = std::min(dt, SetZoomOutTime);
        SetZoomOutTime -= dt;
        if (distance < 30) distance = std::min(distance + kZoomButtonSpeed * share, 30.0f);
    }
    if (SetZoomInTime > 0) {
        const float share = std::min(dt, SetZoomInTime);
        SetZoomInTime -= dt;
        if (distance > 8) distance = std::max(distance - kZoomButtonSpeed * share, 8.0f);
    }

    if (StepCount >= 0) StepCount -= dt;
    RunSteps(StepCount > 0);
    FollowScreenShape();

    FollowAppState();
    if (Paused) {
        // Any key, click or tap brings the level back; nothing else reaches the game meanwhile.
        bool touched = false;
        for (int i = 0; i < Input::touchCount(); ++i)
            touched |= Input::GetTouch(i).phase == TouchPhase::Began;
        if (Input::anyKeyDown() || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || touched)
            Resume();
        return;
    }

    // The desktop's Escape is the phone's back key: it leaves the level like the exit button.
    if (Input::GetKeyDown(Key::Escape)) OnButtonExit();
    CheckComfortKeys();
    SaveAfterMoves();

    if (StartRunFlag && BusyTime <= 0) {
        input.CheckKeyboard();
        input.Checkray(StartRunFlag);
        input.CheckMouse();
        input.CheckTouch();
    }
}

void PlayScript::RunSteps(bool waiting) {
    switch (RunStep) {
        case kStepStart:
            SendMessage(CubeManager.get(),
                        PlaysLevelSet() ? LevelSetStartMessage() : "Start" + std::to_string(SelThemes0),
                        SelLevel0);
            if (continuing_) ApplyContinue();
            StepCount = 1.5f;
            GameOverType = 0;
            RunStep = kStepWaitBoard;
            break;
        case kStepWaitBoard:
            if (waiting) break;
            StepCount = 6.3f;
            GameOverType = 0;
            RunStep = kStepWaitReady;
            break;
        case kStepWaitReady:
            if (!MakeCube::StartFlag && waiting) break;
            StepCount = -1.0f;
            StartRunFlag = true;
            BusyTime = 0.1f;
            GameOverType = 0;
            RunStep = kStepPlaying;
            // A continued level opens on the view it was left with, once the start-up turn is over.
            if (continuedView_) {
                ProtectCameraFromWallClip::closestDistance1 = continuedView_->distance;
                FreeLookCam::RotXVal = 0.0f;
                FreeLookCam::RotYVal = 0.0f;
                if (FreeLookCam* rig = Rig()) rig->SnapTo(continuedView_->look, continuedView_->tilt);
                continuedView_.reset();
            }
            break;
        case kStepCleared: {
            GameOverType = 1;
            StartScript::BannerViewReloadFlag = true;
            // A finished level is not continued.
            if (ownsSave_) DeleteLevelSave();
            ownsSave_ = false;
            lastSave_.reset();
            const float bestBefore = RecordTime;
            WriteRecord(SelThemes0, SelLevel0, CurrentRunTime);
            // Beating a best time gets the brighter fanfare instead of the plain one; a first clear
            // sets a best time but beats none.
            const bool beaten =
                IsShownBestTime(bestBefore) && ReadBestTime(SelThemes0, SelLevel0) < bestBefore;
            PlaySfx(beaten ? Sfx::NewRecord : Sfx::Clear);
            SoundDirector::DuckMusic();
            CreateExpFinal();
            StepCount = 1.2f;
            RunStep = kStepWaitDialog;
            break;
        }
        case kStepWaitDialog:
            // The dialog shows only once the record is on disk, so a player who sees it keeps it.
            if (waiting || Prefs::Saving()) break;
            GameOverType = 2;
            ShowFinalDialog();
            StartRunFlag = true;
            StepCount = -1.0f;
            RunStep = kStepDialog;
            break;
        default:
            break;
    }
}

void PlayScript::OnGUI() {
    GUI::skin = skin.get();
    // A continued level's timer goes on from the time it was saved with.
    if (!StartRunFlag) StartRunTime = Clock() - continuedSeconds_;
    ShowUI();
}

void PlayScript::ShowUI() {
    SetHintGuiPanel();
    SetReshuffleGuiPanel();
    UpdateTimer();
    SetText(LevelText, std::to_string(SelLevel1));
    SetText(TilesText, std::to_string(MakeCube::CardAmount));
    SetText(TimeText, FinalTimeFormatted);
    SetText(BestText, IsShownBestTime(RecordTime) ? RecordTimeFormatted : std::string());

    const bool playable = StartRunFlag && GameOverType == 0;
    for (const ObjectRef& b : playOnlyButtons)
        if (Object* o = b.get())
            if (Image* img = o->Get<Image>()) img->color.a = playable ? 1.0f : kPlayOnlyFadedAlpha;
    // Undo and redo also fade while there is nothing for them to do.
    if (const MakeCube* board = Board()) {
        auto fade = [](Object* o, bool can) {
            if (Image* img = o ? o->Get<Image>() : nullptr; img && !can) img->color.a = kPlayOnlyFadedAlpha;
        };
        fade(UndoButton.get(), board->history.CanUndo());
        fade(RedoButton.get(), board->history.CanRedo());
    }
}

void PlayScript::SetHintGuiPanel() {
    if (HintCounto == HintCount) return;
    SetText(HintCountText, std::to_string(HintCount));
    if (HintCount == 0) {
        SetText(HintCountText, "");
        SetInteractable(HintButton, false);
    }
    HintCounto = HintCount;
}

void PlayScript::SetReshuffleGuiPanel() {
    if (ReshuffleCounto == ReshuffleCount) return;
    SetText(ReshuffleCountText, std::to_string(ReshuffleCount));
    if (ReshuffleCount == 0) {
        SetText(ReshuffleCountText, "");
        SetInteractable(ReshuffleButton, false);
    }
    ReshuffleCounto = ReshuffleCount;
}

void PlayScript::UpdateTimer() {
    if (GameOverType != 0 || Paused) return;
    const float d = Clock() - StartRunTime;
    if (d < kMaxTimerSeconds) CurrentRunTime = d;
    FinalTimeFormatted = MinuteSecondText(CurrentRunTime);
}

bool PlayScript::TakesPress() const {
    // The next frame lowers BusyTime before it reads input; CheckRayTime is lowered only by a frame whose
    // check it then refuses, so it must already have run out.
    return StartRunFlag && !Paused && BusyTime - Time::deltaTime <= 0 && input.CheckRayTime < 0 &&
           MakeCube::BusyTime <= 0 && MakeCube::RepTime <= 0;
}

bool PlayScript::Refuses() const {
    return !StartRunFlag || KeyBusyTime > 0 || GameOverType != 0;
}

void PlayScript::OnButtonHint() {
    if (Refuses()) return;
    KeyBusyTime = 0.5f;
    SendMessage(CubeManager.get(), "SetHint", 0);
}

void PlayScript::OnButtoReshuffle() {
    if (Refuses()) return;
    KeyBusyTime = 0.5f;
    SendMessage(CubeManager.get(), "SetReshuffle", 0);
}

void PlayScript::OnButtonZoomIn() {
    if (Refuses()) return;
    SetZoomInTime = 0.5f;
    KeyBusyTime = 0.5f;
}

void PlayScript::OnButtonZoomOut() {
    if (Refuses()) return;
    SetZoomOutTime = 0.5f;
    KeyBusyTime = 0.5f;
}

void PlayScript::OnButtonExit() {
    if (KeyBusyTime > 0) return;
    KeyBusyTime = 0.5f;
    ForgetSave();
    StartScript::InterstitialShowFlag = true;
    LoadScene(PlayReturnScene());
}

void PlayScript::OnButtonAgain() {
    if (KeyBusyTime > 0) return;
    ForgetSave();
    StartScript::InterstitialShowFlag = true;
    LoadScene("MainGame");
    KeyBusyTime = 0.5f;
}

void PlayScript::OnButtonUndo() {
    if (Refuses() || Paused) return;
    KeyBusyTime = 0.5f;
    SendMessage(CubeManager.get(), "SetUndo", 0);
}

void PlayScript::OnButtonRedo() {
    if (Refuses() || Paused) return;
    KeyBusyTime = 0.5f;
    SendMessage(CubeManager.get(), "SetRedo", 0);
}

void PlayScript::OnButtonPause() {
    if (KeyBusyTime > 0) return;
    Pause();
}

void PlayScript::OnButtonResume() {
    if (Paused) Resume();
}

void PlayScript::Pause() {
    if (Paused || !StartRunFlag || GameOverType != 0) return;
    UpdateTimer();  // before Paused is set, which stops the timer where it stands
    Paused = true;
    if (Object* card = PauseCard.get()) {
        card->SetActive(true);
        if (Object* info = card->FindChild("Panel/Info"))
            SetText(info, fmt::format("LEVEL {} - {}", SelLevel1, FinalTimeFormatted));
    }
    SaveLevel();
    Log::Info(fmt::format("paused at {}", FinalTimeFormatted));
}

void PlayScript::Resume() {
    Paused = false;
    if (Object* card = PauseCard.get()) card->SetActive(false);
    StartRunTime = Clock() - CurrentRunTime;
    // The key or tap that resumed does nothing else.
    KeyBusyTime = 0.3f;
    BusyTime = 0.1f;
    Log::Info("resumed");
}

void PlayScript::FollowAppState() {
    const unsigned leaves = Attention::leaveCount();
    if (leaves == seenAppLeaves_) return;
    seenAppLeaves_ = leaves;
    Pause();
}

void PlayScript::CheckComfortKeys() {
    const bool ctrl = Input::GetKey(Key::Ctrl);
    const bool shift = Input::GetKey(Key::Shift);
    if ((ctrl && shift && Input::GetKeyDown(Key::Z)) || (ctrl && Input::GetKeyDown(Key::Y)))
        OnButtonRedo();
    else if ((ctrl && !shift && Input::GetKeyDown(Key::Z)) || Input::GetKeyDown(Key::Backspace))
        OnButtonUndo();
    if (Input::GetKeyDown(Key::P)) OnButtonPause();
}

}  // namespace cubi::play
