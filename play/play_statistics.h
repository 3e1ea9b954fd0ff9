// Counts the level being played into its statistics: a play when play begins (unless the level goes
// on from its save), then the hints and reshuffles as the allowances fall, an undo each time a step
// goes onto the board's redo stack, and the clear with its time. It only watches the controller and
// the board, so it changes nothing they do.
#pragma once

#include <cstddef>

#include "frontend/level_stats.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi::play {

class PlayStatistics : public Behaviour {
  public:
    ObjectRef play;   // the object of the play controller
    ObjectRef board;  // "Scripts"

    void Update() override;

  private:
    bool counting_ = false;
    bool cleared_ = false;
    StatsLevel level_;
    int hints_ = 0, reshuffles_ = 0;
    std::size_t redo_ = 0;
};

}  // namespace cubi::play
