// A "MainGame" world for the play scene's tests: the board's objects (the real board, or a recorder in
// its place), the play content with camera rig, canvas and controller, and helpers to run frames and to
// feed input between them as a backend would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/make_cube.h"
#include "content/content.h"
#include "content/main_game_play.h"
#include "frontend/state/special_effects_state.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/widgets.h"
#include "play/play_script.h"
#include "tests/unit/support/log_capture.h"
#include "tests/unit/support/statics_setup.h"

namespace cubi::test {

inline constexpr float kDt = 1.0f / 60.0f;

// Stands in for the board: records what the play scene sends to "Scripts".
class BoardRecorder : public Behaviour {
  public:
    BoardRecorder() {
        OnMessageText("SeledObject", [this](const std::string& n) { taps.push_back(n); });
        OnMessageInt("SetHint", [this](int) { ++hints; });
        OnMessageInt("SetReshuffle", [this](int) { ++reshuffles; });
        for (const char* theme : {"Start0", "Start1", "Start2", "Start10", "Start11", "Start12"})
            OnMessageInt(theme, [this, theme](int level) {
                starts.push_back(std::string(theme) + " " + std::to_string(level));
            });
    }
    std::vector<std::string> taps, starts;
    int hints = 0, reshuffles = 0;
};

inline void PrepareServices(int width, int height) {
    static bool registered = false;
    if (!registered) {
        RegisterBoardResources();
        registered = true;
    }
    ResetGameStatics();
    // References do not reset with the registry, and a handle of an earlier test's world would read as
    // live in the next one.
    cubi::SpecialEffectsScript::Instance.Reset();
    Prefs::UseMemoryOnly();
    Random::Seed(1);
    Time::Reset();
    Input::Reset();
    Screen::width = width;
    Screen::height = height;
}

class PlayWorld {
  public:
    struct Options {
        bool realBoard = true;
        int width = 1280, height = 720;
    };
    PlayWorld() : PlayWorld(Options{}) {}
    explicit PlayWorld(Options o) : options_(o) {
        PrepareServices(o.width, o.height);
        EXPECT_EQ(&World::Current(), &world) << "another world is current; objects would land there";
        UIEvents::Install(world);
        world.RegisterScene("MainGame", [this](World& w) { Build(w); });
        world.LoadSceneNow("MainGame");
    }
    ~PlayWorld() { world.ClearAll(); }

    // One frame as the game runs it: the fed input published, then the world's frame.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            world.RunFrame(dt);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s / dt + 0.5f)); }
    template <class Pred>
    bool FramesUntil(Pred done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / dt); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Runs until the controller lets play begin.
    void UntilPlay() {
        ASSERT_TRUE(FramesUntil([this] { return play()->StartRunFlag; }, 20.0f));
    }

    // Pointer press in one frame, release in the next, as a tap.
    void Tap(Vector2 p) {
        Input::FeedPointerPosition(p);
        Input::FeedPointerButton(0, true);
        Frames(1);
        Input::FeedPointerButton(0, false);
        Frames(1);
    }
    // Centre of a canvas element on screen.
    Vector2 CentreOf(const std::string& path) {
        Object* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        RectTransform* rt = RectOf(o);
        if (!rt) return {};
        Rect r = rt->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    std::string LabelText(const std::string& path) {
        Object* o = Find(path);
        Label* l = o ? o->Get<Label>() : nullptr;
        EXPECT_NE(l, nullptr) << path;
        return l ? l->text : std::string("<none>");
    }

    play::PlayScript* play() {
        Object* o = Find("PlayScript");
        return o ? o->Get<play::PlayScript>() : nullptr;
    }
    MakeCube* board() {
        Object* o = Find("Scripts");
        return o ? o->Get<MakeCube>() : nullptr;
    }
    BoardRecorder* recorder() {
        Object* o = Find("Scripts");
        return o ? o->Get<BoardRecorder>() : nullptr;
    }

    World world;
    float dt = kDt;  // frame time of every frame run

  private:
    void Build(World& w) {
        w.Create("MjMastObj");
        w.Create("PathMastObj");
        Object* scripts = w.Create("Scripts");
        if (options_.realBoard)
            scripts->Add<MakeCube>();
        else
            scripts->Add<BoardRecorder>();
        AddMainGamePlayContent(w);
    }
    Options options_;
};

inline Button* ButtonOfPath(PlayWorld&, const std::string& path) {
    Object* o = Find(path);
    return o ? o->Get<Button>() : nullptr;
}

}  // namespace cubi::test
