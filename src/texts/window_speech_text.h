// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The words the window says to a screen reader beside its status line.
#pragma once

// What the window says to a screen reader beside its status line (UTF-8):
// the confirmations of what a key did, and the descriptions of controls.

namespace tomewise {

// Said after a sort, by its key; the status line keeps its message.
inline constexpr const char* kSaySortedByAuthor = "Отсортировано по автору";
inline constexpr const char* kSaySortedByTitle = "Отсортировано по названию";
inline constexpr const char* kSaySortedByYear = "Отсортировано по году издания";

// Said when F3 or Shift+F3 finds no further hit of the last search.
inline constexpr const char* kSayNoMoreHits = "Больше найденных книг нет";

// Put before the current book, "ID. author, «title»", wherever the focus
// stands on another one.
inline constexpr const char* kSayCurrentRecord = "текущая запись: ";

// A row of the list that is not selected.
inline constexpr const char* kSayRowNotSelected = "не выбрана";

// The name of the active-record panel in the browse state; in an input
// state it is named by the state's instruction.
inline constexpr const char* kSayRecordPanel = "Активная запись";

// The keys of the status line and of a search's hits.
inline constexpr const char* kSayCreditsKey = "Пробел: о программе";
inline constexpr const char* kSayHitKeys = "F3: следующая выделенная книга, Shift+F3: предыдущая";

}  // namespace tomewise
