#include "ui/book_list_view.h"

#include <QItemSelection>
#include <QRegion>
#include <climits>

namespace tomewise::ui {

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
