// A 240-tile board in a world of its own, with the game's resources, for the board benchmarks.
#pragma once

#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "board/make_cube.h"
#include "content/content.h"
#include "content/game_statics.h"
#include "frontend/menu_script.h"
#include "levels/layout_decoder.h"
#include "levels/level_tables.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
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

}  // namespace cubi::bench
