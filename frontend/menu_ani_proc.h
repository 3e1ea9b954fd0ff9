// The menu's tile showcase: a fixed level shape of decorative tiles with random faces, and the
// viewpoint that swings slowly from side to side around it while the menu is shown.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace cubi {

class Object;

class MenuAniProc : public Behaviour {
  public:
    static constexpr int kMaxTiles = 500;
    static constexpr int kSizeX = 30, kSizeY = 30, kSizeZ = 10;
    static const char* const TabDefName[34];

    // The target is needed at creation, when the viewpoint takes its place.
    explicit MenuAniProc(Object* target = nullptr);
    void Awake() override;
    void Start() override;
    void Update() override;

    // Decodes entry n of the first layout table, then places the tiles.
    void CreateLevel(int n);
    void CopyLevelBuffer(int n);
    void CopyLevelText(const std::string& text);
    void CreateCube();

    ObjectRef target;  // set in the scene: the centre the viewpoint looks at and turns around
    Vector3 TarPos;
    // [column][row][layer] holding '#' or '@' at a tile cell.
    using Grid = std::array<std::array<std::array<int, kSizeZ>, kSizeY>, kSizeX>;
    std::unique_ptr<Grid> childCubeObjLoc;
    std::vector<ObjectRef> childCubeObj;
    int DefMaxX = 0, DefMaxY = 0, DefMaxZ = 0;
    int CardDefAmount = 0;
    float MasterStepX = 0.27f, MasterStepY = 0.37f, MasterStepZ = 0.2f;
    float CamRotRTime = 0.0f;
    float CamRotLTime = 0.0f;
    Quaternion quatAng = Quaternion::Identity();

    int createdCount() const { return created_; }

  private:
    int created_ = 0;
};

}  // namespace cubi
