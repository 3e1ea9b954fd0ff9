// The GLES 3 backend on an offscreen EGL context: real draws, real pixels. Skipped only where EGL
// cannot give a context at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
#include <GLES3/gl3.h>

#include "platform/backends/headless/egl_driver.h"
#include "platform/backends/headless/offscreen_context.h"
#include "platform/render/gles3/program_link.h"
#include "platform/render/gles3/shaders.h"
#endif
#include "platform/render/atlas.h"
#include "platform/render/image_io.h"
#include "platform/render/render_backend.h"
#include "platform/ui/canvas.h"
#include "tests/unit/render/board_fixture.h"
#include "tests/unit/render/render_test_util.h"
#include "tests/unit/support/log_capture.h"

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
// Mesa keeps driver-lifetime allocations that the leak checker would report as ours. The driver is
// pinned in memory (below) so those reports carry its name and match here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libgallium\nleak:_dri.so\nleak:libLLVM\nleak:libglapi\n";
}

#endif

namespace cubi::testing {
namespace {

#if defined(CUBI_HAVE_GLES3) && defined(CUBI_HAVE_BACKENDS)
struct Rgb {
    int r, g, b;
};

class Gles3Test : public RenderTest {
  protected:
    static void SetUpTestSuite() {
        setenv("MESA_SHADER_CACHE_DIR", CUBI_BINARY_DIR "/mesa-shader-cache", 0);
        std::string error;
        context_ = OffscreenContext::Create(160, 90, error).release();
        if (!context_) skipReason_ = error;
        PinLoadedGlDrivers();  // keeps the driver loaded after the context goes, so leak reports can name it
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }
    void SetUp() override {
        RenderTest::SetUp();
        if (!context_) GTEST_SKIP() << "no EGL context: " << skipReason_;
        Size(160, 90);
    }
    void Size(int w, int h) {
        Screen::width = w;
        Screen::height = h;
        ASSERT_TRUE(context_->Resize(w, h));
    }
    std::unique_ptr<RenderBackend> Backend(const std::string& artDir = DefaultArtDir()) {
        if (artDir == DefaultArtDir()) {
            EXPECT_TRUE(std::filesystem::exists(artDir + "/atlas.txt"))
                << "no atlases in " << artDir << ": build the cubi_art target";
        }
        std::string error;
        auto b = CreateGles3RenderBackend(artDir, error);
        EXPECT_TRUE(b) << error;
        return b;
    }
    Rgb Pixel(int x, int y) {  // top-left origin
        int idx = (y * w_ + x) * 4;
        return {pixels_[static_cast<std::size_t>(idx)], pixels_[static_cast<std::size_t>(idx + 1)],
                pixels_[static_cast<std::size_t>(idx + 2)]};
    }
    bool Read(RenderBackend& b) { return b.ReadPixels(pixels_, w_, h_); }
    // An object of that size at the middle of a canvas drawn at one pixel per unit.
    Object* CentredOnCanvas(const char* name, Vector2 size) {
        Object* canvas = world().Create("Canvas");
        canvas->Add<Canvas>()->scaleWithScreen = false;
        canvas->Add<RectTransform>();
        Object* o = world().Create(name, canvas);
        o->Add<RectTransform>()->Place({0.5f, 0.5f}, size);
        return o;
    }
    // Draws the picture over the whole 160x90 frame and checks that it shows: lit, and not magenta.
    void ExpectPictureShows(RenderBackend& b, Image& img, const char* picture) {
        img.sprite = picture;
        b.Render(world());
        ASSERT_TRUE(Read(b));
        long lit = 0, magenta = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 160; ++x) {
                Rgb p = Pixel(x, y);
                if (p.r + p.g + p.b > 90) ++lit;
                if (p.r > 200 && p.g < 60 && p.b > 200) ++magenta;
            }
        EXPECT_GT(lit, 160 * 90 / 8) << picture << " drew (nearly) black: its page was not there";
        EXPECT_LT(magenta, 160 * 90 / 10) << picture;
    }
    Object* Camera(Camera::Clear clear = Camera::Clear::SolidColor) {
        Object* c = world().Create("Camera");
        cubi::Camera& cam = c->AddCamera();
        cam.clearFlags = clear;
        cam.backgroundColor = {0, 0, 0, 1};
        c->SetPosition({0, 0, -3});
        return c;
    }

