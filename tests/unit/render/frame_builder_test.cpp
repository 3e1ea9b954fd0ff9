// The CPU half of the renderer: what a frame's draw lists hold for a given scene. Runs without GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/frame.h"
#include "platform/render/render_backend.h"
#include "platform/ui/canvas.h"
#include "tests/unit/render/board_fixture.h"
#include "tests/unit/render/render_test_util.h"

namespace cubi::testing {
namespace {

using render::DrawItem;
using render::FrameData;

// Puts small scenes into the test world, runs the frame builder over them on the CPU and checks
// the draw lists that come out. The helpers add cameras and cubes, and a build turns the world
// into passes, whose items are ranges into the frame-wide instance or sprite arrays; canvas and
// GUI quads land in a separate screen list. The atlas and glyph cache are shared by the builds
// within a test, and tests that need real glyphs initialise the cache first. Later tests compare
// two frames to decide whether, and where, the screen must be redrawn.
class FrameBuilderTest : public RenderTest {
  protected:
    void SetUp() override {
        // The base set-up runs first. Only the atlas index is loaded, from text, since these tests
        // look up names and UVs and never touch pixels.
        RenderTest::SetUp();
        atlas.LoadIndexFromText(FixtureAtlasText());
    }
    // Uses a new builder and a new frame on each call, so only the atlas, the glyph cache and the
    // world carry over between two calls. Tests that pass GUI commands or keep one builder call
    // FrameBuilder themselves.
    FrameData Build() {
        render::FrameBuilder builder(atlas, &glyphs);
        FrameData f;
        builder.Build(world(), {}, {}, f);
        return f;
    }
    // The default position looks along +Z from z = -10, so a cube at z = 0 is 10 units ahead and a
    // larger z is farther away.
    Object* Camera(Vector3 at = {0, 0, -10}) {
        Object* c = world().Create("Camera");
        c->AddCamera();
        c->SetPosition(at);
        return c;
    }
    // The texture name doubles as the object's name. The object is returned so that a test can
    // still set its layer, scale or renderer flags before building.
    Object* Cube(const std::string& texture, Vector3 at, bool transparent = false) {
        Object* o = world().Create(texture);
        o->SetPosition(at);
        Renderer& r = o->AddRenderer();
        r.texture = texture;
        r.transparent = transparent;
        return o;
    }
    render::Atlas atlas;
    render::GlyphCache glyphs;
};

TEST_F(FrameBuilderTest, BoardOf240TilesBatchesIntoFewDraws) {
    std::string error;
    ASSERT_TRUE(glyphs.Init(error)) << error;
    BoardFixture f = BuildBoardScene(world());
    ASSERT_EQ(f.tiles, 240);
    FrameData frame = Build();
    ASSERT_EQ(frame.passes.size(), 1u);
    const auto& items = frame.passes[0].items;
    // Every tile in one instanced draw: they share the cube mesh and the tiles page.
    int opaque = 0, opaqueInstances = 0;
    // The comma keeps both updates under the one if: draws are counted once each, instances by the
    // size of the draw.
    for (const DrawItem& i : items)
        if (i.kind == DrawItem::Kind::Mesh && !i.transparent) ++opaque, opaqueInstances += i.count;
    EXPECT_EQ(opaque, 1);
    EXPECT_EQ(opaqueInstances, 240);
    EXPECT_LE(frame.DrawCalls(), 16);
    EXPECT_EQ(frame.screenItems.size(), 1u) << "canvas images and labels share one draw";
}

TEST_F(FrameBuilderTest, TransparentOverlaysDrawFarthestFirstAndMerge) {
    Camera();
    // The depths are given out of order, so the expected 5, 3, 1, 0 can't come from creation
    // order. From the camera at z = -10 they are 15, 13, 11 and 10 units away.
    for (float z : {1.0f, 5.0f, 3.0f, 0.0f}) Cube("CubeDark", {0, 0, z}, true);
    FrameData frame = Build();
    ASSERT_EQ(frame.passes[0].items.size(), 1u);
    const DrawItem& item = frame.passes[0].items[0];
    EXPECT_TRUE(item.transparent);
    ASSERT_EQ(item.count, 4);
    // An item's range indexes the array shared by the whole frame, hence first + i below.
    // row[2][3] is the z translation in the instance's matrix, which tells the cubes apart.
    std::vector<float> zs;
    for (int i = 0; i < item.count; ++i)
        zs.push_back(frame.instances[static_cast<std::size_t>(item.first + i)].row[2][3]);
    EXPECT_EQ(zs, (std::vector<float>{5, 3, 1, 0}));
}

TEST_F(FrameBuilderTest, SeeThroughMarkersAddOneFaintDrawWithoutDepthTest) {
    Camera();
    Cube("TileBody", {0, 0, 0});
    for (float z : {2.0f, 4.0f}) Cube("MaskHint", {0, 0, z}, true)->renderer->seeThrough = true;
    Cube("CubeDark", {0, 0, 1}, true);
    FrameData frame = Build();
    const auto& items = frame.passes[0].items;
    ASSERT_FALSE(items.empty());
    // Without a depth test this draw covers whatever came before it, so it has to be the last item
    // of the pass.
    const DrawItem& last = items.back();
    EXPECT_FALSE(last.depthTest);
    EXPECT_TRUE(last.transparent);
    ASSERT_EQ(last.count, 2);
    // The normal, depth-tested draw of the markers is still there, and nothing else skips the test.
    int depthTested = 0, markerCopies = 0;
    for (const DrawItem& i : items) {
        // Comparing addresses works because items and last both refer into the same vector; a
        // copied list would make every item look different from last.
        if (&i != &last) {
            EXPECT_TRUE(i.depthTest);
        }
        if (i.transparent && i.depthTest) depthTested += i.count;
    }
    for (int i = 0; i < last.count; ++i) {
        const auto& inst = frame.instances[static_cast<std::size_t>(last.first + i)];
        EXPECT_LT(inst.color[3], 1.0f);  // fainter than the marker itself
        ++markerCopies;
    }
    // Instances are counted, not draws, because the overlays may merge: two markers plus the
    // CubeDark cube make 3, and the opaque TileBody is left out.
    EXPECT_EQ(depthTested, 3);
    EXPECT_EQ(markerCopies, 2);
}

TEST_F(FrameBuilderTest, SortingLayerAndOrderComeBeforeDistance) {
    Camera();
    Object* nearFront = Cube("MaskHint", {0, 0, 0}, true);
    Object* farBack = Cube("MaskSelect", {0, 0, 8}, true);
    // By distance alone the far cube (18 units away) would be drawn before the near one (10
    // units). The orders 0 and 1 reverse that, so the expected depths are 0 and then 8.
    nearFront->renderer->sortingOrder = 0;
    farBack->renderer->sortingOrder = 1;  // drawn last although it is farther
    FrameData frame = Build();
    const DrawItem& item = frame.passes[0].items.at(0);
    ASSERT_EQ(item.count, 2);
    EXPECT_EQ(frame.instances[static_cast<std::size_t>(item.first)].row[2][3], 0.0f);
    EXPECT_EQ(frame.instances[static_cast<std::size_t>(item.first + 1)].row[2][3], 8.0f);
}

TEST_F(FrameBuilderTest, MissingPictureDrawsMagentaAndIsReportedOnce) {
    LogCapture log;
    Camera();
    Cube("NoSuchPicture", {0, 0, 0});
    FrameData frame = Build();
    // The second build uses a new builder, yet one error is expected in total: the record of what
    // was already reported must outlive a single builder.
    frame = Build();
    ASSERT_EQ(frame.instances.size(), 1u);
    const render::Instance& in = frame.instances[0];
    EXPECT_EQ(in.color[0], 1.0f);
    EXPECT_EQ(in.color[1], 0.0f);
    EXPECT_EQ(in.color[2], 1.0f);
    EXPECT_EQ(in.uv[2], 0.0f) << "untextured";
    EXPECT_EQ(log.CountErrorsContaining("NoSuchPicture"), 1);
}

TEST_F(FrameBuilderTest, CamerasDrawInDepthOrderWithTheirViewportsAndMasks) {
    // The overlay camera is created first but has the higher depth, so the pass order checked
    // below can only come from depth.
    Object* overlayCam = Camera();
    overlayCam->camera->depth = 5;
    // The rectangle is in fractions of the screen. At 1280x720 it gives x = 640, y = 180, width
    // 640 and height 360.
    overlayCam->camera->rect = {0.5f, 0.25f, 0.5f, 0.5f};
    // Bit n of the mask stands for layer n, so this camera sees layer 8 alone.
    overlayCam->camera->cullingMask = 1u << 8;
    Object* mainCam = Camera();
    mainCam->camera->depth = -1;
    Cube("MjCubeBox_w1", {0, 0, 0});
    Cube("MjCubeBox_c5", {1, 0, 0})->layer = 8;
    FrameData frame = Build();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(frame.passes[0].vw, 1280);
    const render::CameraPass& second = frame.passes[1];
    EXPECT_EQ(second.vx, 640);
    EXPECT_EQ(second.vy, 180);
    EXPECT_EQ(second.vw, 640);
    EXPECT_EQ(second.vh, 360);
    // The main camera sees both cubes, the overlay camera only the one on layer 8.
    EXPECT_EQ(frame.passes[0].items.at(0).count, 2);
    ASSERT_EQ(second.items.size(), 1u);
    EXPECT_EQ(second.items[0].count, 1);
}

// A view sends only the meshes it can show, judged by the whole of each mesh: a cube whose centre is
// outside but whose corner reaches in still draws, and a scaled one reaches further.
TEST_F(FrameBuilderTest, EachViewSendsOnlyWhatItCanShow) {
    for (const bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        // Both rounds run in one test, so cubes and camera of the first must go or they would add
        // a pass and instances to the second.
        World::Current().ClearAll();
        Object* cam = Camera({0, 0, -10});
        cam->camera->orthographic = ortho;
        // Where the right edge of the view crosses the plane of the cubes, 10 units ahead, and how much
        // of a step sideways is a step away from that edge.
        const float halfHeight =
            ortho ? cam->camera->orthographicSize : 10 * std::tan(30.0f * 3.14159265f / 180);
        // Widens the half height by the 16:9 aspect. In perspective that is 5.77 * 1.78, about
        // 10.26 units to the right of the centre.
        const float edge = halfHeight * 1280.0f / 720.0f;
        // A perspective view's side plane is slanted, so a sideways step d moves a cube only d *
        // slant away from it. Here slant is about 0.70, and dividing by it turns a wanted distance
        // from the plane into a sideways step.
        const float slant = ortho ? 1.0f : std::cos(std::atan(edge / 10));
        const float reach = 0.5f * std::sqrt(3.0f);  // the cube's corner from its centre
        // Offsets are in units of reach, about 0.87: at scale 1 a cube 0.8 out still counts and
        // one 1.2 out does not, while scale 2 doubles the reach and brings 1.2 back in. The bound
        // is as wide as the corner in every direction: in the orthographic round the first of
        // these sits 0.69 past the edge, though its side extends only 0.5, and is still expected.
        // A tighter box test would fail here.
        const struct {
            const char* name;
            Vector3 at;
            float scale;
            bool shows;
        } cubes[] = {
            {"ahead", {0, 0, 0}, 1, true},
            {"corner reaches in", {edge + 0.8f * reach / slant, 0, 0}, 1, true},
            {"just outside", {edge + 1.2f * reach / slant, 0, 0}, 1, false},
            {"scaled, reaches in", {edge + 1.2f * reach / slant, 0, 0}, 2, true},
            {"far aside", {0, 100, 0}, 1, false},
            {"behind the camera", {0, 0, -20}, 1, false},
        };
        std::vector<std::string> want, sent;
        // Scale is part of the key because two of the cubes share a position and differ only in
        // size.
        auto key = [](Vector3 at, float scale) {
            return std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) + " x" +
                   std::to_string(scale);
        };
        for (const auto& c : cubes) {
            Cube("MjCubeBox_w1", c.at)->SetLocalScale({c.scale, c.scale, c.scale});
            if (c.shows) want.push_back(key(c.at, c.scale));
        }
        const FrameData frame = Build();
        ASSERT_EQ(frame.passes.size(), 1u);
        for (const DrawItem& item : frame.passes[0].items)
            for (int i = item.first; i < item.first + item.count; ++i) {
                const render::Instance& in = frame.instances[static_cast<std::size_t>(i)];
                // The cubes are not rotated, so row[0][0] is the plain scale and the fourth column
                // is the position.
                sent.push_back(key({in.row[0][3], in.row[1][3], in.row[2][3]}, in.row[0][0]));
            }
        // Sorting both lists leaves draw order out of the comparison, while a cube sent twice
        // still shows up as a difference.
        std::sort(want.begin(), want.end());
        std::sort(sent.begin(), sent.end());
        EXPECT_EQ(sent, want);
    }
}

TEST_F(FrameBuilderTest, InactiveAndDisabledRenderersAreSkipped) {
    Camera();
    Cube("MjCubeBox_w1", {0, 0, 0})->SetActive(false);
    Cube("MjCubeBox_w1", {0, 0, 0})->renderer->enabled = false;
    Object* parent = world().Create("Parent");
    // The child stays active itself and is hidden only through its parent.
    Cube("MjCubeBox_w1", {0, 0, 0})->SetParent(parent);
    parent->SetActive(false);
    // A camera that sees nothing still gets its pass, which is why passes[0] can be read here.
    EXPECT_TRUE(Build().passes[0].items.empty());
}

// Screen quads of one canvas image, as (x0, y0, x1, y1) per quad.
std::vector<Rect> ScreenQuads(const FrameData& f) {
    std::vector<Rect> out;
    for (const DrawItem& item : f.screenItems)
        for (int q = item.first; q < item.first + item.count; ++q) {
            // Sprite ranges count quads of four vertices, so quad q starts at vertex 4q. Vertices
            // 0 and 2 are opposite corners, and their difference gives the width and height stored
            // in the Rect.
            const render::SpriteVertex* v = &f.sprites[static_cast<std::size_t>(q) * 4];
            out.push_back({v[0].x, v[0].y, v[2].x - v[0].x, v[2].y - v[0].y});
        }
    return out;
}

TEST_F(FrameBuilderTest, ButtonShowsTheSpriteOfItsState) {
    Object* canvas = world().Create("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>();
    Object* b = world().Create("Hint", canvas);
    b->Add<RectTransform>()->Place({0.5f, 0.5f}, {100, 100});
    b->Add<Image>()->sprite = "BtnHint_normal";
    Button* btn = b->Add<Button>();
    btn->normalSprite = "BtnHint_normal";
    btn->disabledSprite = "BtnHint_disabled";
    // The picture drawn is recognised by the left edge of its UVs, which only works while the two
    // button pictures start at different u in the fixture atlas.
    auto uOf = [&](const std::string& name) { return atlas.Find(name)->uv.u0; };
    FrameData f = Build();
    ASSERT_EQ(f.screenItems.size(), 1u);
    EXPECT_FLOAT_EQ(f.sprites[static_cast<std::size_t>(f.screenItems[0].first) * 4].u, uOf("BtnHint_normal"));
    // The image's own sprite stays BtnHint_normal; the button's state has to override it.
    btn->interactable = false;
    f = Build();
    EXPECT_FLOAT_EQ(f.sprites[static_cast<std::size_t>(f.screenItems[0].first) * 4].u,
                    uOf("BtnHint_disabled"));
}

TEST_F(FrameBuilderTest, SlicedImageKeepsItsCornersAtCanvasScale) {
    Screen::width = 2560;  // canvas scale 2
    Screen::height = 1440;
    // The border is kept by sprite name outside the scene. It is set back to zero at the end,
    // since the fill test draws the same Panel and expects one quad, not nine.
    SetSpriteBorder("Panel", 32, 32, 32, 32);
    Object* canvas = world().Create("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>();
    Object* p = world().Create("Panel", canvas);
    p->Add<RectTransform>()->Place({0, 0}, {600, 100}, {0, 0}, {0, 0});
    p->Add<Image>()->sprite = "Panel";
    std::vector<Rect> quads = ScreenQuads(Build());
    // Three columns by three rows, listed row by row: quad 1 is the middle column of the first row
    // and quad 3 starts the second. The 600x100 panel is 1200x200 pixels, leaving 1072 by 72
    // between the corners.
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_FLOAT_EQ(quads[0].width, 64);  // corner: 32 picture pixels at scale 2
    EXPECT_FLOAT_EQ(quads[0].height, 64);
    EXPECT_FLOAT_EQ(quads[1].width, 1200 - 128);  // the middle column takes the rest
    EXPECT_FLOAT_EQ(quads[3].height, 200 - 128);
    SetSpriteBorder("Panel", 0, 0, 0, 0);
}

TEST_F(FrameBuilderTest, ImageFillAndAspect) {
    Object* canvas = world().Create("Canvas");
    canvas->Add<Canvas>();
    canvas->Add<RectTransform>();
    Object* bar = world().Create("Bar", canvas);
    bar->Add<RectTransform>()->Place({0, 0}, {400, 100}, {0, 0}, {0, 0});
    Image* img = bar->Add<Image>();
    img->sprite = "Panel";
    img->fillAmount = 0.25f;
    std::vector<Rect> quads = ScreenQuads(Build());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].width, 100);
    // Fill goes back to full so that only the aspect rule shapes the next quad. The box is 400
    // wide and the square 100, so it starts at (400 - 100) / 2 = 150.
    img->fillAmount = 1;
    img->preserveAspect = true;  // a square picture in a 4:1 box: centred square
    quads = ScreenQuads(Build());
    EXPECT_FLOAT_EQ(quads[0].width, 100);
    EXPECT_FLOAT_EQ(quads[0].x, 150);
}

TEST_F(FrameBuilderTest, GuiCommandsUseTopLeftRectangles) {
    render::FrameBuilder builder(atlas, &glyphs);
    FrameData f;
    GUICommand box{GUICommand::Kind::Texture, {10, 20, 30, 40}, "", "Panel", {}};
    builder.Build(world(), {box}, {}, f);
    std::vector<Rect> quads = ScreenQuads(f);
    ASSERT_EQ(quads.size(), 1u);
    // GUI rectangles count y down from the top, screen quads up from the bottom. The box ends 20 +
    // 40 = 60 below the top, so its lower edge is at 720 - 60 = 660.
    EXPECT_EQ(quads[0], (Rect{10, 720 - 60, 30, 40}));
}

// Whether a frame may be skipped: the same world twice compares equal; any change that shows does not.
TEST_F(FrameBuilderTest, SameFrameOnlyWhenNothingVisibleChanged) {
    BuildBoardScene(world());
    Object* tile = world().Find("MjMastObj")->GetChild(7);
    ASSERT_TRUE(tile && tile->renderer);
    Object* cam = world().Find("MainCamera");
    Label* label = nullptr;
    // Keeps the first label met; the null check makes the later objects pass by.
    world().ForEach([&](Object& o) {
        if (!label) label = o.Get<Label>();
    });
    ASSERT_TRUE(label);
    render::FrameBuilder builder(atlas, &glyphs);
    FrameData last;
    builder.Build(world(), {}, {}, last);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up in this order. Hiding the tile has to follow its other changes, which
    // would not show on a hidden tile. The label gains a character instead of swapping one,
    // because the glyph cache is not initialised here and placeholder boxes look alike.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a tile moved a hair",
         [&] {
             tile->SetPosition(tile->position() + Vector3{0, 1e-4f, 0});
         }},
        {"a tile's tint", [&] { tile->renderer->color.g *= 0.5f; }},
        {"a tile's face", [&] { tile->renderer->texture = "MjCubeBox_ss"; }},
        {"a tile hidden", [&] { tile->SetActive(false); }},
        {"the camera turned",
         [&] {
             cam->SetEulerAngles({22, 0.01f, 0});
         }},
        {"the background", [&] { cam->camera->backgroundColor2.b += 0.01f; }},
        {"a label's text", [&] { label->text += "1"; }},
        {"the screen size", [&] { Screen::width = 1279; }},
    };
    for (const Change& c : changes) {
        c.apply();
        FrameData next;
        builder.Build(world(), {}, {}, next);
        EXPECT_EQ(render::SameFrame(next, last), std::string(c.what) == "nothing") << c.what;
        // Each frame is compared with the one just before it. Against the first frame, an earlier
        // change would mask a later one that went unnoticed.
        last = next;
    }
    // The GUI pass and overlay count too.
    FrameData withGui;
    builder.Build(world(), {GUICommand{GUICommand::Kind::Texture, {10, 20, 30, 40}, "", "Panel", {}}}, {},
                  withGui);
    EXPECT_FALSE(render::SameFrame(withGui, last));
}

