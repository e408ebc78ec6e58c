// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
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
};

// Reads "--dir DIR", "--output FILE" (also as "--dir=DIR", "--output=FILE",
// "-d DIR", "-o FILE") and "--help"/"-h". `args` holds the arguments after
// the program name. A command line that cannot be used gives the error of
// its first fault, naming the option or argument.
Expected<ExportOptions> ParseExportOptions(const std::vector<std::string>& args);

// True when `output` is one of the files Tomewise keeps in `dir`: the three
// data files or the backup of the book file. Names are compared after
// resolving "." and "..", and links to those files count as the files.
bool NamesCatalogueFile(const std::filesystem::path& output, const std::filesystem::path& dir);

inline constexpr const char* kExportUsage =
    "Использование: tomewise-export [--dir КАТАЛОГ] [--output ФАЙЛ]\n"
    "Выгружает каталог книг Tomewise (bBook.tmw, bJanr.tmw, bPolka.tmw из КАТАЛОГА,\n"
    "по умолчанию из текущего) в CSV в кодировке UTF-8: в ФАЙЛ или на стандартный вывод.\n"
    "Файлы каталога не изменяются.\n"
    "Код возврата: 0 - все три файла прочитаны без ошибок, 1 - при чтении или записи\n"
    "были ошибки (они выведены в стандартный поток ошибок), 2 - неверная командная строка.\n";

}  // namespace tomewise
