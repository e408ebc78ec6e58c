// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The reports' words put together (UTF-8), the same in every format, and
// the catalogue's texts as UTF-8; the words themselves are
// texts/report_text.h's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "report/report_model.h"
#include "store/catalogue.h"
#include "store/cp1251.h"
#include "texts/report_words_text.h"

namespace tomewise {

// Windows-1251 bytes as UTF-8.
std::string Utf8Of(std::string_view cp1251);

// "1 книга", "3 книги", "5 книг"; likewise shelves and groups.
std::string Books(std::int64_t count);
std::string Shelves(std::int64_t count);
std::string Groups(std::int64_t count);

// The report's title: "Опись книг по полкам", "Повторы", "Статистика".
std::string_view ReportTitle(ReportKind kind);

// A shelf's name (UTF-8) as the inventory heads it; the books on no shelf
// of the table have a name of their own.
std::string ShelfName(const Catalogue& catalogue, std::int32_t position);
std::string GenreName(const Catalogue& catalogue, std::int32_t position);
// "1980-е", or "год не указан" for kYearUnknown.
std::string DecadeName(std::int32_t decade);

// "Полка «Кабинет»: 3 книги".
std::string ShelfHeading(const Catalogue& catalogue, const ShelfBooks& shelf);
// "Проверено: ___ из 3".
std::string CheckedLine(std::size_t books);
// "Толстой Л. Н. — Война и мир: 2 книги", after the group's first book.
std::string GroupHeading(const Catalogue& catalogue, const DuplicateGroup& group);
// The first line of a report: "Опись книг по полкам: 2 полки, 5 книг",
// "Повторы: 1 группа, 2 книги", "Статистика: 5 книг".
std::string ReportSummary(const Report& report);

// One of the statistics' four counts, with its heading and label.
enum class CountTable { Shelves, Genres, Decades, Authors };
inline constexpr CountTable kCountTables[] = {CountTable::Shelves, CountTable::Genres, CountTable::Decades,
                                              CountTable::Authors};
std::string_view CountTableHeading(CountTable table);
const std::vector<Count>& CountsOf(const Statistics& statistics, CountTable table);
std::string CountLabel(const Catalogue& catalogue, CountTable table, const Count& count);

}  // namespace tomewise
