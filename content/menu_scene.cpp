// The menu scene "Menu": a gradient backdrop, the turning tile showcase behind the buttons, the title,
// a play button per theme, the two tile-style buttons with their markers, help with its full-screen
// picture, statistics with their panel, and the privacy button the consent flow may ask for. The tile
// templates of the showcase are registered here too.
#include <string>
#include <utility>

#include "content/content.h"
#include "content/scene_ui.h"
#include "content/sound_controls.h"
#include "content/stats_panel.h"
#include "frontend/menu_ani_proc.h"
#include "frontend/menu_layout.h"
#include "frontend/menu_script.h"
#include "frontend/records.h"
#include "frontend/volume_slider.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/render_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/key_focus.h"
#include "platform/ui/widgets.h"
#include "play/continue_button.h"

namespace cubi {
namespace {

using namespace scene_ui;

constexpr Color kSkyTop{0.20f, 0.36f, 0.42f, 1};
constexpr Color kSkyBottom{0.05f, 0.09f, 0.16f, 1};
constexpr Color kCaption{0.95f, 0.96f, 0.90f, 1};
constexpr Color kRowCaption{1.0f, 0.84f, 0.36f, 1};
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
    c.fieldOfView = 46.0f;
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
    Object* b = AddButton(w, "PbPlay" + std::to_string(theme), parent, "BtnPlay", {0.5f, 0.5f}, {84, 84}, at,
                          nullptr, "");
    b->Get<Button>()->onClick = [menu = menu->ref(), theme] {
        SendMessage(menu.get(), "OnButtonPlay", theme);
    };
    AddLabel(w, "Caption", b, {0.5f, 0}, {200, 22}, {0, -12}, 21, kCaption, numbers);
    return b;
}

// Two rows of play buttons on a panel at the bottom: the classic themes and the new ones, each button
// captioned with the level numbers it holds.
void BuildPlayPanel(World& w, Object* objects, Object* menu) {
    // The denser panel keeps the captions readable over the turning tiles, which still show through
    // faintly.
    Object* panel =
        AddImage(w, "PlayPanel", objects, "PanelDense", {0.5f, 0}, {660, 244}, {0, 12}, {0.5f, 0});
    Image* back = panel->Get<Image>();
    back->preserveAspect = false;

    back->raycastTarget = false;
    struct Row {
        const char* caption;
        int themes[3];
        const char* numbers[3];
        float y;
    };
    const Row rows[2] = {{"CLASSIC", {0, 1, 2}, {"1-70", "71-140", "141-210"}, 58},
                         {"NEW", {10, 11, 12}, {"1-210", "211-420", "421-630"}, -50}};
    for (const Row& r : rows) {
        Label* l = AddLabel(w, std::string(r.caption) + "Caption", panel, {0.5f, 0.5f}, {150, 30},
                            {-235, r.y + 6}, 24, kRowCaption, r.caption);
        l->alignment = TextAnchor::MiddleRight;
        for (int i = 0; i < 3; ++i)
            PlayButton(w, panel, menu, r.themes[i], r.numbers[i],
                       {-60.0f + 150.0f * static_cast<float>(i), r.y + 8});
    }
    // Beside each classic theme: its levels as turning pages.
    for (int theme = 0; theme < 3; ++theme) {
        Object* b =
            AddButton(w, "PbPages" + std::to_string(theme), panel, "BtnPages", {0.5f, 0.5f}, {46, 46},
                      {-60.0f + 150.0f * static_cast<float>(theme) + 58, rows[0].y + 30}, nullptr, "");
        b->Get<Button>()->onClick = [m = menu->ref(), theme] {
            SendMessage(m.get(), "OnButtonPages", theme);
        };
    }
}

// Left of the screen, opposite the style buttons: the challenge ladder and the random levels.
void BuildModeButtons(World& w, Object* objects, Object* menu) {
    AddLabel(w, "ModesCaption", objects, {0, 0.5f}, {180, 30}, {96, 150}, 24, kRowCaption, "MODES");
    AddButton(w, "PbChallenge", objects, "BtnChallenge", {0, 0.5f}, {100, 100}, {96, 70}, menu,
              "OnButtonChallenge");
    AddLabel(w, "ChallengeCaption", objects, {0, 0.5f}, {180, 26}, {96, 8}, 20, kCaption, "CHALLENGE");
    AddButton(w, "PbRandom", objects, "BtnRandom", {0, 0.5f}, {100, 100}, {96, -62}, menu, "OnButtonRandom");
    AddLabel(w, "RandomCaption", objects, {0, 0.5f}, {180, 26}, {96, -124}, 20, kCaption, "RANDOM");
}

// Under the title, only while a level in progress is saved: a wide bar that plays it on.
void BuildContinueButton(World& w, Object* objects) {
    Object* bar = AddImage(w, "PbContinue", objects, "Panel", {0.5f, 1}, {380, 76}, {0, -160}, {0.5f, 1});
    bar->Get<Image>()->preserveAspect = false;
    Button* button = bar->Add<Button>();
    // A second layer of the see-through panel keeps the caption readable over the turning tiles.
    Object* backing = AddImage(w, "Backing", bar, "Panel", {0.5f, 0.5f}, {380, 76});
    backing->Get<RectTransform>()->Stretch();
    backing->Get<Image>()->preserveAspect = false;
    backing->Get<Image>()->raycastTarget = false;
    Object* icon = AddImage(w, "Icon", bar, "BtnPlay_normal", {0, 0.5f}, {60, 60}, {40, 0});
    icon->Get<Image>()->raycastTarget = false;
    Label* caption =
        AddLabel(w, "Caption", bar, {0.5f, 0.5f}, {290, 40}, {30, 0}, 26, kRowCaption, "CONTINUE");
    auto* proc = bar->Add<play::ContinueButton>();
    proc->caption = caption->owner();
    button->Bind(bar, "OnButtonContinue");
}

void BuildCanvas(World& w, Object* menu) {
    Object* canvas = AddCanvas(w, "MenuCanvas");
    Object* objects = AddRect(w, "MenuObjects", canvas, {0.5f, 0.5f}, {1280, 720});
    objects->Get<RectTransform>()->Stretch();

    AddImage(w, "Title", objects, "Title", {0.5f, 1}, {560, 140}, {0, -14}, {0.5f, 1});
    BuildContinueButton(w, objects);
    // Plates under the side columns, for tall screens where the showcase turns behind them.
    for (const char* name : {"ModesBack", "StylesBack"}) {
        Object* plate = AddImage(w, name, objects, "Panel", {0, 0.5f}, {184, 320});
        plate->Get<Image>()->preserveAspect = false;
        plate->Get<Image>()->raycastTarget = false;
        plate->SetActive(false);
    }
    BuildPlayPanel(w, objects, menu);
    BuildModeButtons(w, objects, menu);

    // Style buttons at the right, the marker ringing the chosen one.
    AddLabel(w, "StyleCaption", objects, {1, 0.5f}, {160, 30}, {-96, 150}, 24, kRowCaption, "TILES");
    Object* mahjong = AddButton(w, "PbStyleMahjong", objects, "BtnStyleMahjong", {1, 0.5f}, {100, 100},
                                {-96, 70}, nullptr, "");
    mahjong->Get<Button>()->onClick = [m = menu->ref()] { SendMessage(m.get(), "OnButtonStyle", 0); };
    Object* fruit = AddButton(w, "PbStyleFruit", objects, "BtnStyleFruit", {1, 0.5f}, {100, 100}, {-96, -56},
                              nullptr, "");
    fruit->Get<Button>()->onClick = [m = menu->ref()] { SendMessage(m.get(), "OnButtonStyle", 1); };
    for (auto [name, y] : {std::pair{"pb_mahjong", 70.0f}, std::pair{"pb_fruit", -56.0f}}) {
        Object* marker = AddImage(w, name, objects, "StyleMarker", {1, 0.5f}, {132, 132}, {-96, y});
        marker->Get<Image>()->raycastTarget = false;
    }

    AddButton(w, "PbHelp", objects, "BtnHelp", {0, 0}, {84, 84}, {62, 58}, menu, "OnButtonHelp");
    Object* stats = AddButton(w, "PbStats", objects, "BtnStats", {0, 1}, {84, 84}, {16, -16}, nullptr, "");
    AddButton(w, "PbPrivacy", objects, "BtnPrivacy", {0, 0}, {84, 84}, {62, 158}, menu, "OnButtonPrivacy");
    AddMuteButton(w, objects, {1, 1}, {84, 84}, {-16, -16}, {1, 1});
    Object* soundSettings = AddSettingsButton(w, objects, {1, 1}, {84, 84}, {-112, -16}, {1, 1});

    // Last, so it covers everything while shown: a dimmed screen with the help card on it.
    Object* help = AddImage(w, "HelpImage", objects, "", {0.5f, 0.5f}, {1280, 720});
    help->Get<RectTransform>()->Stretch();
    help->Get<Image>()->color = {0.02f, 0.04f, 0.08f, 0.78f};
    help->Get<Image>()->preserveAspect = false;
    Object* card = AddImage(w, "Card", help, "Help", {0.5f, 0.5f}, {1024, 512});
    card->Get<Image>()->raycastTarget = false;
    AddSoundSettingsPanel(w, objects, soundSettings);
    AddStatsPanel(w, objects, stats);
    // Final places for the screen's shape, leaving the banner's strip at the bottom clear.
    canvas->Add<MenuLayout>();
    ArrangeMenu(canvas, Screen::width, Screen::height);
}

// Keys over the menu's buttons, or over an open panel's; none while help shows.
void AddKeyFocus(World& w, Object* menu) {
    auto* focus = w.Create("MenuFocus")->Add<KeyFocus>();
    focus->root = [] {
        Object* objects = Find("MenuCanvas/MenuObjects");
        for (const char* panel : {"SoundSettings", "StatsPanel"}) {
            Object* shown = objects ? objects->FindChild(panel) : nullptr;
            if (shown && shown->activeSelf()) return shown;
        }
        return objects;
    };
    focus->enabled = [m = menu->ref()] {
        Object* o = m.get();
        auto* script = o ? o->Get<MenuScript>() : nullptr;
        return script && script->MainPage == MenuScript::kMainPage;
    };
    Object* objects = w.Find("MenuCanvas/MenuObjects");
    // A level in progress comes first, then the first theme.
    for (const char* first : {"PbContinue", "PlayPanel/PbPlay0"})
        if (Object* o = objects ? objects->FindChild(first) : nullptr) focus->initial.push_back(o->ref());
    // The volume sliders: Left and Right move them a tenth.
    Object* panel =
        objects ? objects->FindChild("SoundSettings/Card") : nullptr;  // hidden: not found by path
    for (const char* name : {"MasterSlider", "EffectsSlider", "MusicSlider"}) {
        Object* track = panel ? panel->FindChild(name) : nullptr;
        if (!track) continue;
        ObjectRef ref = track->ref();
        focus->extras.push_back({ref,
                                 [ref] {
                                     Object* o = ref.get();
                                     RectTransform* rt = o ? RectOf(o) : nullptr;
                                     return rt ? rt->ScreenRect() : Rect{};
                                 },
                                 {},
                                 [ref](int steps) {
                                     if (Object* o = ref.get())
                                         if (auto* slider = o->Get<VolumeSlider>()) slider->Nudge(steps);
                                 }});
    }
}

}  // namespace

void RegisterMenuScene() {
    RegisterShowcaseTiles();
    SetSpriteBorder("PanelDense", 34, 34, 34, 34);  // stretches like the panel it doubles
    World::Current().RegisterScene("Menu", [](World& w) {
        // The showcase turns 7 degrees a second, about two pixels at its rim per frame at 20 Hz: as
        // smooth to the eye as 60 Hz at a third of the cost; input brings the full rate back for a
        // moment.
        w.SetRedrawRate(20);
        // The level page after the menu shows the chosen style's faces: they decode while the menu is
        // up, after the showcase's, so the two pages are not held decoded at once.
        PrepareArt({StyleFacesPicture(ReadSelStyle())});
        BuildBackdrop(w);
        BuildShowcase(w);
        Object* menu = w.Create("MenuScript");
        BuildCanvas(w, menu);
        menu->Add<MenuScript>();
        AddKeyFocus(w, menu);
    });
}

}  // namespace cubi
