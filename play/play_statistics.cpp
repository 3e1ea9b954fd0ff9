#include "play/play_statistics.h"

#include "board/make_cube.h"
#include "platform/core/object.h"
#include "play/play_script.h"

namespace cubi::play {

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
        tiles_ = MakeCube::CardAmount;
        LevelStats started;
        started.plays = 1;
        AddLevelStats(level_, started);
        return;
    }
    LevelStats change;
    if (PlayScript::HintCount < hints_) change.hints = hints_ - PlayScript::HintCount;
    if (PlayScript::ReshuffleCount < reshuffles_)
        change.reshuffles = reshuffles_ - PlayScript::ReshuffleCount;
    // A match takes a pair off; only taking one back puts a pair on again.
    if (MakeCube::CardAmount > tiles_) change.undos = (MakeCube::CardAmount - tiles_) / 2;
    hints_ = PlayScript::HintCount;
    reshuffles_ = PlayScript::ReshuffleCount;
    tiles_ = MakeCube::CardAmount;
    if (ps->GameOverType != 0) {
        change.clears = 1;
        change.bestTime = ps->CurrentRunTime;
        cleared_ = true;
    }
    if (!(change == LevelStats{})) AddLevelStats(level_, change);
}

}  // namespace cubi::play
