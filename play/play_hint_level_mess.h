// Bounces a level message: it drops 5 units, then climbs back. Started by raising the shared request
// flag (frontend/state/play_hint_level_mess_state.h), which this behaviour of the same name takes up and
// clears.
#pragma once

#include "frontend/state/play_hint_level_mess_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi::play {

class PlayHintLevelMess : public Behaviour, public cubi::PlayHintLevelMess {
  public:
    void Start() override;
    void Update() override;

    ObjectRef LevelMessText1;  // the object "LevelMess"
    int RunStep = 0;
    float RunTime = 0.0f;
    Vector3 NewPos;
};

}  // namespace cubi::play
