// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <QTreeView>
#include <functional>

namespace tomewise::ui {

// The report-style book list. Taking the keyboard focus does not put the
// focus mark on a row: only a click, a key or the program does.
class BookListView : public QTreeView {
    Q_OBJECT
  public:
    using QTreeView::QTreeView;

    // Rows selected outside Qt's selection model (ListSelection holds a
    // search's hits itself), painted as selected as well.
    void SetHeldRowSelected(std::function<bool(int)> heldRowSelected);
    // Told of each command a click or key is about to give the selection,
    // before the view looks at which rows are selected.
    void SetBeforeSelectionCommand(std::function<void(QItemSelectionModel::SelectionFlags)> before);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    // The region to repaint for a change of the selection: only ranges that
    // meet the rows on screen are measured. QTreeView measures every range,
    // which takes long after a search has selected tens of thousands of
    // scattered rows.
    [[nodiscard]] QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    [[nodiscard]] QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

  private:
    std::function<bool(int)> heldRowSelected_;
    std::function<void(QItemSelectionModel::SelectionFlags)> beforeSelectionCommand_;
};

}  // namespace tomewise::ui
