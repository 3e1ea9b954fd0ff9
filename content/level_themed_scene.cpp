// The themed page scene "LevelThemed": an orthographic camera centred on y = -500 that draws the markers
// and casts the marker rays, the preview camera "L1 Camera" with its miniature around "PreviewTarget"
// over most of the screen, and a random marker between the paging ones. The markers wear arrow and
// home plates with colliders, since this screen finds them with a ray.
#include "content/content.h"
#include "content/mode_scene_parts.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "selection/level_script.h"
#include "selection/marker_look.h"
#include "selection/quick_show_proc.h"

namespace cubi {

void RegisterLevelThemedScene() {
    World::Current().RegisterScene("LevelThemed", [](World& w) {
        Object* backdrop = AddModeMainCamera(w, {0, -500}, 5.0f);
        AddModeLight(w);

        Object* target = w.Create("PreviewTarget");
        w.Create("MjMastObj1");
        Object* preview = w.Create("L1 Camera");
        Camera& c = preview->AddCamera();
        c.fieldOfView = 42.0f;
        c.nearClipPlane = 0.3f;
        c.farClipPlane = 60.0f;
        c.depth = 1;
        c.clearFlags = Camera::Clear::DepthOnly;
        // Wide enough that the paging markers lie inside it: a press on one turns the page only.
        c.rect = {0.06f, 0.1f, 0.88f, 0.82f};
        preview->SetPosition(target->position() + Vector3{0, 7.5f, -10});
        preview->LookAt(target->position() + Vector3{0, -1.0f, 0});
        preview->Add<QuickShowProc>()->target = target;

        // Bottom centre of the backdrop's view, between the paging markers.
        Instantiate("Level/pblv_random", {0, -503, -2.9f});

        Object* controller = w.Create("LevelScript");
        auto* script = controller->Add<selection::LevelScript>();
        script->_camPlayer = backdrop;
        auto* look = controller->Add<MarkerLook>();
        look->looks = {{"pblv_left(Clone)", "Level/mode_left", {1.8f, 1.1f}, true},
                       {"pblv_right(Clone)", "Level/mode_right", {1.8f, 1.1f}, true},
                       {"pblv_menu(Clone)", "Level/mode_menu", {1.1f, 1.1f}, true},
                       {"pblv_random(Clone)", "Level/pblv_random", {1.1f, 1.1f}, true}};
    });
}

}  // namespace cubi
