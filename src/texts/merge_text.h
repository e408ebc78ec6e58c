// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What tomewise-merge says: the difference of two catalogues, what it took,
// and its refusals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "texts/tool_text.h"

// The merge's words (UTF-8).

namespace tomewise {

// Names the other file lacks.
inline std::string UnnamedEntryNotFound(std::int32_t position, std::string_view file, std::size_t books) {
    // `file` is printed twice, once for the other catalogue's table and once for this one's, so
    // one file name serves both. With position 7, `bJanr.tmw` and 2 books the text speaks of entry
    // 7 in both and ends in "(книг с ней: 2)". The position is printed as given, with nothing
    // added.
    return "у записи " + std::to_string(position) + " в " + std::string(file) +
           " другого файла нет названия, а в " + std::string(file) +
           " каталога её не найти (книг с ней: " + std::to_string(books) + ")";
}
// Used where the entry does have a name, so the name identifies it instead of a position. The
// remedy is not part of this text; kMergeAddMissingAdvice words it separately.
inline std::string EntryNotInTable(std::string_view name, std::string_view file, std::size_t books) {
    return "«" + std::string(name) + "» нет в " + std::string(file) +
           " (книг с ним: " + std::to_string(books) + ")";
}
inline std::string BooksOutsideTable(std::string_view file, std::size_t books) {
    return "книг с позицией вне " + std::string(file) + " другого файла: " + std::to_string(books);
}
// The two literals join into one string, so the space that ends the first keeps "с" apart from
// "--add-missing". The command and option names are typed by the user as they stand here and must
// change together with the tools.
inline constexpr const char* kMergeAddMissingAdvice =
    "недостающие жанры и полки добавляет tomewise-tables add genre|shelf НАЗВАНИЕ или tomewise-merge с "
    "--add-missing";
inline constexpr const char* kNothingTaken = "ничего не взято; каталог не изменён";
// The same statement with a comma inside, for a sentence that has already spent its semicolon;
// OtherReadWithErrors puts it after one.
inline constexpr const char* kNothingTakenAfterComma = "ничего не взято, каталог не изменён";

// The difference.
inline std::string SameTitleCopies(std::int32_t here, std::int32_t there) {
    // A suffix for a line already begun: it opens with a space and ends without a line break.
    // Counts of 2 and 1 give "(книг с этими автором и названием в каталоге: 2, в другом файле:
    // 1)".
    return " (книг с этими автором и названием в каталоге: " + std::to_string(here) +
           ", в другом файле: " + std::to_string(there) + ")";
}
// The number stands after "книг:" so that the noun need not agree with it: 1, 3 and 5 all read
// correctly. The closing line break puts the first book of the list on its own line.
inline std::string OnlyHereHeading(std::size_t books) {
    return "Только в каталоге (книг: " + std::to_string(books) + "):\n";
}
inline std::string OnlyThereHeading(std::size_t books) {
    return "Только в другом файле (книг: " + std::to_string(books) + "):\n";
}
inline std::string ChangedHeading(std::size_t books) {
    return "Изменены (книг: " + std::to_string(books) + "):\n";
}
// The changed fields of a book, each "<name> <here> → <there>".
inline constexpr const char* kChangedYear = " год ";
// The spaces on both sides are part of the word: the leading one parts it from what was printed
// before, the trailing one from the value that follows.
inline constexpr const char* kChangedGenre = " жанр ";
inline constexpr const char* kChangedShelf = " полка ";
// Another suffix with its own leading space and no line break, so it can follow a book's text
// directly.
inline std::string NumberThere(std::int32_t id) { return " (в другом файле № " + std::to_string(id) + ")"; }
inline std::string NoDifference(std::size_t same) {
    return "Различий нет: совпадают все книги (" + std::to_string(same) + ").\n";
}
// The four counts share one type, so the compiler cannot notice two of them swapped; pass them in
// the order in which they are printed.
inline std::string DifferenceCounts(std::size_t same, std::size_t onlyHere, std::size_t onlyThere,
                                    std::size_t changed) {
    return "Совпадают: " + std::to_string(same) + "; только в каталоге: " + std::to_string(onlyHere) +
           "; только в другом файле: " + std::to_string(onlyThere) +
           "; изменены: " + std::to_string(changed) + ".\n";
}

// The two files.
inline std::string OtherIsLockFile(std::string_view other) {
    // The view is copied into a std::string first because `+` does not join a string_view to a
    // literal; the other functions here do it for the same reason.
    return std::string(other) + " — это файл блокировки каталога, а не файл книг";
}
inline std::string OtherIsOwnBookFile(std::string_view other) {
    // The "…" is printed as it is and stands for the varying end of the name. The example names
    // have to follow the real file names if those change.
    return std::string(other) +
           " — это файл книг самого каталога; укажите другой файл, например bBook.tmw.window-… или "
           "bBook.tmw.bak";
}
inline std::string OtherNotRead(std::string_view other) {
    return std::string(other) + " не прочитан; сравнивать не с чем";
}
inline std::string CatalogueLine(std::string_view folder, std::int64_t books) {
    return "Каталог: " + std::string(folder) + " (книг: " + std::to_string(books) + ")\n";
}
inline std::string OtherFileLine(std::string_view other, std::int64_t books, bool ownTables) {
    // The parentheses around the choice are needed: `+` binds tighter than `?:`, so without them
    // the whole sum before the `?` would be taken as the condition. `ownTables` tells whose tables
    // name the other file's genres and shelves.
    return "Другой файл: " + std::string(other) + " (книг: " + std::to_string(books) + "; " +
           (ownTables ? "жанры и полки из его папки" : "жанры и полки из таблиц каталога") + ")\n";
}
inline constexpr const char* kHowToTake =
    "Взять книги из другого файла: --take-new; взять изменения: --take-changed.\n";
inline std::string OtherReadWithErrors(std::string_view other) {
    return std::string(other) + " читается с ошибками; " + kNothingTakenAfterComma;
}
// A finished line with its full stop and line break, unlike kNothingTaken, which is a bare phrase
// to build into a message.
inline constexpr const char* kNothingToTake = "Брать нечего; каталог не изменён.\n";
inline std::string BooksChanged(std::size_t books) {
    return "Изменено книг: " + std::to_string(books) + ".\n";
}
inline std::string BookFileKeptAs(std::string_view name) {
    return "Прежний файл книг сохранён как " + std::string(name) + ".\n";
}

// The command line of tomewise-merge.
inline constexpr const char* kNoOtherFile = "не указан файл, с которым сравнить каталог";
inline constexpr const char* kOneOtherFile = "нужен ровно один файл для сравнения";
// Either of the two taking options is enough; the text has to name each option that satisfies the
// condition.
inline constexpr const char* kAddMissingNeedsTake =
    "--add-missing действует только вместе с --take-new или --take-changed";

}  // namespace tomewise
