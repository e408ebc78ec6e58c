#pragma once

#include <QTreeView>

namespace tomewise::ui {

// The report-style book list. Taking the keyboard focus does not put the
// focus mark on a row: only a click, a key or the program does.
class BookListView : public QTreeView {
    Q_OBJECT
  public:
    using QTreeView::QTreeView;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    // The region to repaint for a change of the selection: only ranges that
    // meet the rows on screen are measured. QTreeView measures every range,
    // which takes long after a search has selected tens of thousands of
    // scattered rows.
    [[nodiscard]] QRegion visualRegionForSelection(const QItemSelection& selection) const override;
};

}  // namespace tomewise::ui
