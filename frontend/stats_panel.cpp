/*
 * Fills a paged table of the played levels, with a line of totals, from the stored statistics.
 * Opening the panel or turning a page sets the page number and then calls Show, which rereads the
 * rows, recounts the pages and rewrites the labels. Buttons arrive as messages registered in the
 * constructor, and Update turns the same pages from the keyboard. Turning is checked against the
 * page count left by the last Show, so the panel must have been shown before it can leave the
 * first page.
 */
#include "frontend/stats_panel.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "frontend/level_stats.h"
#include "frontend/records.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {

// A missing object or label is skipped, and an equal text is not written again.
void SetText(const ObjectRef& ref, const std::string& text) {
    if (Object* o = ref.get())
        if (Label* l = o->Get<Label>(); l && l->text != text) l->text = text;
}

void SetText(Object* o, const std::string& text) {
    if (Label* l = o ? o->Get<Label>() : nullptr; l && l->text != text) l->text = text;
}

}  // namespace

StatsPanel::StatsPanel() {
    OnMessage("OnButtonStatsPrev", [this] { Turn(-1); });
    OnMessage("OnButtonStatsNext", [this] { Turn(1); });
    OnMessage("OnButtonStatsClose", [this] { Close(); });
}

void StatsPanel::Open() {
    page_ = 0;
    gameObject().SetActive(true);
    Show();
}

void StatsPanel::Close() {
    gameObject().SetActive(false);
}

void StatsPanel::Turn(int pages) {
    const int to = page_ + pages;
    // A turn past either end is dropped, not wrapped round.
    if (to < 0 || to >= pageCount_) return;
    page_ = to;
    Show();
}

void StatsPanel::Update() {
    if (Input::GetKeyDown(Key::PageUp)) Turn(-1);
    if (Input::GetKeyDown(Key::PageDown)) Turn(1);
}

void StatsPanel::Show() {
    // Read afresh on each showing: the rows are few and the store is in memory.
    const std::vector<StatsRow> played = PlayedLevels();
    LevelStats sum;
    for (const StatsRow& r : played) {
        sum.plays += r.stats.plays;
        sum.clears += r.stats.clears;
        sum.hints += r.stats.hints;
        sum.reshuffles += r.stats.reshuffles;
        sum.undos += r.stats.undos;
    }
    // Built with fmt: GCC 12 at -O3 misreads a literal joined to a number's text as an overlapping copy.
    SetText(totals, fmt::format("{} {}, played {}, cleared {}, hints {}, shuffles {}, undos {}",
                                played.size(), played.size() == 1 ? "level" : "levels", sum.plays, sum.clears,
                                sum.hints, sum.reshuffles, sum.undos));
    // Rounds up: 16 levels give 23 / 8 = 2 pages and 17 give 24 / 8 = 3. An empty list still
    // counts as one page, so the label reads 1 / 1.
    pageCount_ = played.empty() ? 1 : (static_cast<int>(played.size()) + kRows - 1) / kRows;
    // Keeps the page valid if the list is shorter than at the last showing.
    if (page_ >= pageCount_) page_ = pageCount_ - 1;
    SetText(pageLabel, fmt::format("{} / {}", page_ + 1, pageCount_));
    if (Object* empty = emptyLabel.get()) empty->SetActive(played.empty());
    Object* table = rows.get();
    if (!table) return;
    for (int r = 0; r < kRows; ++r) {
        Object* row = table->FindChild(fmt::format("Row{}", r));
        if (!row) continue;
        // On the third page of 17 levels Row0 gets index 16; the other rows fall past the end and
        // are hidden.
        const std::size_t i = static_cast<std::size_t>(page_ * kRows + r);
        row->SetActive(i < played.size());
        if (i >= played.size()) continue;
        const StatsRow& p = played[i];
        const std::string cells[kColumns] = {
            StatsLevelTitle(p.level),
            std::to_string(p.stats.plays),
            std::to_string(p.stats.clears),
            p.stats.bestTime > 0 ? MinuteSecondText(p.stats.bestTime) : std::string("--:--"),
            std::to_string(p.stats.hints),
            std::to_string(p.stats.reshuffles),
            std::to_string(p.stats.undos)};
        for (int c = 0; c < kColumns; ++c) SetText(row->FindChild(fmt::format("Cell{}", c)), cells[c]);
    }
}

}  // namespace cubi
