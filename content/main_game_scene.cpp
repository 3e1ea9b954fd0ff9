// The play scene "MainGame": the board on "Scripts" with the parents of its tiles and paths, and the
// play scene's rig, display, controller and effects around it.
#include "board/make_cube.h"
#include "content/content.h"
#include "content/main_game_play.h"
#include "frontend/menu_script.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render_backend.h"

namespace cubi {

void RegisterMainGameScene() {
    World::Current().RegisterScene("MainGame", [](World& w) {
        // The board expects both parents at the origin, unrotated and unscaled.
        w.Create("MjMastObj");
        w.Create("PathMastObj");
        w.Create("Scripts")->Add<MakeCube>();
        // The tiles come in before their faces show: the faces' page decodes meanwhile, so the frame that
        // first shows them does not wait for it.
        PrepareArt({StyleFacesPicture(MenuScript::SelStyle)});
        AddMainGamePlayContent(w);
    });
}

}  // namespace cubi
