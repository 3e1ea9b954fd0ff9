// A level preview: on "CreateLevel" (a level of the theme) or "CreateLevelRandom" (a level of the random
// set) it decodes the layout and builds one plain cube per tile cell in front of its preview camera; on
// "RemoveCube" it takes them away again. Attached to a preview camera object ("L1 Camera", and on the
// random grid one per cell up to "L9 Camera"); the cubes hang under "MjMastObj" + the preview number.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "selection/preview_layout.h"

namespace cubi {

class QuickShowProc : public Behaviour {
  public:
    static constexpr int kMaxCubes = 500;

    QuickShowProc();
    void Start() override;
    // A turned phone or a resized window changes the view's shape: the shown shape is framed again.
    void LateUpdate() override;

    void CreateLevel(int level);
    // A level of the random set, whatever the theme; -1 builds nothing.
    void CreateLevelRandom(int level);
    void RemoveCube(int ignored);
    void CopyLevelBuffer0(int theme, int level);
    void CreateCube(int ignored);
    float CaleLocPointX(int x, int z, bool flag) const;
    float CaleLocPointY(int y) const;
    float CaleLocPointZ(int z) const;

    ObjectRef target;  // set in the scene: the centre of the miniature
    ObjectRef MjMastObj;
    int Sid = 0;
    int SelThemes = 0;
    bool SelNewVer = false;
    std::vector<ObjectRef> childCubeObj;
    // The decoded shape and its extents (DefMaxX/Y/Z, CardDefAmount) live in the layout record.
    std::unique_ptr<PreviewLayout> layout;
    float MasterStepX = 0.8f, MasterStepY = 0.8f, MasterStepZ = 0.8f;

    int DefMaxX() const { return layout->DefMaxX; }
    int DefMaxY() const { return layout->DefMaxY; }
    int DefMaxZ() const { return layout->DefMaxZ; }
    int CardDefAmount() const { return layout->CardDefAmount; }
    int childCubeObjLoc(int x, int y, int z) const { return layout->cells[x][y][z]; }

  private:
    // Turns the preview camera to the miniature's centre and widens or narrows its view to hold it all.
    void FrameShape(int made);

    int framedCubes_ = 0;        // cubes the view was last framed for; 0 when nothing is shown
    float framedAspect_ = 0.0f;  // the view's shape then
};

}  // namespace cubi
