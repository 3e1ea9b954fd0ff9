// Fitting the view to the shape, and easing it in again as the shape shrinks.
#include "play/shape_framer.h"

#include <algorithm>
#include <cmath>

#include "board/make_cube.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/services/time.h"
#include "play/hud_layout.h"
#include "play/protect_camera_from_wall_clip.h"

namespace cubi::play {

namespace {

constexpr float kMaxAngle = 80.0f;
constexpr float kMinFieldOfView = 8.0f;
constexpr float kMaxFieldOfView = 110.0f;

}  // namespace

Sphere BoundingSphere(const std::vector<Vector3>& centres, float halfEdge) {
    Sphere s;
    if (centres.empty()) return s;
    auto farthestFrom = [&](Vector3 p) {
        Vector3 best = p;
        float d = -1;
        for (const Vector3& c : centres)
            if (float e = Vector3::Distance(c, p); e > d) d = e, best = c;
        return best;
    };
    // Two quick fits, the smaller wins: around the middle of the box, and grown from the two points
    // farthest apart. Neither is always the tighter one.
    Vector3 lo = centres.front(), hi = centres.front();
    for (const Vector3& c : centres) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    const Vector3 boxCentre = (lo + hi) * 0.5f;
    const float boxRadius = Vector3::Distance(farthestFrom(boxCentre), boxCentre);

    const Vector3 a = farthestFrom(centres.front()), b = farthestFrom(a);
    Vector3 centre = (a + b) * 0.5f;
    float radius = Vector3::Distance(a, b) * 0.5f;
    for (const Vector3& c : centres) {
        const float d = Vector3::Distance(c, centre);
        if (d <= radius) continue;
        const float grown = (radius + d) * 0.5f;
        centre = centre + (c - centre) * ((grown - radius) / d);
        radius = grown;
    }
    if (boxRadius <= radius) centre = boxCentre, radius = boxRadius;
    s.centre = centre;
    s.radius = radius + halfEdge * std::sqrt(3.0f);
    return s;
}

Framing FitSphere(float radius, float distance, Rect free, int width, int height, float fill) {
    Framing f;
    if (width <= 0 || height <= 0 || free.width <= 0 || free.height <= 0 || radius <= 0 || distance <= 0)
        return f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    f.lensShift = {(free.x + free.width * 0.5f) / w * 2 - 1, (free.y + free.height * 0.5f) / h * 2 - 1};
    // The camera looks straight at the centre, so the sphere's outline is a circle whose radius is the
    // tangent of its half angle over the tangent of half the field of view, in half screen heights.
    const float halfAngle = std::min(std::asin(std::min(radius / distance, 1.0f)), kMaxAngle * kDeg2Rad);
    const float wantPixels = fill * 0.5f * std::min(free.width, free.height);
    const float tanHalfFov = std::tan(halfAngle) * (h * 0.5f) / wantPixels;
    f.fieldOfView = Mathf::Clamp(2 * std::atan(tanHalfFov) * kRad2Deg, kMinFieldOfView, kMaxFieldOfView);
    return f;
}

bool ShapeFramer::HeldByPlayer() const {
    return Input::GetMouseButton(0) || Input::touchCount() > 0;
}

std::vector<Vector3> ShapeFramer::TileCentres(const MakeCube& cube) const {
    std::vector<Vector3> out;
    Object* mast = cube.MjMastObj.get();
    for (int z = 0; z < kBoardGrid; ++z)
        for (int y = 0; y < kBoardGrid; ++y)
            for (int x = 0; x < kBoardGrid; ++x) {
                if (cube.childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))] < 1) continue;
                const Vector3 home = cube.HomePosition(x, y, z);
                out.push_back(mast ? mast->TransformPoint(home) : home);
            }
    return out;
}

void ShapeFramer::Aim(bool snap) {
    Object* r = rig.get();
    Object* c = camera.get();
    if (!r || !c || !c->camera) return;
    const Rect free = FreeArea(panel.get(), Screen::width, Screen::height);
    target_ = FitSphere(sphere_.radius, referenceDistance_, free, Screen::width, Screen::height);
    if (snap) {
        r->SetPosition(sphere_.centre);
        c->camera->fieldOfView = target_.fieldOfView;
        c->camera->lensShift = target_.lensShift;
        easing_ = false;
    } else {
        easing_ = true;
    }
}

void ShapeFramer::LateUpdate() {
    Object* b = board.get();
    const MakeCube* cube = b ? b->Get<MakeCube>() : nullptr;
    if (!cube) return;

    if (!framed_) {
        if (MakeCube::CardAmount <= 0) return;
        const std::vector<Vector3> centres = TileCentres(*cube);
        if (centres.empty()) return;
        // A tile is a cube a little under its cell: half the cell step bounds it.
        sphere_ = BoundingSphere(centres, 0.5f * cube->MasterStepX);
        framedTiles_ = static_cast<int>(centres.size());
        referenceDistance_ = ProtectCameraFromWallClip::closestDistance1;
        screenWidth_ = Screen::width;
        screenHeight_ = Screen::height;
        framed_ = true;
        Aim(true);
        return;
    }

    if (Screen::width != screenWidth_ || Screen::height != screenHeight_) {
        screenWidth_ = Screen::width;
        screenHeight_ = Screen::height;
        Aim(true);
    }

    // Half the tiles gone: fit the view to what is left.
    const int left = MakeCube::CardAmount;
    if (left >= 2 && left * 2 <= framedTiles_ && !HeldByPlayer()) {
        const std::vector<Vector3> centres = TileCentres(*cube);
        if (!centres.empty()) {
            // The sphere in use still holds what is left; a fresh fit is used only where it is smaller.
            const Sphere fresh = BoundingSphere(centres, 0.5f * cube->MasterStepX);
            if (fresh.radius < sphere_.radius) sphere_ = fresh;
            framedTiles_ = static_cast<int>(centres.size());
            Aim(false);
        }
    }

    // Tiles brought back by undo may reach past the fit of the smaller board: widen it to hold them.
    if (left > framedTiles_ && !HeldByPlayer()) {
        const std::vector<Vector3> centres = TileCentres(*cube);
        if (!centres.empty()) {
            const Sphere fresh = BoundingSphere(centres, 0.5f * cube->MasterStepX);
            framedTiles_ = static_cast<int>(centres.size());
            if (fresh.radius > sphere_.radius) {
                sphere_ = fresh;
                Aim(false);
            }
        }
    }

    if (!easing_ || HeldByPlayer()) return;
    Object* r = rig.get();
    Object* c = camera.get();
    if (!r || !c || !c->camera) return;
    const float k = 1.0f - std::exp(-Time::deltaTime * 4.0f / kEaseSeconds);
    Camera& cam = *c->camera;
    r->SetPosition(Vector3::Lerp(r->position(), sphere_.centre, k));
    cam.fieldOfView = Mathf::Lerp(cam.fieldOfView, target_.fieldOfView, k);
    cam.lensShift = cam.lensShift + (target_.lensShift - cam.lensShift) * k;
    if (Vector3::Distance(r->position(), sphere_.centre) < 1e-3f &&
        std::fabs(cam.fieldOfView - target_.fieldOfView) < 1e-2f) {
        r->SetPosition(sphere_.centre);
        cam.fieldOfView = target_.fieldOfView;
        cam.lensShift = target_.lensShift;
        easing_ = false;
    }
}

}  // namespace cubi::play
