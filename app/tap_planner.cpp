// Tap planning against the live board, camera and play input.
#include "app/tap_planner.h"

#include <cmath>

#include "board/make_cube.h"
#include "board/path_follower.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "play/free_look_cam.h"
#include "play/play_script.h"

namespace cubi {
namespace {

FreeLookCam* ViewRig() {
    Object* o = Find("Cameras/FreeLookCameraRig");
    return o ? o->Get<FreeLookCam>() : nullptr;
}

}  // namespace

MakeCube* FindBoard() {
    Object* scripts = Find("Scripts");
    return scripts ? scripts->Get<MakeCube>() : nullptr;
}

Object* TileAt(const MakeCube& board, int x, int y, int z) {
    if (!InBoardGrid(x, y, z)) return nullptr;
    return board.Tile(board.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))]);
}

// The play controller reads taps only once play has begun and after its hold-off since the last tap.
bool InputTakesTaps() {
    Object* o = Find("PlayScript");
    auto* play = o ? o->Get<play::PlayScript>() : nullptr;
    return !play || play->TakesPress();  // a scene without the controller forwards taps directly
}

// The orbit rig eases the view towards its target; a tap point is only good once the view holds still.
bool CameraAtRest() {
    // Compared frame to frame: asked twice within one frame, the answer of that frame stands, so a
    // second caller cannot mistake "no frame ran" for "the view held still".
    static Vector3 lastPosition;
    static Quaternion lastRotation;
    static long long sampledFrame = -1;
    static bool still = false;
    Camera* camera = MainCamera();
    if (!camera || !camera->owner) return true;
    const long long frame = World::Current().frame();
    if (frame == sampledFrame) return still;
    const Vector3 p = camera->owner->position();
    const Quaternion r = camera->owner->rotation();
    still = sampledFrame == frame - 1 && Vector3::Distance(p, lastPosition) < 1e-4f &&
            Quaternion::Angle(r, lastRotation) < 0.01f;
    lastPosition = p;
    lastRotation = r;
    sampledFrame = frame;
    return still;
}

// Built, no flight under way, no countdown that refuses taps or is about to change the board.
bool TakesTaps(const MakeCube& board) {
    if (!MakeCube::StartFlag || MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f) return false;
    if (!InputTakesTaps() || !CameraAtRest()) return false;
    if (board.MaskCanbeSelectTime > 0.0f || board.MoveTime > 0.0f) return false;
    for (int n = 1; n <= MakeCube::CardDefAmount && n < kBoardPaths; ++n)
        if (PathFollower* f = board.PathScript(n); f && f->StartFlag != 0) return false;
    return true;
}

std::optional<TapPlan> FindTappablePair(const MakeCube& board, const std::vector<ProbeTile>& tiles,
                                        const std::vector<std::pair<int, int>>& pairs) {
    Camera* camera = MainCamera();
    if (!camera) return std::nullopt;
    for (const auto& [i, j] : pairs) {
        const ProbeTile& a = tiles[static_cast<std::size_t>(i)];
        const ProbeTile& b = tiles[static_cast<std::size_t>(j)];
        Object* ta = TileAt(board, a.x, a.y, a.z);
        Object* tb = TileAt(board, b.x, b.y, b.z);
        if (!ta || !tb) continue;
        auto pa = ProbeTapPoint(*camera, *ta);
        if (!pa) continue;
        auto pb = ProbeTapPoint(*camera, *tb);
        if (!pb) continue;
        return TapPlan{a, b, *pa, *pb};
    }
    return std::nullopt;
}

// A player turns the view when no free pair can be seen; so does the driver: through the orbit rig where
// the scene has one (it would put a camera moved behind its back straight back), else by moving the main
// camera about the board's centre at its current distance.
std::optional<TapPlan> TurnViewForPair(const MakeCube& board, const std::vector<ProbeTile>& tiles,
                                       const std::vector<std::pair<int, int>>& pairs) {
    Camera* camera = MainCamera();
    if (!camera || !camera->owner) return std::nullopt;
    const float yaws[] = {0, 45, -45, 90, -90, 135, -135, 180};
    const float pitches[] = {25, 55, 75, -20};
    if (FreeLookCam* rig = ViewRig()) {
        const float startYaw = rig->m_LookAngle, startTilt = rig->m_TiltAngle;
        for (float pitch : pitches)
            for (float yaw : yaws) {
                rig->SnapTo(startYaw + yaw, pitch);
                if (auto plan = FindTappablePair(board, tiles, pairs)) return plan;
            }
        rig->SnapTo(startYaw, startTilt);
        return std::nullopt;
    }
    Object& view = *camera->owner;
    const Vector3 startPos = view.position();
    const Quaternion startRot = view.rotation();
    const float distance = startPos.Magnitude() > 1.0f ? startPos.Magnitude() : 15.0f;
    for (float pitch : pitches) {
        for (float yaw : yaws) {
            const float yr = yaw * kDeg2Rad, pr = pitch * kDeg2Rad;
            view.SetPosition({distance * std::sin(yr) * std::cos(pr), distance * std::sin(pr),
                              -distance * std::cos(yr) * std::cos(pr)});
            view.LookAt(Vector3::Zero());
            if (auto plan = FindTappablePair(board, tiles, pairs)) return plan;
        }
    }
    view.SetPosition(startPos);
    view.SetRotation(startRot);
    return std::nullopt;
}

}  // namespace cubi
