// The challenge scene "LevelChallenge": the main orthographic camera the touches are read through and
// the controller that builds the ball grid. The markers wear arrow and home plates.
#include "content/content.h"
#include "content/mode_scene_parts.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "selection/level_challenge_script.h"
#include "selection/marker_look.h"
#include "selection/upright_fit.h"

namespace cubi {
namespace {
constexpr float kUprightMargin = 1.4f;  // a fifth of the content's width either side, clear of the top corner
}

void RegisterLevelChallengeScene() {
    World::Current().RegisterScene("LevelChallenge", [](World& w) {
        auto* fit = w.Create("UprightFit")->Add<UprightFit>();
        // From the markers at y -3 to the title at y 4.1, with a margin.
        AddModeMainCamera(w, {0, 0.6f}, 4.25f);
        AddModeSoundCorner(w);
        Object* controller = w.Create("LevelChallengeScript");
        auto* screen = controller->Add<selection::LevelChallengeScript>();
        // Upright, the balls (as wide as the title) fill the width but for a margin.
        fit->contentWidth = kUprightMargin * static_cast<float>(screen->DefMaxX) * screen->FrameWidth;
        auto* look = controller->Add<MarkerLook>();
        look->looks = {{"pblv_left(Clone)", "Level/mode_left", {1.3f, 0.8f}, true},
                       {"pblv_right(Clone)", "Level/mode_right", {1.3f, 0.8f}, true},
                       {"pblv_menu(Clone)", "Level/mode_menu", {0.8f, 0.8f}, true}};
    });
}

}  // namespace cubi
