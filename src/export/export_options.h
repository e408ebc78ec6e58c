// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What the command line of tomewise-export asks for, and its help.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/error.h"

namespace tomewise {

// What the command line of tomewise-export asks for.
struct ExportOptions {
    std::filesystem::path dir = ".";              // where the three data files are
    std::optional<std::filesystem::path> output;  // standard output when empty
    bool help = false;
    bool raw = false;    // texts exactly, no guard against formulas
    bool excel = false;  // for Excel on Russian Windows: ";" and a byte-order mark
    std::string format;  // "--format NAME" as given; empty: CSV
};

// Reads "--dir DIR", "--output FILE" (also as "--dir=DIR", "--output=FILE",
// "-d DIR", "-o FILE"), "--format NAME" (or "--format=NAME", "-f NAME"), "--raw",
// "--excel" and "--help"/"-h". `args` holds the arguments after
// the program name. A command line that cannot be used gives the error of
// its first fault, naming the option or argument.
Expected<ExportOptions> ParseExportOptions(const std::vector<std::string>& args);

// True when `output` is one of the files Tomewise keeps in `dir`: the three
// data files or the backup of the book file. Names are compared after
// resolving "." and "..", and links to those files count as the files.
bool NamesCatalogueFile(const std::filesystem::path& output, const std::filesystem::path& dir);

inline constexpr const char* kExportUsageRussian =
    "Использование: tomewise-export [--dir КАТАЛОГ] [--output ФАЙЛ] [--excel] [--raw]\n"
    "       tomewise-export --format html|tellico|gcstar|goodreads [--dir КАТАЛОГ] [--output ФАЙЛ]\n"
    "Выгружает каталог книг Tomewise (bBook.tmw, bJanr.tmw, bPolka.tmw из КАТАЛОГА,\n"
    "по умолчанию из текущего) в CSV: в ФАЙЛ или на стандартный вывод. Файлы каталога\n"
    "не изменяются.\n"
    "По умолчанию - CSV по RFC 4180 в UTF-8 с запятой: каждый текст в кавычках, а перед\n"
    "текстом, который таблица приняла бы за формулу (начало с = + - @, табуляции или\n"
    "перевода строки), ставится апостроф ' (tomewise-import его снимает).\n"
    "  --excel  для Excel в русской Windows (открытие двойным щелчком): точка с запятой\n"
    "           и метка порядка байтов UTF-8 в начале файла\n"
    "  --raw    тексты в точности, без апострофа; такой файл небезопасно открывать\n"
    "           в LibreOffice Calc или Excel\n"
    "  --format html      одна страница HTML для телефона: все книги по полкам и\n"
    "                     строка поиска, работает без сети\n"
    "  --format tellico   файл .tc для Tellico: автор, название, год, жанр и полка\n"
    "                     (поле «Полка») каждой книги\n"
    "  --format gcstar    файл .gcs для GCstar (коллекция книг, полка - location)\n"
    "  --format goodreads CSV для импорта в Goodreads: Title, Author, Year Published,\n"
    "                     жанр и полка - в Private Notes; тексты без апострофа\n"
    "  --format csv       CSV, как без --format\n"
    "Код возврата: 0 - все три файла прочитаны без ошибок, 1 - при чтении или записи\n"
    "были ошибки (они выведены в стандартный поток ошибок), 2 - неверная командная строка.\n";

inline constexpr const char* kExportUsageEnglish =
    "Usage: tomewise-export [--dir DIR] [--output FILE] [--excel] [--raw]\n"
    "       tomewise-export --format html|tellico|gcstar|goodreads [--dir DIR] [--output FILE]\n"
    "Writes the Tomewise book catalogue (bBook.tmw, bJanr.tmw, bPolka.tmw in DIR, the\n"
    "current folder by default) as CSV, to FILE or to standard output. The catalogue\n"
    "files are not changed.\n"
    "By default: RFC 4180 CSV in UTF-8 with commas; every text is quoted, and a text a\n"
    "spreadsheet would take for a formula (starting with = + - @, a tab or a line\n"
    "break) gets a leading apostrophe ' (tomewise-import removes it).\n"
    "  --excel  for Excel on a Russian Windows (opened by a double click): semicolons\n"
    "           and the UTF-8 byte-order mark at the start\n"
    "  --raw    the texts exactly, no apostrophe; unsafe to open in LibreOffice Calc\n"
    "           or Excel\n"
    "  --format html      one HTML page for a phone: every book by shelf and a search\n"
    "                     box, working offline\n"
    "  --format tellico   a .tc file for Tellico: every book's author, title, year,\n"
    "                     genre and shelf (the field «Полка»)\n"
    "  --format gcstar    a .gcs file for GCstar (a book collection, the shelf as\n"
    "                     location)\n"
    "  --format goodreads a CSV for Goodreads' import: Title, Author, Year Published,\n"
    "                     the genre and shelf in Private Notes; no apostrophes\n"
    "  --format csv       the CSV, as without --format\n"
    "Exit status: 0 all three files were read without problems, 1 there were problems\n"
    "reading or writing (listed on standard error), 2 the command line is wrong.\n";

}  // namespace tomewise
