// The level page scene "LevelSingle": an orthographic backdrop camera centred on y = -500 for the page
// markers, the preview camera "L1 Camera" with its miniature around "PreviewTarget", the canvas with the
// level label and the five paging and menu buttons, and the plain preview tile the miniature is built
// from.
#include <string>

#include "content/content.h"
#include "content/mode_scene_parts.h"
#include "content/scene_ui.h"
#include "content/sound_controls.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/key_focus.h"
#include "platform/ui/widgets.h"
#include "selection/level_single_script.h"
#include "selection/upright_fit.h"

namespace cubi {
namespace {

using namespace scene_ui;

constexpr Color kSkyTop{0.18f, 0.33f, 0.40f, 1};
constexpr Color kSkyBottom{0.04f, 0.08f, 0.15f, 1};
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
    // Plates under the page's buttons, sized in units of the backdrop camera (720 pixels = 10 units).
    RegisterQuad("Level/pblv_left", {4.3f, 1.6f}, false);
    RegisterQuad("Level/pblv_right", {4.3f, 1.6f}, false);
    RegisterQuad("Level/pblv_menu", {1.75f, 1.75f}, false);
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

    Object* preview = AddPreviewCamera(w, {0.1f, 0.27f, 0.8f, 0.62f});

    Object* controller = w.Create("LevelSingleScript");
    script = controller->Add<LevelSingleScript>();
    script->_CamObjPlayer = preview;
}

// The buttons sit on the plates the screen places at fixed fractions of the view, so they are anchored
// at the same fractions.
void BuildCanvas(World& w, Object* controller) {
    Label* message = nullptr;
    Object* panel = AddPagePanel(w, message);
    AddButton(w, "PbFastLeft", panel, "BtnFastLeft", {0.275f, 0.2f}, {84, 84}, {-64, 0}, controller,
              "OnButtonFastLeft");
    AddButton(w, "PbLeft", panel, "BtnLeft", {0.275f, 0.2f}, {96, 96}, {56, 0}, controller, "OnButtonLeft");
    AddButton(w, "PbRight", panel, "BtnRight", {0.725f, 0.2f}, {96, 96}, {-56, 0}, controller,
              "OnButtonRight");
    AddButton(w, "PbFastRight", panel, "BtnFastRight", {0.725f, 0.2f}, {84, 84}, {64, 0}, controller,
              "OnButtonFastRight");
    AddButton(w, "PbMenu", panel, "BtnMenu", {0.225f, 0.76f}, {92, 92}, {0, 0}, controller, "OnButtonMenu");
    AddPageMuteAndHint(w, panel);
}

// Up, Down and Tab move between the preview and the buttons, Enter presses; Left, Right and the page
// keys stay with the screen, which turns pages with them. The focus starts on the preview, so Enter
// plays the level shown.
void AddKeyFocus(World& w, LevelSingleScript* script) {
    auto* focus = w.Create("LevelFocus")->Add<KeyFocus>();
    focus->root = [] { return Find("Canvas/UiPanel"); };
    focus->leftRightMove = false;
    Object* preview = w.Find("L1 Camera");
    ObjectRef previewRef = preview ? preview->ref() : ObjectRef{};
    ObjectRef scriptRef = script->gameObject().ref();
    focus->extras.push_back({previewRef,
                             [previewRef] {
                                 Object* o = previewRef.get();
                                 return o && o->camera ? o->camera->pixelRect() : Rect{};
                             },
                             [scriptRef] {
                                 Object* o = scriptRef.get();
                                 if (auto* s = o ? o->Get<LevelSingleScript>() : nullptr) s->PlayShownLevel();
                             },
                             {}});
    focus->initial = {previewRef};
}

}  // namespace

void RegisterLevelSingleScene() {
    RegisterLevelResources();
    World::Current().RegisterScene("LevelSingle", [](World& w) {
        w.Create("UprightFit")->Add<UprightFit>();
        LevelSingleScript* script = nullptr;
        BuildCameras(w, script);
        BuildCanvas(w, &script->gameObject());
        AddKeyFocus(w, script);
    });
}

}  // namespace cubi
