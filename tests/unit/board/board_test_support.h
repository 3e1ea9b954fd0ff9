// A small world with the board's scene objects and minimal stand-ins for its resources, plus helpers to
// start layouts and run frames. Tests build their boards from layout strings or by writing the grid.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/make_cube.h"
#include "platform/core/object.h"
#include "platform/core/path_component.h"
#include "platform/core/resources.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "tests/unit/support/log_capture.h"
#include "tests/unit/support/statics_setup.h"

namespace cubi::test {

// The two layouts the level format is described with: 84 tiles in 5 layers of 9 x 9, and the smallest
// table layout, 58 tiles in 5 layers of 11 x 11.
inline const std::string kExample84 =
    "....#....-...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../....#....-"
    "...###...-...#.#...-..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../.........-.........-"
    ".........-..#...#..-.........-..#...#..-.........-.........-........./....#....-...###...-...#.#...-"
    "..#...#..-##.....##-..#...#..-...#.#...-...###...-....#..../....#....-...###...-...#.#...-..#...#..-"
    "##.....##-..#...#..-...#.#...-...###...-....#..../z";
inline const std::string kExample58 =
    "...........-...........-...#####...-...........-...........-...........-...........-...........-...####"
    "#...-...........-.........../...........-...........-...#...#...-...........-...........-...........-."
    "..........-...........-...#...#...-...........-.........../..####.....-.#...#.....-.#.#.#.#...-.#...#."
    "....-.#...#.....-.#...#.....-.....#...#.-.....#...#.-...#.#.#.#.-.....#...#.-.....####../...........-."
    "..........-...#...#...-...........-...........-...........-...........-...........-...#...#...-......."
    "....-.........../...........-...........-...#####...-...........-...........-...........-...........-"
    "...........-...#####...-...........-.........../z";

// Stand-ins with what the board relies on: a renderer and a unit box collider on tiles, a path that
// ends at its own origin.
inline void RegisterTestResources(bool withPath) {
    Resources::Clear();
    auto tile = [](const std::string& texture, bool collider) {
        return [texture, collider](World& w) {
            Object* o = w.Create(texture);
            o->SetLocalScale(Vector3::One() * 0.76f);
            o->AddRenderer().texture = texture;
            if (collider) o->AddCollider();
            return o;
        };
    };
    auto names = std::make_unique<MakeCube>();  // its face tables name every template
    for (std::size_t i = 0; i < kFaceCount; ++i) {
        Resources::Register(names->TabDefName[i], tile(names->TabDefName[i], true));
        Resources::Register(names->TabDefName1[i], tile(names->TabDefName1[i], true));
    }
    Resources::Register("MjCube/CubeDark", tile("CubeDark", false));
    Resources::Register("MjCube/MjCubeBox__hint", tile("MaskSelect", false));
    Resources::Register("MjCube/MjCubeBox__mask", tile("MaskHint", false));
    Resources::Register("Playing/MyShockwave", [](World& w) { return w.Create("MyShockwave"); });
    if (withPath) {
        Resources::Register("Paths/PathTest", [](World& w) {
            Object* o = w.Create("PathTest");
            o->Add<PathComponent>()->path.SetPoints({{0, 2, -2}, {0, 1, -1}, {0, 0, 0}}, false);
            return o;
        });
    }
}

class BoardWorld {
  public:
    explicit BoardWorld(bool withPath = true) {
        ResetGameStatics();
        Prefs::UseMemoryOnly();
        Random::Seed(1);
        Time::Reset();
        RegisterTestResources(withPath);
        mast = world.Create("MjMastObj");
        paths = world.Create("PathMastObj");
        scripts = world.Create("Scripts");
        board = scripts->Add<MakeCube>();
        EXPECT_EQ(&World::Current(), &world) << "another world is current; objects would land there";
    }
    ~BoardWorld() { world.ClearAll(); }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }
    // Starts a layout string through the board's own start path (the layout-file mode).
    bool Start(const std::string& layout) {
        MakeCube::FileTabDef0 = layout;
        board->StartLevel(-1, 0);
        return board->RunStep == 1000;
    }
    // Starts and runs until play may begin.
    void StartAndSettle(const std::string& layout) {
        ASSERT_TRUE(Start(layout));
        for (int i = 0; i < 2000 && !MakeCube::StartFlag; ++i) Frames(1);
        ASSERT_TRUE(MakeCube::StartFlag);
    }
    int& Type(int x, int y, int z) {
        return board->childCubeObjType[static_cast<std::size_t>(BoardCell(x, y, z))];
    }
    int& Idx(int x, int y, int z) {
        return board->childCubeObjIdx[static_cast<std::size_t>(BoardCell(x, y, z))];
    }
    int& EnChk(int x, int y, int z) {
        return board->childCubeObjEnChk[static_cast<std::size_t>(BoardCell(x, y, z))];
    }
    int& TempB(int x, int y, int z) {
        return board->childCubeObjTempB[static_cast<std::size_t>(BoardCell(x, y, z))];
    }
    Object* TileAt(int x, int y, int z) { return board->Tile(Idx(x, y, z)); }

    World world;
    Object* mast = nullptr;
    Object* paths = nullptr;
    Object* scripts = nullptr;
    MakeCube* board = nullptr;
};

}  // namespace cubi::test

namespace cubi::test {

// Writes one layer of the grid from a picture, rows at z = 1, 2, ... and cells at x = 1, 2, ...:
// '.' empty, 'x' emptied by a removal, a letter a tile of that face ('a' = 1, 'b' = 2, ...), '#' a tile
// with a face of its own. Tile numbers continue from *next. Extents grow to cover the picture.
inline void PaintLayer(BoardWorld& w, int y, const std::vector<std::string>& rows, int* next) {
    static int unique = 1000;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const int x = static_cast<int>(c) + 1, z = static_cast<int>(r) + 1;
            const char ch = rows[r][c];
            if (ch == '.') continue;
            if (ch == 'x') {
                w.Type(x, y, z) = -1;
                w.Idx(x, y, z) = -1;
                continue;
            }
            w.Type(x, y, z) = ch == '#' ? unique++ : ch - 'a' + 1;
            w.Idx(x, y, z) = (*next)++;
            w.board->childCubeObjLoc[static_cast<std::size_t>(BoardCell(x, y, z))] = 35;
            MakeCube::DefMaxX = std::max(MakeCube::DefMaxX, x + 1);
            MakeCube::DefMaxZ = std::max(MakeCube::DefMaxZ, z + 1);
            MakeCube::DefMaxY = std::max(MakeCube::DefMaxY, y + 2);
        }
    }
}

}  // namespace cubi::test
