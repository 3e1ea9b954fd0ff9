// Letter spacing as a vertex rewrite, the start-up time bar and the width-scaled second display.
#include <gtest/gtest.h>

#include "frontend/start_script.h"
#include "frontend/state/ui_state.h"
#include "play/text_spacing.h"
#include "play/time_bar_script.h"
#include "play/ui_script.h"
#include "play_test_support.h"

namespace cubi::test {
namespace {

// Runs three display components in a small world and checks the geometry, scale and text they
// leave behind. The spacing tests build the same label with and without the component and compare
// the two meshes, so no glyph position is written down here. The time bar and the second display
// are driven through static values that they read during a frame, so a test assigns the value
// first and then runs the frame. LabelWorld clears its world in the destructor; the other tests
// clear theirs in their last line.
struct LabelWorld {
    LabelWorld() { PrepareServices(1280, 720); }
    ~LabelWorld() { world.ClearAll(); }
    // Both labels of a comparison get the same rectangle and alignment, so spacing is the only
    // thing that can move a corner. The spacing argument has no effect when withSpacing is false.
    Label* MakeLabel(const std::string& text, float spacing, bool withSpacing = true) {
        Object* o = world.Create("label");
        RectTransform* rt = o->Add<RectTransform>();
        rt->Place({0.5f, 0.5f}, {400, 200});
        Label* l = o->Add<Label>();
        l->text = text;
        l->alignment = TextAnchor::UpperLeft;
        if (withSpacing) o->Add<TextSpacing>()->_textSpacing = spacing;
        return l;
    }
    World world;
};

// x of each character's four corners, per character.
std::vector<std::vector<float>> CornerXs(const std::vector<UIVertex>& v) {
    std::vector<std::vector<float>> out;
    // Four vertices make one character. Testing q + 3 rather than subtracting from size() keeps an
    // empty mesh from wrapping the unsigned count, and drops an incomplete last quad.
    for (std::size_t q = 0; q + 3 < v.size(); q += 4)
        out.push_back({v[q].position.x, v[q + 1].position.x, v[q + 2].position.x, v[q + 3].position.x});
    return out;
}

TEST(TextSpacing, ShiftsEachCharacterByItsPlaceInItsLine) {
    struct Case {
        std::string text;
        float spacing;
        std::vector<float> shifts;  // per character, line breaks included
    };
    const Case cases[] = {
        {"AB\nCD", 2, {0, 2, 4, 0, 2}},  // the break counts as a character of its line
        {"ABC", 1.5f, {0, 1.5f, 3}},
        {"A\nB\nCD", 1, {0, 1, 0, 1, 0, 1}},
        {"", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelWorld lw;
        Label* plain = lw.MakeLabel(c.text, 0, false);
        Label* spaced = lw.MakeLabel(c.text, c.spacing);
        const auto before = CornerXs(plain->BuildMesh());
        const auto after = CornerXs(spaced->BuildMesh());
        // The loop below indexes both lists by shifts, so a size mismatch has to end the test
        // here. Line breaks must have a quad too: "AB\nCD" needs five entries, not four.
        ASSERT_EQ(before.size(), c.shifts.size());
        ASSERT_EQ(after.size(), c.shifts.size());
        for (std::size_t i = 0; i < c.shifts.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(after[i][k] - before[i][k], c.shifts[i]) << i << "/" << k;
    }
}

TEST(TextSpacing, DoesNothingWhileDisabledAndReportsAMissingLabel) {
    LabelWorld lw;
    Label* plain = lw.MakeLabel("XYZ", 0, false);
    Label* spaced = lw.MakeLabel("XYZ", 5);
    // The component stays on the object with spacing 5; if it still ran, Y would move by 5 and Z
    // by 10.
    spaced->owner()->Get<TextSpacing>()->enabled = false;
    EXPECT_EQ(CornerXs(spaced->BuildMesh()), CornerXs(plain->BuildMesh()));

    LogCapture log;
    Object* bare = lw.world.Create("bare");
    auto* ts = bare->Add<TextSpacing>();
    std::vector<UIVertex> quad(4);
    ts->ModifyMesh(quad);
    EXPECT_EQ(log.Count("error: Missing Text component"), 1);
}

TEST(TimeBarScript, FillsAsTheStartWaitRunsOut) {
    PrepareServices(1280, 720);
    World world;
    Object* bar = world.Create("bar");
    // An uneven scale shows that only x is written: y and z must still be 2 and 3 after each
    // frame.
    bar->SetLocalScale({0.3f, 2, 3});
    auto* tb = bar->Add<TimeBarScript>();
    // Pairs of seconds left and expected fill, 1 - remaining / 7. With -2 left that would be about
    // 1.29, so the fill has to be held at 1.
    const std::pair<float, float> cases[] = {{7, 0}, {3.5f, 0.5f}, {0, 1}, {-2, 1}};
    for (auto [remaining, fill] : cases) {
        StartScript::StartTime = remaining;
        world.RunFrame(kDt);
        EXPECT_FLOAT_EQ(bar->localScale().x, fill) << remaining;
        EXPECT_EQ(bar->localScale().y, 2.0f);
        EXPECT_EQ(bar->localScale().z, 3.0f);
    }
    // Its own clock: 7 s fill the bar, reported full from 0.99.
    EXPECT_FALSE(tb->UpdateData(3.5f));
    EXPECT_FLOAT_EQ(bar->localScale().x, 0.5f);
    // The calls add up: 3.5 + 3.4 = 6.9 s is a fill of about 0.986, still short; 0.03 s more gives
    // 6.93 / 7 = 0.99.
    EXPECT_FALSE(tb->UpdateData(3.4f));
    EXPECT_TRUE(tb->UpdateData(0.03f));
    EXPECT_TRUE(tb->UpdateData(10));
    EXPECT_FLOAT_EQ(bar->localScale().x, 1.0f);
    world.ClearAll();
}

TEST(UI_Script, LaysOutByScreenWidthAndShowsItsTexts) {
    PrepareServices(2160, 1080);  // twice the design width
    World world;
    Object* canvasObject = world.Create("Canvas");
    canvasObject->Add<RectTransform>();
    canvasObject->Add<Canvas>()->scaleWithScreen = false;  // canvas units are pixels
    auto make = [&](const char* name) {
        Object* o = world.Create(name, canvasObject);
        o->Add<RectTransform>()->Place({0, 0}, {10, 10}, {0, 0}, {0.5f, 0.5f});
        return o;
    };
    Object* title = make("TitleImage");
    make("ProgressBarBack");
    Object* bar = make("ProgressBar");
    const char* labels[4] = {"TextLevel", "TextTiles", "TextTime", "TextBest"};
    // The old label texts and the stale static below are there to be wiped; without them the
    // empty-text check would prove nothing.
    for (const char* n : labels) make(n)->Add<Label>()->text = "old";
    world.Create("ui")->Add<play::UI_Script>();
    cubi::UI_Script::UiTextTimeStr = "stale";
    LogCapture log;
    world.RunFrame(kDt);

    EXPECT_EQ(log.Count("info: Screen = 2160 1080 2 270"), 1);
    EXPECT_EQ(title->localScale(), Vector3(2, 2, 1));
    // The first 1080 is half the screen width, the second the screen height, which puts the title
    // at y = 935.
    EXPECT_EQ(RectOf(title)->position(), Vector2(1080, 1080 - 145));
    EXPECT_EQ(RectOf(bar)->sizeDelta, Vector2(1800, 40));
    // Same order as labels: level and tiles share the upper row, time and best the lower one.
    const Vector2 expected[4] = {{334, 960}, {1080, 960}, {334, 830}, {1080, 830}};
    for (int k = 0; k < 4; ++k) {
        Object* o = Find(std::string("Canvas/") + labels[k]);
        EXPECT_EQ(RectOf(o)->position(), expected[k]) << labels[k];
        EXPECT_EQ(o->Get<Label>()->fontSize, 88);
        EXPECT_EQ(o->Get<Label>()->text, "") << "the texts were cleared at start";
    }
    // Set only after the first frame, because the start clears the texts.
    cubi::UI_Script::UiTextTilesStr = "84";
    cubi::UI_Script::ProgressBarVal = 0.25f;
    world.RunFrame(kDt);
    EXPECT_EQ(Find("Canvas/TextTiles")->Get<Label>()->text, "84");
    EXPECT_EQ(bar->localScale(), Vector3(0.25f, 1, 1));
    world.ClearAll();
}

}  // namespace
}  // namespace cubi::test
