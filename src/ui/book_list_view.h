// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The report-style book list: a table view that looks and answers as a report list.
#pragma once

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QString>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <vector>

class QHeaderView;

namespace tomewise::ui {

// The report-style book list: rows of cells under one column header, no
// grid and no row numbers. A table view keeps no item of its own per row (a
// tree view keeps one for every row, which at a million books is tens of
// megabytes), so the list is a table that looks and answers as a report list:
// the focus mark frames the whole current row, the keys move it from row to
// row, and Left and Right scroll the columns sideways.
//
// Taking the keyboard focus does not put the focus mark on a row: only a
// click, a key or the program does. F3 and Shift+F3 move the focus mark to
// the next or the previous selected row without changing the selection.
class BookListView : public QTableView {
    Q_OBJECT
  public:
    explicit BookListView(QWidget* parent = nullptr);

    // The column header.
    [[nodiscard]] QHeaderView* header() const { return horizontalHeader(); }

    // Rows selected outside Qt's selection model (ListSelection holds a
    // search's hits itself), painted as selected as well.
    void SetHeldRowSelected(std::function<bool(int)> heldRowSelected);
    // Told of each command a click or key is about to give the selection,
    // before the view looks at which rows are selected.
    void SetBeforeSelectionCommand(std::function<void(QItemSelectionModel::SelectionFlags)> before);

    // The rows a search found (rising order). F3 and Shift+F3 go from hit to
    // hit while the hits stay selected; once a click or an arrow has let
    // them go, they go on to the hit after or before the focus mark and
    // make it the selected row. Refilling the list forgets them.
    void SetHits(std::vector<std::int32_t> hits);
    void reset() override;

    // Typing moves the focus mark to the next row whose text in the focus
    // mark's column starts with what was typed; the same letter typed again
    // goes on to the next such row.
    void keyboardSearch(const QString& search) override;

  signals:
    // F3 or Shift+F3 found no further hit (or selected row) that way.
    void noFurtherHit();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A double click below the rows does nothing; one on a row the press
    // before it did not reach counts as a press of its own.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void doItemsLayout() override;
    void updateGeometries() override;
    // Up, Down, Page Up, Page Down, Home and End move from row to row and
    // keep the column; Left and Right scroll the columns.
    [[nodiscard]] QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // The rows from the one under the rectangle's top to the one under its
    // bottom; a corner past the rows stands for the first or the last row.
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    // The region to repaint for a change of the selection: only ranges that
    // meet the rows on screen are measured. The table measures every range,
    // which takes long after a search has selected tens of thousands of
    // scattered rows.
    [[nodiscard]] QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    [[nodiscard]] QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

  private:
    class RowDelegate;
    friend class RowDelegate;

    // One text line in the list's font, as tall as an item asks to be.
    [[nodiscard]] int LineHeight() const;
    void UpdateRowHeight();
    [[nodiscard]] QRect RowRect(int row) const;
    [[nodiscard]] bool HeldRowSelected(int row) const;
    // Whether the row is painted as selected: held or in Qt's selection model.
    [[nodiscard]] bool RowPaintedSelected(int row) const;
    // The first row past from, going by step (1 or -1), that is painted
    // selected; -1 when there is none.
    [[nodiscard]] int NextSelectedRow(int from, int step) const;
    // The accessible child of a cell: the column headers come first, then
    // the cells row by row.
    [[nodiscard]] int AccessibleChild(const QModelIndex& index) const;
    void ScrollSideways(bool forward);
    // Scrolled row by row, the list shows the top row whole: scrolled to the
    // end, the table would show the last row whole and cut the top one.
    void KeepTopRowWhole();

    // The next row of the last search's hits past from, going by step; -1
    // when there is none.
    [[nodiscard]] int NextHit(int from, int step) const;

    std::vector<std::int32_t> hits_;
    std::function<bool(int)> heldRowSelected_;
    std::function<void(QItemSelectionModel::SelectionFlags)> beforeSelectionCommand_;
    QPersistentModelIndex pressed_;  // under the last press
    QString typed_;                  // what keyboardSearch() has been given lately
    QElapsedTimer typedTime_;        // since the last key of it
    bool scrolledByKey_ = false;
};

}  // namespace tomewise::ui
