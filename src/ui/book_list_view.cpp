// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ui/book_list_view.h"

#include <QItemSelection>
#include <QRegion>
#include <climits>
#include <utility>

namespace tomewise::ui {

void BookListView::SetHeldRowSelected(std::function<bool(int)> heldRowSelected) {
    heldRowSelected_ = std::move(heldRowSelected);
    viewport()->update();
}

void BookListView::SetBeforeSelectionCommand(
    std::function<void(QItemSelectionModel::SelectionFlags)> before) {
    beforeSelectionCommand_ = std::move(before);
}

QItemSelectionModel::SelectionFlags BookListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QTreeView::selectionCommand(index, event);
    if (beforeSelectionCommand_) beforeSelectionCommand_(command);
    return command;
}

void BookListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (heldRowSelected_ && heldRowSelected_(index.row())) {
        QStyleOptionViewItem selected = option;
        selected.state |= QStyle::State_Selected;
        QTreeView::drawRow(painter, selected, index);
        return;
    }
    QTreeView::drawRow(painter, option, index);
}

void BookListView::focusInEvent(QFocusEvent* event) {
    // The item view would make the first row current here; the list keeps its
    // focus mark where it was, none included. So the item view's own handler
    // is passed over on purpose.
    QAbstractScrollArea::focusInEvent(event);  // NOLINT(bugprone-parent-virtual-call)
    viewport()->update();
}

QRegion BookListView::visualRegionForSelection(const QItemSelection& selection) const {
    // The rows on screen; when a corner lies past the rows, every row from
    // the start or to the end is kept, so the ranges kept never miss one.
    const QRect area = viewport()->rect();
    const QModelIndex top = indexAt(area.topLeft());
    const QModelIndex bottom = indexAt(area.bottomLeft());
    const int firstRow = top.isValid() ? top.row() : 0;
    const int lastRow = bottom.isValid() ? bottom.row() : INT_MAX;
    QItemSelection onScreen;
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && range.bottom() >= firstRow && range.top() <= lastRow) {
            onScreen.append(range);
        }
    }
    return QTreeView::visualRegionForSelection(onScreen);
}

}  // namespace tomewise::ui
