// The undo and redo stacks of a level's moves.
#include "board/board_history.h"

#include <utility>

namespace cubi {

void BoardHistory::Push(BoardStep step) {
    undo_.push_back(std::move(step));
    redo_.clear();
}

std::optional<BoardStep> BoardHistory::TakeUndo() {
    if (undo_.empty()) return std::nullopt;
    // The step is moved out before pop_back destroys its slot; the redo stack then gets a copy,
    // because the caller also needs the step.
    BoardStep step = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(step);
    return step;
}

std::optional<BoardStep> BoardHistory::TakeRedo() {
    if (redo_.empty()) return std::nullopt;
    BoardStep step = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(step);
    return step;
}

void BoardHistory::Clear() {
    undo_.clear();
    redo_.clear();
}

// Replaces both stacks whole, so the caller must pass them oldest first, as undoSteps and
// redoSteps list them.
void BoardHistory::Restore(std::vector<BoardStep> undo, std::vector<BoardStep> redo) {
    undo_ = std::move(undo);
    redo_ = std::move(redo);
}

}  // namespace cubi
