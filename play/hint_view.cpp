// Choosing and easing to the view that shows a hinted pair best.
#include "play/hint_view.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "board/make_cube.h"
#include "platform/core/object.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "play/free_look_cam.h"
#include "play/protect_camera_from_wall_clip.h"

namespace cubi::play {

namespace {

constexpr float kYawStep = 15.0f;
constexpr float kTiltStep = 15.0f;
// One face of a tile: its centre and its four corners.
constexpr float kEnough = 5.0f / 14.0f;

// Points on a unit tile, in its local space: the face centres and the corners, a little inside.
constexpr Vector3 kSamples[] = {
    {0.45f, 0, 0},        {-0.45f, 0, 0},        {0, 0.45f, 0},       {0, -0.45f, 0},
    {0, 0, 0.45f},        {0, 0, -0.45f},        {0.4f, 0.4f, 0.4f},  {0.4f, 0.4f, -0.4f},
    {0.4f, -0.4f, 0.4f},  {0.4f, -0.4f, -0.4f},  {-0.4f, 0.4f, 0.4f}, {-0.4f, 0.4f, -0.4f},
    {-0.4f, -0.4f, 0.4f}, {-0.4f, -0.4f, -0.4f},
};

float AngleBetween(ViewAngles a, ViewAngles b) {
    return std::fabs(Mathf::DeltaAngle(a.look, b.look)) + std::fabs(a.tilt - b.tilt);
}

bool SameTile(const Object* hit, const Object& tile) {
    return hit == &tile;
}

}  // namespace

float VisibleShare(Vector3 camera, const Object& tile, float enough) {
    const int total = static_cast<int>(std::size(kSamples));
    const int stopAt = static_cast<int>(std::ceil(enough * static_cast<float>(total) - 1e-4f));
    int seen = 0;
    for (const Vector3& local : kSamples) {
        const Vector3 p = tile.TransformPoint(local);
        const Vector3 to = p - camera;
        const float length = to.Magnitude();
        RaycastHit hit;
        if (length > 1e-4f && Physics::Raycast({camera, to / length}, hit, length + 0.5f) &&
            SameTile(hit.object, tile) && ++seen >= stopAt)
            break;
    }
    return static_cast<float>(seen) / static_cast<float>(total);
}

Vector3 OrbitCameraPosition(Vector3 pivot, ViewAngles view, float distance) {
    const Quaternion r = Quaternion::Euler(0, view.look, 0) * Quaternion::Euler(view.tilt, 0, 0);
    return pivot + r * Vector3{0, 0, -distance};
}

ViewAngles BestViewOf(const Object& a, const Object& b, Vector3 pivot, float distance, ViewAngles from,
                      float tiltMin, float tiltMax) {
    // Candidates nearest first: the view as it is, then a grid of yaws within half a turn either side
    // and tilts within the limits. The first that shows a whole face of both tiles is the answer;
    // otherwise the one whose less visible tile shows most.
    std::vector<ViewAngles> views{{from.look, Mathf::Clamp(from.tilt, -tiltMin, tiltMax)}};
    const int yaws = static_cast<int>(360.0f / kYawStep);
    for (int i = 0; i < yaws; ++i) {
        const float offset = kYawStep * static_cast<float>((i + 1) / 2) * (i % 2 ? 1.0f : -1.0f);
        for (float tilt = tiltMax; tilt >= -tiltMin - 1e-3f; tilt -= kTiltStep)
            views.push_back({from.look + offset, tilt});
    }
    std::stable_sort(views.begin() + 1, views.end(), [&](ViewAngles p, ViewAngles q) {
        return AngleBetween(p, from) < AngleBetween(q, from);
    });

    ViewAngles best = views.front();
    float bestWorst = -1;
    for (const ViewAngles& v : views) {
        const Vector3 eye = OrbitCameraPosition(pivot, v, distance);
        // The second tile is looked at only when the first could still make this view the best.
        const float sa = VisibleShare(eye, a, kEnough);
        if (sa <= bestWorst) continue;
        const float worst = std::min(sa, VisibleShare(eye, b, kEnough));
        if (worst <= bestWorst) continue;
        best = v;
        bestWorst = worst;
        if (worst >= kEnough - 1e-4f) break;
    }
    return best;
}

void HintView::LateUpdate() {
    Object* b = board.get();
    const MakeCube* cube = b ? b->Get<MakeCube>() : nullptr;
    Object* r = rig.get();
    FreeLookCam* look = r ? r->Get<FreeLookCam>() : nullptr;
    if (!cube || !look) return;
    Object* marker = cube->childCubeHint0.get();
    if (!marker || marker == shownHint_.get() || !cube->childCubeHint1) return;
    shownHint_ = marker;

    auto tileAt = [&](int x, int y, int z) -> Object* {
        if (!InBoardGrid(x, y, z)) return nullptr;
        return cube->Tile(cube->childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))]);
    };
    Object* first = tileAt(cube->enPairHitX1, cube->enPairHitY1, cube->enPairHitZ1);
    Object* second = tileAt(cube->enPairHitX2, cube->enPairHitY2, cube->enPairHitZ2);
    if (!first || !second) return;

    const ViewAngles now{look->m_LookAngle, look->m_TiltAngle};
    const ViewAngles to =
        BestViewOf(*first, *second, r->position(), ProtectCameraFromWallClip::closestDistance1, now,
                   look->m_TiltMin, look->m_TiltMax);
    // The rig eases towards these as it does after a drag.
    look->m_LookAngle = to.look;
    look->m_TiltAngle = to.tilt;
}

}  // namespace cubi::play
