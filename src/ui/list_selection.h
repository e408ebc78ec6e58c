// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list seen as a report list: selected rows, the item index and a focus mark of its own.
#pragma once

#include <QItemSelectionModel>
#include <QObject>
#include <cstdint>
#include <vector>

class QAbstractItemView;
class QItemSelection;

namespace tomewise::ui {

class BookListView;

// The book list seen as a report list: several rows may be selected, the
// "item index" is the first selected row, and the focus mark is one row of
// its own that a selection change does not move.
//
// Every change of the selected rows, by the user or the program, ends in one
// changed() signal; a batch of rows selected at once gives one signal. A
// click or key that only moves the focus mark (a click on the row that is
// already the selected one) signals too, so that the row it lands on is shown;
// the program's own SetFocusMark does not.
//
// A batch of many rows (a search's hits) is held here, one bit a row, and the
// list paints it from here; Qt's selection model then holds no row. What the
// user does to the selection goes through Qt's selection model as before:
// a command that starts afresh (a plain click) lets the held rows go, one that
// builds on the selection (Ctrl or Shift with a click, Space) first hands the
// held rows to Qt's model.
class ListSelection : public QObject {
    Q_OBJECT
  public:
    // The view must already have its model. The view's selection model is
    // replaced by one that tells this object of every command first.
    explicit ListSelection(QAbstractItemView& view, QObject* parent = nullptr);

    [[nodiscard]] int RowCount() const;

    // First selected row, -1 when no row is selected.
    [[nodiscard]] int ItemIndex() const;
    // Makes row the only selected row (-1 or a row outside the list clears
    // the selection); the focus mark stays where it is.
    void SetItemIndex(int row);

    // Named as Qt's accessible tables name them; the screen reader side
    // asks these.
    [[nodiscard]] bool isRowSelected(int row) const;
    [[nodiscard]] int selectedRowCount() const;

    [[nodiscard]] bool HasFocusMark() const;
    [[nodiscard]] int FocusMark() const;  // -1 when no row has it
    // Puts the focus mark on row without selecting anything; a row outside
    // the list takes the mark away.
    void SetFocusMark(int row);

    // Selects exactly these rows (rising order) and deselects all others, as
    // one change.
    void SelectRows(const std::vector<std::int32_t>& rows);

  signals:
    void changed();
    // The whole selection was replaced at once (SelectRows, SetItemIndex, or
    // the list refilled); emitted once, after the change.
    void selectionReplaced();

  private:
    class CommandWatcher;
    friend class CommandWatcher;

    void OnSelectionChanged();
    void OnFocusMarkMoved();
    void OnListRefilled();
    // Called by the selection model before and after each command it runs.
    void BeforeCommand(QItemSelectionModel::SelectionFlags command);
    void AfterCommand();
    // Runs several selection-model calls as one change.
    template <typename Steps>
    void AsOneChange(Steps steps);

    [[nodiscard]] bool HoldsRows() const { return heldCount_ > 0; }
    // Forgets the held rows; true when there were some.
    bool DropHeldRows();
    // Moves the held rows into Qt's selection model, silently.
    void HandHeldRowsToQt();
    [[nodiscard]] bool HeldRowSelected(int row) const;
    void RepaintList();

    QAbstractItemView& view_;
    BookListView* bookView_ = nullptr;
    std::vector<std::uint64_t> held_;  // one bit a row
    int heldCount_ = 0;
    bool inBatch_ = false;
    bool changedInBatch_ = false;
    bool settingFocusMark_ = false;
    bool handingOver_ = false;
    // Held rows were let go by a user's command that Qt's model may see as no
    // change; AfterCommand signals it then.
    bool droppedUnsignalled_ = false;
};

}  // namespace tomewise::ui
