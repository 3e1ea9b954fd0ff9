// The play controller's class-level state: the allowances the board spends on hints and reshuffles.
#pragma once

namespace cubi {

class PlayScript {
  public:
    static int HintCount;       // hints left in the current level
    static int ReshuffleCount;  // reshuffles left in the current level
};

}  // namespace cubi
