// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What the genre and shelf tables' rules and tomewise-tables say, and the
// names a new catalogue starts with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The tables' words (UTF-8).

namespace tomewise {

// The names of a new catalogue's tables, in their order.
inline constexpr std::array<const char*, 13> kStarterGenreNames = {
    "Роман",      "Повесть",     "Рассказы",           "Поэзия",  "Драматургия", "Фантастика",
    "Детектив",   "Приключения", "Детская литература", "История", "Мемуары",     "Научная литература",
    "Справочники"};
// The size is written out and must match the list, as in the genre array above: an extra name does
// not compile, but a missing one leaves a null pointer at the end.
inline constexpr std::array<const char*, 5> kStarterShelfNames = {"Полка 1", "Полка 2", "Полка 3", "Полка 4",
                                                                  "Полка 5"};

// Reading and changing a table.
inline constexpr const char* kInitMakesCatalogue = "Новый каталог создаёт команда: tomewise-tables init";
// "bJanr.tmw, строка 4": a damaged line of a table.
inline std::string TableLinePlace(std::string_view file, std::size_t line) {
    // The line number is printed as received, so the caller must already count the way a text
    // editor does.
    return std::string(file) + ", строка " + std::to_string(line);
}
inline std::string TableDamaged(std::string_view file) {
    return std::string(file) + " повреждён и не изменён: исправьте его в текстовом редакторе";
}
// Continues a sentence, hence the leading semicolon and the absence of a full stop; TableReadOnly
// ends with it.
inline constexpr const char* kTableUnchanged = "; таблица не изменена";
inline std::string TableReadOnly(std::string_view file) {
    return std::string(file) + ": файл только для чтения" + kTableUnchanged;
}
// The reason follows directly after the colon and space.
inline constexpr const char* kBooksNotSavedPrefix = "не удалось сохранить книги: ";
inline std::string NameWithoutVisibleSigns(std::string_view name) {
    return "название «" + std::string(name) + "» не подходит: в нём нет видимых знаков";
}
// The same frame as NameWithoutVisibleSigns, with the reason left to the caller. `fault` should be
// a phrase in lower case without a full stop: "пустой текст" gives "не подходит: пустой текст".
inline std::string NameUnfit(std::string_view name, std::string_view fault) {
    return "название «" + std::string(name) + "» не подходит: " + std::string(fault);
}
inline std::string NameAlreadyThere(std::string_view name, std::string_view file, std::size_t position) {
    return "название «" + std::string(name) + "» уже есть в " + std::string(file) + " на позиции " +
           std::to_string(position);
}
// `shown` is the position as text and is repeated unchanged, while `size` is the number of entries
// in the table.
inline std::string PositionNotInTable(std::string_view shown, std::string_view file, std::int64_t size) {
    // Positions count from 0, so the last one is size - 1: a table of 5 entries reads "0..4". An
    // empty table has its own words because the range would come out as "0..-1".
    return "позиции " + std::string(shown) + " нет в " + std::string(file) +
           (size == 0 ? ": таблица пуста" : ": в ней позиции 0.." + std::to_string(size - 1));
}

// A new catalogue.
inline std::string CatalogueAlreadyThere(std::string_view folder) {
    return "в папке " + std::string(folder) + " уже есть каталог; он не изменён";
}
// `names` is a ready list of the files that are present; this function puts no separators into it.
inline std::string PartialCatalogue(std::string_view folder, std::string_view names) {
    return "в папке " + std::string(folder) + " есть только " + std::string(names) +
           ": это повреждённый каталог, и новый поверх него не создаётся";
}
// Begins with a capital as a sentence of its own, but without a full stop, so whatever prints it
// decides the ending.
inline constexpr const char* kRestoreOrPickEmpty = "Восстановите недостающие файлы или выберите пустую папку";

// What tomewise-tables prints.
inline std::string CatalogueMade(std::string_view folder, std::size_t genres, std::size_t shelves) {
    // The zero books are part of the literal, since no count of them is passed. The starter names
    // would give "книг 0, жанров 13, полок 5". Genres come before shelves, and swapping the two
    // would still compile.
    return "Создан новый каталог в папке " + std::string(folder) + ": книг 0, жанров " +
           std::to_string(genres) + ", полок " + std::to_string(shelves) + ".\n";
}
inline std::string EntryAdded(std::string_view file, std::string_view name, std::size_t position) {
    return std::string(file) + ": «" + std::string(name) + "» добавлено на позицию " +
           std::to_string(position) + ".\n";
}
// The position comes as text here, unlike in EntryAdded, and is printed exactly as passed. Both
// functions end the line themselves.
inline std::string EntryRenamed(std::string_view file, std::string_view position, std::string_view name) {
    return std::string(file) + ": позиция " + std::string(position) + " теперь «" + std::string(name) +
           "».\n";
}

// The command line of tomewise-tables.
inline std::string PositionNotNumber(std::string_view given) {
    return "позиция должна быть числом: " + std::string(given);
}
inline constexpr const char* kNoCommand = "не указана команда";
inline std::string UnknownCommand(std::string_view command) {
    return "неизвестная команда: " + std::string(command);
}
inline std::string WrongArgumentCount(std::string_view command) {
    return "неверное число аргументов команды " + std::string(command);
}
// The two accepted words are spelled out in the message, so a new table name has to be added here
// as well.
inline std::string UnknownTable(std::string_view table) {
    return "неизвестная таблица: " + std::string(table) + " (нужно genre или shelf)";
}

}  // namespace tomewise