    static OffscreenContext* context_;
    static std::string skipReason_;
    std::vector<std::uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};
OffscreenContext* Gles3Test::context_ = nullptr;
std::string Gles3Test::skipReason_;

// Only one way of lighting meshes runs on a given GL (per vertex on software ones, as here): both
// must still compile and link, or the other kind of machine draws magenta.
TEST_F(Gles3Test, MeshProgramLinksWithLightPerPixelAndPerVertex) {
    for (bool perVertex : {false, true}) {
        SCOPED_TRACE(perVertex ? "per vertex" : "per pixel");
        std::string log;
        const GLuint program =
            render::LinkProgram(render::shaders::MeshVertex(perVertex).c_str(),
                                render::shaders::MeshFragment(perVertex).c_str(), "mesh", log);
        EXPECT_NE(program, 0u) << log;
        if (!program) continue;
        // The light's inputs are there to be set, wherever it is worked out.
        for (const char* name : {"uLit", "uToLight", "uLightColor", "uAmbient", "uCamPos"})
            EXPECT_GE(glGetUniformLocation(program, name), 0) << name;
        glDeleteProgram(program);
    }
}

TEST_F(Gles3Test, BoardFrameDrawsInAtMost16Calls) {
    Size(640, 360);
    BuildBoardScene(world());
    auto b = Backend();
    ASSERT_TRUE(b);
    b->Render(world());
    EXPECT_GT(b->drawCalls(), 2);
    EXPECT_LE(b->drawCalls(), 16);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_TRUE(Read(*b));
    EXPECT_EQ(w_, 640);
    // The middle of the screen shows the light tiles, the corners the dark background.
    auto mean = [&](int x0, int y0, int x1, int y1) {
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb p = Pixel(x, y);
                sum += p.r + p.g + p.b;
            }
        return static_cast<double>(sum) / ((x1 - x0) * (y1 - y0));
    };
    EXPECT_GT(mean(220, 120, 420, 280), 230);
    EXPECT_LT(mean(0, 300, 60, 360), 150) << mean(0, 300, 60, 360);
}

TEST_F(Gles3Test, MissingTextureDrawsMagentaAndLogsItsName) {
    LogCapture log;
    Camera();
    Object* q = world().Create("Q");
    Renderer& r = q->AddRenderer();
    r.mesh = "quad";
    r.texture = "NotAPicture";
    r.unlit = true;
    q->SetLocalScale({4, 4, 1});
    auto b = Backend();
    ASSERT_TRUE(b);
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    Rgb c = Pixel(80, 45);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(log.CountErrorsContaining("NotAPicture"), 1);
}

TEST_F(Gles3Test, MissingArtFolderStillDraws) {
    LogCapture log;
    Camera();
    Object* q = world().Create("Q");
    Renderer& r = q->AddRenderer();
    r.mesh = "quad";
    r.texture = "MjCubeBox_w1";
    r.unlit = true;
    q->SetLocalScale({4, 4, 1});
    auto b = Backend("/nonexistent/art");
    ASSERT_TRUE(b);
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    Rgb c = Pixel(80, 45);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_GE(log.CountErrorsContaining("/nonexistent/art"), 1);
}

TEST_F(Gles3Test, ResizesDownToOnePixelWithoutErrors) {
    BuildBoardScene(world());
    auto b = Backend();
    ASSERT_TRUE(b);
    for (auto [w, h] : {std::pair{320, 180}, {1, 1}, {7, 300}, {300, 2}, {160, 90}}) {
        Size(w, h);
        b->Render(world());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << w << "x" << h;
        ASSERT_TRUE(Read(*b)) << w << "x" << h;
        EXPECT_EQ(w_, w);
        EXPECT_EQ(h_, h);
        EXPECT_EQ(pixels_.size(), static_cast<std::size_t>(w * h * 4));
    }
}

