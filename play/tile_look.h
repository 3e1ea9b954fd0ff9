// The tint of every tile, so its state reads on every face and not by shading alone: free tiles in
// their own colours, blocked ones cooler and dimmer, the selected tile warm, a hinted pair glowing cyan
// like its markers, and a blocked tile that was tapped flashing red while it shakes.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace cubi {

class MakeCube;

namespace play {

inline constexpr Color kFreeTint{1.0f, 1.0f, 1.0f, 1};
inline constexpr Color kBlockedTint{0.60f, 0.68f, 0.86f, 1};
inline constexpr Color kSelectedTint{1.0f, 0.88f, 0.50f, 1};
inline constexpr Color kRefusedTint{1.0f, 0.38f, 0.34f, 1};
inline constexpr Color kHintTint{0.55f, 0.95f, 1.0f, 1};

// The tint of tile n of the board as it stands.
Color TileTint(const MakeCube& board, int tileNumber);

class TileLook : public Behaviour {
  public:
    ObjectRef board;  // the object holding the board
    void LateUpdate() override;
};

}  // namespace play
}  // namespace cubi
