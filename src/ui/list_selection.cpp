// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list's selection: rows selected alone or held as bits, the focus mark, one signal a change.
#include "ui/list_selection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

#include "ui/book_list_view.h"

namespace tomewise::ui {

// Qt's selection model, telling the list's selection of every command before
// and after it runs. Every other select() and clearSelection() of the model
// ends in this one.
class ListSelection::CommandWatcher : public QItemSelectionModel {
  public:
    CommandWatcher(QAbstractItemModel* model, ListSelection& owner, QObject* parent)
        : QItemSelectionModel(model, parent), owner_(owner) {}

    using QItemSelectionModel::select;
    // Qt's selectionChanged is emitted inside the middle call, so OnSelectionChanged has run by
    // the time AfterCommand decides whether a signal is still owed.
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        owner_.BeforeCommand(command);
        QItemSelectionModel::select(selection, command);
        owner_.AfterCommand();
    }

  private:
    ListSelection& owner_;
};

ListSelection::ListSelection(QAbstractItemView& view, QObject* parent) : QObject(parent), view_(view) {
    QItemSelectionModel* given = view_.selectionModel();
    view_.setSelectionModel(new CommandWatcher(view_.model(), *this, &view_));
    // setSelectionModel leaves the old model alive, so it is deleted here, once the view has let
    // go of it.
    delete given;
    // The view replaces its selection model only with a new model, which the
    // window never does.
    connect(view_.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListSelection::OnSelectionChanged);
    connect(view_.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ListSelection::OnFocusMarkMoved);
    connect(view_.model(), &QAbstractItemModel::modelReset, this, &ListSelection::OnListRefilled);
    bookView_ = qobject_cast<BookListView*>(&view_);
    if (bookView_ != nullptr) {
        bookView_->SetHeldRowSelected([this](int row) { return HeldRowSelected(row); });
        // Ctrl or Shift with a click, or Space, make the view ask Qt's model
        // which rows are selected before it builds its command: the held rows
        // must be there by then.
        bookView_->SetBeforeSelectionCommand([this](QItemSelectionModel::SelectionFlags command) {
            // A command with Clear is left to BeforeCommand, which drops the held rows, so handing
            // them over first would be wasted; NoUpdate changes nothing.
            if (!inBatch_ && HoldsRows() && command != QItemSelectionModel::NoUpdate &&
                !command.testFlag(QItemSelectionModel::Clear)) {
                HandHeldRowsToQt();
            }
        });
    }
}

int ListSelection::RowCount() const { return view_.model()->rowCount(); }

int ListSelection::ItemIndex() const {
    if (HoldsRows()) {
        for (std::size_t word = 0; word < held_.size(); ++word) {
            // Lower rows sit in lower words and lower bits, so the first set bit is the first row:
            // bit 6 of word 1 gives 1 * 64 + 6 = row 70.
            if (held_[word] != 0) return static_cast<int>(word * 64 + std::countr_zero(held_[word]));
        }
        return -1;
    }
    // The selection is kept as ranges; their lowest top row is the first
    // selected row. Never walks the rows themselves.
    const QItemSelection selection = view_.selectionModel()->selection();
    int first = INT_MAX;
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && !range.isEmpty()) first = std::min(first, range.top());
    }
    return first == INT_MAX ? -1 : first;
}

void ListSelection::SetItemIndex(int row) { SelectRows({row}); }

bool ListSelection::HeldRowSelected(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) / 64 >= held_.size()) return false;
    return (held_[static_cast<std::size_t>(row) / 64] >> (row % 64) & 1U) != 0;
}

bool ListSelection::isRowSelected(int row) const {
    if (HoldsRows()) return HeldRowSelected(row);
    if (row < 0 || row >= RowCount()) return false;
    // Qt counts a row as selected only when its items in all columns are, so SelectRows and
    // HandHeldRowsToQt must span column 0 to the last.
    return view_.selectionModel()->isRowSelected(row, QModelIndex());
}

int ListSelection::selectedRowCount() const {
    if (HoldsRows()) return heldCount_;
    // Ranges of a selection the user built may overlap: merge them first.
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange& range : view_.selectionModel()->selection()) {
        if (range.isValid() && !range.isEmpty()) spans.emplace_back(range.top(), range.bottom());
    }
    // Sorted by top row, the spans can be counted in one pass, each adding only what lies below
    // coveredTo. Spans 2 to 5 and 4 to 8 give 4 rows, then 6 to 8 give 3 more: 7 in all. A span
    // lying wholly inside an earlier one adds nothing.
    std::sort(spans.begin(), spans.end());
    int count = 0;
    int coveredTo = -1;
    for (auto [top, bottom] : spans) {
        const int from = std::max(top, coveredTo + 1);
        if (bottom >= from) count += bottom - from + 1;
        coveredTo = std::max(coveredTo, bottom);
    }
    return count;
}

bool ListSelection::HasFocusMark() const { return view_.selectionModel()->currentIndex().isValid(); }

