// The statistics panel of the menu: the totals over every level played, and a page of levels at a time
// with how often each was started and cleared, its fastest clear and the hints, reshuffles and undos
// spent on it. The page buttons and PageUp / PageDown turn the pages.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace cubi {

class StatsPanel : public Behaviour {
  public:
    static constexpr int kRows = 8;
    static constexpr int kColumns = 7;  // level, played, cleared, best, hints, reshuffles, undos

    // Set by the scene: "Row<r>/Cell<c>" labels under rows, and the totals and page labels.
    ObjectRef rows, totals, pageLabel, emptyLabel;

    StatsPanel();
    void Update() override;

    // Reads the store again and shows the first page; the panel's open button calls it.
    void Open();
    void Close();
    void Turn(int pages);
    int page() const { return page_; }
    int pageCount() const { return pageCount_; }

  private:
    void Show();
    int page_ = 0;
    int pageCount_ = 1;
};

}  // namespace cubi
