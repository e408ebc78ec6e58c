// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The Russian words of the reports and of tomewise-report (UTF-8), the same
// in every format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tomewise {

// A word's forms after a count: one (1, 21), few (2-4, 22-24), many (5-20).
struct CountedForms {
    std::string_view one;
    std::string_view few;
    std::string_view many;
};
inline constexpr CountedForms kBookForms = {"книга", "книги", "книг"};
inline constexpr CountedForms kShelfForms = {"полка", "полки", "полок"};
inline constexpr CountedForms kGroupForms = {"группа", "группы", "групп"};

// The reports' titles.
inline constexpr std::string_view kInventoryTitle = "Опись книг по полкам";
inline constexpr std::string_view kDuplicatesTitle = "Повторы";
inline constexpr std::string_view kStatisticsTitle = "Статистика";

// The names of the books on no shelf or genre of the table, and of no year.
inline constexpr std::string_view kNoShelfName = "без полки";
inline constexpr std::string_view kNoGenreName = "без жанра";
inline constexpr std::string_view kYearNotGiven = "год не указан";
// "1980-е".
inline std::string DecadeWord(int decade) { return std::to_string(decade) + "-е"; }

// "Без полки: 3 книги", "Полка «Кабинет»: 3 книги".
inline std::string NoShelfHeading(std::string_view books) { return "Без полки: " + std::string(books); }
inline std::string ShelfHeadingWords(std::string_view shelf, std::string_view books) {
    return "Полка «" + std::string(shelf) + "»: " + std::string(books);
}
// "Проверено: ___ из 3".
inline std::string CheckedWords(std::size_t books) { return "Проверено: ___ из " + std::to_string(books); }

inline constexpr std::string_view kNoBooks = "Книг нет.";
inline constexpr std::string_view kNoDuplicates = "Повторов нет.";
inline constexpr std::string_view kByShelf = "По полкам";
inline constexpr std::string_view kByGenre = "По жанрам";
inline constexpr std::string_view kByDecade = "По десятилетиям";
inline constexpr std::string_view kTopAuthorsHeading = "Авторы с наибольшим числом книг (первые 20)";
// The columns of the HTML report: the inventory's check mark, a count.
inline constexpr std::string_view kCheckMarkCaption = "Отметка";
inline constexpr std::string_view kBooksCountCaption = "Книг";

// A PDF page's footer: "Страница 2 из 5".
inline constexpr std::string_view kPageWord = "Страница ";
inline constexpr std::string_view kPageOfWord = " из ";

// tomewise-report's refusals.
inline std::string UnknownReportFormat(std::string_view given) {
    return std::string(given) + ": неизвестный формат, нужен text, html или pdf";
}
inline std::string UnknownReport(std::string_view given) {
    return std::string(given) + ": неизвестный отчёт, нужен inventory, duplicates или statistics";
}
inline std::string ReportGivenTwice(std::string_view given) {
    return std::string(given) + ": отчёт уже указан, можно составить только один";
}
inline constexpr const char* kNoReportGiven = "не указан отчёт: inventory, duplicates или statistics";
inline std::string NoSuchShelf(std::string_view name) {
    return "в таблице полок нет полки «" + std::string(name) + "»";
}
inline std::string NoSuchGenre(std::string_view name) {
    return "в таблице жанров нет жанра «" + std::string(name) + "»";
}
inline constexpr const char* kPdfNotBuilt =
    "эта сборка не умеет составлять PDF; выберите --format text или html";
inline constexpr const char* kPdfQtNotStarted = "не удалось запустить Qt для составления PDF";
inline constexpr const char* kPdfFontMissingWindows =
    "не найден шрифт DejaVu Sans, которым пишется PDF (его место — папка fonts рядом с программой)";
inline constexpr const char* kPdfFontMissingDebian =
    "не найден шрифт DejaVu Sans, которым пишется PDF (в Debian он в пакете fonts-dejavu-core)";
inline constexpr const char* kPdfNotBegun = "не удалось начать PDF";

}  // namespace tomewise
