// Taps are fed between frames like a mouse's: press, release one frame later, then a pause.
#include "app/demo_driver.h"

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/input/input.h"

namespace cubi {
namespace {
constexpr float kPauseBetweenTaps = 0.45f;
constexpr float kPauseBetweenPairs = 0.6f;
}  // namespace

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
    if (cooldown_ > 0 || !ready) return false;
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
    Input::FeedPointerPosition(point);
    Input::FeedPointerButton(0, true);
    releasePending_ = true;
    return true;
}

}  // namespace cubi
