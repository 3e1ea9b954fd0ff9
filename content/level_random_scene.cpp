// The random-level scene "LevelRandom": the main orthographic camera the touches are read through, a
// panel per cell of the 3 x 3 grid, and per cell a preview camera "L1 Camera" .. "L9 Camera" with its
// miniature far off to the side, its viewport kept over the cell. The markers wear arrow, home and die
// plates sized to their touch areas, and each cell carries the number of its level.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/content.h"
#include "content/mode_scene_parts.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "selection/level_rand_script.h"
#include "selection/marker_look.h"
#include "selection/quick_show_proc.h"
#include "selection/random_cell_numbers.h"
#include "selection/upright_fit.h"
#include "selection/world_rect_viewport.h"

namespace cubi {
namespace {

using RandScreen = selection::LevelRandScript;

// Miniatures stand far from the grid and from each other, so no camera sees another's.
constexpr float kMiniatureSpacing = 100.0f;
constexpr float kMiniatureX = 1000.0f;
constexpr float kUprightMargin = 1.4f;  // upright, the grid fills the width but for a fifth either side

float GridWidth(const RandScreen& layout) {
    float half = 0;
    for (int i = 0; i < RandScreen::kCells; ++i) half = std::max(half, std::abs(layout.LCamPos[i][0]));
    return 2 * (half + layout.LCamWidth2);
}

void BuildCells(World& w, const RandScreen& layout) {
    for (int i = 0; i < RandScreen::kCells; ++i) {
        const Vector2 centre{layout.LCamPos[i][0], layout.LCamPos[i][1]};
        const Vector2 half{layout.LCamWidth2, layout.LCamHeight2};
        AddModeQuad(w, "CellPanel" + std::to_string(i + 1), "Level/mode_cell", {centre.x, centre.y, -2.5f},
                    {2 * half.x, 2 * half.y});

        const std::string n = std::to_string(i + 1);
        Object* target = w.Create("L" + n + " Target");
        target->SetPosition({kMiniatureX + kMiniatureSpacing * static_cast<float>(i), 0, 0});
        w.Create("MjMastObj" + n);
        Object* cell = w.Create("L" + n + " Camera");
        Camera& c = cell->AddCamera();
        c.fieldOfView = 42.0f;
        c.nearClipPlane = 0.3f;
        c.farClipPlane = 60.0f;
        c.depth = 1;
        c.clearFlags = Camera::Clear::DepthOnly;
        cell->SetPosition(target->position() + Vector3{0, 7.5f, -10});
        cell->LookAt(target->position() + Vector3{0, -1.0f, 0});
        auto* show = cell->Add<QuickShowProc>();
        show->target = target;
        // A little inside the panel, so the panel's rim frames the miniature.
        auto* fit = cell->Add<WorldRectViewport>();
        fit->centre = centre;
        fit->half = {half.x - 0.06f, half.y - 0.06f};
    }
}

}  // namespace

void RegisterLevelRandomScene() {
    World::Current().RegisterScene("LevelRandom", [](World& w) {
        auto* fit = w.Create("UprightFit")->Add<UprightFit>();
        AddModeMainCamera(w, {0, -0.25f}, 5.35f);
        AddModeLight(w);
        AddModeSoundCorner(w);
        Object* controller = w.Create("LevelRandScript");
        auto* script = controller->Add<selection::LevelRandScript>();
        fit->contentWidth = kUprightMargin * GridWidth(*script);
        BuildCells(w, *script);
        controller->Add<RandomCellNumbers>()->screen = controller;
        auto* look = controller->Add<MarkerLook>();
        look->looks = {{"pblv_left(Clone)", "Level/mode_left", {1.5f, 0.75f}, true},
                       {"pblv_right(Clone)", "Level/mode_right", {1.5f, 0.75f}, true},
                       {"pblv_menu(Clone)", "Level/mode_menu", {0.75f, 0.75f}, true}};
    });
}

}  // namespace cubi
