// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list for assistive technology: its table, its cells, and its selection announced.
#include "ui/book_list_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include "store/book_columns.h"
#include "texts/window_speech_text.h"
#include "ui/list_selection.h"

namespace tomewise::ui {

namespace {

// Ties the view to the selection it shows, for its table interface.
class BookListLink : public QObject {
  public:
    // The link is a child of the view, so it goes when the view goes and `SelectionOf` can find it
    // among the view's children.
    BookListLink(QAbstractItemView& view, ListSelection& selection)
        : QObject(&view), view_(view), selection_(&selection) {
        connect(&selection, &ListSelection::selectionReplaced, this, &BookListLink::AnnounceSelection);
        view.installEventFilter(this);
    }
    // Null once the selection object is gone, so callers test it before use.
    [[nodiscard]] ListSelection* Selection() const { return selection_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The view reports only itself when it takes the focus; the row with
        // the focus mark follows, once the focus has settled.
        if (event->type() == QEvent::FocusIn) QTimer::singleShot(0, this, &BookListLink::AnnounceFocusRow);
        // False passes the event on, so the view still handles its own focus change.
        return false;
    }

  private:
    // One event for the whole change, on the first selected row: a search
    // that selects tens of thousands of rows reports no row by row.
    void AnnounceSelection() {
        if (selection_ == nullptr) return;
        // A negative index means that no row is selected: a selection replaced by an empty one is
        // not announced.
        const int first = selection_->ItemIndex();
        if (first < 0) return;
        QAccessibleEvent changed(&view_, QAccessible::Selection);
        // Children are numbered from the header cells on, one row after another, so the first cell
        // of row r is (r + 1) * columns. With 5 columns, row 2 starts at child 15.
        changed.setChild((first + 1) * view_.model()->columnCount());
        QAccessible::updateAccessibility(&changed);
    }
    void AnnounceFocusRow() {
        // This runs from the event loop after the focus event, so by now the focus may have moved
        // on or the selection may be gone.
        if (!view_.hasFocus() || selection_ == nullptr) return;
        const int row = selection_->FocusMark();
        if (row < 0) return;
        const QModelIndex current = view_.currentIndex();
        const int columns = view_.model()->columnCount();
        QAccessibleEvent focus(&view_, QAccessible::Focus);
        // The row comes from the focus mark, only the column from the view's current cell, or 0
        // without one. With 5 columns, row 3 and column 2 give child 4 * 5 + 2 = 22.
        focus.setChild((row + 1) * columns + (current.isValid() ? current.column() : 0));
        QAccessible::updateAccessibility(&focus);
    }

    QAbstractItemView& view_;
    // Guarded because the link's life is tied to the view, not to the selection, which may be
    // destroyed first.
    QPointer<ListSelection> selection_;
};

class BookListAccessible;
const ListSelection* SelectionOf(const QAbstractItemView& view);

// One cell of the table, or a column header (row -1).
class BookCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    // A cell keeps only its position, not a model index, so each query reads what the model holds
    // there at that moment.
    BookCellAccessible(QAbstractItemView* view, int row, int column)
        : view_(view), row_(row), column_(column) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // A header cell does not offer the cell interface, so a client asking for it gets null and
        // sees only a plain child with the header role.
        if (type == QAccessible::TableCellInterface && row_ >= 0) {
            return static_cast<QAccessibleTableCellInterface*>(this);
        }
        return nullptr;
    }

