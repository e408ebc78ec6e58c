// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The status-line messages of the record changes, in Russian, and `DescribeApplyResult`.
#pragma once

#include <string>

#include "ops/record_changes.h"

// Status-line messages of the record changes (UTF-8). The error messages have
// two spaces after the exclamation mark.

namespace tomewise {

inline constexpr const char* kMsgChanged = "Запись успешно изменена. Продолжайте работу.";
inline constexpr const char* kMsgAdded = "Запись успешно добавлена. Продолжайте работу.";
inline constexpr const char* kMsgDeleted = "Запись успешно удалена. Продолжайте работу.";

inline constexpr const char* kMsgSelectRecordFirst =
    "Была допущена ошибка: сначала выберите запись в списке!  Продолжайте работу.";
inline constexpr const char* kMsgFieldsEmpty =
    "Была допущена ошибка: поля не могут быть пустыми!  Продолжайте работу.";
inline constexpr const char* kMsgFieldsHoldSeparator =
    "Была допущена ошибка: поля не могут содержать символ '$' или перевод строки!  Продолжайте работу.";
inline constexpr const char* kMsgFieldsUnencodable =
    "Была допущена ошибка: поля содержат символы, которых нет в кодировке базы!  Продолжайте работу.";
inline constexpr const char* kMsgPickGenreAndShelf =
    "Была допущена ошибка: выберите жанр и полку из списков!  Продолжайте работу.";

// Followed by the reason the save failed.
inline constexpr const char* kMsgSaveFailedPrefix = "Не удалось сохранить базу: ";

// The message of a change whose save had to rewrite the book file in place,
// since no new file can be made in the folder; short enough for the status
// line to show it whole.
inline constexpr const char* kMsgAddedWithoutBackup =
    "Запись добавлена, но резервной копии нет: в папке нельзя создавать файлы, база перезаписана на месте.";
inline constexpr const char* kMsgDeletedWithoutBackup =
    "Запись удалена, но резервной копии нет: в папке нельзя создавать файлы, база перезаписана на месте.";

// The status-line message of what ApplyChange did: its kind's message (with
// the note of a save made in place), or, when the save failed, kMsgSaveFailedPrefix
// and the reason. Empty when it did nothing.
std::string DescribeApplyResult(const ApplyResult& result);

}  // namespace tomewise
