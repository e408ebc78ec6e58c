// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What every tool says alike: its command line's faults, the catalogue it
// cannot find or lock, and the failures of its output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The words the tools share (UTF-8).

namespace tomewise {

// The command line.
inline constexpr const char* kFolderGivenTwice = "папка указана дважды";
inline constexpr const char* kEmptyFolderName = "пустое имя папки";
inline std::string FolderExpectedAfter(std::string_view option) {
    return "после " + std::string(option) + " нужно указать папку";
}
inline std::string UnknownOption(std::string_view option) {
    return "неизвестный параметр: " + std::string(option);
}
inline std::string OptionWithoutValue(std::string_view option) {
    return "у параметра " + std::string(option) + " нет значения";
}
inline std::string OptionTwice(std::string_view option) {
    return "параметр " + std::string(option) + " указан дважды";
}

// A tool's way out when it fails beyond its own refusals.
inline constexpr const char* kOutOfMemory = "недостаточно памяти";
inline constexpr const char* kUnexpectedError = "непредвиденная ошибка";

// The output.
inline constexpr const char* kStandardOutputFailed = "не удалось записать на стандартный вывод";
// Followed by the described error of the file.
inline constexpr const char* kWriteFailedPrefix = "не удалось записать ";

// The catalogue's folder.
inline std::string NoCatalogueInFolder(std::string_view folder) {
    return "в папке " + std::string(folder) + " нет каталога; новый создаёт команда tomewise-tables init";
}
inline constexpr const char* kCloseWindowAndRetry = "закройте окно Tomewise с этим каталогом и повторите";
inline std::string FolderNotMade(std::string_view folder, std::string_view reason) {
    return "не удалось создать папку " + std::string(folder) + ": " + std::string(reason);
}

// What a tool added to the catalogue; `dryRun` when it only tells what it would add.
inline std::string GenreAddedLine(bool dryRun, std::string_view genre) {
    return (dryRun ? "Будет добавлен жанр: " : "Добавлен жанр: ") + std::string(genre) + '\n';
}
inline std::string ShelfAddedLine(bool dryRun, std::string_view shelf) {
    return (dryRun ? "Будет добавлена полка: " : "Добавлена полка: ") + std::string(shelf) + '\n';
}
inline std::string AddedBooks(bool dryRun, std::size_t added) {
    return (dryRun ? "Будет добавлено книг: " : "Добавлено книг: ") + std::to_string(added);
}
inline std::string IdRange(std::int64_t first, std::int64_t last) {
    return " (номера " + std::to_string(first) + ".." + std::to_string(last) + ")";
}

// What a tool adds to a refusal: what it left as it was.
inline constexpr const char* kCatalogueUnchanged = "; каталог не изменён";
inline constexpr const char* kTablesUnchanged = "; таблицы не изменены";

}  // namespace tomewise
