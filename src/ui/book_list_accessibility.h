// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list as assistive technology sees it: a table of selectable rows and their cells.
#pragma once

class QAbstractItemView;
class QAccessibleInterface;
class QWidget;

namespace tomewise::ui {

class ListSelection;

// The book list as assistive technology sees it: a table that lets several
// rows be selected, whose cells say whether their row is selected. Its
// children are the column headers, then the cells row by row, as the view
// numbers them in its own events.
QAccessibleInterface* NewBookListAccessible(QWidget* view);

// Lets the list's table read the selection, announces a selection that was
// replaced as a whole (a search, a refill) as one change of the table, and
// reads the row holding the focus mark when the list takes the focus.
void ExposeBookList(QAbstractItemView& view, ListSelection& selection);

}  // namespace tomewise::ui