    [[nodiscard]] bool isValid() const override {
        // The view pointer turns null when the view is destroyed. A header's row of -1 passes the
        // row test even when the list is empty.
        return view_ != nullptr && column_ < view_->model()->columnCount() &&
               row_ < view_->model()->rowCount();
    }
    // No QObject stands behind a cell; it is known by the id that `Cell` registers for it.
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return view_->window()->windowHandle(); }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_);
    }
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        // A screen reader says which rows are not selected only of lists it
        // can ask for their selected children, which this toolkit's bridge
        // does not offer; the cells of such rows say it themselves.
        if (t == QAccessible::Description) return Description();
        if (t != QAccessible::Name) return {};
        if (row_ < 0) return view_->model()->headerData(column_, Qt::Horizontal).toString();
        return view_->model()->index(row_, column_).data().toString();
    }
    [[nodiscard]] QAccessible::Role role() const override {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        // A header cell is read-only and nothing more; the states below need a model row.
        if (row_ < 0) return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        const QModelIndex current = view_->currentIndex();
        // Both row and column must match, so at most one cell of the list reports the focus, and
        // none while the view lacks it.
        state.focused =
            view_->hasFocus() && current.isValid() && current.row() == row_ && current.column() == column_;
        const QRect area = CellRect();
        state.invisible = area.isEmpty();
        // The area is in viewport coordinates. A cell scrolled out of view has a size but misses
        // the viewport, so it is off screen without being invisible.
        state.offscreen = !view_->viewport()->rect().intersects(area);
        return state;
    }
    [[nodiscard]] QRect rect() const override {
        if (row_ < 0) {
            auto* table = qobject_cast<QTableView*>(view_);
            if (table == nullptr) return {};
            QHeaderView* header = table->horizontalHeader();
            // The section's position already allows for sideways scrolling, and it is mapped
            // through the header's own viewport, not the one the rows are drawn in.
            const QRect area(header->sectionViewportPosition(column_), 0, header->sectionSize(column_),
                             header->height());
            return {header->viewport()->mapToGlobal(area.topLeft()), area.size()};
        }
        const QRect area = CellRect();
        return {view_->viewport()->mapToGlobal(area.topLeft()), area.size()};
    }

    // Table cell.
    [[nodiscard]] bool isSelected() const override;
    [[nodiscard]] QList<QAccessibleInterface*> columnHeaderCells() const override;
    [[nodiscard]] QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    [[nodiscard]] int columnIndex() const override { return column_; }
    [[nodiscard]] int rowIndex() const override { return row_; }
    [[nodiscard]] int columnExtent() const override { return 1; }
    [[nodiscard]] int rowExtent() const override { return 1; }
    [[nodiscard]] QAccessibleInterface* table() const override { return parent(); }

    [[nodiscard]] int Row() const { return row_; }
    [[nodiscard]] int Column() const { return column_; }

  private:
    [[nodiscard]] QRect CellRect() const { return view_->visualRect(view_->model()->index(row_, column_)); }
    [[nodiscard]] QString Description() const;

    QPointer<QAbstractItemView> view_;
    int row_;
    int column_;
};

