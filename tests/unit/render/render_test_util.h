// Shared set-up for the renderer's tests: a clean world, a screen size, an atlas index of made-up
// cells (no image files needed) and a log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/render/atlas.h"
#include "platform/services/log.h"
#include "tests/unit/support/log_capture.h"

namespace cubi::testing {

// Every picture the board scene uses, each in its own 128 x 128 cell of a 2048 x 2048 page.
inline std::string FixtureAtlasText() {
    std::vector<std::string> tiles = {
        "MjCubeBox_w1", "MjCubeBox_c5", "MjCubeBox_t3", "MjCubeBox_ee", "MjCubeBox_cc", "MjCubeBox_ff",
        "MjCubeBox_bb", "MjCubeBox_w9", "MjCubeBox_c2", "MjCubeBox_t1", "MjCubeBox_nn", "MjCubeBox_ss",
        "CubeDark",     "MaskSelect",   "MaskHint",     "Sparkle",      "Shockwave"};
    std::vector<std::string> ui = {
        "BtnHint_normal",       "BtnHint_pressed",       "BtnHint_disabled",   "BtnReshuffle_normal",
        "BtnReshuffle_pressed", "BtnReshuffle_disabled", "BtnZoomIn_normal",   "BtnZoomIn_pressed",
        "BtnZoomIn_disabled",   "BtnZoomOut_normal",     "BtnZoomOut_pressed", "BtnZoomOut_disabled",
        "BtnExit_normal",       "BtnExit_pressed",       "BtnExit_disabled",   "Panel"};
    std::string text;
    auto add = [&](const std::vector<std::string>& names, const char* file) {
        for (std::size_t i = 0; i < names.size(); ++i)
            text += names[i] + " " + file + " " + std::to_string((i % 16) * 128) + " " +
                    std::to_string((i / 16) * 128) + " 128 128\n";
    };
    add(tiles, "tiles.png");
    add(ui, "ui.png");
    return text;
}

using test::LogCapture;

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Current().ClearAll();
        Screen::width = 1280;
        Screen::height = 720;
    }
    void TearDown() override { World::Current().ClearAll(); }
    World& world() { return World::Current(); }
};

}  // namespace cubi::testing
