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

// The frames' and fields' names for a screen reader.
inline constexpr const char* kAllRecordsName = "Все записи";
inline constexpr const char* kAboutName = "Сведения о программе";
inline constexpr const char* kAuthorName = "Автор";
inline constexpr const char* kTitleName = "Назв.";
inline constexpr const char* kYearName = "Год издания";
inline constexpr const char* kGenreName = "Жанр";
inline constexpr const char* kShelfName = "Полка";
inline constexpr const char* kStatusLineName = "Строка состояния";
inline constexpr const char* kActionsName = "Действия";
inline constexpr const char* kSearchName = "Поиск";
inline constexpr const char* kSearchTextName = "Текст для поиска";
inline constexpr const char* kSortName = "Сортировка";

// The buttons of the window's boxes.
inline constexpr const char* kOkButton = "ОК";
inline constexpr const char* kRetryButton = "Повторить";

// Said before the reload message of a catalogue that is read-only, so that
// the user never loses sight of it; short, so that both fit the line.
inline constexpr const char* kReadOnlyShort = "Только чтение.";
// A book file the load could not read: "База открыта только для чтения:
// файл bBook.tmw занят другой программой, изменения не сохранятся."
inline std::string ReadOnlyBecauseOfFile(std::string_view file, bool busy) {
    return "База открыта только для чтения: файл " + std::string(file) +
           (busy ? " занят другой программой" : " не удалось прочитать") + ", изменения не сохранятся.";
}
// After the load's problems, of a file another program holds.
inline std::string FileBusyRetry(std::string_view file) {
    return "\n\nФайл " + std::string(file) +
           " занят другой программой. Когда она его освободит, нажмите «Повторить».";
}
// Followed by the folder's path.
inline constexpr const char* kFolderGonePrefix = "папки каталога больше нет (её удалили или переименовали): ";
inline constexpr const char* kAttentionPrefix = "Внимание: ";

// Another program and the book file.
inline constexpr const char* kChangedOutsideNotOverwritten =
    "Файл bBook.tmw изменён другой программой и не перезаписан";
// "<what>; книги этого окна сохранены в файле <kept>."
inline std::string WindowBooksKeptIn(std::string_view what, std::string_view kept) {
    return std::string(what) + "; книги этого окна сохранены в файле " + std::string(kept) + ".";
}
inline std::string WindowBooksNotKeptBeside(std::string_view reason) {
    return std::string(kChangedOutsideNotOverwritten) +
           "; книги этого окна не удалось сохранить рядом с ним: " + std::string(reason) +
           ". Правка есть только в этом окне.";
}
inline constexpr const char* kWindowBooksNotKeptBesideShort =
    "Файл bBook.tmw изменён другой программой и не перезаписан; книги этого окна не удалось сохранить рядом "
    "с ним.";
inline constexpr const char* kWindowBooksNotKeptNear =
    "Файл bBook.tmw изменён другой программой; книги этого окна не удалось сохранить рядом.";
inline constexpr const char* kOutsideVersionShownCommandUndone =
    "Файл bBook.tmw изменён другой программой; показана его новая версия, команда не выполнена.";
inline constexpr const char* kOutsideVersionShownEditKept =
    "Файл bBook.tmw изменён другой программой; показана его новая версия, правка окна сохранена рядом.";
inline constexpr const char* kOutsideVersionShown =
    "Файл bBook.tmw изменён другой программой. Показана его новая версия.";
inline constexpr const char* kBookFileDeletedOutside =
    "Файл bBook.tmw удалён другой программой; при выходе будет предложено записать его заново.";
// A change whose save found another program's version, which it kept.
inline std::string ChangeWithOtherVersionKept(bool deleted, std::string_view kept) {
    return std::string(deleted ? "Запись удалена" : "Запись добавлена") +
           "; версия другой программы сохранена в файле " + std::string(kept) + ".";
}

