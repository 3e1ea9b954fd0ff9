// The level page scene "LevelSingle": an orthographic backdrop camera centred on y = -500 for the page
// markers, the preview camera "L1 Camera" with its miniature around "PreviewTarget", the canvas with the
// level label and the five paging and menu buttons, and the plain preview tile the miniature is built
// from.
#include <string>

#include "content/content.h"
#include "content/scene_ui.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "selection/level_single_script.h"
#include "selection/quick_show_proc.h"

namespace cubi {
namespace {

using namespace scene_ui;

constexpr Color kSkyTop{0.18f, 0.33f, 0.40f, 1};
constexpr Color kSkyBottom{0.04f, 0.08f, 0.15f, 1};
constexpr Color kLabel{1.0f, 0.95f, 0.80f, 1};
constexpr float kPreviewTile = 0.76f;  // cells are 0.8 apart, as on the board

void RegisterLevelResources() {
    Resources::Register("Level/Cube_Box", [](World& w) {
        Object* o = w.Create("Cube_Box");
        o->SetLocalScale(Vector3::One() * kPreviewTile);
        Renderer& r = o->AddRenderer();
        r.mesh = "cube";
        r.texture = "Level/Cube_Box";
        o->AddCollider().size = Vector3::One();
        return o;
    });
    auto marker = [](const std::string& path, const std::string& name) {
        Resources::Register(path, [path, name](World& w) {
            Object* o = w.Create(name);
            Renderer& r = o->AddRenderer();
            r.mesh = "quad";
            r.texture = path;
            r.transparent = true;
            r.unlit = true;
            o->SetLocalScale({1.6f, 1.6f, 1});
            return o;
        });
    };
    marker("Level/pblv_left", "pblv_left");
    marker("Level/pblv_right", "pblv_right");
    marker("Level/pblv_menu", "pblv_menu");
}

void BuildCameras(World& w, LevelSingleScript*& script) {
    Object* backdrop = w.Create("Main Camera");
    backdrop->tag = "MainCamera";
    Camera& b = backdrop->AddCamera();
    b.orthographic = true;
    b.orthographicSize = 5.0f;
    b.nearClipPlane = 0.1f;
    b.farClipPlane = 20.0f;
    b.clearFlags = Camera::Clear::Gradient;
    b.backgroundColor = kSkyTop;
    b.backgroundColor2 = kSkyBottom;
    backdrop->SetPosition({0, -500, -10});

    Object* light = w.Create("Directional Light");
    light->light = std::make_unique<Light>();
    light->light->direction = Vector3{0.45f, -1.0f, 0.55f}.Normalized();
    light->light->ambient = {0.40f, 0.44f, 0.52f, 1};

    Object* target = w.Create("PreviewTarget");
    w.Create("MjMastObj1");
    Object* preview = w.Create("L1 Camera");
    Camera& c = preview->AddCamera();
    c.fieldOfView = 50.0f;
    c.nearClipPlane = 0.3f;
    c.farClipPlane = 60.0f;
    c.depth = 1;
    c.clearFlags = Camera::Clear::DepthOnly;
    c.rect = {0.15f, 0.12f, 0.7f, 0.74f};
    // Placed at start by the preview; it looks down at the miniature from above and in front.
    preview->SetPosition(target->position() + Vector3{0, 7.5f, -10});
    preview->LookAt(target->position() + Vector3{0, -1.0f, 0});
    auto* show = preview->Add<QuickShowProc>();
    show->target = target;

    Object* controller = w.Create("LevelSingleScript");
    script = controller->Add<LevelSingleScript>();
    script->_CamObjPlayer = preview;
}

void BuildCanvas(World& w, Object* controller) {
    Object* canvas = AddCanvas(w, "Canvas");
    Object* panel = AddRect(w, "UiPanel", canvas, {0.5f, 0.5f}, {1280, 720});
    panel->Get<RectTransform>()->Stretch();
    AddLabel(w, "Message", panel, {0.5f, 1}, {600, 60}, {0, -50}, 44, kLabel);
    AddButton(w, "PbFastLeft", panel, "BtnFastLeft", {0, 0.5f}, {96, 96}, {70, 0}, controller,
              "OnButtonFastLeft");
    AddButton(w, "PbLeft", panel, "BtnLeft", {0, 0.5f}, {110, 110}, {190, 0}, controller, "OnButtonLeft");
    AddButton(w, "PbRight", panel, "BtnRight", {1, 0.5f}, {110, 110}, {-190, 0}, controller, "OnButtonRight");
    AddButton(w, "PbFastRight", panel, "BtnFastRight", {1, 0.5f}, {96, 96}, {-70, 0}, controller,
              "OnButtonFastRight");
    AddButton(w, "PbMenu", panel, "BtnMenu", {0, 1}, {90, 90}, {70, -60}, controller, "OnButtonMenu");
}

}  // namespace

void RegisterLevelSingleScene() {
    RegisterLevelResources();
    World::Current().RegisterScene("LevelSingle", [](World& w) {
        LevelSingleScript* script = nullptr;
        BuildCameras(w, script);
        BuildCanvas(w, &script->gameObject());
    });
}

}  // namespace cubi
