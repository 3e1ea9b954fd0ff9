// The level page screen "LevelSingle": one level of the current theme per page, shown as a miniature
// preview, with paging buttons, the level number and best time, and the tap on the preview that starts
// the level. The statics (level counts per theme, the records of the theme on screen) are shared state
// and keep their values across scene loads.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/ray.h"
#include "platform/physics/physics.h"
#include "selection/page_steps.h"

namespace cubi {

class Label;

class LevelSingleScript : public Behaviour {
  public:
    static constexpr int kRecordSlots = 250;

    static int MaxLevelTab[3];  // levels per classic theme
    static int MaxLevelNew[3];  // levels per new theme, indexed by theme - 10
    static int RunStep;
    static float RecordTime[kRecordSlots];
    static int RecordCount[kRecordSlots];

    // Steps of the screen's step machine.
    static constexpr int kStepBuild = selection::page_step::kBuild;
    static constexpr int kStepWaitFirstPreview = selection::page_step::kWaitPreviews;
    static constexpr int kStepIdle = selection::page_step::kIdle;
    static constexpr int kStepPageBack = selection::page_step::kPageBack;
    static constexpr int kStepPageForward = selection::page_step::kPageForward;
    static constexpr int kStepLeave = selection::page_step::kLeave;
    static constexpr int kStepLeft = selection::page_step::kLeft;
    static constexpr int kMaxCameras = 10;

    LevelSingleScript();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Button handlers
    void OnButtonLeft();
    void OnButtonFastLeft();
    void OnButtonRight();
    void OnButtonFastRight();
    void OnButtonMenu();
    // The keyboard's tap on the preview: plays the level shown, as a tap on its shape does.
    void PlayShownLevel();

    int SelThemes = 0;
    bool SelNewVer = false;
    int SelPage = 0;
    bool SetChangeFlag = false;
    int MaxLevel = 0;
    const int LCamPosMax = 1;
    ObjectRef LCamManager[kMaxCameras];
    ObjectRef _CamObjPlayer;  // set in the scene: the camera taps are cast through
    float _fDistance = 200.0f;
    Ray _ray;
    RaycastHit _rayhit;
    ObjectRef UiMessage;
    ObjectRef MenuLeftObj, MenuRightObj, MenuHomeObj;
    float BusyTime = 0.0f;
    float StepCount = 0.0f;
    float RateWH = 0.0f;

    // The label text for a page: the level number, and the best time when there is one.
    std::string MessageText() const;

  private:
    void InitPanel();
    void ReadSetting();
    void WriteSetting();
    void ReadRecord(int theme);
    void ShowNameAndArrow();
    void CreateAllCube(int page);
    void RemoveAllCube();
    void CheckObjectRay();
    void StartShownLevel();
    void Turn(int newPage, bool markChange, int step);

    int markersWidth_ = 0, markersHeight_ = 0;  // the screen the markers were placed for
};

}  // namespace cubi