TEST_F(Gles3Test, GradientClearRunsFromTopColourToBottomColour) {
    Object* c = Camera(Camera::Clear::Gradient);
    c->camera->backgroundColor = {0.8f, 0.2f, 0.2f, 1};
    c->camera->backgroundColor2 = {0.1f, 0.1f, 0.6f, 1};
    auto b = Backend();
    ASSERT_TRUE(b);
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    Rgb top = Pixel(80, 1), bottom = Pixel(80, 88);
    EXPECT_GT(top.r, 150);
    EXPECT_LT(top.b, 80);
    EXPECT_GT(bottom.b, 110);
    EXPECT_LT(bottom.r, 50);
}

// The gradient darkens towards the edges of its own view: a view over the right half of the screen
// is brightest at that half's centre, and as dark at its left edge as at its right.
TEST_F(Gles3Test, GradientDarkensTowardsTheEdgesOfItsOwnView) {
    Object* c = Camera(Camera::Clear::Gradient);
    c->camera->backgroundColor = c->camera->backgroundColor2 = {0.8f, 0.8f, 0.8f, 1};
    c->camera->rect = {0.5f, 0, 0.5f, 1};
    auto b = Backend();
    ASSERT_TRUE(b);
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    const int centre = Pixel(120, 45).g;
    EXPECT_GT(centre, 190);
    EXPECT_GT(centre, Pixel(120, 1).g + 15) << "top edge";
    EXPECT_GT(centre, Pixel(81, 45).g + 25) << "left edge";
    EXPECT_GT(centre, Pixel(158, 45).g + 25) << "right edge";
    EXPECT_NEAR(Pixel(81, 45).g, Pixel(158, 45).g, 4);
    EXPECT_GT(Pixel(120, 45).g, Pixel(100, 45).g);
    EXPECT_GT(Pixel(100, 45).g, Pixel(82, 45).g);
}

// The gradient behind a view is drawn after its opaque meshes, where they left the far plane: the
// meshes must show over it as over any clear, and what is see-through must still lie over the gradient.
// The same picture whether the gradient is the view's own clear or a backdrop view's under it.
TEST_F(Gles3Test, GradientSitsBehindMeshesAndUnderWhatIsSeeThrough) {
    auto frame = [&](Camera::Clear clear, bool cube, bool glass, bool backdrop = false) {
        World::Current().ClearAll();
        Object* c = Camera(clear);  // black when solid
        if (clear == Camera::Clear::Gradient) {
            c->camera->backgroundColor = {0.8f, 0.3f, 0.2f, 1};
            c->camera->backgroundColor2 = {0.1f, 0.2f, 0.7f, 1};
        }
        if (backdrop) {  // the gradient alone in a view of its own, the scene in a view over it
            c->camera->cullingMask = 0;
            c->camera->depth = -1;
            Camera(Camera::Clear::DepthOnly)->camera->depth = 1;
        }
        if (cube) {
            Object* t = world().Create("Tile");
            t->SetPosition({-0.6f, 0, 0});
            t->AddRenderer().texture = "MjCubeBox_bb";
        }
        if (glass) {  // over the cube's right edge and the background beside it
            Object* q = world().Create("Glass");
            q->SetPosition({0.2f, 0, -1});
            q->SetLocalScale({0.9f, 0.9f, 1});
            Renderer& r = q->AddRenderer();
            r.mesh = "quad";
            r.color = {0.2f, 1, 0.2f, 0.5f};
            r.transparent = true;
            r.unlit = true;
        }
        auto b = Backend();
        EXPECT_TRUE(b);
        if (!b) return std::vector<std::uint8_t>{};
        b->Render(world());
        EXPECT_TRUE(Read(*b));
        return pixels_;
    };
    const auto cubeOnBlack = frame(Camera::Clear::SolidColor, true, false);
    const auto gradientAlone = frame(Camera::Clear::Gradient, false, false);
    const auto glassOverGradient = frame(Camera::Clear::Gradient, false, true);
    const auto cubeOverGradient = frame(Camera::Clear::Gradient, true, false);
    const auto all = frame(Camera::Clear::Gradient, true, true);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(frame(Camera::Clear::Gradient, true, true, true), all) << "drawn as a backdrop view";
    auto at = [&](const std::vector<std::uint8_t>& p, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 160 + static_cast<std::size_t>(x)) * 4;
        return Rgb{p[i], p[i + 1], p[i + 2]};
    };
    auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    long cubePixels = 0, glassPixels = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x) {
            const Rgb onBlack = at(cubeOnBlack, x, y), gradient = at(gradientAlone, x, y);
            if (onBlack.r + onBlack.g + onBlack.b > 0) {
                ++cubePixels;
                ASSERT_TRUE(same(at(cubeOverGradient, x, y), onBlack)) << "cube at " << x << "," << y;
            } else {
                ASSERT_TRUE(same(at(cubeOverGradient, x, y), gradient)) << "background at " << x << "," << y;
                ASSERT_TRUE(same(at(all, x, y), at(glassOverGradient, x, y))) << "glass at " << x << "," << y;
                glassPixels += !same(at(glassOverGradient, x, y), gradient);
            }
        }
    EXPECT_GT(cubePixels, 160 * 90 / 20);
    EXPECT_GT(glassPixels, 160 * 90 / 20) << "the glass must tint the gradient beside the cube";
}

