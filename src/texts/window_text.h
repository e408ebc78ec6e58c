// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window's words: its captions and buttons, the status line's messages
// and the questions it asks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The window's words (UTF-8). The record changes' messages are
// apply_result_text.h's, what a screen reader hears beside the status line
// window_speech_text.h's, the list's column captions book_column_caption.h's.

namespace tomewise {

// The status line after a load.
inline constexpr const char* kBaseLoaded = "База загружена. Выберите действие/запись-действие.";

// The instructions of the input states, with the caption the Apply button
// takes in each.
inline constexpr const char* kEditInstruction = "Измените поля записи и нажмите 'Применить'";
inline constexpr const char* kAddInstruction = "Введите поля новой записи и нажмите 'Создать'";
inline constexpr const char* kDeleteInstruction = "Проверьте поля записи и нажмите 'Удалить'";
inline constexpr const char* kCreateCaption = "Создать";

// The question before a deletion.
inline constexpr const char* kAskDelete = "Это удалит текущую запись, продолжить?";

// A search's status line: "по вашему запросу '<query>' найдено <hits>
// книг(и). Продолжайте работу.", the query as typed.
inline constexpr const char* kSearchStatusOpening = "по вашему запросу '";
inline constexpr const char* kSearchStatusFound = "' найдено ";
inline constexpr const char* kSearchStatusClosing = " книг(и). Продолжайте работу.";
inline std::string SearchStatusText(std::string_view query, std::size_t hits) {
    return kSearchStatusOpening + std::string(query) + kSearchStatusFound + std::to_string(hits) +
           kSearchStatusClosing;
}

// The frames' captions.
inline constexpr const char* kAllRecordsCaption = "Все записи: ";
inline constexpr const char* kActiveRecordCaption = "Активная запись: ";
inline constexpr const char* kActionsCaption = "Действия: ";
// The fields' labels.
inline constexpr const char* kAuthorLabel = "Автор: ";
inline constexpr const char* kTitleLabel = "Назв.: ";
inline constexpr const char* kYearLabel = "Год издания: ";
inline constexpr const char* kGenreLabel = "Жанр: ";
inline constexpr const char* kShelfLabel = "Полка: ";
// The buttons.
inline constexpr const char* kApplyButton = "Применить";
inline constexpr const char* kEditButton = "Изменить";
inline constexpr const char* kAddButton = "Добавить";
inline constexpr const char* kDeleteButton = "Удалить";
inline constexpr const char* kFindButton = "Найти";
inline constexpr const char* kExitButton = "Выход";
inline constexpr const char* kSortButton = "Сортировать";
// The sort keys.
inline constexpr const char* kByAuthorChoice = "по Автору";
inline constexpr const char* kByTitleChoice = "по Названию";
inline constexpr const char* kByYearChoice = "по Году изд.";

// The credits, shown where the list stands until they are clicked away.
inline constexpr const char* kCredits =
    "КУРСОВАЯ РАБОТА.\n"
    "Курс: программирование на языке высокого уровня\n"
    "Руководитель: преподаватель курса\n"
    "Автор: разработчики Tomewise\n"
    "Задание: каталог домашней библиотеки\n"
    "Связь: через страницу проекта Tomewise\n"
    "            \n"
    "                            press here to continue...";

}  // namespace tomewise
