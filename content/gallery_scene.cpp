// The "Gallery" scene: every picture the game draws, laid out for review. Both tile styles as cubes
// turned to show three sides, the looks a tile can take (blocked, selected, hinted), the board effects,
// then on a canvas every button in its three states, the icons, digits, markers and the big pictures.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {

namespace {

// Builds 3 suits x 9 numbers, then the 7 single faces: 34 names, which the two rows of 17 below
// use up exactly. Each name equals the texture name that RegisterBoardResources takes from the
// part of its path after the slash, so a face added there has to be added here too.
std::vector<std::string> MahjongFaces() {
    std::vector<std::string> out;
    for (char suit : {'w', 'c', 't'})
        for (int i = 1; i <= 9; ++i) out.push_back(std::string("MjCubeBox_") + suit + std::to_string(i));
    for (const char* h : {"ee", "ss", "ww", "nn", "cc", "ff", "bb"})
        out.push_back(std::string("MjCubeBox_") + h);
    return out;
}

std::vector<std::string> ProduceFaces() {
    std::vector<std::string> out;
    // 40 numbers less the 4 skipped leave 36 names, two full rows of 18: the first ends with 19,
    // the second runs from 20 to 40.
    for (int i = 1; i <= 40; ++i) {
        if (i == 13 || i == 25 || i == 27 || i == 39) continue;  // numbers the produce set skips
        // Numbers below 10 get a leading zero, so 7 becomes "FrCubeBox_07", the form in which the
        // tile pictures are registered.
        out.push_back(std::string("FrCubeBox_") + (i < 10 ? "0" : "") + std::to_string(i));
    }
    return out;
}

constexpr float kSpacing = 1.0f;
constexpr float kTile = 0.78f;
const Vector3 kTurn{-14, 24, 0};  // shows the front, a side and the top

// Sets no mesh, so the shape is whatever a new renderer starts with; the shockwave below has to
// ask for its quad. The object is returned so that Overlay can hang a second picture on it.
Object* Cube(World& w, Object* parent, const std::string& name, const std::string& picture, Vector3 at,
             Vector3 euler = kTurn) {
    Object* o = w.Create(name, parent);
    o->SetLocalPosition(at);
    o->SetLocalEulerAngles(euler);
    o->SetLocalScale({kTile, kTile, kTile});
    o->AddRenderer().texture = picture;
    return o;
}

// Sets no position, turn or scale of its own: as a child of the tile it follows the tile's
// placement, including the turn given to Cube.
void Overlay(World& w, Object* tile, const std::string& picture) {
    Object* o = w.Create(picture, tile);
    Renderer& r = o->AddRenderer();
    r.texture = picture;
    r.transparent = true;
    r.unlit = true;
}

// The RectTransform is added and placed before the caller adds its widget. Offsets count upwards
// in y, so everything anchored to the sheet's top left corner {0, 1} uses a negative y.
Object* Ui(World& w, Object* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
           Vector2 pivot = {0.5f, 0.5f}) {
    Object* o = w.Create(name, parent);
    o->Add<RectTransform>()->Place(anchor, size, offset, pivot);
    return o;
}

// The object is named after its sprite. Because the aspect is preserved, the size is a box the
// picture fits into, not necessarily the size it is drawn at.
Image* Picture(World& w, Object* parent, const std::string& sprite, Vector2 anchor, Vector2 size,
               Vector2 offset, Vector2 pivot = {0.5f, 0.5f}) {
    Image* img = Ui(w, parent, sprite, anchor, size, offset, pivot)->Add<Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    return img;
}

// There is no pivot argument, so the offset is the centre of the text box. To start a left-aligned
// text at x = 22, add half its width: the 560 wide caption uses 22 + 280, the 300 wide one 150 +
// 22.
Label* Text(World& w, Object* parent, const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
            int fontSize, TextAnchor align = TextAnchor::MiddleLeft) {
    Label* l = Ui(w, parent, "Text", anchor, size, offset)->Add<Label>();
    l->text = text;
    l->fontSize = fontSize;
    l->alignment = align;
    return l;
}

void BuildGallery(World& w) {
    Object* cam = w.Create("Main Camera");
    cam->tag = "MainCamera";
    Camera& c = cam->AddCamera();
    c.clearFlags = Camera::Clear::Gradient;
    c.backgroundColor = {0.10f, 0.36f, 0.40f, 1};
    c.backgroundColor2 = {0.03f, 0.07f, 0.16f, 1};
    c.fieldOfView = 30;
    // Taking 30 degrees as the vertical angle, the view at z = 0 reaches 21 * tan(15), about 5.6
    // units, above and below y = 0.4. The top row at 5.1 therefore just fits, and moving the
    // camera or the rows needs this sum again.
    cam->SetPosition({0, 0.4f, -21});

    Object* light = w.Create("Directional Light");
    light->light = std::make_unique<Light>();
    light->light->direction = {0.4f, -0.75f, 0.55f};

    // Rows of cubes across the upper half of the view.
    Object* faces = w.Create("Faces");
    // Every row and the line of looks is placed relative to this height: 5.1, 4.05, 2.85, 1.8 and
    // 0.55.
    const float top = 5.1f;
    auto row = [&](const std::vector<std::string>& names, std::size_t from, std::size_t count, float y) {
        // Centres the row for the requested count, 17 cubes running from x = -8 to 8. If the list
        // runs out early the loop stops, and the shorter row keeps the left edge of the full one.
        float x0 = -(static_cast<float>(count) - 1) * 0.5f * kSpacing;
        for (std::size_t i = 0; i < count && from + i < names.size(); ++i)
            Cube(w, faces, names[from + i] + "(Clone)", names[from + i],
                 {x0 + static_cast<float>(i) * kSpacing, y, 0});
    };
    std::vector<std::string> mj = MahjongFaces(), fr = ProduceFaces();
    row(mj, 0, 17, top);
    row(mj, 17, 17, top - 1.05f);
    row(fr, 0, 18, top - 2.25f);
    row(fr, 18, 18, top - 3.3f);

    // What a tile can look like, and the board's effects.
    Object* looks = w.Create("Looks");
    // x is a cursor: each item below advances it inside its own position argument, so the order of
    // the statements is the order on screen. Inserting or removing one shifts everything to its
    // right; as it stands the line runs from -8.5 to 5.2.
    float y = top - 4.55f, x = -8.5f;
    Cube(w, looks, "TileBody", "TileBody", {x, y, 0});
    Cube(w, looks, "TileBack", "TileBack", {x += 1.1f, y, 0});
    Overlay(w, Cube(w, looks, "Blocked", "MjCubeBox_c5", {x += 1.1f, y, 0}), "CubeDark");
    Cube(w, looks, "Free", "MjCubeBox_c5", {x += 1.1f, y, 0});
    // These are picture names, not resource paths. On the board MaskSelect is drawn by the
    // resource "MjCubeBox__hint" and MaskHint by "MjCubeBox__mask".
    Overlay(w, Cube(w, looks, "Selected", "MjCubeBox_cc", {x += 1.1f, y, 0}), "MaskSelect");
    Overlay(w, Cube(w, looks, "Hinted", "FrCubeBox_07", {x += 1.1f, y, 0}), "MaskHint");
    // The same tile from its other sides: each side carries the face, turned to stand upright.
    Cube(w, looks, "Side", "MjCubeBox_w7", {x += 1.3f, y, 0}, {-14, 100, 0});
    Cube(w, looks, "Top", "MjCubeBox_w7", {x += 1.1f, y, 0}, {-70, 20, 0});
    // 204 is the usual turn of 24 plus half a revolution, so the opposite side is seen at the same
    // slant.
    Cube(w, looks, "Back", "MjCubeBox_w7", {x += 1.1f, y, 0}, {-14, 204, 0});

    // Built by hand instead of from "Playing/MyShockwave", whose ring fades and switches itself
    // off after half a second; this one has no such behaviour and stays visible.
    Object* shock = w.Create("Shockwave", looks);
    shock->SetLocalPosition({x += 1.4f, y, 0});
    shock->SetLocalScale({1.1f, 1.1f, 1.1f});
    Renderer& sr = shock->AddRenderer();
    sr.mesh = "quad";
    sr.texture = "Shockwave";
    sr.transparent = true;
    sr.unlit = true;

    // Unlike the board's single burst, this system loops and keeps emitting. It sits 0.4 nearer to
    // the camera than the other items.
    Object* sparkle = w.Create("Sparkle", looks);
    sparkle->SetLocalPosition({x += 1.3f, y, -0.4f});
    sparkle->particles = std::make_unique<ParticleSystem>();
    ParticleSystem& ps = *sparkle->particles;
    ps.loop = true;
    ps.startSpeed = 0.9f;
    ps.startSize = 0.35f;
    ps.startLifetime = 1.2f;
    ps.burstCount = 14;
    ps.emissionRate = 6;
    ps.startColor = {1, 0.95f, 0.7f, 1};
    ps.endColor = {1, 0.6f, 0.2f, 0};
    // Play comes before the simulated steps. Twenty steps of 1/60 s make a third of a second, well
    // inside the 1.2 s lifetime, so the particles of the first burst are still alive.
    ps.Play();
    // Pre-warm so a still frame already shows the effect.
    for (int i = 0; i < 20; ++i) ps.Simulate(1.0f / 60.0f, sparkle->position());

    Object* text3d = w.Create("Text3D", looks);
    text3d->SetLocalPosition({x += 2.0f, y, 0});
    text3d->textMesh = std::make_unique<TextMesh>();
    text3d->textMesh->text = "+2 中";
    text3d->textMesh->characterSize = 0.12f;
    text3d->textMesh->color = {1, 0.88f, 0.45f, 1};

    // The canvas: everything flat.
    Object* canvas = w.Create("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>();
    // Anchor and pivot are both bottom centre, so the sheet stands 6 units above the lower edge.
    // Its children lay themselves out in 1260 x 330 units from its top left corner.
    Object* sheet = Ui(w, canvas, "Sheet", {0.5f, 0}, {1260, 330}, {0, 6}, {0.5f, 0});
    sheet->Add<Image>()->sprite = "Panel";

    // Each entry is the middle part of four sprite names, such as BtnHint_normal, BtnHint_pressed,
    // BtnHint_disabled and IconHint. The loop bounds 11 and 3 below are written out, so they must
    // change with these two tables.
    static const char* kButtons[] = {"Hint", "Reshuffle", "ZoomIn", "ZoomOut", "Exit", "Again",
                                     "Menu", "Left",      "Right",  "Privacy", "Play"};
    static const char* kStates[] = {"_normal", "_pressed", "_disabled"};
    const float cell = 62;
    for (int i = 0; i < 11; ++i) {
        // Column centres run from 53 to 673, which keeps the grid left of the digits and live
        // buttons. The three states sit at y = -36, -98 and -160, and the icons at -222.
        float cx = 22 + cell * 0.5f + cell * static_cast<float>(i);
        for (int s = 0; s < 3; ++s)
            Picture(w, sheet, std::string("Btn") + kButtons[i] + kStates[s], {0, 1}, {56, 56},
                    {cx, -36 - cell * static_cast<float>(s)});
        Picture(w, sheet, std::string("Icon") + kButtons[i], {0, 1}, {48, 48}, {cx, -36 - cell * 3});
    }
    Text(w, sheet, "buttons: normal, pressed, disabled; icons", {0, 1}, {560, 24},
         {22 + 280, -14 - cell * 4.2f}, 18);

    // Live buttons: the same widget in each state.
    Object* live = Ui(w, sheet, "LiveButtons", {0, 1}, {200, 70}, {840, -40});
    for (int s = 0; s < 3; ++s) {
        Object* b = Ui(w, live, std::string("Button") + kStates[s], {0, 0.5f}, {60, 60},
                       {30 + 68 * static_cast<float>(s), 0});
        b->Add<Image>()->sprite = "BtnHint_normal";
        Button* btn = b->Add<Button>();
        btn->normalSprite = "BtnHint_normal";
        btn->pressedSprite = "BtnHint_pressed";
        btn->disabledSprite = "BtnHint_disabled";
        // Only the last of the three is disabled, and its count shows 0 where the others show 3.
        btn->interactable = s != 2;
        Label* count =
            Text(w, b, s == 2 ? "0" : "3", {0.85f, 0.85f}, {30, 30}, {0, 0}, 20, TextAnchor::MiddleCenter);
        count->bold = true;
    }

    // Digits 32 wide at a step of 36 leave gaps of 4; their centres run from 730 to 1054.
    for (int d = 0; d < 10; ++d)
        Picture(w, sheet, "Digit" + std::to_string(d), {0, 1}, {32, 48},
                {730 + 36 * static_cast<float>(d), -110});
    float mx = 740;
    for (const char* m : {"MarkerLock", "MarkerDone", "MarkerNew", "Star"}) {
        Picture(w, sheet, m, {0, 1}, {64, 44}, {mx, -170});
        mx += 80;
    }
    Picture(w, sheet, "PreviewFrame", {0, 1}, {110, 110}, {1190, -72});
    Picture(w, sheet, "Title", {0, 1}, {300, 76}, {880, -235});
    Picture(w, sheet, "Help", {0, 1}, {220, 110}, {1140, -260});
    Picture(w, sheet, "Gradient", {0, 1}, {40, 40}, {1080, -170});
    Picture(w, sheet, "Sparkle", {0, 1}, {40, 40}, {1030, -170});

    Label* latin = Text(w, sheet, "Level 27   03:14   Hints 3", {0, 1}, {420, 32}, {940, -300}, 24);
    latin->bold = true;
    // Text does not set the cjk flag, so it is set on the returned label for this Chinese string.
    Text(w, sheet, "東南西北 中發白  一二三 萬", {0, 1}, {300, 32}, {150 + 22, -300}, 24)->cjk = true;
}

}  // namespace

// The border is set per sprite name, not per scene. With 34 units kept at each edge, the 330 high
// sheet stretches only the 262 between them.
void RegisterGalleryScene() {
    // Panels stretch to any size; their rounded corners must not.
    SetSpriteBorder("Panel", 34, 34, 34, 34);
    // Only the function is handed over here; BuildGallery creates its objects when the world calls
    // it.
    World::Current().RegisterScene("Gallery", BuildGallery);
}

}  // namespace cubi
