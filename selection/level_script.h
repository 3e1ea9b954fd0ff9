// The themed page screen "LevelThemed": one level of a classic theme per page, shown as a miniature
// through the preview camera. Unlike the level page screen it has no canvas buttons: 3D markers, hit
// by a ray through the scene's main camera, turn the page, start a random level of the theme or go
// back to the menu, and a press inside the preview's viewport starts the page's level. A marker hit
// wins over the viewport when both are under the pointer.
//
// The statics (level counts, the split of theme 0 over the tables, step, records) are shared state in
// levels/level_tables.h, which the board and the previews read too; this behaviour derives from that
// class, so LevelScript::RunStep is the one shared value everywhere.
#pragma once

#include "levels/level_tables.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/ray.h"
#include "platform/physics/physics.h"
#include "selection/page_steps.h"

namespace cubi::selection {

class LevelScript : public Behaviour, public cubi::LevelScript {
  public:
    static constexpr int kMaxCameras = 10;
    static constexpr int kMaxViewports = 8;

    static constexpr int kStepBuild = page_step::kBuild;
    static constexpr int kStepWaitPreview = page_step::kWaitPreviews;
    static constexpr int kStepIdle = page_step::kIdle;
    static constexpr int kStepPageBack = page_step::kPageBack;
    static constexpr int kStepPageForward = page_step::kPageForward;
    static constexpr int kStepLeave = page_step::kLeave;
    static constexpr int kStepLeft = page_step::kLeft;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    void ReadRecord(int theme);
    void ShowNameAndArrow();
    void CreateAllCube(int page);
    void RemoveAllCube();
    void Checkray();
    void CheckObjRay();

    // Levels of the screen's theme; 0 for a theme that is not a classic one.
    int LevelCount() const;

    int SelThemes = 0;
    int SelPage = 0;
    const int LCamPosMax = 1;
    ObjectRef LCamManager[kMaxCameras];
    // Bottom-left corner of each preview camera's viewport and the first one's size, in screen pixels.
    float LCamPosX[kMaxViewports] = {};
    float LCamPosY[kMaxViewports] = {};
    float LCamPosWidth = 0.0f;
    float LCamPosHeight = 0.0f;
    ObjectRef _camPlayer;  // set in the scene: the camera marker rays are cast through
    float _fDistance = 200.0f;
    Ray _ray;
    RaycastHit _rayhit;
    ObjectRef MenuLeftObj, MenuRightObj, MenuHomeObj;
    float BusyTime = 0.0f;
    float StepCount = 0.0f;
    float CheckRayTime = 0.0f;  // blocks presses for a moment after a marker hit

  private:
    void PlaceMarkers();
    void FollowScreenShape();
    void PageBack();
    void PageForward();
    void CheckKeys();
    void StoreViewports();
    void StartLevel(int level);

    int markersWidth_ = 0, markersHeight_ = 0;  // the screen the markers were placed for
};

}  // namespace cubi::selection