// A change yields the rectangle to redraw: where the changed quads were and are, or all that a changed
// camera pass drew; a new clear or a new size means the whole frame.
TEST_F(FrameBuilderTest, ScreenDamageCoversOnlyTheChangedQuads) {
    std::string fontError;
    ASSERT_TRUE(glyphs.Init(fontError)) << fontError;  // real glyphs: placeholder boxes all look alike
    // The clock's canvas comes first, so the board's HUD quads follow its quads in the list.
    Object* canvas = world().Create("Canvas");
    // Without scaling, one canvas unit is one pixel, so the damage limits below can be given in
    // pixels.
    canvas->Add<Canvas>()->scaleWithScreen = false;
    canvas->Add<RectTransform>();
    Object* o = world().Create("Clock", canvas);
    o->Add<RectTransform>()->Place({0, 1}, {200, 50}, {150, -40});  // centre (150, 680)
    Label* clock = o->Add<Label>();
    clock->text = "00:59";
    BuildBoardScene(world());
    render::FrameBuilder builder(atlas, &glyphs);
    FrameData before, now;
    builder.Build(world(), {}, {}, before);
    render::PixelRect damage;
    builder.Build(world(), {}, {}, now);
    // True means a rectangle is enough, possibly an empty one; false means the whole frame has to
    // be drawn again.
    ASSERT_TRUE(render::ScreenDamage(now, before, damage));
    EXPECT_EQ(damage.Area(), 0) << "nothing changed";

    clock->text = "01:00";
    builder.Build(world(), {}, {}, now);
    ASSERT_TRUE(render::ScreenDamage(now, before, damage));
    EXPECT_GT(damage.Area(), 0);
    // The clock's box is 200x50 around (150, 680), so it spans x 50 to 250 and y 655 to 705. Two
    // pixels of slack are allowed on each side.
    EXPECT_GE(damage.x0, 50 - 2);
    EXPECT_LE(damage.x1, 250 + 2);
    EXPECT_GE(damage.y0, 655 - 2);
    EXPECT_LE(damage.y1, 705 + 2);

    clock->text = "01:00:00";  // longer: every quad after it moves along the list, yet is unchanged
    FrameData longer;
    builder.Build(world(), {}, {}, longer);
    render::PixelRect grown;
    ASSERT_TRUE(render::ScreenDamage(longer, now, grown));
    EXPECT_GT(grown.Area(), 0);
    EXPECT_GE(grown.x0, 50 - 2);
    EXPECT_LE(grown.x1, 250 + 2);
    EXPECT_GE(grown.y0, 655 - 2);
    EXPECT_LE(grown.y1, 705 + 2);

    // A tile moved: its pass repaints where it draws, which takes in the tile but not the clock.
    Object* tile = world().Find("MjMastObj")->GetChild(3);
    tile->Translate({0, 0.01f, 0});
    FrameData moved;
    builder.Build(world(), {}, {}, moved);
    ASSERT_TRUE(render::ScreenDamage(moved, longer, damage));
    // The tile's centre on screen must lie strictly inside the rectangle on all four sides, and
    // the area check then rules out an answer that simply covers the whole screen.
    const Vector3 seen = world().Find("MainCamera")->camera->WorldToScreenPoint(tile->position());
    EXPECT_LT(damage.x0, seen.x);
    EXPECT_GT(damage.x1, seen.x);
    EXPECT_LT(damage.y0, seen.y);
    EXPECT_GT(damage.y1, seen.y);
    EXPECT_LT(damage.Area(), 1280L * 720)
        << damage.x0 << " " << damage.y0 << " " << damage.x1 << " " << damage.y1;
    world().Find("MainCamera")->camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    FrameData recoloured;
    builder.Build(world(), {}, {}, recoloured);
    EXPECT_FALSE(render::ScreenDamage(recoloured, moved, damage)) << "a new clear repaints everything";
    Screen::width = 1000;
    FrameData resized;
    builder.Build(world(), {}, {}, resized);
    EXPECT_FALSE(render::ScreenDamage(resized, moved, damage));
}

