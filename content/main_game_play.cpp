// Everything of the play scene "MainGame" that is not the board: the orbit camera rig, the light, the
// heads-up display and the final dialog on one canvas, the GUI skin, the play controller, the scene's
// idle effect components and the effect resources they instantiate.
#include "content/main_game_play.h"

#include <memory>
#include <string>
#include <tuple>

#include "content/sound_controls.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/key_focus.h"
#include "platform/ui/widgets.h"
#include "play/final_proc.h"
#include "play/free_look_cam.h"
#include "play/hint_view.h"
#include "play/hud_layout.h"
#include "play/play_hint_level_mess.h"
#include "play/play_script.h"
#include "play/play_statics.h"
#include "play/play_statistics.h"
#include "play/protect_camera_from_wall_clip.h"
#include "play/shape_framer.h"
#include "play/special_effects_script.h"
#include "play/text_proc.h"
#include "play/tile_focus.h"
#include "play/tile_look.h"

namespace cubi {
namespace {

// Sizes in canvas units; the HUD layout puts everything in place for the screen's shape.
constexpr float kSideButton = 112;
constexpr float kCornerButton = 84;

// Calm colours: a teal-to-navy sky that keeps the tiles' faces the brightest thing on screen.
constexpr Color kSkyTop{0.22f, 0.38f, 0.44f, 1};
constexpr Color kSkyBottom{0.05f, 0.09f, 0.16f, 1};
constexpr Color kCaptionColor{0.72f, 0.84f, 0.92f, 1};
constexpr Color kValueColor{1.0f, 0.98f, 0.92f, 1};
constexpr Color kCountColor{1.0f, 0.86f, 0.35f, 1};
constexpr Color kTitleColor{1.0f, 0.84f, 0.30f, 1};
constexpr Color kBadgeColor{1.0f, 0.72f, 0.18f, 1};
constexpr Color kBadgeTextColor{0.22f, 0.10f, 0.02f, 1};

// The camera starts 2 units behind the pivot: below every zoom distance (3 and up), so the distance is
// always exactly the zoom.
constexpr float kCameraStartDistance = 2.0f;
// Shapes are centred on x and z; their layers start at y = -2 and reach up to about y = 1.
constexpr Vector3 kRigPosition{0, -0.6f, 0};

Object* UiObject(World& w, const std::string& name, Object* parent) {
    Object* o = w.Create(name, parent);
    o->Add<RectTransform>();
    return o;
}

RectTransform& Rect(Object* o) {
    return *o->Get<RectTransform>();
}

Label* AddLabel(World& w, const std::string& name, Object* parent, Vector2 anchor, Vector2 size,
                Vector2 offset, int fontSize, Color color, bool bold, const std::string& text = {}) {
    Object* o = UiObject(w, name, parent);
    Rect(o).Place(anchor, size, offset);
    Label* l = o->Add<Label>();
    l->fontSize = fontSize;
    l->color = color;
    l->bold = bold;
    l->text = text;
    return l;
}

Object* AddButton(World& w, const std::string& name, Object* parent, const std::string& picture,
                  Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pivot, Object* target,
                  const std::string& method) {
    Object* o = UiObject(w, name, parent);
    Rect(o).Place(anchor, size, offset, pivot);
    Image* img = o->Add<Image>();
    img->sprite = picture + "_normal";
    img->preserveAspect = true;
    Button* b = o->Add<Button>();
    b->normalSprite = picture + "_normal";
    b->pressedSprite = picture + "_pressed";
    b->disabledSprite = picture + "_disabled";
    b->Bind(target, method);
    return o;
}

void AddCaption(World& w, Object* button, const std::string& text) {
    AddLabel(w, "Caption", button, {0.5f, 0}, {150, 26}, {0, -12}, 19, kCaptionColor, true, text);
}

// ---- Resources ----

void RegisterPlayResources() {
    // The end-of-level effect: a steady fountain of stars six units in front of the camera.
    Resources::Register("Playing/Eff_Heal_1_loop", [](World& w) {
        Object* o = w.Create("Eff_Heal_1_loop");
        o->particles = std::make_unique<ParticleSystem>();
        ParticleSystem& p = *o->particles;
        p.loop = true;
        p.duration = 1.0f;
        p.burstCount = 20;
        p.emissionRate = 26.0f;
        p.startLifetime = 1.6f;
        p.startSpeed = 2.2f;
        p.startSize = 0.2f;
        p.endSizeFactor = 0.2f;
        // Untinted and nearly opaque to the end, shrinking away instead of fading: a tint over the
        // star's own gold, half see-through over the teal sky, read as olive.
        p.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
        p.endColor = {1.0f, 1.0f, 0.9f, 0.8f};
        p.texture = "Star";
        p.gravity = 0.8f;
        p.Play();
        return o;
    });
    // A short burst for the scene's explosion helper.
    Resources::Register("Playing/Eff_Explosion", [](World& w) {
        Object* o = w.Create("Eff_Explosion");
        o->particles = std::make_unique<ParticleSystem>();
        ParticleSystem& p = *o->particles;
        p.duration = 0.5f;
        p.burstCount = 40;
        p.startLifetime = 0.9f;
        p.startSpeed = 4.0f;
        p.startSize = 0.25f;
        p.startColor = {1.0f, 0.75f, 0.35f, 1.0f};
        p.endColor = {0.9f, 0.2f, 0.1f, 0.0f};
        p.texture = "Sparkle";
        p.Play();
        Renderer& r = o->AddRenderer();
        r.enabled = false;  // only for its sorting settings; the particles are the look
        return o;
    });
    auto sign = [](const std::string& path, const std::string& name, const std::string& text, Color color) {
        Resources::Register(path, [name, text, color](World& w) {
            Object* o = w.Create(name);
            Renderer& r = o->AddRenderer();
            r.mesh = "quad";
            r.texture = "Panel";
            r.transparent = true;
            r.unlit = true;
            o->SetLocalScale({6.0f, 1.6f, 1.0f});
            Object* t = w.Create("Text", o);
            t->textMesh = std::make_unique<TextMesh>();
            t->textMesh->text = text;
            t->textMesh->characterSize = 0.12f;
            t->textMesh->fontSize = 64;
            t->textMesh->color = color;
            t->SetLocalPosition({0, 0, -0.01f});
            return o;
        });
    };
    sign("Text/text_gameover", "text_gameover", "GAME OVER", {1.0f, 0.45f, 0.35f, 1.0f});
    sign("Text/text_newrecord", "text_newrecord", "NEW RECORD!", kTitleColor);
}

// ---- Scene parts ----

Object* BuildCameraRig(World& w) {
    Object* cameras = w.Create("Cameras");
    Object* rig = w.Create("FreeLookCameraRig", cameras);
    rig->SetPosition(kRigPosition);
    Object* pivot = w.Create("Pivot", rig);
    Object* cam = w.Create("MainCamera", pivot);
    cam->tag = "MainCamera";
    Camera& c = cam->AddCamera();
    c.fieldOfView = 50.0f;
    c.nearClipPlane = 0.3f;
    c.farClipPlane = 500.0f;
    c.clearFlags = Camera::Clear::Gradient;
    c.backgroundColor = kSkyTop;
    c.backgroundColor2 = kSkyBottom;
    cam->SetLocalPosition({0, 0, -kCameraStartDistance});

    // The rig reads its hierarchy at creation, so it is added once the hierarchy stands.
    auto* look = rig->Add<FreeLookCam>();
    look->m_AutoTargetPlayer = false;  // the shape stays put: nothing to follow
    look->m_TurnSmoothing = 6.0f;      // eases in within about half a second
    // The start-up tilt runs up to the limit: 60 degrees shows the tops and the sides of the tiles, so
    // the shape reads as a solid at once; steeper would flatten it to its top layer.
    look->m_TiltMax = 60.0f;
    rig->Add<ProtectCameraFromWallClip>();
    return cam;
}

void BuildLight(World& w) {
    Object* light = w.Create("Directional Light");
    light->light = std::make_unique<Light>();
    Light& l = *light->light;
    // From above, over the viewer's left shoulder: tops brightest, the sides in two shades. A strong
    // ambient keeps a free tile's sides near full brightness, so free and blocked differ on every
    // face by their tint, not only on the tops.
    l.direction = Vector3{0.45f, -1.0f, 0.55f}.Normalized();
    l.color = {1.0f, 0.97f, 0.9f, 1};
    l.intensity = 0.45f;
    l.ambient = {0.70f, 0.72f, 0.76f, 1};
}

void BuildTopBar(World& w, Object* panel) {
    Object* top = UiObject(w, "TopObject", panel);
    Image* back = top->Add<Image>();
    back->sprite = "Panel";
    back->color = {1, 1, 1, 0.9f};
    back->raycastTarget = false;  // taps through the bar still reach the tiles below it

    // Placed by the HUD layout for the screen's shape.
    const char* captions[4] = {"LEVEL", "TILES", "TIME", "BEST"};
    const char* values[4] = {"LevelText", "TilesText", "TimeText", "BestText"};
    for (int i = 0; i < 4; ++i) {
        AddLabel(w, std::string(values[i]) + "Caption", top, {0.5f, 0.5f}, {170, 24}, {0, 20}, 18,
                 kCaptionColor, true, captions[i]);
        AddLabel(w, values[i], top, {0.5f, 0.5f}, {170, 42}, {0, -10}, 34, kValueColor, true);
    }
}

void BuildLeftColumn(World& w, Object* panel, Object* play, std::vector<ObjectRef>& playOnly) {
    Object* left = UiObject(w, "LeftObject", panel);
    struct ButtonDef {
        const char* name;
        const char* picture;
        const char* method;
        const char* caption;
        float y;
    };
    const ButtonDef buttons[2] = {{"HintButton", "BtnHint", "OnButtonHint", "HINT", -14},
                                  {"ReshuffleButton", "BtnReshuffle", "OnButtoReshuffle", "SHUFFLE", -178}};
    for (const ButtonDef& s : buttons) {
        Object* b = AddButton(w, s.name, left, s.picture, {0.5f, 1}, {kSideButton, kSideButton}, {0, s.y},
                              {0.5f, 1}, play, s.method);
        playOnly.push_back(b);
        // The uses left, as a badge on the button's lower right corner.
        Label* count = AddLabel(w, "Text", b, {1, 0}, {52, 40}, {-4, 16}, 32, kCountColor, true);
        count->alignment = TextAnchor::MiddleCenter;
        AddCaption(w, b, s.caption);
    }
}

void BuildRightColumn(World& w, Object* panel, Object* play, std::vector<ObjectRef>& playOnly) {
    Object* right = UiObject(w, "RightObject", panel);
    Object* in = AddButton(w, "ZoomInButton", right, "BtnZoomIn", {0.5f, 1}, {100, 100}, {0, -14}, {0.5f, 1},
                           play, "OnButtonZoomIn");
    Object* out = AddButton(w, "ZoomOutButton", right, "BtnZoomOut", {0.5f, 1}, {100, 100}, {0, -150},
                            {0.5f, 1}, play, "OnButtonZoomOut");
    playOnly.push_back(in);
    playOnly.push_back(out);
}

void BuildFinalDialog(World& w, Object* canvas, Object* play) {
    Object* dialog = UiObject(w, "FinalPanel", canvas);
    Image* back = dialog->Add<Image>();
    back->sprite = "Panel";
    // A second layer of the panel, so the celebration behind the dialog does not show through it.
    Object* backing = UiObject(w, "Backing", dialog);
    Rect(backing).Stretch();
    Image* backingImage = backing->Add<Image>();
    backingImage->sprite = "Panel";
    backingImage->raycastTarget = false;
    AddLabel(w, "Title", dialog, {0.5f, 1}, {520, 60}, {0, -50}, 46, kTitleColor, true, "LEVEL CLEAR!");
    // This run's time beside the best one, so the player sees at once how the run compares.
    AddLabel(w, "TimeCaption", dialog, {0.5f, 1}, {240, 30}, {-125, -108}, 22, kCaptionColor, true, "TIME");
    AddLabel(w, "TimeText", dialog, {0.5f, 1}, {250, 70}, {-125, -155}, 62, kValueColor, true);
    AddLabel(w, "BestCaption", dialog, {0.5f, 1}, {240, 30}, {125, -108}, 22, kCaptionColor, true, "BEST");
    AddLabel(w, "BestTimeText", dialog, {0.5f, 1}, {250, 70}, {125, -155}, 62, kValueColor, true);
    // Shown only when this run set the best time.
    Object* badge = UiObject(w, "RecordBadge", dialog);
    Rect(badge).Place({0.5f, 1}, {300, 46}, {0, -222});
    Image* badgeBack = badge->Add<Image>();
    badgeBack->color = kBadgeColor;  // a plain bright band: the panel picture tinted gold went muddy
    badgeBack->raycastTarget = false;
    AddLabel(w, "Text", badge, {0.5f, 0.5f}, {290, 40}, {0, 0}, 28, kBadgeTextColor, true, "NEW RECORD!");
    badge->SetActive(false);
    Object* again = AddButton(w, "AgainButton", dialog, "BtnAgain", {0.5f, 0}, {110, 110}, {-100, 58},
                              {0.5f, 0}, play, "OnButtonAgain");
    AddCaption(w, again, "AGAIN");
    Object* exit = AddButton(w, "ExitButton", dialog, "BtnExit", {0.5f, 0}, {110, 110}, {100, 58}, {0.5f, 0},
                             play, "OnButtonExit");
    AddCaption(w, exit, "LEVELS");
}

// Covers the whole screen, tiles and controls alike, until any key, click or tap.
void BuildPauseCard(World& w, Object* canvas, Object* play) {
    Object* card = UiObject(w, "PauseCard", canvas);
    Rect(card).Stretch();
    Image* back = card->Add<Image>();
    back->color = kSkyBottom;
    Button* resume = card->Add<Button>();
    resume->Bind(play, "OnButtonResume");
    Object* panel = UiObject(w, "Panel", card);
    Rect(panel).Place({0.5f, 0.5f}, {520, 260}, {0, 0});
    Image* panelImage = panel->Add<Image>();
    panelImage->sprite = "Panel";
    panelImage->raycastTarget = false;
    AddLabel(w, "Title", panel, {0.5f, 1}, {480, 70}, {0, -70}, 58, kTitleColor, true, "PAUSED");
    AddLabel(w, "Info", panel, {0.5f, 0.5f}, {480, 40}, {0, -6}, 30, kValueColor, true);
    AddLabel(w, "Hint", panel, {0.5f, 0}, {480, 40}, {0, 56}, 24, kCaptionColor, true,
             "Press any key or tap to go on");
    // The play controller finds it by path at start-up and hides it then.
}

void BuildHud(World& w, Object* play, std::vector<ObjectRef>& playOnly) {
    Object* root = w.Create("MenuPanel");
    Object* canvasObject = UiObject(w, "Canvas", root);
    canvasObject->Add<Canvas>();

    Object* panel = UiObject(w, "MenuPanel", canvasObject);
    Rect(panel).Stretch();
    BuildTopBar(w, panel);
    BuildLeftColumn(w, panel, play, playOnly);
    BuildRightColumn(w, panel, play, playOnly);
    AddButton(w, "ExitButton", panel, "BtnExit", {1, 1}, {kCornerButton, kCornerButton}, {0, 0}, {1, 1}, play,
              "OnButtonExit");
    AddMuteButton(w, panel, {1, 1}, {kCornerButton, kCornerButton}, {0, 0}, {1, 1});  // placed by ArrangeHud
    for (const auto& [name, picture, method] : {std::tuple{"PauseButton", "BtnPause", "OnButtonPause"},
                                                std::tuple{"UndoButton", "BtnUndo", "OnButtonUndo"},
                                                std::tuple{"RedoButton", "BtnRedo", "OnButtonRedo"}})
        playOnly.push_back(AddButton(w, name, panel, picture, {0, 0}, {kCornerButton, kCornerButton}, {0, 0},
                                     {0, 0}, play, method));
    BuildFinalDialog(w, canvasObject, play);
    BuildPauseCard(w, canvasObject, play);
    play::ArrangeHud(canvasObject, Screen::width, Screen::height);
}

void BuildEffects(World& w) {
    Object* fx = w.Create("Effects");
    fx->Add<play::SpecialEffectsScript>("Playing/Eff_Explosion");
    auto* text = fx->Add<TextProc>();
    text->NewRecordObj = "Text/text_newrecord";
    text->GemaOverObj = "Text/text_gameover";
    fx->Add<FinalProc>();

    // The level message waits far outside the view until someone raises its start flag.
    Object* mess = w.Create("LevelMessProc");
    mess->SetPosition({-100, -92, 210});
    Object* label = w.Create("LevelMess", mess);
    label->textMesh = std::make_unique<TextMesh>();
    label->textMesh->fontSize = 64;
    mess->Add<play::PlayHintLevelMess>();
}

}  // namespace

void AddMainGamePlayContent(World& w) {
    // Normally registered at start-up with the rest of the game's statics; this keeps a scene built on
    // its own (tools, tests) readable by name.
    if (!Statics::Has("FreeLookCam.RotXVal")) RegisterPlayStatics();
    if (!Resources::Exists("Playing/Eff_Heal_1_loop")) RegisterPlayResources();

    Object* cam = BuildCameraRig(w);
    BuildLight(w);

    Object* playObject = w.Create("PlayScript");
    std::vector<ObjectRef> playOnly;
    BuildHud(w, playObject, playOnly);
    BuildEffects(w);

    auto* framer = w.Find("Cameras")->Add<play::ShapeFramer>();
    framer->rig = w.Find("Cameras/FreeLookCameraRig");
    framer->camera = cam;
    framer->panel = w.Find("MenuPanel/Canvas/MenuPanel");
    framer->board = w.Find("Scripts");
    auto* hintView = w.Find("Cameras")->Add<play::HintView>();
    hintView->rig = w.Find("Cameras/FreeLookCameraRig");
    hintView->board = w.Find("Scripts");
    w.Create("TileLook")->Add<play::TileLook>()->board = w.Find("Scripts");

    auto* play = playObject->Add<play::PlayScript>();
    // Keyboard play: after the controller, so its keys see this frame's play state. The final dialog's
    // buttons take the keys once it opens.
    auto* focus = w.Create("TileFocus")->Add<play::TileFocus>();
    focus->board = w.Find("Scripts");
    focus->play = playObject;
    focus->camera = cam;
    auto* statistics = w.Create("PlayStatistics")->Add<play::PlayStatistics>();
    statistics->play = playObject;
    statistics->board = w.Find("Scripts");
    auto* dialogKeys = w.Create("DialogFocus")->Add<KeyFocus>();
    dialogKeys->root = [] { return Find("MenuPanel/Canvas/FinalPanel"); };
    if (Object* again = w.Find("MenuPanel/Canvas/FinalPanel/AgainButton"))
        dialogKeys->initial = {again->ref()};
    play->_camPlayer = cam;
    play->playOnlyButtons = std::move(playOnly);
    auto skin = std::make_shared<GUISkin>();
    skin->label.fontSize = 26;
    skin->label.textColor = kValueColor;
    skin->box.backgroundColor = {0.05f, 0.08f, 0.14f, 0.7f};
    play->skin = std::move(skin);
}

}  // namespace cubi