// The table's side of the list. Cells are made on first request, kept in `cells_` and dropped
// together when the model changes; selection questions go to the `ListSelection` found through the
// view's link, never to the view's own selection model.
class BookListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit BookListAccessible(QAbstractItemView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    // The cells are registered with QAccessible, which would keep them after the table has gone,
    // so they are deleted here.
    ~BookListAccessible() override { ForgetCells(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiSelectable = true;
        state.extSelectable = true;
        return state;
    }

    // One extra row for the headers: 100 books in 5 columns make 505 children, and an empty list
    // still has its 5 headers.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        const int columns = columnCount();
        // Zero columns must be turned away before the division below.
        if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
        // With 5 columns, children 0 to 4 give row -1, the headers, and child 7 gives 7 / 5 - 1 =
        // row 0, column 2.
        return Cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr || child->parent() == nullptr || child->parent()->object() != object()) {
            return -1;
        }
        const auto* cell = static_cast<const BookCellAccessible*>(child);
        // The inverse of `child`: row 0, column 2 of 5 columns gives 7 again. The two must change
        // together, along with the child numbers in the link's events.
        return (cell->Row() + 1) * columnCount() + cell->Column();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point comes in screen coordinates, while the view looks up cells in those of its
        // viewport. A point with no cell under it gives null.
        const QModelIndex index = View().indexAt(View().viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? Cell(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = View().currentIndex();
        if (!View().hasFocus() || !current.isValid()) return nullptr;
        return Cell(current.row(), current.column());
    }

    // Table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Rows here are book rows only; the header row, -1 inside this class, is refused and is
        // reached through `child`.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        return Cell(row, column);
    }
    // Selection goes by whole rows, so 3 selected rows of 5 columns count as 15 cells without
    // building any.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows()) {
            for (int column = 0; column < columnCount(); ++column) cells.append(Cell(row, column));
        }
        return cells;
    }
    QString columnDescription(int column) const override {
        return View().model()->headerData(column, Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }
    // For the same reason no column is ever reported as selected.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override {
        const ListSelection* selection = Selection();
        return selection != nullptr ? selection->selectedRowCount() : 0;
    }
    int columnCount() const override { return View().model()->columnCount(); }
    int rowCount() const override { return View().model()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        const ListSelection* selection = Selection();
        // With nothing selected the walk over all rows is spared.
        if (selection == nullptr || selection->selectedRowCount() == 0) return rows;
        for (int row = 0, count = rowCount(); row < count; ++row) {
            if (selection->isRowSelected(row)) rows.append(row);
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        const ListSelection* selection = Selection();
        return selection != nullptr && selection->isRowSelected(row);
    }
    // Assistive technology reads the selection; the user makes it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Any change of the model may put another book at a cell's position, so all cells are dropped
    // and made anew when next asked for.
    void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

  private:
    QAbstractItemView& View() const { return *static_cast<QAbstractItemView*>(widget()); }
    const ListSelection* Selection() const { return SelectionOf(View()); }

    QAccessibleInterface* Cell(int row, int column) const {
        // The row, raised by one so that the headers' -1 becomes 0, sits above the low 8 bits,
        // which hold the column: row 2, column 3 gives 3 * 256 + 3 = 771. Keys stay distinct only
        // while columns are below 256. Widening before the shift keeps high row numbers from
        // overflowing an int.
        const qint64 key = (static_cast<qint64>(row + 1) << 8) | column;
        if (const auto found = cells_.constFind(key); found != cells_.constEnd()) {
            return QAccessible::accessibleInterface(found.value());
        }
        auto* cell = new BookCellAccessible(&View(), row, column);
        // Registering hands the cell to QAccessible, which owns it from then on; the hash keeps
        // only the id, by which `ForgetCells` later deletes it.
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    void ForgetCells() {
        for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    // Mutable because the const queries of the interface fill it through `Cell`.
    mutable QHash<qint64, QAccessible::Id> cells_;
};

// Looks through the view's direct children for the link; null until `ExposeBookList` has made one.
// `BookListLink` has no Q_OBJECT macro, so a dynamic_cast is needed, not a qobject_cast.
const ListSelection* SelectionOf(const QAbstractItemView& view) {
    for (const QObject* child : view.children()) {
        if (const auto* link = dynamic_cast<const BookListLink*>(child)) return link->Selection();
    }
    return nullptr;
}

// The row of the focus mark, when the current book (the first selected row,
// which the panel shows) is another: "ID. author, «title»" of that book is
// said with it, so that the user knows which book a command works on.
QString BookCellAccessible::Description() const {
    if (row_ < 0 || view_ == nullptr) return {};
    QStringList parts;
    if (!isSelected()) parts << QString::fromUtf8(kSayRowNotSelected);
    const ListSelection* selection = SelectionOf(*view_);
    const int current = selection != nullptr ? selection->ItemIndex() : -1;
    // If the focus mark is on row 7 and the first selected row is 2, the cells of row 7 name the
    // book of row 2; cells of other rows do not.
    if (current >= 0 && current != row_ && view_->currentIndex().row() == row_) {
        const QAbstractItemModel& books = *view_->model();
        // Reads from the current book's row, not from this cell's own.
        const auto column = [&](BookColumn which) {
            return books.index(current, static_cast<int>(which)).data().toString();
        };
        const QString author = column(BookColumn::Author);
        const QString title = column(BookColumn::Title);
        // A missing part leaves no stray punctuation: the title alone stands in its quotes, the
        // author alone without a comma, and both are joined by one.
        QString name = title.isEmpty() ? author : QString::fromUtf8("«") + title + QString::fromUtf8("»");
        if (!author.isEmpty() && !title.isEmpty()) name = author + QStringLiteral(", ") + name;
        parts << QString::fromUtf8(kSayCurrentRecord) + column(BookColumn::Id) + QStringLiteral(". ") + name;
    }
    return parts.join(QStringLiteral(", "));
}

// Asks the table, so that a cell and its table give the same answer about a row; a header is never
// selected.
bool BookCellAccessible::isSelected() const {
    if (view_ == nullptr || row_ < 0) return false;
    QAccessibleInterface* list = parent();
    QAccessibleTableInterface* table = list != nullptr ? list->tableInterface() : nullptr;
    return table != nullptr && table->isRowSelected(row_);
}

QList<QAccessibleInterface*> BookCellAccessible::columnHeaderCells() const {
    QAccessibleInterface* list = parent();
    if (list == nullptr) return {};
    // The headers are the table's first children, so a column's number is also the child number of
    // its header.
    QAccessibleInterface* header = list->child(column_);
    return header != nullptr ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

}  // namespace

// Gives null for a widget that is not an item view.
QAccessibleInterface* NewBookListAccessible(QWidget* view) {
    auto* itemView = qobject_cast<QAbstractItemView*>(view);
    return itemView != nullptr ? new BookListAccessible(itemView) : nullptr;
}

// The view owns the new link through its parent. Call this once for a view: a second link would
// announce each change again, while `SelectionOf` returns the first one it finds.
void ExposeBookList(QAbstractItemView& view, ListSelection& selection) { new BookListLink(view, selection); }

}  // namespace tomewise::ui