TEST_F(FrameBuilderTest, ParticlesAndText3DBecomeCameraFacingQuads) {
    std::string error;
    ASSERT_TRUE(glyphs.Init(error)) << error;
    Camera();
    Object* fx = world().Create("Fx");
    fx->particles = std::make_unique<ParticleSystem>();
    fx->particles->burstCount = 7;
    // The burst needs Play first and then a step of simulation before there are particles to draw.
    fx->particles->Play();
    fx->particles->Simulate(0.01f, {0, 0, 0});
    Object* t = world().Create("Score");
    t->SetPosition({0, 0, 2});
    t->textMesh = std::make_unique<TextMesh>();
    t->textMesh->text = "+2 a";  // 3 visible glyphs, the blank adds none
    FrameData f = Build();
    ASSERT_EQ(f.passes[0].items.size(), 1u) << "particles and text merge into one sprite draw";
    // Sprite items count quads: one for each of the 7 particles and one for each of the 3 visible
    // glyphs.
    EXPECT_EQ(f.passes[0].items[0].count, 7 + 3);
    // A particle quad faces the camera (looking along +Z): all its corners share z.
    const render::SpriteVertex* v = &f.sprites[static_cast<std::size_t>(f.passes[0].items[0].first) * 4];
    EXPECT_FLOAT_EQ(v[0].z, v[2].z);
}

}  // namespace
}  // namespace cubi::testing