int ListSelection::FocusMark() const {
    const QModelIndex current = view_.selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ListSelection::SetFocusMark(int row) {
    const QAbstractItemModel& model = *view_.model();
    const QModelIndex index = (row >= 0 && row < model.rowCount()) ? model.index(row, 0) : QModelIndex();
    // currentChanged is emitted inside setCurrentIndex, so the flag keeps OnFocusMarkMoved quiet
    // for just this call; NoUpdate leaves the selected rows as they are.
    settingFocusMark_ = true;
    view_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    settingFocusMark_ = false;
}

void ListSelection::SelectRows(const std::vector<std::int32_t>& rows) {
    const QAbstractItemModel& model = *view_.model();
    const int lastRow = model.rowCount() - 1;
    const int lastColumn = model.columnCount() - 1;
    QItemSelectionModel& selection = *view_.selectionModel();

    if (rows.size() <= 1) {
        // One row goes to Qt's model, where the keyboard finds it.
        AsOneChange([&] {
            // Qt's model knows nothing of the held rows and sends no signal for their loss, so the
            // change is noted by hand.
            if (DropHeldRows()) changedInBatch_ = true;
            selection.clearSelection();
            if (!rows.empty() && rows[0] >= 0 && rows[0] <= lastRow) {
                selection.select(QItemSelection(model.index(rows[0], 0), model.index(rows[0], lastColumn)),
                                 QItemSelectionModel::Select);
            }
        });
    } else {
        AsOneChange([&] {
            const bool hadRows = HoldsRows() || selection.hasSelection();
            selection.clearSelection();
            DropHeldRows();
            // Rounds up to whole 64-bit words: 130 rows need (130 + 63) / 64 = 3, while an empty
            // list has lastRow -1 and needs none.
            held_.assign((static_cast<std::size_t>(std::max(lastRow, -1) + 1) + 63) / 64, 0);
            for (std::int32_t row : rows) {
                if (row < 0 || row > lastRow) continue;
                std::uint64_t& word = held_[static_cast<std::size_t>(row) / 64];
                const std::uint64_t bit = std::uint64_t{1} << (row % 64);
                // A row listed twice is counted once: heldCount_ must equal the number of set
                // bits, as HoldsRows and selectedRowCount go by it alone.
                if ((word & bit) == 0) ++heldCount_;
                word |= bit;
            }
            // If nothing was selected before and every row given lies outside the list, there is
            // no change to signal.
            if (hadRows || HoldsRows()) changedInBatch_ = true;
            RepaintList();
        });
    }
    // Follows changed(), and is sent even when that signal was not.
    emit selectionReplaced();
}

bool ListSelection::DropHeldRows() {
    const bool had = HoldsRows();
    held_.clear();
    heldCount_ = 0;
    if (had) RepaintList();
    return had;
}

// Turns each run of neighbouring held rows into one range across all columns: rows 3, 4, 5 and 9
// become 3 to 5 and 9 to 9. SelectRows sets no bit beyond the last row, so the spare bits of the
// last word start no range.
void ListSelection::HandHeldRowsToQt() {
    const QAbstractItemModel& model = *view_.model();
    const int lastColumn = model.columnCount() - 1;
    QItemSelection ranges;
    int row = 0;
    const int rows = static_cast<int>(held_.size() * 64);
    while (row < rows) {
        if (!HeldRowSelected(row)) {
            ++row;
            continue;
        }
        const int top = row;
        while (row < rows && HeldRowSelected(row)) ++row;
        ranges.append(QItemSelectionRange(model.index(top, 0), model.index(row - 1, lastColumn)));
    }
    held_.clear();
    heldCount_ = 0;
    // The same rows stay selected, so OnSelectionChanged must not report this; the flag also lets
    // the nested select() pass through BeforeCommand untouched.
    handingOver_ = true;
    view_.selectionModel()->select(ranges, QItemSelectionModel::Select);
    handingOver_ = false;
}

void ListSelection::BeforeCommand(QItemSelectionModel::SelectionFlags command) {
    if (inBatch_ || handingOver_ || !HoldsRows() || command == QItemSelectionModel::NoUpdate) return;
    if (command.testFlag(QItemSelectionModel::Clear)) {
        DropHeldRows();
        // Qt's model held no row, so a command that only clears changes nothing there and emits
        // nothing; the flag leaves changed() to AfterCommand.
        droppedUnsignalled_ = true;
    } else {
        HandHeldRowsToQt();
    }
}

void ListSelection::AfterCommand() {
    if (!droppedUnsignalled_) return;
    droppedUnsignalled_ = false;
    emit changed();
}

void ListSelection::OnListRefilled() {
    // Qt's model forgets its rows on a refill without a word; so do the held ones.
    held_.clear();
    heldCount_ = 0;
    emit selectionReplaced();
}

void ListSelection::RepaintList() { view_.viewport()->update(); }

void ListSelection::OnSelectionChanged() {
    if (handingOver_) return;
    // The signal sent from here covers the dropped rows too, so AfterCommand must not send a
    // second one.
    droppedUnsignalled_ = false;
    if (inBatch_) {
        changedInBatch_ = true;
        return;
    }
    emit changed();
}

void ListSelection::OnFocusMarkMoved() {
    if (settingFocusMark_ || inBatch_) return;
    emit changed();
}

// While steps() runs, the handlers only note a change and BeforeCommand leaves the held rows
// alone, so at most one changed() follows.
template <typename Steps>
void ListSelection::AsOneChange(Steps steps) {
    inBatch_ = true;
    changedInBatch_ = false;
    // Clears the flag even if steps() throws; left set, it would silence every later change by the
    // user.
    struct EndBatch {
        bool& flag;
        ~EndBatch() { flag = false; }
    } endBatch{inBatch_};
    steps();
    // Cleared before the signal, so a slot that changes the selection in answer is not taken for
    // part of this batch.
    inBatch_ = false;
    if (changedInBatch_) emit changed();
}

}  // namespace tomewise::ui
