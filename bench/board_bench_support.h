// Set-up the benchmarks share: a 240-tile board in a world of its own, with the game's resources, for
// the board benchmarks; a world with every scene for the screen benchmarks; the art a frame is built
// with.
#pragma once

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "bench/frame_art.h"
#include "board/make_cube.h"
#include "content/content.h"
#include "content/game_statics.h"
#include "frontend/menu_script.h"
#include "levels/layout_decoder.h"
#include "levels/level_tables.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/atlas.h"
#include "platform/render/render_backend.h"
#include "platform/render/text.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"

namespace cubi::bench {

// Log lines cost a write to stdout each; the benchmarks measure the board, not the terminal.
inline void QuietLog() {
    Log::Debug("");  // creates the logger
    if (auto logger = spdlog::get("cubitaire")) logger->set_level(spdlog::level::off);
}

inline void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    QuietLog();
    RegisterGameStatics();
    RegisterBoardResources();
}

// Level index of the first 240-tile layout of new theme 10.
inline int Level240() {
    const auto& table = LevelTable0::TabDef0();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (DecodeLayout(table[i]).tiles == 240) return static_cast<int>(i);
    return -1;
}

struct BoardScene {
    World world;
    Object* mast;
    Object* scripts;
    MakeCube* board;
    explicit BoardScene(int level) {
        Setup();
        Statics::ResetAll();
        Random::Seed(3);
        Time::Reset();
        mast = world.Create("MjMastObj");
        world.Create("PathMastObj");
        scripts = world.Create("Scripts");
        board = scripts->Add<MakeCube>();
        MenuScript::SelNewVer = true;
        board->Start();
        board->StartLevel(10, level);
    }
    ~BoardScene() { world.ClearAll(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
    }
    void Settle() {
        for (int i = 0; i < 1000 && !MakeCube::StartFlag; ++i) Frames(1);
        Frames(2);
    }
};

// A world with every scene and shared static of the game, reset as at launch: log lines dropped,
// preferences in memory only, the random source seeded with 1, a 1280 x 720 screen. A screen benchmark
// derives from it, sets up what its screen reads and loads the scene.
class ContentWorld {
  public:
    ContentWorld() {
        static bool registered = false;
        if (!registered) {
            RegisterAllContent();
            registered = true;
        }
        Log::SetSink([](const char*, const std::string&) {});
        Statics::ResetAll();
        Prefs::UseMemoryOnly();
        Random::Seed(1);
        Time::Reset();
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
    }
    ~ContentWorld() {
        world.ClearAll();
        Log::SetSink(nullptr);
    }
    ContentWorld(const ContentWorld&) = delete;
    ContentWorld& operator=(const ContentWorld&) = delete;

    void Frame() {
        Input::BeginFrame();
        world.RunFrame(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    int Count(const std::string& name) const {
        int n = 0;
        world.ForEachUnordered([&](Object& o) { n += o.name() == name; });
        return n;
    }

    World& world = World::Current();
};

}  // namespace cubi::bench
