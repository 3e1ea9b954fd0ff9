// Level numbers over the random grid's cells: the screen itself shows only the miniatures, so each
// cell gets the number of the level it starts (none past the end of the set), kept in step with the
// page as it turns.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi {

class RandomCellNumbers : public Behaviour {
  public:
    static constexpr int kCells = 9;

    ObjectRef screen;  // the object with the random-level screen
    ObjectRef numbers[kCells];

    void Start() override;
    void LateUpdate() override;
};

}  // namespace cubi
