// The level preview's build and tear-down.
#include "selection/quick_show_proc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/menu_script.h"
#include "levels/level_tables.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"

namespace cubi {

// Messages carrying a level number drive the preview: the level's text is decoded into the layout,
// a cube is made for each tile cell, and the camera is turned and zoomed to hold them. The handles
// in childCubeObj and the decoded layout are shared between building and removal. Building does
// not clear earlier cubes, and removal counts by the layout now loaded, so "RemoveCube" has to
// come before the next level is created. A change of the camera's aspect repeats only the framing.
QuickShowProc::QuickShowProc() : layout(std::make_unique<PreviewLayout>()) {
    childCubeObj.resize(kMaxCubes);
    OnMessageInt("CreateLevel", [this](int level) { CreateLevel(level); });
    OnMessageInt("CreateLevelRandom", [this](int level) { CreateLevelRandom(level); });
    OnMessageInt("RemoveCube", [this](int i) { RemoveCube(i); });
}

void QuickShowProc::Start() {
    const std::string& own = gameObject().name();
    // The digit after the first letter is the preview's number: "L1 Camera" gives 1. Only one
    // digit is read.
    Sid = own.size() > 1 ? own[1] - '0' : 0;
    MjMastObj = Find("MjMastObj" + std::to_string(Sid));
    SelThemes = MenuScript::SelThemes;
    SelNewVer = MenuScript::SelNewVer;
    // The camera's place is set here once; framing later only turns it and changes its field of
    // view.
    if (Object* t = target.get()) gameObject().SetPosition(t->position() + Vector3{0, 7.5f, -10});
}

void QuickShowProc::LateUpdate() {
    Camera* cam = gameObject().camera.get();
    if (cam && framedCubes_ > 0 && cam->aspect() != framedAspect_) FrameShape(framedCubes_);
}

void QuickShowProc::CreateLevel(int level) {
    if (level < 0) return;
    // The theme is read again for each level, while SelNewVer stays as Start read it.
    SelThemes = MenuScript::SelThemes;
    CopyLevelBuffer0(SelThemes, level);
    CreateCube(0);
}

void QuickShowProc::CreateLevelRandom(int level) {
    if (level < 0) return;
    DecodePreviewLayout(LayoutOrEmpty(LevelRandTable::TabDef0(), level), *layout);
    CreateCube(0);
}

void QuickShowProc::CopyLevelBuffer0(int theme, int level) {
    DecodePreviewLayout(PreviewLayoutText(theme, SelNewVer, level), *layout);
}

float QuickShowProc::CaleLocPointX(int x, int /*z*/, bool /*flag*/) const {
    return PreviewOffsetX({MasterStepX, MasterStepY, MasterStepZ}, x, layout->DefMaxX);
}

float QuickShowProc::CaleLocPointY(int y) const {
    return PreviewOffsetY({MasterStepX, MasterStepY, MasterStepZ}, y);
}

float QuickShowProc::CaleLocPointZ(int z) const {
    return PreviewOffsetZ({MasterStepX, MasterStepY, MasterStepZ}, z, layout->DefMaxZ);
}

void QuickShowProc::CreateCube(int /*ignored*/) {
    const Prefab* box = Resources::Load("Level/Cube_Box");
    if (!box) return;
    Object* parent = MjMastObj.get();
    const Vector3 centre = target.get() ? target.get()->position() : Vector3{0, 0, 0};
    const Quaternion lying = Quaternion::Euler({270, 0, 0});
    const PreviewLayout& g = *layout;
    int made = 0;
    for (int z = 0; z < g.DefMaxZ; ++z)
        for (int y = 0; y < g.DefMaxY; ++y)
            for (int x = 0; x < g.DefMaxX; ++x) {
                const int cell = g.cells[x][y][z];
                if (cell != '#' && cell != '@') continue;
                // childCubeObj has room for kMaxCubes handles, so a larger shape is cut off there
                // and the part already built is still framed.
                if (made >= g.CardDefAmount || made >= kMaxCubes) {
                    FrameShape(made);
                    return;
                }
                const Vector3 at =
                    centre + Vector3{CaleLocPointX(x, z, false), CaleLocPointY(y), CaleLocPointZ(z)};
                Object* cube = Instantiate(box, at, lying);
                if (parent) cube->SetParent(parent, true);
                // Handles are packed from index 0 without gaps, which lets framing and removal
                // walk them by count.
                childCubeObj[made++] = cube->ref();
            }
    FrameShape(made);
}

void QuickShowProc::FrameShape(int made) {
    Camera* cam = gameObject().camera.get();
    // Cleared first, so a return before the new count is stored leaves LateUpdate nothing to frame
    // again.
    framedCubes_ = 0;
    if (!cam || made == 0) return;
    // The bounds start inside out, so the first cube found sets both ends.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    int found = 0;
    for (int i = 0; i < made; ++i)
        if (Object* o = childCubeObj[i].get()) {
            const Vector3 p = o->position();
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            ++found;
        }
    if (found == 0) return;
    framedCubes_ = made;
    framedAspect_ = cam->aspect();
    const Vector3 centre = (lo + hi) * 0.5f;
    // The turn has to come before the corners are measured, because they are taken in the camera's
    // own space.
    gameObject().LookAt(centre);
    // The view just holds every corner of the shape's box, grown by half a cube, with a little room.
    constexpr float kHalfCube = 0.45f;
    lo = lo - Vector3{kHalfCube, kHalfCube, kHalfCube};
    hi = hi + Vector3{kHalfCube, kHalfCube, kHalfCube};
    const float aspect = cam->aspect();
    float tanHalf = 0.0f;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the low or high end per axis: i = 5 is high x, low y, high z.
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 v = gameObject().InverseTransformPoint(corner);
        if (v.z <= 0.1f) return;  // the camera sits inside the shape: leave the view as it is
        // The field of view is vertical, so the sideways slope is divided by the aspect. A corner
        // at (2, 1, 10) with aspect 0.5 needs 0.1 upward but 0.4 sideways; 0.4 wins and gives
        // about 47 degrees after the margin.
        tanHalf = std::max({tanHalf, std::fabs(v.y) / v.z, std::fabs(v.x) / (v.z * aspect)});
    }
    cam->fieldOfView = std::clamp(2.0f * std::atan(tanHalf * 1.08f) * kRad2Deg, 15.0f, 80.0f);
}

void QuickShowProc::RemoveCube(int /*ignored*/) {
    framedCubes_ = 0;
    // The tile count also covers tiles that got no cube, so the array's size bounds the loop too,
    // and handles without an object are skipped.
    for (int i = 0; i < CardDefAmount() && i < kMaxCubes; ++i)
        if (Object* o = childCubeObj[i].get()) Destroy(o);
}

}  // namespace cubi
