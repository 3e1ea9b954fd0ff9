// The play controller of the scene "MainGame": starts the board for the chosen level, runs the timer,
// hands the frame's input to the play input, watches for the end of the level, stores the record and
// opens the final dialog. It also owns the scene's button handlers and fills the heads-up display.
//
// The allowances HintCount and ReshuffleCount are class-level state shared with the board and live with
// the rest of the shared state (frontend/state/play_state.h). This behaviour has the same name and derives
// from that state class, so PlayScript::HintCount means the one shared value everywhere.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/state/play_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/gui.h"
#include "play/level_resume.h"
#include "play/play_input.h"

namespace cubi {
class FreeLookCam;
class MakeCube;
class Label;
class Button;
}  // namespace cubi

namespace cubi::play {

class PlayScript : public Behaviour, public cubi::PlayScript {
  public:
    PlayScript();
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    // Button handlers
    void OnButtonHint();
    void OnButtoReshuffle();
    void OnButtonZoomIn();
    void OnButtonZoomOut();
    void OnButtonExit();
    void OnButtonAgain();
    // Take back the last move, bring it back again, and pause the level behind a card.
    void OnButtonUndo();
    void OnButtonRedo();
    void OnButtonPause();
    void OnButtonResume();

    // Set in the scene
    std::shared_ptr<GUISkin> skin;
    ObjectRef _camPlayer;  // the camera object taps are cast through

    ObjectRef CubeManager;  // the board object "Scripts"
    float RateWH = 0.0f;
    bool SelNewVer = false;
    int SelThemes0 = 0;
    int SelLevel0 = 0;
    int SelLevel1 = 0;  // level number shown to the player
    int RunStep = 0;
    float StepCount = 0.0f;
    int GameOverType = 0;  // 0 running or starting, 1 cleared (effect playing), 2 final dialog shown
    bool StartRunFlag = false;
    float BusyTime = 0.5f;
    float KeyBusyTime = 0.5f;
    float SetZoomInTime = 0.0f;
    float SetZoomOutTime = 0.0f;
    float StartRunTime = 0.0f;
    float CurrentRunTime = 0.0f;
    std::string FinalTimeFormatted;
    float RecordTime = 0.0f;
    std::string RecordTimeFormatted;
    ObjectRef FinalDialogObject;
    ObjectRef FinalTimeText;
    ObjectRef SeledExpFinal;
    float ExpFinalTime = -1.0f;   // seconds the fountain still streams; negative once stopped
    bool NewRecord = false;       // this run set the level's best time
    bool Paused = false;          // the tiles are hidden behind the pause card and the timer stands
    bool ContinuedLevel = false;  // the level goes on from its save instead of afresh
    ObjectRef PauseCard;          // "MenuPanel/Canvas/PauseCard"

    PlayInput input;

    // Buttons that act only while a level is being played (hint, reshuffle, zoom); set in the scene.
    // They are drawn faded while they would refuse, so the player sees when they can act.
    std::vector<ObjectRef> playOnlyButtons;

    // Heads-up display (found by path at start-up)
    ObjectRef LevelText, TilesText, TimeText, BestText;
    ObjectRef HintButton, ReshuffleButton;
    ObjectRef UndoButton, RedoButton;
    ObjectRef HintCountText, ReshuffleCountText;
    int HintCounto = -1;
    int ReshuffleCounto = -1;

    // Steps of the controller
    static constexpr int kStepStart = 1000;
    static constexpr int kStepWaitBoard = 1001;
    static constexpr int kStepWaitReady = 1006;
    static constexpr int kStepPlaying = 1007;
    static constexpr int kStepCleared = 10000;
    static constexpr int kStepWaitDialog = 10001;
    static constexpr int kStepDialog = 10002;

    // Whether a press fed for the next frame would be taken as a tap: play runs, no hold-off is pending
    // and the board takes taps. For drivers that tap as a player would, at a player's pace.
    bool TakesPress() const;

    // The clock the timer counts with: advances with every frame's unscaled time, never sleeps.
    static float Clock();

    void InitFinalDialog();
    void InitGuiPanel();
    void ReadRecord(int theme, int levelIndex);
    void WriteRecord(int theme, int levelIndex, float seconds);
    void CreateExpFinal();
    void StopExpFinal();
    void ShowFinalDialog();
    void ShowUI();
    void SetHintGuiPanel();
    void SetReshuffleGuiPanel();
    void UpdateTimer();

    // Writes the level in progress to its save file (nothing before play begins or after the end).
    void SaveLevel();

  private:
    bool Refuses() const;  // the play-only buttons' refusal rule
    void Pause();
    void Resume();
    // Ctrl+Z or Backspace, Ctrl+Shift+Z or Ctrl+Y, P.
    void CheckComfortKeys();
    // The window lost focus or the program went to the background since the last frame.
    void FollowAppState();
    // Rebuilds the continued level on the board, right after its start message; false when it does
    // not fit, and the level is then played afresh.
    bool ApplyContinue();
    // Saves again when a move changed the board.
    void SaveAfterMoves();
    // Leaving the level by a button: the save is no longer wanted.
    void ForgetSave();
    MakeCube* Board() const;
    FreeLookCam* Rig() const;
    struct View {
        float distance, look, tilt;
    };
    std::optional<View> continuedView_;
    std::optional<LevelSave> continuing_;
    std::optional<LevelSave> lastSave_;  // what was last written, for the save at quit
    float continuedSeconds_ = 0.0f;
    bool ownsSave_ = false;  // the save file on disk is this level's
    bool leaving_ = false;
    unsigned seenAppLeaves_ = 0;
    std::size_t savedUndo_ = 0, savedRedo_ = 0;
    int savedTiles_ = -1;
    void ShiftForWideScreen();
    // A window resized or a phone turned: the controls are laid out again for the new shape.
    void FollowScreenShape();
    int laidOutWidth_ = 0, laidOutHeight_ = 0;
    void RunSteps(bool waiting);
};

// Text of a canvas label at an object, or null.
Label* LabelOf(const ObjectRef& ref);
Button* ButtonOf(const ObjectRef& ref);

}  // namespace cubi::play
