// The command line of the game.
#pragma once

#include <string>

namespace cubi {

struct Options {
    std::string scene;  // empty: the first scene
    bool seedGiven = false;
    unsigned long long seed = 0;
    std::string prefs;  // empty: the default prefs file
    int width = 1280;
    int height = 720;
    bool headless = false;
    std::string script;
    float dt = 1.0f / 60.0f;
    int fps = 60;  // windowed runs: most frames a second
    std::string ads = "offline";
    std::string consent;  // --consent MODE[:SECONDS]; empty: the ads mode's own default
    bool demo = false;
    bool continueLevel = false;  // --continue: play on the saved level in progress
    int levelTheme = -1;         // --level THEME:INDEX, until the level pages exist to choose one
    int levelIndex = 0;
    bool version = false;
};

// Parses argv; on --help or --version prints and sets exitCode (0), on a bad command line prints the
// error and sets exitCode (2). Returns false when the program should exit with exitCode.
bool ParseOptions(int argc, char** argv, Options& options, int& exitCode);

}  // namespace cubi