// A view over part of the screen leaves the rest black, whatever the frame before drew there.
TEST_F(Gles3Test, ScreenOutsideAPartialViewIsClearedEveryFrame) {
    Object* c = Camera(Camera::Clear::SolidColor);
    c->camera->backgroundColor = {1, 1, 1, 1};
    auto b = Backend();
    ASSERT_TRUE(b);
    b->Render(world());
    c->camera->rect = {0.5f, 0, 0.5f, 1};
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    EXPECT_TRUE(Pixel(20, 45).r == 0 && Pixel(20, 45).g == 0 && Pixel(20, 45).b == 0);
    EXPECT_EQ(Pixel(140, 45).r, 255);
}

TEST_F(Gles3Test, DarkTwinMakesABlockedTileClearlyDarker) {
    Camera();
    auto tileAt = [&](float x, bool blocked) {
        Object* t = world().Create("T");
        t->SetPosition({x, 0, 0});
        t->SetLocalScale({0.76f, 0.76f, 0.76f});
        t->AddRenderer().texture = "MjCubeBox_bb";
        if (blocked) {
            Object* d = world().Create("CubeDark");
            d->SetPosition({x, 0, 0});
            d->SetLocalScale({0.76f, 0.76f, 0.76f});
            Renderer& r = d->AddRenderer();
            r.texture = "CubeDark";
            r.transparent = true;
            r.unlit = true;
        }
    };
    tileAt(-0.8f, false);
    tileAt(0.8f, true);
    auto b = Backend();
    ASSERT_TRUE(b);
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    auto luminance = [&](int cx) {
        long sum = 0;
        for (int y = 35; y < 55; ++y)
            for (int x = cx - 8; x < cx + 8; ++x) {
                Rgb p = Pixel(x, y);
                sum += p.r + p.g + p.b;
            }
        return static_cast<double>(sum);
    };
    double free = luminance(80 - 28), blocked = luminance(80 + 28);
    EXPECT_LT(blocked, free * 0.7) << "free " << free << " blocked " << blocked;
}

