// A scene shaped like the play scene, for the renderer's tests and benchmarks: a camera with a
// gradient clear, a light, 240 tiles in a block with dark twins on the blocked ones, selection and
// hint markers, a burst of sparkles, a floating 3D text and a HUD canvas with buttons and labels.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi::testing {

// Builds a fixed scene in a given world and returns how many tiles, dark twins and markers it
// made, so a caller can check or report against them. The builder goes from the camera and light
// to the block of tiles, then the markers, sparkles and text placed relative to the block's front,
// and last the HUD canvas. Nothing is random, so the same world and dimensions give the same scene
// on each call. The default 8 by 6 by 5 block gives 240 tiles, 228 twins and 3 markers.
struct BoardFixture {
    int tiles = 0, twins = 0, markers = 0;
};

// Gives the object its RectTransform before returning it, so callers add only the widgets. Inline,
// like the builder below, because several sources may include this header.
inline Object* AddUi(World& w, Object* parent, const std::string& name, Vector2 anchor, Vector2 size,
                     Vector2 offset) {
    Object* o = w.Create(name, parent);
    o->Add<RectTransform>()->Place(anchor, size, offset);
    return o;
}

inline BoardFixture BuildBoardScene(World& w, int columns = 8, int rows = 6, int layers = 5) {
    BoardFixture f;
    Object* cam = w.Create("MainCamera");
    cam->tag = "MainCamera";
    Camera& c = cam->AddCamera();
    c.clearFlags = Camera::Clear::Gradient;
    c.backgroundColor = {0.16f, 0.42f, 0.47f, 1};
    c.backgroundColor2 = {0.05f, 0.10f, 0.20f, 1};
    c.fieldOfView = 40;
    // The block is centred on x = 0 and z = 0, so from negative z the camera has layer 0 nearest
    // to it.
    cam->SetPosition({0, 4.2f, -9.5f});
    cam->SetEulerAngles({22, 0, 0});

    Object* light = w.Create("Directional Light");
    light->light = std::make_unique<Light>();
    light->light->direction = {0.35f, -0.8f, 0.55f};

    static const char* kFaces[] = {"MjCubeBox_w1", "MjCubeBox_c5", "MjCubeBox_t3", "MjCubeBox_ee",
                                   "MjCubeBox_cc", "MjCubeBox_ff", "MjCubeBox_bb", "MjCubeBox_w9",
                                   "MjCubeBox_c2", "MjCubeBox_t1", "MjCubeBox_nn", "MjCubeBox_ss"};
    Object* mast = w.Create("MjMastObj");
    // Tiles are slightly smaller than their pitch, which leaves a gap of 0.04 between neighbours.
    const float spacing = 0.8f, size = 0.76f;
    int n = 0;
    for (int z = 0; z < layers; ++z)
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x, ++n) {
                // Centres the block on x and z and lifts it by 1 in y. With the defaults, x runs
                // from -2.8 to 2.8, y from -1 to 3 and z from -1.6 to 1.6.
                Vector3 p{(static_cast<float>(x) - (columns - 1) * 0.5f) * spacing,
                          (static_cast<float>(y) - (rows - 1) * 0.5f) * spacing + 1.0f,
                          (static_cast<float>(z) - (layers - 1) * 0.5f) * spacing};
                // The running count cycles through the twelve faces across rows and layers, so
                // tile 13 takes face 1. The divisor must match the length of the list.
                Object* t = w.Create(std::string(kFaces[n % 12]) + "(Clone)", mast);
                t->SetLocalPosition(p);
                t->SetLocalEulerAngles({270, 0, 0});  // as the board turns its tiles
                t->SetLocalScale({size, size, size});
                Renderer& r = t->AddRenderer();
                r.texture = kFaces[n % 12];
                ++f.tiles;
                // Free tiles: the ends of each row on the front layer; the rest are blocked.
                bool free = z == 0 && (x == 0 || x == columns - 1);
                // With the defaults only 2 tiles in each of the 6 front rows are free, so 12 go
                // without a twin. The twin has the same centre and scale as its tile and lies over
                // it as a transparent, unlit cube.
                if (!free) {
                    Object* d = w.Create("CubeDark(Clone)", mast);
                    d->SetLocalPosition(p);
                    d->SetLocalScale({size, size, size});
                    Renderer& dr = d->AddRenderer();
                    dr.texture = "CubeDark";
                    dr.transparent = true;
                    dr.unlit = true;
                    ++f.twins;
                }
            }
    // Markers share the parent, scale and centres of the tiles, so each one overlays a whole tile.
    auto marker = [&](const char* name, const char* picture, Vector3 at) {
        Object* m = w.Create(name, mast);
        m->SetLocalPosition(at);
        m->SetLocalScale({size, size, size});
        Renderer& r = m->AddRenderer();
        r.texture = picture;
        r.transparent = true;
        r.unlit = true;
        ++f.markers;
    };
    // Repeats the tile position formula for the outermost cells; a change to one must be made to
    // the other or the markers drift off their tiles.
    float left = -(columns - 1) * 0.5f * spacing, right = -left, bottom = -(rows - 1) * 0.5f * spacing + 1.0f;
    float front = -(layers - 1) * 0.5f * spacing;
    marker("MjCubeBox__mask", "MaskSelect", {left, bottom, front});
    marker("MjCubeBox__hint", "MaskHint", {right, bottom + spacing, front});
    // The highest marker sits on the third row, at y = 0.6 with the defaults. A block with fewer
    // than three rows has no tile there.
    marker("MjCubeBox__hint", "MaskHint", {left, bottom + 2 * spacing, front});

    Object* fx = w.Create("Eff_Heal_1_loop");
    fx->SetPosition({right, bottom + 3 * spacing, front - 0.5f});
    fx->particles = std::make_unique<ParticleSystem>();
    fx->particles->Play();
    // Moves the effect 0.2 seconds on by hand, so a test that draws a single frame need not run
    // the world first.
    fx->particles->Simulate(0.2f, fx->position());

    Object* text = w.Create("text_gameover");
    // Stands 0.6 in front of the first layer's centres so the block does not hide it. The height
    // is fixed and does not follow the number of rows.
    text->SetPosition({0, 3.3f, front - 0.6f});
    text->textMesh = std::make_unique<TextMesh>();
    text->textMesh->text = "+2";
    text->textMesh->color = {1, 0.9f, 0.4f, 1};

    Object* canvas = w.Create("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>();
    const char* kButtons[] = {"BtnHint", "BtnReshuffle", "BtnZoomIn", "BtnZoomOut", "BtnExit"};
    for (int i = 0; i < 5; ++i) {
        // The buttons form a column at offsets 70, 180, 290, 400 and 510 from one corner; 96 high
        // at a pitch of 110, they stay 14 apart.
        Object* b =
            AddUi(w, canvas, kButtons[i], {1, 0}, {96, 96}, {-70, 70.0f + 110.0f * static_cast<float>(i)});
        b->Add<Image>()->sprite = std::string(kButtons[i]) + "_normal";
        Button* btn = b->Add<Button>();
        btn->normalSprite = std::string(kButtons[i]) + "_normal";
        btn->pressedSprite = std::string(kButtons[i]) + "_pressed";
        btn->disabledSprite = std::string(kButtons[i]) + "_disabled";
        // The second button is the disabled one, in keeping with its count of 0 below, so the
        // scene holds both button states.
        if (i == 1) btn->interactable = false;
        if (i < 2) {
            Object* count = AddUi(w, b, "Count", {0.8f, 0.8f}, {40, 32}, {0, 0});
            count->Add<Label>()->text = i == 0 ? "3" : "0";
        }
    }
    Object* bar = AddUi(w, canvas, "TopBar", {0.5f, 1}, {560, 64}, {0, -44});
    bar->Add<Image>()->sprite = "Panel";
    Object* level = AddUi(w, bar, "LevelText", {0, 0.5f}, {240, 56}, {130, 0});
    Label* ll = level->Add<Label>();
    ll->text = "Level 27";
    ll->fontSize = 30;
    Object* time = AddUi(w, bar, "TimeText", {1, 0.5f}, {240, 56}, {-130, 0});
    Label* tl = time->Add<Label>();
    tl->text = "03:14";
    tl->fontSize = 30;
    tl->bold = true;
    return f;
}

}  // namespace cubi::testing
