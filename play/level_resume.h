// The level in progress, kept in its own file beside the prefs ("resume.json") so that a quit, a crash or
// a kill never loses it: what the level is, every tile still on the board, the moves that can be taken
// back and brought again, the time, the allowances left and the view. The play scene writes it after
// every move and when paused or left by quitting; finishing or leaving the level deletes it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/board_history.h"

namespace cubi::play {

struct LevelSave {
    // Where the level came from and which one it is, as the selection screens set it.
    int source = 0;  // PlayMode::Source
    int theme = 0;   // MenuScript.SelThemes
    bool newThemes = false;
    int level = 0;        // level index: within the theme, or within the set for the random set and ladder
    int levelNumber = 0;  // as shown to the player
    int style = 0;        // MenuScript.SelStyle
    std::vector<CellFace> cells;  // every tile on the board
    std::vector<BoardStep> undo, redo;
    float seconds = 0;
    int hints = 0, reshuffles = 0;
    // The view: the zoom distance and the rig's turn and tilt, in degrees.
    float distance = 0, look = 0, tilt = 0;
    bool operator==(const LevelSave&) const = default;
};

std::string LevelSaveToText(const LevelSave& save);
// False with the reason when the text is no level save (bad JSON, a missing or wrong-typed field, a
// version this build does not know).
bool LevelSaveFromText(const std::string& text, LevelSave& save, std::string& error);

// The file beside the prefs file; empty when the prefs live in memory only (then nothing is kept).
std::string LevelSavePath();
// Hands the save to the background writer, which writes it atomically (one error line if it cannot).
void WriteLevelSave(const LevelSave& save);
// Waits until the saves and deletions asked for so far are on disk.
void FlushLevelSave();
// The save on disk, if there is a usable one. A file that cannot be read or is no level save is moved
// aside as "resume.json.corrupt-<time>" with an error line, and none is returned.
std::optional<LevelSave> ReadLevelSave();
// ReadLevelSave, and a save that names no level of this game (a theme, level or style that does not
// exist) is moved aside with an error line too.
std::optional<LevelSave> ReadUsableLevelSave();
void DeleteLevelSave();

// A save chosen to be continued (the menu's continue button, --continue): the next play scene rebuilds
// it instead of dealing a new level, and clears it.
struct PendingContinue {
    static std::optional<LevelSave> save;
};
// Reads the save, points the selection state at its level and makes it pending. False (nothing changed)
// when there is none.
bool PrepareContinue();

}  // namespace cubi::play
