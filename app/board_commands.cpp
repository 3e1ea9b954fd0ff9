// Scenario commands that need the board: tap a tile by its cell, play free pairs as a player would, and
// print the board. Pairs are chosen by the driver's own reading of the grid (board/board_probe.h), never
// by the board's search, and every tap goes through the screen and the play input like a finger's.
#include <fmt/format.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "app/scenario.h"
#include "board/board_probe.h"
#include "board/make_cube.h"
#include "board/path_follower.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "play/free_look_cam.h"
#include "play/play_script.h"

namespace cubi {
namespace {

constexpr float kSettleTimeout = 30.0f;  // game seconds to wait for the board to take taps
constexpr float kReshuffleWait = 6.0f;   // an automatic reshuffle comes at most 1.5 s + 0.5 s later
constexpr float kOcclusionWait = 0.6f;   // removed tiles shrink away within 0.5 s

bool ParseInt(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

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

FreeLookCam* ViewRig() {
    Object* o = Find("Cameras/FreeLookCameraRig");
    return o ? o->Get<FreeLookCam>() : nullptr;
}

// The orbit rig eases the view towards its target; a tap point is only good once the view holds still.
bool CameraAtRest() {
    static Vector3 lastPosition;
    static Quaternion lastRotation;
    Camera* camera = MainCamera();
    if (!camera || !camera->owner) return true;
    const Vector3 p = camera->owner->position();
    const Quaternion r = camera->owner->rotation();
    const bool still =
        Vector3::Distance(p, lastPosition) < 1e-4f && Quaternion::Angle(r, lastRotation) < 0.01f;
    lastPosition = p;
    lastRotation = r;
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

std::string CellText(const ProbeTile& t) {
    return fmt::format("{} {} {}", t.x, t.y, t.z);
}

struct TapPlan {
    ProbeTile a, b;
    Vector2 pointA, pointB;
};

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

int TileCommand(ScenarioHost& host, const std::vector<std::string>& args, std::string& message) {
    int x, y, z;
    if (!ParseInt(args[0], x) || !ParseInt(args[1], y) || !ParseInt(args[2], z)) {
        message = "tile needs three whole numbers X Y Z";
        return kScenarioScriptError;
    }
    MakeCube* board = FindBoard();
    if (!board) {
        message = "no board: \"Scripts\" has no MakeCube in this scene";
        return kScenarioFailed;
    }
    Object* tile = TileAt(*board, x, y, z);
    if (!tile) {
        message = fmt::format("no tile at {} {} {}", x, y, z);
        return kScenarioFailed;
    }
    Camera* camera = MainCamera();
    auto point = camera ? ProbeTapPoint(*camera, *tile) : std::nullopt;
    if (!point) {
        message = fmt::format("the tile at {} {} {} ({}) is off screen or hidden behind others", x, y, z,
                              tile->name());
        return kScenarioFailed;
    }
    host.RunUntil([] { return InputTakesTaps() && CameraAtRest(); }, kSettleTimeout);
    if (auto again = ProbeTapPoint(*MainCamera(), *tile)) point = again;
    host.Tap(*point);
    return kScenarioOk;
}

int PlayCommand(ScenarioHost& host, const std::vector<std::string>& args, std::string& message) {
    int wanted = INT_MAX;
    const bool all = args[0] == "all";
    if (!all && (!ParseInt(args[0], wanted) || wanted < 0)) {
        message = "play needs a number of pairs or \"all\"";
        return kScenarioScriptError;
    }
    MakeCube* board = FindBoard();
    if (!board) {
        message = "no board: \"Scripts\" has no MakeCube in this scene";
        return kScenarioFailed;
    }
    int played = 0;
    while (played < wanted) {
        if (!host.RunUntil([&] { return (board = FindBoard()) && TakesTaps(*board); }, kSettleTimeout)) {
            message =
                fmt::format("after {} pairs the board did not take taps within {} s", played, kSettleTimeout);
            return kScenarioFailed;
        }
        std::vector<ProbeTile> tiles = ProbeTilesOf(*board);
        if (tiles.empty()) {
            if (all) return kScenarioOk;
            message = fmt::format("the board is empty after {} of {} pairs", played, wanted);
            return kScenarioFailed;
        }
        auto pairs = ProbeFreePairs(tiles);
        if (pairs.empty()) {
            // The board re-deals by itself when it has no free pair; give it the time that takes.
            const bool redealt = host.RunUntil(
                [&] {
                    return (board = FindBoard()) && TakesTaps(*board) &&
                           !ProbeFreePairs(ProbeTilesOf(*board)).empty();
                },
                kReshuffleWait);
            if (!redealt) {
                message = fmt::format("the board is stuck after {} pairs: no free pair among {} tiles",
                                      played, tiles.size());
                return kScenarioFailed;
            }
            continue;
        }
        std::optional<TapPlan> plan = FindTappablePair(*board, tiles, pairs);
        if (!plan) {
            // Shrinking tiles of the last match may still cover the pair for a moment.
            host.RunUntil([] { return false; }, kOcclusionWait);
            if (!(board = FindBoard())) continue;
            tiles = ProbeTilesOf(*board);
            pairs = ProbeFreePairs(tiles);
            plan = FindTappablePair(*board, tiles, pairs);
            if (!plan) plan = TurnViewForPair(*board, tiles, pairs);
            if (!plan) {
                message = fmt::format("after {} pairs none of the {} free pairs can be tapped from any view",
                                      played, pairs.size());
                return kScenarioFailed;
            }
        }
        const std::string nameA = TileAt(*board, plan->a.x, plan->a.y, plan->a.z)->name();
        host.Tap(plan->pointA);
        host.RunUntil([] { return InputTakesTaps() && CameraAtRest(); }, kSettleTimeout);
        if (!(board = FindBoard()) || MakeCube::SeledCount != 1 || board->SeledName0 != nameA) {
            message = fmt::format("tapping the free tile at {} did not select it", CellText(plan->a));
            return kScenarioFailed;
        }
        // The first tap may have started something (the hint going away); aim again.
        if (Object* tb = TileAt(*board, plan->b.x, plan->b.y, plan->b.z); tb && MainCamera())
            if (auto pb = ProbeTapPoint(*MainCamera(), *tb)) plan->pointB = *pb;
        host.Tap(plan->pointB);
        board = FindBoard();
        const auto cellA = static_cast<std::size_t>(BoardCell(plan->a.x, plan->a.y, plan->a.z));
        const auto cellB = static_cast<std::size_t>(BoardCell(plan->b.x, plan->b.y, plan->b.z));
        if (!board || board->childCubeObjIdx[cellA] != -1 || board->childCubeObjIdx[cellB] != -1) {
            message = fmt::format("tapping the pair at {} and {} did not remove it (selected: {} {})",
                                  CellText(plan->a), CellText(plan->b), MakeCube::SeledCount,
                                  board ? board->SeledName0 : std::string("-"));
            return kScenarioFailed;
        }
        ++played;
    }
    return kScenarioOk;
}

int DumpCommand(ScenarioHost& host, const std::vector<std::string>& args, std::string& message) {
    if (args[0] != "board") {
        message = "dump knows only \"dump board\"";
        return kScenarioScriptError;
    }
    MakeCube* board = FindBoard();
    if (!board) {
        message = "no board: \"Scripts\" has no MakeCube in this scene";
        return kScenarioFailed;
    }
    const std::vector<ProbeTile> tiles = ProbeTilesOf(*board);
    const std::vector<bool> free = ProbeFreeTiles(tiles);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        host.Print(
            fmt::format("tile {} {} {}", CellText(tiles[i]), tiles[i].face, free[i] ? "free" : "blocked"));
    host.Print(fmt::format("pairs {}", ProbeFreePairs(tiles).size()));
    return kScenarioOk;
}

}  // namespace

void RegisterBoardScenarioCommands() {
    RegisterScenarioCommand("tile", 3, 3, TileCommand);
    RegisterScenarioCommand("play", 1, 1, PlayCommand);
    RegisterScenarioCommand("dump", 1, 1, DumpCommand);
}

}  // namespace cubi
