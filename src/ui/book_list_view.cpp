#include "ui/book_list_view.h"

namespace tomewise::ui {

void BookListView::focusInEvent(QFocusEvent* event) {
    // The item view would make the first row current here; the list keeps its
    // focus mark where it was, none included.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

}  // namespace tomewise::ui
