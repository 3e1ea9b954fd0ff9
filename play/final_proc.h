// Drops a game-over sign into view and sets off an explosion. Entry points for the scene's bindings.
#pragma once

#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/quaternion.h"

namespace cubi {

class FinalProc : public Behaviour {
  public:
    FinalProc();
    void Update() override;

    void CreateFinalTime();
    void CreateGameOver();

    Object* sign() const { return resobj[0].get(); }
    bool animating() const { return StartGameOverAni; }

  private:
    std::array<ObjectRef, 8> resobj{};  // only entry 0 is used
    Quaternion quatAng{0, 0, 0, 0};     // all zero until set: used as no rotation
    bool StartGameOverAni = false;
};

}  // namespace cubi
