/*
 * Builds the statistics table as a fixed grid of labels and hands it to a StatsPanel component on
 * the same panel object. The builder makes headings, hidden rows, totals, page label and
 * empty-table label once; the component receives the objects it needs through its fields. The page
 * and close buttons call the component by handler name, while the open button calls its Open
 * through a handle. The panel is hidden after everything is built.
 */
#include "content/stats_panel.h"

#include <fmt/format.h>

#include <string>

#include "content/scene_ui.h"
#include "frontend/stats_panel.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace cubi {
namespace {

using namespace scene_ui;

constexpr Color kTitle{1.0f, 0.84f, 0.36f, 1};
constexpr Color kCaption{0.72f, 0.84f, 0.92f, 1};
constexpr Color kValue{0.97f, 0.97f, 0.93f, 1};

// Column centres and widths across the card's 660 units, the level's name first.
constexpr float kColumnWidth[StatsPanel::kColumns] = {160, 78, 84, 90, 74, 96, 78};
constexpr const char* kHeadings[StatsPanel::kColumns] = {"LEVEL", "PLAYED",   "CLEARED", "BEST",
                                                         "HINTS", "SHUFFLES", "UNDOS"};
constexpr float kRowHeight = 36;
constexpr float kTableTop = -152;  // the heading row's centre, from the card's top

// Walks the widths from the table's left edge at -330 and stops in the middle of column c. Column
// 0 gives -330 + 80 = -250, column 1 gives -330 + 160 + 39 = -131. c must be below kColumns.
float ColumnCentre(int c) {
    float x = -330;
    for (int i = 0; i < c; ++i) x += kColumnWidth[i];
    return x + kColumnWidth[c] * 0.5f;
}

}  // namespace

Object* AddStatsPanel(World& w, Object* parent, Object* openButton) {
    Object* panel = AddImage(w, "StatsPanel", parent, "", {0.5f, 0.5f}, {1280, 720});
    panel->Get<RectTransform>()->Stretch();
    panel->Get<Image>()->color = {0.02f, 0.04f, 0.08f, 0.72f};
    panel->Get<Image>()->preserveAspect = false;
    Object* card = AddImage(w, "Card", panel, "Panel", {0.5f, 0.5f}, {700, 560});
    card->Get<Image>()->preserveAspect = false;
    AddLabel(w, "Title", card, {0.5f, 1}, {500, 52}, {0, -42}, 38, kTitle, "STATISTICS");
    Label* totals = AddLabel(w, "Totals", card, {0.5f, 1}, {660, 30}, {0, -104}, 18, kCaption);

    Object* rows = AddRect(w, "Rows", card, {0.5f, 0.5f}, {700, 560});
    // Stretched over the card, so the top anchors of headings and rows measure from the card's own
    // top edge.
    rows->Get<RectTransform>()->Stretch();
    for (int c = 0; c < StatsPanel::kColumns; ++c)
        AddLabel(w, fmt::format("Heading{}", c), rows, {0.5f, 1}, {kColumnWidth[c], 28},
                 {ColumnCentre(c), kTableTop}, 16, kCaption, kHeadings[c]);
    for (int r = 0; r < StatsPanel::kRows; ++r) {
        // Row 0 is centred at -152 - 36 = -188 and row 1 at -224. Rows are centred across the
        // card, so their cells can use the headings' column centres unchanged.
        Object* row = AddRect(w, fmt::format("Row{}", r), rows, {0.5f, 1}, {660, kRowHeight},
                              {0, kTableTop - kRowHeight * static_cast<float>(r + 1)});
        for (int c = 0; c < StatsPanel::kColumns; ++c)
            AddLabel(w, fmt::format("Cell{}", c), row, {0.5f, 0.5f}, {kColumnWidth[c], kRowHeight},
                     {ColumnCentre(c), 0}, 20, kValue);
        row->SetActive(false);
    }
    Label* empty =
        AddLabel(w, "Empty", card, {0.5f, 0.5f}, {600, 40}, {0, 10}, 24, kValue, "No level played yet");

    auto* stats = panel->Add<StatsPanel>();
    stats->rows = rows;
    stats->totals = totals->owner();
    stats->emptyLabel = empty->owner();
    AddButton(w, "PrevButton", card, "BtnLeft", {0.5f, 0}, {72, 72}, {-150, 52}, panel, "OnButtonStatsPrev");
    Label* page = AddLabel(w, "Page", card, {0.5f, 0}, {160, 36}, {0, 52}, 24, kValue);
    stats->pageLabel = page->owner();
    AddButton(w, "NextButton", card, "BtnRight", {0.5f, 0}, {72, 72}, {150, 52}, panel, "OnButtonStatsNext");
    // Placed again with a top right pivot, so the button's corner, not its centre, sits 16 units
    // in from the card's corner.
    AddButton(w, "CloseButton", card, "BtnExit", {1, 1}, {64, 64}, {-16, -16}, panel, "OnButtonStatsClose")
        ->Get<RectTransform>()
        ->Place({1, 1}, {64, 64}, {-16, -16}, {1, 1});
    panel->SetActive(false);
    if (Button* open = openButton ? openButton->Get<Button>() : nullptr) {
        open->onClick = [p = panel->ref()] {
            if (Object* o = p.get())
                if (auto* s = o->Get<StatsPanel>()) s->Open();
        };
    }
    return panel;
}

}  // namespace cubi
