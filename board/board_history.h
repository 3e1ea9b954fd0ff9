// The moves of a level that the player can take back: each match and each reshuffle, in order, with the
// redo stack of the steps taken back since the last new move. Steps name cells and faces only, never
// tile numbers, so a board rebuilt from a save (whose tiles are numbered afresh) replays them alike.
#pragma once

#include <optional>
#include <vector>

namespace cubi {

// One occupied cell and the face in it.
struct CellFace {
    int x = 0, y = 0, z = 0;
    int face = 0;
    bool operator==(const CellFace&) const = default;
};

struct BoardStep {
    enum class Kind { Match, Reshuffle };
    Kind kind = Kind::Match;
    // Match: the two tiles taken away. Reshuffle: every occupied cell before and after the re-deal.
    std::vector<CellFace> before;
    std::vector<CellFace> after;
    bool operator==(const BoardStep&) const = default;
};

class BoardHistory {
  public:
    // A new move: it goes on the undo stack, and what was taken back can no longer be redone.
    void Push(BoardStep step);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Moves the last step to the redo stack and returns it; none when nothing is left to undo.
    std::optional<BoardStep> TakeUndo();
    // Moves the last step taken back onto the undo stack again and returns it.
    std::optional<BoardStep> TakeRedo();
    // The step the next redo would bring back, or null.
    const BoardStep* NextRedo() const { return redo_.empty() ? nullptr : &redo_.back(); }
    void Clear();

    // Oldest first; the redo stack's last entry is the next redo.
    const std::vector<BoardStep>& undoSteps() const { return undo_; }
    const std::vector<BoardStep>& redoSteps() const { return redo_; }
    void Restore(std::vector<BoardStep> undo, std::vector<BoardStep> redo);

  private:
    std::vector<BoardStep> undo_, redo_;
};

}  // namespace cubi
