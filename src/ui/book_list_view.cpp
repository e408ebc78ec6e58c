// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The report-style book list: its painting, keys, mouse, scrolling and the selection of whole rows.
//
// Its divisions, in order:
//   `RowDelegate`: each cell painted as part of a report list's row, a held row as selected.
//   rows: the held rows, the next selected row, the row height kept to the font.
//   keys and mouse: the focus without a mark, F3 and Shift+F3, Left and Right, the double click.
//   scrolling: the columns sideways, the top row kept whole, layout and geometries.
//   selection: the cursor moved row by row, whole rows selected, the keyboard search.
//   painting: the focus mark framing the current row, changes of current row and selection shown.
#include "ui/book_list_view.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

namespace tomewise::ui {

// Paints each cell as a cell of a report list's row: a held row as selected,
// a selected row filled from edge to edge, and no focus frame of its own
// (the view frames the whole current row).
class BookListView::RowDelegate : public QStyledItemDelegate {
  public:
    explicit RowDelegate(BookListView& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        if (view_.HeldRowSelected(index.row())) cell.state |= QStyle::State_Selected;
        cell.state &= ~QStyle::State_HasFocus;
        cell.showDecorationSelected = true;
        const int lastColumn = index.model()->columnCount(index.parent()) - 1;
        if (lastColumn == 0) {
            cell.viewItemPosition = QStyleOptionViewItem::OnlyOne;
        } else if (index.column() == 0) {
            cell.viewItemPosition = QStyleOptionViewItem::Beginning;
        } else {
            cell.viewItemPosition =
                index.column() == lastColumn ? QStyleOptionViewItem::End : QStyleOptionViewItem::Middle;
        }
        if (cell.state.testFlag(QStyle::State_Enabled)) {
            cell.palette.setCurrentColorGroup(cell.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                        : QPalette::Inactive);
        }
        QStyledItemDelegate::paint(painter, cell, index);
    }

    // A cell whose text is cut shows the whole text as its tip; one shown
    // whole shows none.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event == nullptr || event->type() != QEvent::ToolTip || !index.isValid()) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty() || sizeHint(option, index).width() <= view->visualRect(index).width()) {
            QToolTip::hideText();
            event->ignore();
            return false;
        }
        QToolTip::showText(event->globalPos(), text, view->viewport(), view->visualRect(index));
        return true;
    }

  private:
    BookListView& view_;
};

BookListView::BookListView(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new RowDelegate(*this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list for the next control.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    UpdateRowHeight();
}

void BookListView::SetHits(std::vector<std::int32_t> hits) { hits_ = std::move(hits); }

void BookListView::reset() {
    hits_.clear();
    QTableView::reset();
}

int BookListView::NextHit(int from, int step) const {
    const int rows = model() != nullptr ? model()->rowCount(rootIndex()) : 0;
    if (step > 0) {
        const auto next = std::upper_bound(hits_.begin(), hits_.end(), from);
        return next != hits_.end() && *next < rows ? *next : -1;
    }
    const auto before = std::lower_bound(hits_.begin(), hits_.end(), from);
    return before != hits_.begin() && *std::prev(before) < rows ? *std::prev(before) : -1;
}

void BookListView::SetHeldRowSelected(std::function<bool(int)> heldRowSelected) {
    heldRowSelected_ = std::move(heldRowSelected);
    viewport()->update();
}

bool BookListView::HeldRowSelected(int row) const { return heldRowSelected_ && heldRowSelected_(row); }

bool BookListView::RowPaintedSelected(int row) const {
    return HeldRowSelected(row) ||
           (selectionModel() != nullptr && selectionModel()->isRowSelected(row, rootIndex()));
}

int BookListView::NextSelectedRow(int from, int step) const {
    const int rows = model() != nullptr ? model()->rowCount(rootIndex()) : 0;
    for (int row = from + step; row >= 0 && row < rows; row += step) {
        if (RowPaintedSelected(row)) return row;
    }
    return -1;
}

void BookListView::SetBeforeSelectionCommand(
    std::function<void(QItemSelectionModel::SelectionFlags)> before) {
    beforeSelectionCommand_ = std::move(before);
}

int BookListView::LineHeight() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("0");
    option.rect.setWidth(-1);
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
}

void BookListView::UpdateRowHeight() {
    // Every row is one line of the list's font tall. The rows' height is set
    // once for all rows, so a change resizes every row: only the font or the
    // style changes it.
    const int height = LineHeight();
    if (height > 0 && height != verticalHeader()->defaultSectionSize()) {
        verticalHeader()->setDefaultSectionSize(height);
    }
}

void BookListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) UpdateRowHeight();
}

QRect BookListView::RowRect(int row) const {
    return {0, rowViewportPosition(row), viewport()->width(), rowHeight(row)};
}

int BookListView::AccessibleChild(const QModelIndex& index) const {
    return (index.row() + 1) * model()->columnCount(rootIndex()) + index.column();
}

