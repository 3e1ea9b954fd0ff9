// The challenge grid "LevelChallenge": pages of 20 balls (4 columns, 5 rows) over the challenge ladder,
// each ball a frame with its level number in digit objects. Levels unlock one by one: every ball up to
// the highest unlocked level shows its best time under its number, every later one a lock. Touches are
// read in world coordinates of the scene's main orthographic camera: an unlocked ball starts its level,
// the markers turn the page (wrapping round) or go back to the menu.
//
// The statics (step, best times) are shared state in frontend/state/level_challenge_state.h; this behaviour
// derives from that class, so LevelChallengeScript::RunStep is the one shared value everywhere.
#pragma once

#include <string>

#include "frontend/state/level_challenge_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/quaternion.h"

namespace cubi::selection {

class LevelChallengeScript : public Behaviour, public cubi::LevelChallengeScript {
  public:
    static constexpr int kCols = 4;
    static constexpr int kRows = 5;
    static constexpr int kBallsPerPage = kCols * kRows;
    static constexpr int kTimeChars = 6;  // slots per cell; the time text uses five, the lock the first
    static constexpr int kStoredLevels = 500;

    static constexpr int kStepBuild = 1000;
    static constexpr int kStepWaitTouches = 1001;
    static constexpr int kStepIdle = 1002;
    static constexpr int kStepLeave = 9900;
    static constexpr int kStepLeft = 9999;

    static constexpr int kTouchNothing = 0;
    static constexpr int kTouchBall = 1;
    static constexpr int kTouchLeft = 2;
    static constexpr int kTouchRight = 3;
    static constexpr int kTouchMenu = 4;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void ReadRecord();
    void ShowNameAndArrow();
    void InitValBall(int page);
    void InitPutBall(int page);
    void PutABall(int x, int y, int ignored, int flag);
    void ShowAUseTime(int x, int y, int ignored, int number, int flag);
    void ShowALock(int x, int y, int flag);
    void ShowAllBall(int flag);
    void TouchOneProc(float screenX, float screenY);
    int GetTouchObjXY(float x, float y);
    float CalePosX(int x) const;
    float CalePosY(int y) const;
    // The digits a best time shows: minutes and seconds, truncated, each at least two digits, hours
    // counted into the minutes; only the first five characters are drawn (6000 s gives "100:0").
    static std::string UseTimeText(float seconds);

    int DefMaxX = kCols, DefMaxY = kRows;
    float FrameWidth = 1.1f, FrameHeight = 1.1f;
    int DefMaxLevelB = 0;
    int SelPage = 0, SelPageMax = 0;
    int RunMaxLevel = 0;
    int BallID[kCols + 2][kRows + 2] = {};  // level number (1-based) of the ball in a cell; 0 none
    ObjectRef childFrameObj[kCols][kRows];
    ObjectRef childNum0Obj[kCols][kRows], childNum1Obj[kCols][kRows], childNum2Obj[kCols][kRows];
    ObjectRef childTimeObj[kTimeChars][kCols][kRows];
    int SelFrameIdxX = -1, SelFrameIdxY = -1;
    int SelLevel = 0, SelThemes = 0;
    ObjectRef MenuNameObj, MenuLeftObj, MenuRightObj, MenuHomeObj;
    // Rotation of everything the screen creates. Never turned, so it is the identity: an all-zero
    // quaternion is no rotation at all.
    Quaternion quatAng = Quaternion::Identity();
    float StepCount = 0.0f, KeyBusyTime = 0.0f;
    bool StartRunFlag = false;
    int GameOverFlag = 0;

  private:
    // What a touch on the area with this code does (also the keyboard's paging); a ball code acts on
    // the ball SelFrameIdxX, SelFrameIdxY.
    void Act(int code);
    Object* PutDigit(const std::string& path, Vector3 at, float scale, float alpha);
};

}  // namespace cubi::selection