// A tile shows its picture upright on every side a player can look at, however the tile is turned:
// the character tile has its red character in the lower half, so red must sit low on screen.
TEST_F(Gles3Test, EverySideShowsItsPictureUpright) {
    Size(96, 96);
    Object* tile = world().Create("Tile");
    tile->SetLocalScale({1.5f, 1.5f, 1.5f});
    Renderer& r = tile->AddRenderer();
    r.texture = "MjCubeBox_w1";
    r.unlit = true;
    Object* cam = Camera();
    auto b = Backend();
    ASSERT_TRUE(b);
    struct View {
        const char* name;
        Vector3 position, euler;
    };
    const View views[] = {{"front", {0, 0, -4}, {0, 0, 0}},  {"back", {0, 0, 4}, {0, 180, 0}},
                          {"right", {4, 0, 0}, {0, -90, 0}}, {"left", {-4, 0, 0}, {0, 90, 0}},
                          {"top", {0, 4, 0}, {90, 0, 0}},    {"bottom", {0, -4, 0}, {-90, 0, 0}}};
    for (Vector3 turn : {Vector3{0, 0, 0}, Vector3{270, 0, 0}, Vector3{0, 90, 0}, Vector3{90, 0, 90}}) {
        tile->SetLocalEulerAngles(turn);
        for (const View& v : views) {
            cam->SetPosition(v.position);
            cam->SetEulerAngles(v.euler);
            b->Render(world());
            ASSERT_TRUE(Read(*b));
            int upper = 0, lower = 0;
            for (int y = 20; y < 76; ++y)
                for (int x = 20; x < 76; ++x) {
                    Rgb p = Pixel(x, y);
                    if (p.r > 140 && p.g < 90 && p.b < 90) ++(y < 48 ? upper : lower);
                }
            EXPECT_GT(lower, 30) << v.name << " turned " << ToString(turn);
            EXPECT_GT(lower, 3 * upper) << v.name << " turned " << ToString(turn);
        }
    }
}

TEST_F(Gles3Test, LabelTextIsDrawn) {
    Object* o = CentredOnCanvas("Label", {160, 60});
    Label* l = o->Add<Label>();
    l->text = "WWW";
    l->fontSize = 40;
    l->outline = false;
    auto b = Backend();
    ASSERT_TRUE(b);
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    int lit = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            if (Pixel(x, y).g > 200) ++lit;
    EXPECT_GT(lit, 200);
    EXPECT_LT(lit, 160 * 90 / 2);
}

