// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What tomewise-export says and the Russian words it writes into the files
// it makes for other programs.
#pragma once

#include <string>
#include <string_view>

// The export's words (UTF-8).

namespace tomewise {

// The fields a Tellico file of Tomewise's has beyond Tellico's own, by their
// titles and category; the import knows the shelf's by its title.
inline constexpr const char* kTellicoShelfTitle = "Полка";
inline constexpr const char* kTellicoPersonalCategory = "Личное";
inline constexpr const char* kTellicoNumberTitle = "Номер в Tomewise";

// Goodreads' Private Notes of a book: "Жанр: …; полка: …".
inline std::string GenreAndShelfNote(std::string_view genre, std::string_view shelf) {
    return "Жанр: " + std::string(genre) + "; полка: " + std::string(shelf);
}

// The page for a phone.
inline constexpr std::string_view kCataloguePageTitle = "Каталог книг";
inline constexpr std::string_view kSearchLabel = "Поиск";
inline constexpr std::string_view kSearchPlaceholder = "Поиск: автор, название, год, жанр";
// The name a shelf is searched by: "Без полки", "Полка «Кабинет»".
inline constexpr std::string_view kNoShelfSearchName = "Без полки";
inline std::string ShelfSearchName(std::string_view shelf) { return "Полка «" + std::string(shelf) + "»"; }

// Making Tellico's .tc archive.
inline constexpr const char* kZipNotMade = "архив zip не создаётся";
inline constexpr const char* kZipMemberNotAdded = "в архив zip не добавляется tellico.xml";
inline constexpr const char* kZipNotWritten = "архив zip не записывается";
inline constexpr const char* kZipNotRead = "архив zip не читается";

// The command line of tomewise-export.
inline std::string UnknownExportFormat(std::string_view name) {
    return "неизвестный формат «" + std::string(name) + "»; подходят csv, html, tellico, gcstar, goodreads";
}
inline std::string OnlyWithCsv(std::string_view option) {
    return std::string(option) + " бывает только у --format csv";
}

}  // namespace tomewise
