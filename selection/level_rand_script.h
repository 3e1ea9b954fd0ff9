// The random-level screen "LevelRandom": pages of nine cells in a 3 x 3 grid over the 50 levels of the
// random set, each cell a miniature through its own preview camera. Touches are read in world
// coordinates of the scene's main orthographic camera: a cell starts its level, the markers turn the
// page (wrapping round), start a random level of the set, or go back to the menu.
//
// The statics (set size, step, records) are shared state in frontend/state/level_rand_state.h; this
// behaviour derives from that class, so LevelRandScript::RunStep is the one shared value everywhere.
#pragma once

#include "frontend/state/level_rand_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/quaternion.h"
#include "selection/page_steps.h"

namespace cubi::selection {

class LevelRandScript : public Behaviour, public cubi::LevelRandScript {
  public:
    static constexpr int kCells = 9;
    static constexpr int kMaxCameras = 10;

    static constexpr int kStepBuild = page_step::kBuild;
    static constexpr int kStepWaitCells = page_step::kWaitPreviews;
    static constexpr int kStepIdle = page_step::kIdle;
    static constexpr int kStepPageBack = page_step::kPageBack;
    static constexpr int kStepPageForward = page_step::kPageForward;
    static constexpr int kStepLeave = page_step::kLeave;
    static constexpr int kStepLeft = page_step::kLeft;

    // What a touch lands on: 1..9 a cell (1-based), or one of these.
    static constexpr int kTouchNothing = 0;
    static constexpr int kTouchLeft = 10002;
    static constexpr int kTouchRight = 10003;
    static constexpr int kTouchMenu = 10004;
    static constexpr int kTouchRandom = 10005;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ReadRecord(int theme);
    void ShowNameAndArrow();
    void CreateAllCube(int page);
    void RemoveAllCube();
    void TouchOneProc(float screenX, float screenY);
    int GetTouchObjXY(float x, float y) const;

    // Levels this screen serves for its theme: the set has an entry for theme 0 only.
    int LevelCount() const;

    int SelThemes = 0;
    int SelPage = 0;
    int LCamPosMax = kCells;
    ObjectRef LCamManager[kMaxCameras];
    // World centre (x, y) of each cell, in row order from the top left.
    float LCamPos[kCells][2] = {{-2, 2},    {0, 2},      {2, 2},     {-2, -0.4f}, {0, -0.4f},
                                {2, -0.4f}, {-2, -2.7f}, {0, -2.7f}, {2, -2.7f}};
    float LCamWidth2 = 0.85f;  // half width of a cell's touch area
    float LCamHeight2 = 1.0f;  // half height
    float FrameWidth = 1.5f;   // touch area of the paging markers
    float FrameHeight = 0.75f;
    ObjectRef MenuNameObj, MenuLeftObj, MenuRightObj, MenuHomeObj, MenuRandomObj;
    // Rotation of the title and the markers. Never turned, so it is the identity: an all-zero quaternion
    // is no rotation at all.
    Quaternion quatAng = Quaternion::Identity();
    float StepCount = 0.0f;
    float KeyBusyTime = 0.0f;

  private:
    // What a touch on the area with this code does (also the keyboard's paging).
    void Act(int code);
    void StartLevel(int level);
};

}  // namespace cubi::selection
