// The menu scene "Menu": a gradient backdrop, the turning tile showcase behind the buttons, the title,
// a play button per theme, the two tile-style buttons with their markers, help with its full-screen
// picture, and the privacy button the consent flow may ask for. The tile templates of the showcase
// are registered here too.
#include <string>

#include "content/content.h"
#include "content/scene_ui.h"
#include "frontend/menu_ani_proc.h"
#include "frontend/menu_script.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {

using namespace scene_ui;

constexpr Color kSkyTop{0.20f, 0.36f, 0.42f, 1};
constexpr Color kSkyBottom{0.05f, 0.09f, 0.16f, 1};
constexpr Color kCaption{0.95f, 0.96f, 0.90f, 1};
// The showcase lives far from the canvas and the backdrop camera's view.
constexpr Vector3 kShowcaseCentre{0, 100, 0};

void RegisterShowcaseTiles() {
    for (const char* name : MenuAniProc::TabDefName) {
        const std::string face = std::string("MjCubeBox_") + (name + 6);  // "Mjbox_w1" -> "MjCubeBox_w1"
        Resources::Register(std::string("MjBox/") + name, [name, face](World& w) {
            Object* o = w.Create(name);
            // A real tile in the proportions of the showcase's spacing, face towards the viewer.
            o->SetLocalScale({0.26f, 0.36f, 0.19f});
            Renderer& r = o->AddRenderer();
            r.mesh = "cube";
            r.texture = face;
            return o;
        });
    }
}

void BuildShowcase(World& w) {
    Object* light = w.Create("Directional Light");
    light->light = std::make_unique<Light>();
    light->light->direction = Vector3{0.3f, 0.6f, 1.0f}.Normalized();
    light->light->ambient = {0.42f, 0.45f, 0.52f, 1};
    Object* target = w.Create("ShowTarget");
    target->SetPosition(kShowcaseCentre);
    Object* view = w.Create("ShowCamera");
    Camera& c = view->AddCamera();
    c.fieldOfView = 40.0f;
    c.nearClipPlane = 0.1f;
    c.farClipPlane = 50.0f;
    c.depth = 1;
    c.clearFlags = Camera::Clear::DepthOnly;
    view->Add<MenuAniProc>(target);
}

void BuildBackdrop(World& w) {
    Object* cam = w.Create("Main Camera");
    cam->tag = "MainCamera";
    Camera& c = cam->AddCamera();
    c.orthographic = true;
    c.clearFlags = Camera::Clear::Gradient;
    c.backgroundColor = kSkyTop;
    c.backgroundColor2 = kSkyBottom;
    c.depth = 0;
    cam->SetPosition({0, -500, -10});
}

Object* PlayButton(World& w, Object* parent, Object* menu, int theme, const std::string& numbers,
                   Vector2 at) {
    Object* b = AddButton(w, "PbPlay" + std::to_string(theme), parent, "BtnPlay", {0.5f, 0.5f}, {96, 96}, at,
                          nullptr, "");
    b->Get<Button>()->onClick = [menu = menu->ref(), theme] {
        SendMessage(menu.get(), "OnButtonPlay", theme);
    };
    AddLabel(w, "Caption", b, {0.5f, 0}, {200, 30}, {0, -18}, 22, kCaption, numbers);
    return b;
}

void BuildCanvas(World& w, Object* menu) {
    Object* canvas = AddCanvas(w, "MenuCanvas");
    Object* objects = AddRect(w, "MenuObjects", canvas, {0.5f, 0.5f}, {1280, 720});
    objects->Get<RectTransform>()->Stretch();

    AddImage(w, "Title", objects, "Title", {0.5f, 1}, {640, 160}, {0, -20}, {0.5f, 1});

    // Classic themes on the upper row, new themes below, each with the level numbers it holds.
    struct Theme {
        int theme;
        const char* numbers;
    };
    const Theme classic[3] = {{0, "1-70"}, {1, "71-140"}, {2, "141-210"}};
    const Theme fresh[3] = {{10, "1-210"}, {11, "211-420"}, {12, "421-630"}};
    for (int i = 0; i < 3; ++i) {
        const float x = -220.0f + 220.0f * static_cast<float>(i);
        PlayButton(w, objects, menu, classic[i].theme, classic[i].numbers, {x, 60});
        PlayButton(w, objects, menu, fresh[i].theme, fresh[i].numbers, {x, -100});
    }

    // Style buttons on the right, the marker under the chosen one.
    Object* mahjong = AddButton(w, "PbStyleMahjong", objects, "BtnStyleMahjong", {1, 0.5f}, {110, 110},
                                {-110, 70}, nullptr, "");
    mahjong->Get<Button>()->onClick = [m = menu->ref()] { SendMessage(m.get(), "OnButtonStyle", 0); };
    Object* fruit = AddButton(w, "PbStyleFruit", objects, "BtnStyleFruit", {1, 0.5f}, {110, 110}, {-110, -80},
                              nullptr, "");
    fruit->Get<Button>()->onClick = [m = menu->ref()] { SendMessage(m.get(), "OnButtonStyle", 1); };
    AddImage(w, "pb_mahjong", objects, "StyleMarker", {1, 0.5f}, {140, 140}, {-110, 70});
    AddImage(w, "pb_fruit", objects, "StyleMarker", {1, 0.5f}, {140, 140}, {-110, -80});

    AddButton(w, "PbHelp", objects, "BtnHelp", {0, 0}, {96, 96}, {80, 80}, menu, "OnButtonHelp");
    AddButton(w, "PbPrivacy", objects, "BtnPrivacy", {0, 0}, {96, 96}, {200, 80}, menu, "OnButtonPrivacy");

    // Last, so it covers everything while shown.
    Object* help = AddImage(w, "HelpImage", objects, "Help", {0.5f, 0.5f}, {1280, 720});
    help->Get<RectTransform>()->Stretch();
}

}  // namespace

void RegisterMenuScene() {
    RegisterShowcaseTiles();
    World::Current().RegisterScene("Menu", [](World& w) {
        BuildBackdrop(w);
        BuildShowcase(w);
        Object* menu = w.Create("MenuScript");
        BuildCanvas(w, menu);
        menu->Add<MenuScript>();
    });
}

}  // namespace cubi
