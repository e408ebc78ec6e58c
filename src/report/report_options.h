// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What the command line of tomewise-report asks for, and its help.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/outcome.h"
#include "report/report_model.h"

namespace tomewise {

enum class ReportFormat { Text, Html, Pdf };

// What the command line of tomewise-report asks for.
struct ReportOptions {
    std::filesystem::path dir = ".";
    ReportKind kind = ReportKind::Inventory;
    ReportFormat format = ReportFormat::Text;
    std::optional<std::filesystem::path> output;  // standard output when empty
    std::vector<std::string> shelves;             // UTF-8, as given
    std::vector<std::string> genres;
    bool help = false;
};

// Reads one report's name (inventory, duplicates, statistics) and
// "--dir DIR", "--shelf NAME" and "--genre NAME" (each as often as wanted),
// "--format text|html|pdf", "--output FILE" (also "--name=value"; "-d" and
// "-o" for short) and "--help"/"-h". A command line that cannot be used
// gives why, in Russian (UTF-8), naming the argument.
Outcome<ReportOptions> ParseReportOptions(const std::vector<std::string>& args);

inline constexpr const char* kReportUsageRussian =
    "Использование: tomewise-report [--dir КАТАЛОГ] inventory|duplicates|statistics\n"
    "                               [--shelf ПОЛКА]... [--genre ЖАНР]...\n"
    "                               [--format text|html|pdf] [--output ФАЙЛ]\n"
    "Составляет отчёт по каталогу книг Tomewise (bBook.tmw, bJanr.tmw, bPolka.tmw\n"
    "из КАТАЛОГА, по умолчанию из текущего). Файлы каталога только читаются.\n"
    "  inventory   опись для проверки полок: книги по полкам (в порядке таблицы\n"
    "              полок), на каждой - по автору и названию, с отметкой [ ] у\n"
    "              каждой книги и строкой \"Проверено: ___ из N\" в конце полки\n"
    "  duplicates  повторы: книги с одинаковыми автором и названием (без учёта\n"
    "              регистра, Ё и Е, лишних пробелов, точек и запятых по краям)\n"
    "  statistics  число книг по полкам, жанрам, десятилетиям и 20 авторов,\n"
    "              у которых больше всего книг\n"
    "  --shelf ПОЛКА   только книги этой полки (можно указать несколько раз)\n"
    "  --genre ЖАНР    только книги этого жанра (можно указать несколько раз)\n"
    "  --format        text - текст (по умолчанию), html - страница для браузера,\n"
    "                  pdf - документ A4 для печати\n"
    "  --output ФАЙЛ   записать отчёт в ФАЙЛ, а не на стандартный вывод\n"
    "Код возврата: 0 - отчёт составлен, все три файла прочитаны без ошибок,\n"
    "1 - при чтении или записи были ошибки (они выведены в стандартный поток\n"
    "ошибок), 2 - неверная командная строка.\n";

inline constexpr const char* kReportUsageEnglish =
    "Usage: tomewise-report [--dir DIR] inventory|duplicates|statistics\n"
    "                       [--shelf SHELF]... [--genre GENRE]...\n"
    "                       [--format text|html|pdf] [--output FILE]\n"
    "Makes a report of the Tomewise book catalogue (bBook.tmw, bJanr.tmw,\n"
    "bPolka.tmw in DIR, the current folder by default). The catalogue files are\n"
    "only read.\n"
    "  inventory   a stocktaking list: books by shelf (in the shelf table's\n"
    "              order), on each by author and title, a check box [ ] for every\n"
    "              book and a line \"Проверено: ___ из N\" closing each shelf\n"
    "  duplicates  books with the same author and title (ignoring case, Ё and Е,\n"
    "              repeated spaces, and dots and commas at the ends)\n"
    "  statistics  books by shelf, genre and decade, and the 20 authors with the\n"
    "              most books\n"
    "  --shelf SHELF   only the books of this shelf (may be given again)\n"
    "  --genre GENRE   only the books of this genre (may be given again)\n"
    "  --format        text (the default), html (a page for a browser) or pdf\n"
    "                  (an A4 document to print)\n"
    "  --output FILE   write the report to FILE instead of standard output\n"
    "Exit status: 0 the report was made and all three files were read without\n"
    "problems, 1 there were problems reading or writing (listed on standard\n"
    "error), 2 the command line is wrong.\n";

}  // namespace tomewise