// The glyph texture starts short and grows when the cache does; text placed before and after it grew
// must draw as it did.
TEST_F(Gles3Test, TextDrawsTheSameAfterTheGlyphTextureGrew) {
    Object* o = CentredOnCanvas("Label", {160, 60});
    Label* l = o->Add<Label>();
    l->text = "WWW";
    l->fontSize = 40;
    auto b = Backend();
    ASSERT_TRUE(b);
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    const std::vector<std::uint8_t> before = pixels_;
    // More glyphs than the first rows of the texture hold, but not the whole page.
    for (int px = 20; px <= 90; px += 10) {
        l->fontSize = px;
        l->text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        b->Render(world());
    }
    l->text = "WWW";
    l->fontSize = 40;
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    EXPECT_TRUE(pixels_ == before) << "text drew differently once the glyph texture grew";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Pages arrive when a frame first needs them: a picture from each art page shows in the very first
// frame that draws it, also after frames that drew nothing from its page.
TEST_F(Gles3Test, PicturesFromEveryPageShowTheFirstTimeTheyAreDrawn) {
    Object* o = CentredOnCanvas("Picture", {160, 90});
    Image* img = o->Add<Image>();
    auto b = Backend();
    ASSERT_TRUE(b);
    for (int frame = 0; frame < 3; ++frame) b->Render(world());  // streaming may have begun
    // One picture of each page, and pages again after others were drawn.
    for (const char* picture : {"Help", "MjCubeBox_c5", "BtnPlay_normal", "Title", "Menu/title_zh",
                                "FrCubeBox_07", "BtnHint_normal", "IconHint", "TileBody", "MjCubeBox_w3"})
        ExpectPictureShows(*b, *img, picture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A screen about to be shown asks for its pages ahead; they are sent a slice per frame once decoded,
// and a frame that draws from a page only partly sent sends the rest. Its pictures show as usual, and
// a name the atlas does not know is passed over without a report.
TEST_F(Gles3Test, PreparedPicturesShowWhenDrawnAndUnknownNamesAreIgnored) {
    test::LogCapture log;
    Object* o = CentredOnCanvas("Picture", {160, 90});
    Image* img = o->Add<Image>();
    auto b = Backend();
    ASSERT_TRUE(b);
    PrepareArt({"Title", "NoSuchPicture", "FrCubeBox_07"});
    b->Render(world());  // takes the requests; draws neither picture
    EXPECT_TRUE(render::TakePreparedArt().empty()) << "the backend left the requests behind";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // decoded by now
    for (int frame = 0; frame < 2; ++frame) b->Render(world());   // part of a page each
    for (const char* picture : {"Title", "FrCubeBox_07"}) ExpectPictureShows(*b, *img, picture);
    EXPECT_FALSE(log.HasContaining("NoSuchPicture"));
}

// Pages asked for ahead go to GL a slice per frame between frames: each row must land where it belongs,
// mip levels included, so what they draw matches a page sent whole when first drawn.
TEST_F(Gles3Test, PagesSentInSlicesDrawAsPagesSentWhole) {
    Object* o = CentredOnCanvas("Picture", {160, 90});
    Image* img = o->Add<Image>();
    const char* pictures[] = {"Menu/title_zh", "FrCubeBox_07"};
    auto shots = [&](bool ahead) {
        std::vector<std::vector<std::uint8_t>> out;
        auto b = Backend();
        if (!b) return out;
        img->sprite = "BtnPlay_normal";
        if (ahead) {
            PrepareArt({pictures[0], pictures[1]});
            b->Render(world());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // decoded by now
            for (int frame = 0; frame < 40; ++frame) b->Render(world());  // the held pages, then these
        }
        for (const char* picture : pictures) {
            img->sprite = picture;
            b->Render(world());
            EXPECT_TRUE(Read(*b));
            out.push_back(pixels_);
        }
        return out;
    };
    const auto whole = shots(false), sliced = shots(true);
    ASSERT_EQ(sliced.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_TRUE(sliced[i] == whole[i]) << pictures[i];
}

// The scene page is dropped a while after its scene was left; coming back must load it again.
TEST_F(Gles3Test, ScenePicturesShowAgainAfterTheirPageWasDropped) {
    Object* o = CentredOnCanvas("Picture", {160, 90});
    Image* img = o->Add<Image>();
    auto b = Backend();
    ASSERT_TRUE(b);
    auto lit = [&] {
        b->Render(world());
        EXPECT_TRUE(Read(*b));
        long n = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 160; ++x) {
                Rgb p = Pixel(x, y);
                n += p.r + p.g + p.b > 90;
            }
        return n;
    };
    img->sprite = "Help";
    const long shown = lit();
    EXPECT_GT(shown, 160 * 90 / 8);
    img->sprite = "Panel";
    lit();
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));  // past the page's keep time
    lit();                                                         // this frame lets it go
    img->sprite = "Help";
    EXPECT_EQ(lit(), shown);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Gles3Test, UnchangedFramesAreNotDrawnAgain) {
    BuildBoardScene(world());
    auto b = Backend();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->RenderIfChanged(world())) << "the first frame always draws";
    EXPECT_FALSE(b->RenderIfChanged(world()));
    EXPECT_FALSE(b->RenderIfChanged(world()));
    world().Find("MainCamera")->camera->backgroundColor = {1, 0, 0, 1};
    world().Find("MainCamera")->camera->clearFlags = Camera::Clear::SolidColor;
    EXPECT_TRUE(b->RenderIfChanged(world()));
    ASSERT_TRUE(Read(*b));
    EXPECT_GT(Pixel(1, 1).r, 200) << "the changed frame reached the target";
    // Unchanged frames are where a software driver's programs get built: the picture stays as drawn.
    const std::vector<std::uint8_t> drawn = pixels_;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(b->RenderIfChanged(world()));
    ASSERT_TRUE(Read(*b));
    EXPECT_EQ(pixels_, drawn);
    b->Invalidate();  // e.g. the window was uncovered
    EXPECT_TRUE(b->RenderIfChanged(world()));
    Size(100, 90);
    EXPECT_TRUE(b->RenderIfChanged(world()));
    // That frame may have gone to a window buffer of the old size: the next one is drawn whole again.
    EXPECT_TRUE(b->RenderIfChanged(world()));
    EXPECT_FALSE(b->RenderIfChanged(world()));
    // Screenshots and headless runs draw regardless.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    b->Render(world());
    ASSERT_TRUE(Read(*b));
    EXPECT_GT(Pixel(1, 1).r, 200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A frame that redraws only the part of the screen that changed must look exactly like a whole one,
// whether the frame is kept in the renderer's own framebuffer or the target keeps its pixels.
TEST_F(Gles3Test, PartialRedrawMatchesAWholeFrame) {
    for (const bool targetKeeps : {false, true}) {
        SCOPED_TRACE(targetKeeps ? "target keeps its pixels" : "kept frame of our own");
        World::Current().ClearAll();
        Size(320, 180);
        BuildBoardScene(world());
        Object* canvas = world().Create("ClockCanvas");
        canvas->Add<Canvas>()->scaleWithScreen = false;
        canvas->Add<RectTransform>();
        Object* o = world().Create("Clock", canvas);
        o->Add<RectTransform>()->Place({0, 1}, {120, 40}, {70, -25});
        Label* clock = o->Add<Label>();
        clock->text = "00:59";
        clock->fontSize = 28;
        auto b = Backend();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->WantsTargetKeepingPixels()) << "software GL draws without multisampling";
        b->SetTargetKeepsPixels(targetKeeps);
        ASSERT_TRUE(b->RenderIfChanged(world()));
        EXPECT_EQ(b->drawnPixels(), 320L * 180);
        if (!targetKeeps) {
            b->PrepareWhileIdle();  // frames are kept from now on
            b->Invalidate();
            ASSERT_TRUE(b->RenderIfChanged(world()));
            EXPECT_EQ(b->drawnPixels(), 320L * 180);
        }
        clock->text = "01:00";
        ASSERT_TRUE(b->RenderIfChanged(world()));
        EXPECT_GT(b->drawnPixels(), 0);
        EXPECT_LT(b->drawnPixels(), 320L * 180 / 4) << "only the clock's corner should be redrawn";
        ASSERT_TRUE(Read(*b));
        std::vector<std::uint8_t> partial = pixels_;
        b->Invalidate();
        ASSERT_TRUE(b->RenderIfChanged(world()));
        EXPECT_EQ(b->drawnPixels(), 320L * 180);
        ASSERT_TRUE(Read(*b));
        long differing = 0;
        for (std::size_t i = 0; i < pixels_.size(); ++i) differing += pixels_[i] != partial[i];
        EXPECT_EQ(differing, 0);
        // And against a frame drawn the way screenshots are.
        b->Render(world());
        ASSERT_TRUE(Read(*b));
        differing = 0;
        for (std::size_t i = 0; i < pixels_.size(); ++i) differing += pixels_[i] != partial[i];
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(Gles3Test, PngRoundTrip) {
    std::vector<std::uint8_t> rgba = {255, 0,  0,  255, 0, 255, 0, 255, 0, 0, 255, 255,
                                      10,  20, 30, 255, 1, 2,   3, 4,   5, 6, 7,   8};
    std::string path = (std::filesystem::temp_directory_path() / "cubi_render_roundtrip.png").string(), error;
    ASSERT_TRUE(WritePng(path, rgba, 3, 2, error)) << error;
    std::vector<std::uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(render::LoadPngRgba(path, back, w, h, error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, rgba);
    EXPECT_FALSE(WritePng("/nonexistent/dir/x.png", rgba, 3, 2, error));
    EXPECT_FALSE(WritePng(path, rgba, 4, 4, error)) << "too few pixels";
    std::filesystem::remove(path);
}

#endif  // GL

TEST(NullBackend, DrawsNothingAndHasNoPixels) {
    auto b = CreateNullRenderBackend();
    World::Current().ClearAll();
    BuildBoardScene(World::Current());
    b->Render(World::Current());
    EXPECT_EQ(b->drawCalls(), 0);
    EXPECT_FALSE(b->hasGL());
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(b->ReadPixels(px, w, h));
    World::Current().ClearAll();
}

}  // namespace
}  // namespace cubi::testing
