#include "ui/list_selection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>
#include <climits>

namespace tomewise::ui {

ListSelection::ListSelection(QAbstractItemView& view, QObject* parent) : QObject(parent), view_(view) {
    // The view replaces its selection model only with a new model, which the
    // window never does.
    connect(view_.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListSelection::OnSelectionChanged);
    connect(view_.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ListSelection::OnFocusMarkMoved);
    connect(view_.model(), &QAbstractItemModel::modelReset, this, &ListSelection::selectionReplaced);
}

int ListSelection::RowCount() const { return view_.model()->rowCount(); }

int ListSelection::ItemIndex() const {
    // The selection is kept as ranges; their lowest top row is the first
    // selected row. Never walks the rows themselves.
    const QItemSelection selection = view_.selectionModel()->selection();
    int first = INT_MAX;
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && !range.isEmpty()) first = std::min(first, range.top());
    }
    return first == INT_MAX ? -1 : first;
}

bool ListSelection::IsRowSelected(int row) const {
    const QAbstractItemModel& model = *view_.model();
    if (row < 0 || row >= model.rowCount()) return false;
    return view_.selectionModel()->isRowSelected(row, QModelIndex());
}

int ListSelection::SelectedRowCount() const {
    int count = 0;
    for (const QItemSelectionRange& range : view_.selectionModel()->selection()) {
        if (range.isValid() && !range.isEmpty() && range.left() == 0) count += range.height();
    }
    return count;
}

void ListSelection::SetItemIndex(int row) { SelectRows({row}); }

bool ListSelection::HasFocusMark() const { return view_.selectionModel()->currentIndex().isValid(); }

int ListSelection::FocusMark() const {
    const QModelIndex current = view_.selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ListSelection::SetFocusMark(int row) {
    const QAbstractItemModel& model = *view_.model();
    const QModelIndex index = (row >= 0 && row < model.rowCount()) ? model.index(row, 0) : QModelIndex();
    settingFocusMark_ = true;
    view_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    settingFocusMark_ = false;
}

void ListSelection::SelectRows(const std::vector<std::int32_t>& rows) {
    const QAbstractItemModel& model = *view_.model();
    const int lastRow = model.rowCount() - 1;
    const int lastColumn = model.columnCount() - 1;

    // Runs of consecutive rows become one range each.
    QItemSelection wanted;
    std::size_t i = 0;
    while (i < rows.size()) {
        const int top = rows[i];
        int bottom = top;
        ++i;
        while (i < rows.size() && rows[i] == bottom + 1) {
            bottom = rows[i];
            ++i;
        }
        if (top < 0 || bottom > lastRow) continue;
        wanted.append(QItemSelectionRange(model.index(top, 0), model.index(bottom, lastColumn)));
    }

    // The ranges already span whole rows. Selecting them with the Rows flag
    // would make the selection model merge them one by one, which is
    // quadratic in the number of ranges; clearing first keeps it from
    // comparing two large selections range by range.
    QItemSelectionModel& selection = *view_.selectionModel();
    AsOneChange([&] {
        selection.clearSelection();
        if (!wanted.isEmpty()) selection.select(wanted, QItemSelectionModel::Select);
    });
    emit selectionReplaced();
}

void ListSelection::OnSelectionChanged() {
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

template <typename Steps>
void ListSelection::AsOneChange(Steps steps) {
    inBatch_ = true;
    changedInBatch_ = false;
    struct EndBatch {
        bool& flag;
        ~EndBatch() { flag = false; }
    } endBatch{inBatch_};
    steps();
    inBatch_ = false;
    if (changedInBatch_) emit changed();
}

}  // namespace tomewise::ui
