// Resources and scene pieces of the challenge, random and themed page scenes.
#include "content/mode_scene_parts.h"

#include <memory>

#include "content/scene_ui.h"
#include "content/sound_controls.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "selection/quick_show_proc.h"

namespace cubi {
namespace {

constexpr Color kSkyTop{0.16f, 0.30f, 0.40f, 1};
constexpr Color kSkyBottom{0.04f, 0.07f, 0.14f, 1};
constexpr Color kPageMessage{1.0f, 0.95f, 0.80f, 1};
constexpr Color kPageHint{0.78f, 0.88f, 0.92f, 1};

}  // namespace

void RegisterQuad(const std::string& path, Vector2 size, bool collider) {
    // The name is everything after the first slash, so "Level/fr__lock" gives "fr__lock". With no
    // slash, find returns npos, adding one wraps it to 0, and the whole path becomes the name.
    const std::string name = path.substr(path.find('/') + 1);
    // The captures are copies because the lambda may run after this call has returned, when
    // references to its arguments would dangle.
    Resources::Register(path, [path, name, size, collider](World& w) {
        Object* o = w.Create(name);
        Renderer& r = o->AddRenderer();
        r.mesh = "quad";
        r.texture = path;
        r.transparent = true;
        r.unlit = true;
        o->SetLocalScale({size.x, size.y, 1});
        // The collider stays one unit on each side whatever size is, since size has already gone
        // into the object's scale.
        if (collider) o->AddCollider().size = Vector3::One();
        return o;
    });
}

Object* AddPreviewCamera(World& w, Rect viewport) {
    Object* target = w.Create("PreviewTarget");
    w.Create("MjMastObj1");
    Object* preview = w.Create("L1 Camera");
    Camera& c = preview->AddCamera();
    c.fieldOfView = 42.0f;
    c.nearClipPlane = 0.3f;
    c.farClipPlane = 60.0f;
    // Depth 1 with a depth-only clear keeps the colours already drawn and drops their depth
    // values, so the page's quads cannot hide the miniature.
    c.depth = 1;
    c.clearFlags = Camera::Clear::DepthOnly;
    c.rect = viewport;
    // The preview places it again at start; it looks down at the miniature from above and in front.
    preview->SetPosition(target->position() + Vector3{0, 7.5f, -10});
    // The aim point lies one unit below the target. From 7.5 above and 10 in front, the view falls
    // 8.5 over 10, about 40 degrees downwards.
    preview->LookAt(target->position() + Vector3{0, -1.0f, 0});
    preview->Add<QuickShowProc>()->target = target;
    return preview;
}

void RegisterModeResources() {
    RegisterQuad("Level/pblv_randomtile", {4.4f, 1.1f}, false);
    RegisterQuad("Level/pblv_challenge", {4.4f, 1.1f}, false);
    // The themed page screen hits its random marker with a ray.
    RegisterQuad("Level/pblv_random", {0.75f, 0.75f}, true);
    RegisterQuad("Level/fr__blue", {1.0f, 1.0f}, false);
    RegisterQuad("Level/fr__lock", {1.0f, 1.0f}, false);
    // Digits are sized by the screen that places them; the quad is a unit square.
    for (int d = 0; d <= 9; ++d) RegisterQuad("NumW/num_" + std::to_string(d), {1, 1}, false);
    RegisterQuad("NumW/num_colon", {1, 1}, false);
}

Object* AddModeMainCamera(World& w, Vector2 centre, float orthographicSize) {
    Object* cam = w.Create("Main Camera");
    cam->tag = "MainCamera";
    Camera& c = cam->AddCamera();
    c.orthographic = true;
    c.orthographicSize = orthographicSize;
    c.nearClipPlane = 0.1f;
    c.farClipPlane = 20.0f;
    c.clearFlags = Camera::Clear::Gradient;
    c.backgroundColor = kSkyTop;
    c.backgroundColor2 = kSkyBottom;
    // With the camera at z = -10 and clip planes at 0.1 and 20, only content between z = -9.9 and
    // z = 10 is drawn. Quads placed outside that range vanish.
    cam->SetPosition({centre.x, centre.y, -10});
    return cam;
}

void AddModeLight(World& w) {
    Object* light = w.Create("Directional Light");
    light->light = std::make_unique<Light>();
    light->light->direction = Vector3{0.45f, -1.0f, 0.55f}.Normalized();
    light->light->ambient = {0.40f, 0.44f, 0.52f, 1};
}

void AddModeSoundCorner(World& w) {
    Object* canvas = scene_ui::AddCanvas(w, "Canvas");
    Object* panel = scene_ui::AddRect(w, "UiPanel", canvas, {0.5f, 0.5f}, {1280, 720});
    // Stretching replaces the fixed 1280 by 720 placement, so children anchored to a corner follow
    // the real screen edge on wider or narrower screens.
    panel->Get<RectTransform>()->Stretch();
    AddMuteButton(w, panel, {1, 1}, {84, 84}, {-16, -16}, {1, 1});
}

Object* AddPagePanel(World& w, Label*& message) {
    using namespace scene_ui;
    Object* canvas = AddCanvas(w, "Canvas");
    Object* panel = AddRect(w, "UiPanel", canvas, {0.5f, 0.5f}, {1280, 720});
    panel->Get<RectTransform>()->Stretch();
    Object* plate = AddImage(w, "MessagePlate", panel, "Panel", {0.5f, 1}, {340, 74}, {0, -22}, {0.5f, 1});
    plate->Get<Image>()->preserveAspect = false;
    plate->Get<Image>()->raycastTarget = false;
    // The label is the plate's sibling and is centred on it by its offset: the plate's top is at
    // -22 and half its height is 37, giving -59. Move or resize both together. It starts with
    // empty text, which the caller fills in through message.
    message = AddLabel(w, "Message", panel, {0.5f, 1}, {330, 60}, {0, -59}, 40, kPageMessage);
    return panel;
}

void AddPageMuteAndHint(World& w, Object* panel) {
    // In the corner where the menu has it.
    AddMuteButton(w, panel, {1, 1}, {84, 84}, {-16, -16}, {1, 1});
    // The hint's pivot is its centre, so with height 30 and offset 40 it covers 25 to 55 units
    // above the panel's bottom edge.
    Label* hint = scene_ui::AddLabel(w, "TapHint", panel, {0.5f, 0}, {400, 30}, {0, 40}, 22, kPageHint,
                                     "TAP THE SHAPE TO PLAY");
    hint->outline = true;
}

// Gives the same look as a quad from RegisterQuad but creates the object at once, with the name
// separate from the texture, so several quads can share one picture.
Object* AddModeQuad(World& w, const std::string& name, const std::string& texture, Vector3 at, Vector2 size) {
    Object* o = w.Create(name);
    Renderer& r = o->AddRenderer();
    r.mesh = "quad";
    r.texture = texture;
    r.transparent = true;
    r.unlit = true;
    o->SetPosition(at);
    o->SetLocalScale({size.x, size.y, 1});
    return o;
}

}  // namespace cubi
