#include "play/play_statistics.h"

#include "board/make_cube.h"
#include "platform/core/object.h"
#include "play/play_script.h"

namespace cubi::play {

namespace {

std::size_t RedoDepth(const ObjectRef& board) {
    Object* o = board.get();
    MakeCube* mc = o ? o->Get<MakeCube>() : nullptr;
    return mc ? mc->history.redoSteps().size() : 0;
}

}  // namespace

void PlayStatistics::Update() {
    Object* p = play.get();
    auto* ps = p ? p->Get<PlayScript>() : nullptr;
    if (!ps || cleared_) return;
    if (!counting_) {
        if (!ps->StartRunFlag || ps->GameOverType != 0) return;
        counting_ = true;
        level_ = StatsLevelOf(ps->SelThemes0, ps->SelLevel0);
        hints_ = PlayScript::HintCount;
        reshuffles_ = PlayScript::ReshuffleCount;
        redo_ = RedoDepth(board);
        // A level continued from its save goes on with the play that began it.
        if (!ps->ContinuedLevel) {
            LevelStats started;
            started.plays = 1;
            AddLevelStats(level_, started);
        }
        return;
    }
    LevelStats change;
    if (PlayScript::HintCount < hints_) change.hints = hints_ - PlayScript::HintCount;
    if (PlayScript::ReshuffleCount < reshuffles_)
        change.reshuffles = reshuffles_ - PlayScript::ReshuffleCount;
    // Each step taken back goes onto the redo stack; a redo or a new move only ever shortens it.
    const std::size_t redo = RedoDepth(board);
    if (redo > redo_) change.undos = static_cast<int>(redo - redo_);
    redo_ = redo;
    hints_ = PlayScript::HintCount;
    reshuffles_ = PlayScript::ReshuffleCount;
    if (ps->GameOverType != 0) {
        change.clears = 1;
        change.bestTime = ps->CurrentRunTime;
        cleared_ = true;
    }
    if (!(change == LevelStats{})) AddLevelStats(level_, change);
}

}  // namespace cubi::play
