// Taps are fed between frames like a mouse's: press, release one frame later, then a pause.
#include "app/demo_driver.h"

#include <string>

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace cubi {
namespace {
constexpr float kPauseBetweenTaps = 0.45f;
constexpr float kPauseBetweenPairs = 0.6f;
constexpr float kPauseOnScreens = 1.5f;  // long enough to see each screen before it is left

// The centre of an active UI element on screen.
std::optional<Vector2> CentreOf(const char* path) {
    Object* o = Find(path);
    RectTransform* r = o ? RectOf(o) : nullptr;
    if (!r) return std::nullopt;
    const Rect rect = r->ScreenRect();
    return Vector2{rect.x + rect.width / 2, rect.y + rect.height / 2};
}

}  // namespace

std::optional<Vector2> DemoDriver::ScreenTap() const {
    const std::string& scene = World::Current().activeScene();
    if (scene == "Menu") return CentreOf("MenuCanvas/MenuObjects/PlayPanel/PbPlay0");
    if (scene == "LevelSingle") {
        Object* cam = Find("L1 Camera");
        Object* cube = Find("Cube_Box(Clone)");
        if (!cam || !cam->camera || !cube) return std::nullopt;
        const Vector3 p = cam->camera->WorldToScreenPoint(cube->position());
        return Vector2{p.x, p.y};
    }
    if (scene == "MainGame") return CentreOf("MenuPanel/Canvas/FinalPanel/ExitButton");
    return std::nullopt;
}

void DemoDriver::Press(Vector2 point) {
    Input::FeedPointerPosition(point);
    Input::FeedPointerButton(0, true);
    releasePending_ = true;
}

bool DemoDriver::FeedInput(float dt) {
    if (!enabled_) return false;
    if (releasePending_) {
        Input::FeedPointerButton(0, false);
        releasePending_ = false;
        return true;
    }
    cooldown_ -= dt;
    MakeCube* board = FindBoard();
    // TakesTaps also follows the view's motion, so it is asked every frame.
    const bool ready = board && TakesTaps(*board);
    if (cooldown_ > 0) return false;
    if (auto at = ScreenTap()) {
        Press(*at);
        cooldown_ = kPauseOnScreens;
        return true;
    }
    if (!ready) return false;
    Vector2 point;
    if (plan_) {
        Object* second = TileAt(*board, plan_->b.x, plan_->b.y, plan_->b.z);
        Camera* camera = MainCamera();
        auto aim = second && camera ? ProbeTapPoint(*camera, *second) : std::nullopt;
        point = aim ? *aim : plan_->pointB;
        plan_.reset();
        cooldown_ = kPauseBetweenPairs;
    } else {
        std::vector<ProbeTile> tiles = ProbeTilesOf(*board);
        auto pairs = ProbeFreePairs(tiles);
        if (pairs.empty()) return false;  // the board re-deals by itself
        plan_ = FindTappablePair(*board, tiles, pairs);
        if (!plan_) plan_ = TurnViewForPair(*board, tiles, pairs);
        if (!plan_) return false;
        point = plan_->pointA;
        cooldown_ = kPauseBetweenTaps;
    }
    Press(point);
    return true;
}

}  // namespace cubi
