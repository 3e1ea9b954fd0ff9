// Each game folder registers its own statics; this calls them all.
#include "content/game_statics.h"

#include "board/make_cube.h"
#include "frontend/game_statics.h"
#include "selection/selection_statics.h"

namespace cubi {

void RegisterGameStatics() {
    RegisterFrontendStatics();
    RegisterSelectionStatics();
    MakeCube::RegisterStatics();
}

}  // namespace cubi
