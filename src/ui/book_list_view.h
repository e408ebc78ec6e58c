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
};

}  // namespace tomewise::ui
