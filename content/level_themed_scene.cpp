// The themed page scene "LevelThemed": an orthographic camera centred on y = -500 that draws the markers
// and casts the marker rays, the preview camera "L1 Camera" with its miniature around "PreviewTarget"
// over most of the screen, a second pass of the marker view over the miniature so no shape hides a
// marker, a random marker at the top right, the level caption at the top, a hint at the bottom and the
// mute button in the corner. The markers wear arrow and home plates with colliders, since this screen
// finds them with a ray.
#include "content/content.h"
#include "content/mode_scene_parts.h"
#include "content/scene_ui.h"
#include "content/sound_controls.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "selection/level_script.h"
#include "selection/marker_look.h"
#include "selection/page_steps.h"
#include "selection/themed_page_label.h"
#include "selection/upright_fit.h"

namespace cubi {
namespace {

constexpr float kViewSize = 5.0f;  // orthographic size of the marker view

void BuildMarkerOverlay(World& w) {
    Object* overlay = w.Create("Marker Overlay Camera");
    Camera& c = overlay->AddCamera();
    c.orthographic = true;
    c.orthographicSize = kViewSize;
    c.nearClipPlane = 0.1f;
    c.farClipPlane = 20.0f;
    c.depth = 2;
    c.clearFlags = Camera::Clear::DepthOnly;
    overlay->SetPosition({0, -500, -10});
}

void BuildCaption(World& w, Object* controller) {
    using namespace scene_ui;
    Label* label = nullptr;
    Object* panel = AddPagePanel(w, label);
    AddPageMuteAndHint(w, panel);
    auto* caption = controller->Add<ThemedPageLabel>();
    caption->screen = controller;
    caption->label = &label->gameObject();
}

}  // namespace

void RegisterLevelThemedScene() {
    World::Current().RegisterScene("LevelThemed", [](World& w) {
        w.Create("UprightFit")->Add<UprightFit>();
        Object* backdrop = AddModeMainCamera(w, {0, -500}, kViewSize);
        AddModeLight(w);
        // Wide enough that the paging markers lie inside it: a press on one turns the page only.
        AddPreviewCamera(w, {0.06f, 0.1f, 0.88f, 0.76f});
        BuildMarkerOverlay(w);

        // Top right, opposite the menu marker; the screen places it for the screen's shape with its other
        // markers.
        Instantiate("Level/pblv_random",
                    selection::MarkerPoint(selection::kRandomMarkerAt.x, selection::kRandomMarkerAt.y, 1.0f));

        Object* controller = w.Create("LevelScript");
        auto* script = controller->Add<selection::LevelScript>();
        script->_camPlayer = backdrop;
        auto* look = controller->Add<MarkerLook>();
        look->looks = {{"pblv_left(Clone)", "Level/mode_left", {1.8f, 1.1f}, true},
                       {"pblv_right(Clone)", "Level/mode_right", {1.8f, 1.1f}, true},
                       {"pblv_menu(Clone)", "Level/mode_menu", {1.1f, 1.1f}, true},
                       {"pblv_random(Clone)", "Level/pblv_random", {1.1f, 1.1f}, true}};
        BuildCaption(w, controller);
    });
}

}  // namespace cubi