// The questions of Exit.
inline constexpr const char* kAskExitUnsaved = "Не удалось сохранить базу. Выйти без сохранения?";
inline constexpr const char* kAskRewriteDeletedBookFile =
    "Файл bBook.tmw удалён другой программой. Записать книги этого окна в новый файл bBook.tmw?";
inline constexpr const char* kAskExitWindowBooksUnsaved =
    "Книги этого окна не сохранены. Выйти без сохранения?";

// The end of a session the system ends.
inline constexpr const char* kBaseNotSavedPrefix = "База не сохранена: ";
inline std::string WindowBooksLost(std::string_view what, std::string_view reason) {
    return std::string(what) + "; книги этого окна сохранить не удалось (" + std::string(reason) +
           "), изменения окна потеряны.";
}
inline constexpr const char* kBookFileWrittenAgain =
    "Файл bBook.tmw был удалён другой программой; книги этого окна записаны в него заново.";
inline constexpr const char* kNoMemoryToLoad = "Недостаточно памяти, чтобы загрузить каталог.";
inline constexpr const char* kNoMemoryClosing =
    "Недостаточно памяти: программа закрывается, сохранённое не потеряно.";
inline constexpr const char* kNoMemoryToStart = "tomewise: Недостаточно памяти, чтобы запустить программу.\n";
inline constexpr const char* kNoDisplay =
    "Tomewise: нет графического дисплея — запустите программу в графическом сеансе или через xvfb-run. "
    "No graphical display: start Tomewise in a desktop session or with xvfb-run.";

// The first start in a new catalogue.
// "Новый каталог создан в папке <folder>; резервную копию делайте, копируя эту папку."
inline constexpr const char* kNewCatalogueOpening = "Новый каталог создан в папке ";
inline constexpr const char* kNewCatalogueClosing = "; резервную копию делайте, копируя эту папку.";

// The list's menu, its reports and their boxes.
inline constexpr const char* kListMenuName = "Действия со списком книг";
inline constexpr const char* kListMenuTitle = "Список книг";
inline constexpr const char* kPrintCommand = "Печать…";
inline constexpr const char* kSavePdfCommand = "Сохранить список в PDF…";
inline constexpr const char* kDuplicatesCommand = "Повторы…";
inline constexpr const char* kStatisticsCommand = "Статистика…";
inline constexpr const char* kTextFilter = "Текст (*.txt)";
// The names a report's file is offered under, and the dialogs' titles.
inline constexpr const char* kInventoryFileName = "Опись";
inline constexpr const char* kDuplicatesFileName = "Повторы";
inline constexpr const char* kStatisticsFileName = "Статистика";
inline constexpr const char* kDuplicatesDialogTitle = "Повторы";
inline constexpr const char* kStatisticsDialogTitle = "Статистика";
inline constexpr const char* kSavePdfTitle = "Сохранить список в PDF";
inline constexpr const char* kSaveReportTitle = "Сохранить отчёт";
inline constexpr const char* kReportTextName = "Текст отчёта";
inline constexpr const char* kSaveButton = "Сохранить…";
inline constexpr const char* kPrintButton = "Печать…";
inline constexpr const char* kCloseButton = "Закрыть";
// Printing and saving a report.
inline constexpr const char* kPrintFontMissing =
    "Не найден шрифт DejaVu Sans, которым печатается отчёт (в Debian он в пакете fonts-dejavu-core).";
inline constexpr const char* kPrintNotStarted = "Не удалось начать печать: принтер не принял задание.";
inline constexpr const char* kReportNotSavedPrefix = "Отчёт не сохранён: ";
inline constexpr const char* kReportIsCatalogueFile = " - файл каталога, его нельзя заменить отчётом.";
inline std::string PdfNotMade(std::string_view why) {
    return "Не удалось составить PDF: " + std::string(why) + ".";
}
inline constexpr const char* kReportNotSavedInFilePrefix = "Отчёт не сохранён в файл ";

}  // namespace tomewise
