#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

class QAbstractItemView;
class QItemSelection;

namespace tomewise::ui {

// The book list seen as a report list: several rows may be selected, the
// "item index" is the first selected row, and the focus mark is one row of
// its own that a selection change does not move.
//
// Every change of the selected rows, by the user or the program, ends in one
// changed() signal; a batch of rows selected at once gives one signal. A
// click or key that only moves the focus mark (a click on the row that is
// already the selected one) signals too, so that the row it lands on is shown;
// the program's own SetFocusMark does not.
class ListSelection : public QObject {
    Q_OBJECT
  public:
    // The view must already have its model.
    explicit ListSelection(QAbstractItemView& view, QObject* parent = nullptr);

    [[nodiscard]] int RowCount() const;

    // First selected row, -1 when no row is selected.
    [[nodiscard]] int ItemIndex() const;
    [[nodiscard]] bool IsRowSelected(int row) const;
    [[nodiscard]] int SelectedRowCount() const;
    // Makes row the only selected row (-1 or a row outside the list clears
    // the selection); the focus mark stays where it is.
    void SetItemIndex(int row);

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
    // Once after the selection was replaced as a whole (SelectRows, and the
    // list refilled), not for the user's clicks and keys.
    void selectionReplaced();

  private:
    void OnSelectionChanged();
    void OnFocusMarkMoved();
    // Runs several selection-model calls as one change.
    template <typename Steps>
    void AsOneChange(Steps steps);

    QAbstractItemView& view_;
    bool inBatch_ = false;
    bool changedInBatch_ = false;
    bool settingFocusMark_ = false;
};

}  // namespace tomewise::ui
