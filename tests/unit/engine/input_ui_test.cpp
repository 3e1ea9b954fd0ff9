// Input frames and canvas buttons: a tap fed between frames is down once and up once; a press and
// release on an interactable button clicks it exactly once.
#include <gtest/gtest.h>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"

using namespace cubi;

// Feeds raw pointer, key and touch events and checks what frames and canvas controls make of them.
// Fed events wait until Input::BeginFrame turns them into the state of one frame, and a press and
// release fed together are spread over two. In the canvas test world.RunFrame follows each
// BeginFrame, so that the events installed by UIEvents reach the button, which sends its bound
// message. Input and Screen are static, so the tests that use Input reset it before feeding
// anything.
TEST(Input, TapFedBetweenFramesPlaysOutOverTwoFrames) {
    Input::Reset();
    Input::FeedPointerPosition({10, 20});
    Input::FeedPointerButton(0, true);
    Input::FeedPointerButton(0, false);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Nothing new was fed: the release was held back from the first frame, where it would have
    // hidden the press.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10);
}

TEST(Input, AxesKeysAndTouchPhases) {
    Input::Reset();
    Input::FeedPointerPosition({100, 100});
    // This frame fixes the position from which the next one measures its movement.
    Input::BeginFrame();
    Input::FeedPointerPosition({130, 90});
    Input::FeedScroll(0.5f);
    Input::FeedKey(Key::Escape, true);
    Input::BeginFrame();
    // The pointer went 30 right and 10 down. Only the signs are checked, so the scale of the axes
    // stays open.
    EXPECT_GT(Input::GetAxis("Mouse X"), 0);
    EXPECT_LT(Input::GetAxis("Mouse Y"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.5f);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Input::BeginFrame();
    // Scroll and key-down last a single frame, while the key itself stays held because no release
    // was fed.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));

    Input::FeedTouch(3, TouchPhase::Began, {5, 5});
    Input::FeedTouch(3, TouchPhase::Ended, {5, 5});
    // Both phases of the touch were fed before this frame; each gets a frame of its own, and the
    // touch is gone in the third.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Escape is still held here, and without the reset it would carry over into whatever reads
    // Input next.
    Input::Reset();
}

// Something drawn over the game (an ad card) takes a frame's input: the game sees neither that press
// nor, for a touch, anything of the gesture it began.
TEST(Input, ConsumedFrameHidesPressesAndTheWholeTouch) {
    Input::Reset();
    Input::FeedPointerButton(0, true);
    Input::FeedKey(Key::Escape, true);
    Input::FeedTouch(1, TouchPhase::Began, {5, 5});
    Input::FeedTouch(2, TouchPhase::Began, {50, 50});
    Input::BeginFrame();
    // Comes after BeginFrame, because it hides the state that call has just built.
    Input::ConsumeFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::touchCount(), 0);

    Input::FeedPointerButton(0, false);
    // This frame is not consumed, yet touch 1 stays hidden to its end because its Began was. Touch
    // 2 gets no event and stays hidden as well.
    Input::FeedTouch(1, TouchPhase::Moved, {9, 9});
    Input::FeedTouch(1, TouchPhase::Ended, {9, 9});
    Input::FeedTouch(3, TouchPhase::Began, {70, 70});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "only the consumed frame is hidden";
    ASSERT_EQ(Input::touchCount(), 1) << "touches 1 and 2 stay the overlay's";
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Input::Reset();
}

namespace {
class Counter : public Behaviour {
  public:
    Counter() {
        // Messages are found by name, so this string has to match the one given to Bind in the
        // test below.
        OnMessage("OnButtonHint", [this] { ++clicks; });
    }
    int clicks = 0;
};
}  // namespace

TEST(Canvas, AnchorsScaleAndButtonClicksOnce) {
    // Twice the reference resolution of 1280 x 720, so one canvas unit is two pixels.
    Screen::width = 2560;
    Screen::height = 1440;
    Input::Reset();
    World world;
    UIEvents::Install(world);
    Object* canvasObj = world.Create("Canvas");
    canvasObj->Add<Canvas>()->referenceResolution = {1280, 720};
    canvasObj->Add<RectTransform>();
    Object* btn = world.Create("HintButton", canvasObj);
    auto* rt = btn->Add<RectTransform>();
    // The centre lands at x = 60 * 2 = 120 and y = 1440 - 40 * 2 = 1360, the point tapped below.
    // The button covers x 20 to 220 and y 1310 to 1410.
    rt->Place({0, 1}, {100, 50}, {60, -40});  // from the top-left corner, canvas units
    Rect r = rt->ScreenRect();
    EXPECT_FLOAT_EQ(r.width, 200);  // scaled 2x from the reference resolution
    EXPECT_FLOAT_EQ(r.x, 120 - 100);
    EXPECT_FLOAT_EQ(r.y + r.height * 0.5f, 1440 - 80);
    auto* button = btn->Add<Button>();
    Object* handler = world.Create("Scripts");
    auto* counter = handler->Add<Counter>();
    button->Bind(handler, "OnButtonHint");

    auto tap = [&](Vector2 p) {
        Input::FeedPointerPosition(p);
        Input::FeedPointerButton(0, true);
        Input::FeedPointerButton(0, false);
        // One frame for the press, one for the release, and a spare one in which a second click
        // would show. BeginFrame goes first so that the world sees this frame's input.
        for (int i = 0; i < 3; ++i) {
            Input::BeginFrame();
            world.RunFrame(0.016f);
        }
    };
    tap({120, 1360});
    EXPECT_EQ(counter->clicks, 1);
    button->interactable = false;
    tap({120, 1360});
    EXPECT_EQ(counter->clicks, 1);
    button->interactable = true;
    tap({900, 900});  // outside
    EXPECT_EQ(counter->clicks, 1);
    rt->SetPosition({500, 500});
    EXPECT_NEAR(rt->position().x, 500, 1e-3f);
    Screen::width = 1280;
    Screen::height = 720;
    Input::Reset();
}

TEST(Canvas, LabelMeshHasFourVerticesPerCharacterAndHooksRewriteThem) {
    World world;
    Object* o = world.Create("Label");
    o->Add<RectTransform>()->Place({0.5f, 0.5f}, {400, 60});
    auto* label = o->Add<Label>();
    label->text = "A B\nC";
    auto plain = label->BuildMesh();
    // The space and the line break get vertices too: five characters make 20.
    EXPECT_EQ(plain.size(), 5u * 4u);
    // Added only after the plain mesh was built, so that mesh stays as the unmoved reference.
    label->vertexModifiers.push_back([](std::vector<UIVertex>& v) {
        for (auto& x : v) x.position.x += 3;
    });
    auto moved = label->BuildMesh();
    EXPECT_FLOAT_EQ(moved[0].position.x, plain[0].position.x + 3);
}