QItemSelectionModel::SelectionFlags BookListView::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    if (beforeSelectionCommand_) beforeSelectionCommand_(command);
    return command;
}

void BookListView::focusInEvent(QFocusEvent* event) {
    // The item view would make the first row current here; the list keeps its
    // focus mark where it was, none included. So the item view's own handler
    // is passed over on purpose.
    QAbstractScrollArea::focusInEvent(event);  // NOLINT(bugprone-parent-virtual-call)
    viewport()->update();
}

void BookListView::keyPressEvent(QKeyEvent* event) {
    // F3 and Shift+F3 move the focus mark to the next or the previous
    // selected row (a search's next hit), leaving the selection as it is.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F3 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        const bool back = modifiers == Qt::ShiftModifier;
        const QModelIndex current = currentIndex();
        const int from = current.isValid() ? current.row() : (back ? model()->rowCount(rootIndex()) : -1);
        const int step = back ? -1 : 1;
        const int row = hits_.empty() ? NextSelectedRow(from, step) : NextHit(from, step);
        if (row >= 0) {
            const int column = current.isValid() ? current.column() : 0;
            const QModelIndex target = model()->index(row, column, rootIndex());
            if (RowPaintedSelected(row)) {
                selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
            } else {
                // The hits were let go: the hit becomes the selected row,
                // as a click on it makes it, and so the current book.
                selectionModel()->setCurrentIndex(
                    target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
        } else {
            QApplication::beep();
            emit noFurtherHit();
        }
        event->accept();
        return;
    }
    scrolledByKey_ = false;
    QTableView::keyPressEvent(event);
    // Left or Right that scrolled the columns is the list's; one that could
    // not scroll goes on to the window.
    if (scrolledByKey_) event->accept();
}

void BookListView::mousePressEvent(QMouseEvent* event) {
    pressed_ = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
}

void BookListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (state() != NoState || !viewport()->rect().contains(position) || rowAt(position.y()) < 0) return;
    const QPersistentModelIndex index = indexAt(position);
    if (pressed_ != index) {
        mousePressEvent(event);
        return;
    }
    emit doubleClicked(index);
    if (!index.isValid() || edit(index, DoubleClicked, event) || state() != NoState) return;
    if (style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, this) == 0) {
        emit activated(index);
    }
}

void BookListView::ScrollSideways(bool forward) {
    QScrollBar& bar = *horizontalScrollBar();
    const int before = bar.value();
    bar.setValue(forward ? before + bar.singleStep() : before - bar.singleStep());
    if (bar.value() != before) scrolledByKey_ = true;
    updateGeometries();
    viewport()->update();
}

void BookListView::KeepTopRowWhole() {
    if (verticalScrollMode() != QAbstractItemView::ScrollPerItem) return;
    QHeaderView& rows = *verticalHeader();
    const int top = verticalScrollBar()->value();
    if (top < 0 || top >= rows.count()) return;
    const int offset = rows.sectionPosition(rows.logicalIndex(top));
    if (rows.offset() == offset) return;
    rows.setOffset(offset);
    viewport()->update();
}

void BookListView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0) KeepTopRowWhole();
}

void BookListView::doItemsLayout() {
    QTableView::doItemsLayout();
    KeepTopRowWhole();
}

void BookListView::updateGeometries() {
    QTableView::updateGeometries();
    KeepTopRowWhole();
}

QModelIndex BookListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const QAbstractItemModel& items = *model();
    const QModelIndex root = rootIndex();
    const int rows = items.rowCount(root);
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        // No focus mark yet: any key puts it on the first row.
        const QHeaderView& columns = *horizontalHeader();
        int visual = 0;
        while (visual < columns.count() && columns.isSectionHidden(columns.logicalIndex(visual))) ++visual;
        if (rows == 0 || visual >= columns.count()) return {};
        return items.index(0, columns.logicalIndex(visual), root);
    }
    const int row = current.row();
    const auto inRow = [&](int target) {
        return items.index(std::clamp(target, 0, rows - 1), current.column(), root);
    };
    switch (cursorAction) {
        case MoveNext:
        case MoveDown:
            return inRow(row + 1);
        case MovePrevious:
        case MoveUp:
            return inRow(row - 1);
        case MovePageUp: {
            // The row a page above the focus mark's top edge.
            const int above = rowAt(rowViewportPosition(row) - viewport()->height());
            return inRow(above < 0 ? 0 : above);
        }
        case MovePageDown: {
            const int below = rowAt(rowViewportPosition(row) + viewport()->height());
            return inRow(below < 0 ? rows - 1 : below);
        }
        case MoveHome:
            return inRow(0);
        case MoveEnd:
            return inRow(rows - 1);
        case MoveLeft:
            ScrollSideways(isRightToLeft());
            break;
        case MoveRight:
            ScrollSideways(!isRightToLeft());
            break;
    }
    return current;
}

void BookListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    QItemSelectionModel* selection = selectionModel();
    if (selection == nullptr || rect.isNull()) return;
    const int left =
        isRightToLeft() ? std::max(rect.left(), rect.right()) : std::min(rect.left(), rect.right());
    const int right =
        isRightToLeft() ? std::min(rect.left(), rect.right()) : std::max(rect.left(), rect.right());
    QModelIndex first = indexAt(QPoint(left, std::min(rect.top(), rect.bottom())));
    QModelIndex last = indexAt(QPoint(right, std::max(rect.top(), rect.bottom())));
    if (!first.isValid() && !last.isValid()) {
        if (command.testFlag(QItemSelectionModel::Clear)) selection->clear();
        return;
    }
    const QAbstractItemModel& items = *model();
    const QModelIndex root = rootIndex();
    const int rows = items.rowCount(root);
    if (!first.isValid()) first = items.index(0, 0, root);
    if (!last.isValid()) {
        const QHeaderView& columns = *horizontalHeader();
        last = items.index(rows - 1, columns.logicalIndex(columns.count() - 1), root);
    }
    if (!first.flags().testFlag(Qt::ItemIsEnabled) || !last.flags().testFlag(Qt::ItemIsEnabled)) return;
    const int fromColumn = std::min(first.column(), last.column());
    const int toColumn = std::max(first.column(), last.column());
    selection->select(
        QItemSelection(items.index(first.row(), fromColumn, root), items.index(last.row(), toColumn, root)),
        command);
}

void BookListView::keyboardSearch(const QString& search) {
    const QAbstractItemModel& items = *model();
    const QModelIndex root = rootIndex();
    const int rows = items.rowCount(root);
    if (rows == 0 || items.columnCount(root) == 0) return;

    QModelIndex start = currentIndex().isValid() ? currentIndex() : items.index(0, 0, root);
    bool skipRow = false;
    const bool typedBefore = typedTime_.isValid();
    const qint64 sinceLastKey = typedBefore ? typedTime_.restart() : 0;
    if (!typedBefore) typedTime_.start();
    if (search.isEmpty() || !typedBefore || sinceLastKey > QApplication::keyboardInputInterval()) {
        typed_ = search;
        skipRow = currentIndex().isValid();
    } else {
        typed_ += search;
    }
    // The same letter again and again steps through the rows it starts.
    const bool sameKey = typed_.size() > 1 && typed_.count(typed_.back()) == typed_.size();
    if (sameKey) skipRow = true;
    if (skipRow) {
        start = items.index(start.row() + 1 < rows ? start.row() + 1 : 0, start.column(), root);
    }
    const QModelIndexList found =
        items.match(start, Qt::DisplayRole, sameKey ? QString(typed_.front()) : typed_);
    if (!found.isEmpty()) setCurrentIndex(found.front());
}

void BookListView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid()) return;
    // The focus mark: one frame round the whole current row, in the colour
    // of the row's own text, so it stands out from the row as its text does
    // under any palette, a high-contrast one included.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const bool selected = RowPaintedSelected(current.row());
    const QColor colour = palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect row = RowRect(current.row());
    const QHeaderView& columns = *horizontalHeader();
    const QRect area(-columns.offset(), row.y(), columns.length(), row.height());
    const QRect frame = style()->visualRect(layoutDirection(), viewport()->rect(), area);
    QPainter painter(viewport());
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

void BookListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The table would announce the cell numbered as its own accessible table
    // numbers it (with a column of row headers); the list's table has none.
    QAbstractItemView::currentChanged(current, previous);  // NOLINT(bugprone-parent-virtual-call)
    if (previous.isValid()) viewport()->update(RowRect(previous.row()));
    if (current.isValid()) viewport()->update(RowRect(current.row()));
    // Only a list that has the focus reports where its focus is: a list
    // refilled or sorted while another control has the focus stays silent.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(AccessibleChild(current));
        QAccessible::updateAccessibility(&focus);
    }
}

namespace {

// The first cell of a selection, in the order its ranges hold them; found
// without listing the cells.
QModelIndex FirstCell(const QItemSelection& selection) {
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && range.model() != nullptr) return range.topLeft();
    }
    return {};
}

}  // namespace

void BookListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);  // NOLINT(bugprone-parent-virtual-call)
    if (!QAccessible::isActive()) return;
    const auto announce = [this](const QItemSelection& cells, QAccessible::Event kind) {
        const QModelIndex first = FirstCell(cells);
        if (!first.isValid()) return;
        QAccessibleEvent change(this, kind);
        change.setChild(AccessibleChild(first));
        QAccessible::updateAccessibility(&change);
    };
    announce(selected, QAccessible::SelectionAdd);
    announce(deselected, QAccessible::SelectionRemove);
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
    return QTableView::visualRegionForSelection(onScreen);
}

}  // namespace tomewise::ui
