// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What tomewise-import says: its refusals, warnings and the summary it prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "texts/export_text.h"
#include "texts/tool_text.h"

// The import's words (UTF-8). The pieces that a message is put together from
// are joined here, so that each message is written once; the callers hand in
// what it names (a file's name, a row, a field already made fit for a message).

namespace tomewise {

// Ends every refusal of the import: the catalogue is left as it was.
inline constexpr std::string_view kNothingImported = "ничего не импортировано";

// "<what>; ничего не импортировано".
inline std::string NothingImported(std::string_view what) {
    return std::string(what) + "; " + std::string(kNothingImported);
}

// Where in the file: "<file>, строка <row>".
inline std::string AtFileRow(std::string_view file, std::size_t row) {
    return std::string(file) + ", строка " + std::to_string(row);
}

// "строка <row>", as a place inside a file.
inline std::string RowPlace(std::size_t row) { return "строка " + std::to_string(row); }

// A fault of a row's field: "<file>, строка 5, столбец «Год»: <reason>".
inline std::string FieldFaultLine(std::string_view file, std::size_t row, std::string_view column,
                                  std::string_view reason) {
    return AtFileRow(file, row) + ", столбец «" + std::string(column) + "»: " + std::string(reason);
}

// "и ещё N": the faults or changes beyond those listed.
inline std::string AndMore(std::size_t count) { return "и ещё " + std::to_string(count); }

inline constexpr const char* kAddMissingAdvice =
    "недостающие жанры и полки добавляет tomewise-tables add genre|shelf НАЗВАНИЕ или импорт с "
    "--add-missing";

// The last line of a refusal for faulty rows.
inline std::string FaultCountLine(std::size_t faults) {
    return NothingImported("ошибок: " + std::to_string(faults));
}

inline std::string FileReadInEncoding(std::string_view encoding) {
    return "файл прочитан в кодировке " + std::string(encoding);
}

inline constexpr const char* kNoHeaderRow = "в файле нет строки заголовка с названиями столбцов";

// The Russian names a CSV header may give a column beside its caption.
inline constexpr std::string_view kIdColumnName = "Номер";
inline constexpr std::string_view kAuthorColumnName = "Автор";
inline constexpr std::string_view kAuthorsColumnName = "Авторы";
inline constexpr std::string_view kTitleColumnName = "Заглавие";
inline constexpr std::string_view kYearColumnName = "Год";
inline constexpr std::string_view kGenreColumnName = "Жанр";

// The header and the rows of the catalogue's own CSV.
inline std::string ColumnTwice(std::string_view caption) {
    return "столбец «" + std::string(caption) + "» указан дважды";
}
inline std::string KnownColumns(std::string_view accepted) {
    return "известные столбцы: " + std::string(accepted);
}
inline std::string UnknownColumns(std::string_view unknown, std::string_view accepted) {
    return "неизвестные столбцы: " + std::string(unknown) + "; " + KnownColumns(accepted);
}
inline std::string UnknownColumnsSkipped(std::string_view unknown, std::string_view accepted) {
    return "неизвестные столбцы пропущены: " + std::string(unknown) + "; " + KnownColumns(accepted);
}
inline std::string HeaderLacksColumns(std::string_view missing, std::string_view accepted) {
    return "в заголовке нет столбцов: " + std::string(missing) + "; " + KnownColumns(accepted);
}
inline constexpr const char* kRowLacksField = "в строке нет этого поля";
inline constexpr const char* kFieldEmpty = "пусто";
inline std::string NameNotInTable(std::string_view name, std::string_view tableFile) {
    return "«" + std::string(name) + "» нет в " + std::string(tableFile);
}
inline std::string MoreFieldsThanColumns(std::size_t columns) {
    return "в строке больше полей, чем столбцов в заголовке (" + std::to_string(columns) + ")";
}
inline std::string CaptionlessColumnFilled(std::string_view accepted) {
    return "столбец без названия заполнен; " + KnownColumns(accepted);
}
inline std::string CaptionlessColumnSkipped(std::string_view position, std::size_t row,
                                            std::string_view accepted) {
    return "столбец " + std::string(position) + " без названия заполнен (строка " + std::to_string(row) +
           ") и пропущен; " + KnownColumns(accepted);
}
inline std::string YearNotNumber(std::string_view field) {
    return "год должен быть целым числом, а не «" + std::string(field) + "»";
}
// A row whose text was replaced: "строка 5: «Müller» → «Muller»".
inline std::string RowChanges(std::size_t row, std::string_view changes) {
    return RowPlace(row) + ": " + std::string(changes);
}

// Another program's file: what it holds that the catalogue does not keep.
inline constexpr std::string_view kLeftBehindIsbn = "ISBN";
inline constexpr std::string_view kLeftBehindRatings = "оценки";
inline constexpr std::string_view kLeftBehindReadDates = "даты чтения";
inline constexpr std::string_view kLeftBehindReviews = "отзывы и заметки";
inline constexpr std::string_view kLeftBehindSeries = "серии";
inline constexpr std::string_view kLeftBehindPublisher = "издательство";
inline constexpr std::string_view kLeftBehindCovers = "обложки";
inline constexpr std::string_view kLeftBehindLoans = "выдача";
inline constexpr std::string_view kLeftBehindLists = "списки и метки";
// "книги" after a count ending in one (but not eleven), "книг" otherwise.
inline std::string_view BooksWord(std::size_t count) {
    return count % 10 == 1 && count % 100 != 11 ? "книги" : "книг";
}
// One item of "не перенесено: ISBN у 312 книг, оценки у 298 книг": `first`
// for the first item.
inline std::string LeftBehindItem(bool first, std::string_view what, std::size_t count) {
    return std::string(first ? "не перенесено: " : ", ") + std::string(what) + " у " + std::to_string(count) +
           " " + std::string(BooksWord(count));
}
inline std::string SourceHeaderLacksColumns(std::string_view source, std::string_view missing) {
    return "в заголовке нет столбцов " + std::string(source) + ": " + std::string(missing);
}
// The captions of another program's genre when it has none, and of the shelf.
inline constexpr const char* kGenreCaption = "жанр";
inline constexpr const char* kShelfCaption = "полка";

// The encoding of the file.
inline std::string FileNotInEncoding(std::string_view encoding, std::size_t line) {
    return "файл не в кодировке " + std::string(encoding) + ": строка файла " + std::to_string(line);
}
inline std::string AtByte(std::string_view hex) { return ", байт " + std::string(hex); }
inline constexpr std::string_view kSaveAdvice =
    "; сохраните его в UTF-8 или Windows-1251 (или укажите --encoding)";
inline std::string EncodingUnsure(std::string_view verdict) {
    return "не удалось надёжно определить кодировку файла" +
           (verdict.empty() ? std::string() : " (похоже на " + std::string(verdict) + ")") +
           "; сохраните его в UTF-8 или Windows-1251 или укажите --encoding";
}
inline std::string ZeroByteInFile(std::size_t line, std::string_view encoding) {
    return "в файле нулевой байт (NUL), какого не бывает в тексте: строка файла " + std::to_string(line) +
           ", " + FileReadInEncoding(encoding) + std::string(kSaveAdvice);
}

// The CSV reader.
inline constexpr const char* kQuoteNotClosed = "кавычка не закрыта до конца файла";
inline constexpr const char* kAfterClosingQuote =
    "после закрывающей кавычки должен стоять разделитель или конец строки";

// XML, as the safe parser refuses it.
inline std::string XmlTooDeep(std::size_t depth) {
    return "элементы вложены глубже " + std::to_string(depth) + " уровней";
}
inline constexpr const char* kXmlInternalDtd =
    "объявление типа документа (DTD) с внутренними объявлениями не принимается";
inline std::string XmlEntityDeclared(std::string_view name) {
    return "объявление сущности «" + std::string(name) + "» не принимается: сущности не раскрываются";
}
inline std::string XmlUnknownEntity(std::string_view name) {
    return "ссылка на неизвестную сущность «&" + std::string(name) + ";»";
}
inline constexpr const char* kXmlExternalEntity = "внешние сущности не загружаются";
inline constexpr const char* kXmlNoElements = "в файле нет ни одного элемента XML";
inline constexpr const char* kXmlInvalidToken = "недопустимый знак разметки";
inline constexpr const char* kXmlUnclosedToken = "разметка не закрыта до конца файла";
inline constexpr const char* kXmlPartialChar = "неполный символ";
inline constexpr const char* kXmlTagMismatch = "закрывающий тег не соответствует открытому элементу";
inline constexpr const char* kXmlDuplicateAttribute = "атрибут указан дважды";
inline constexpr const char* kXmlJunkAfterRoot = "текст после корневого элемента";
inline constexpr const char* kXmlEntityReference = "ссылка на сущность, которая не раскрывается";
inline constexpr const char* kXmlBadCharReference = "ссылка на недопустимый символ";
inline constexpr const char* kXmlMisplacedDeclaration = "объявление XML не в начале файла";
inline constexpr const char* kXmlUnknownEncoding = "неизвестная кодировка в объявлении XML";
inline constexpr const char* kXmlIncorrectEncoding = "текст не в объявленной кодировке";
inline constexpr const char* kXmlUnclosedCdata = "раздел CDATA не закрыт";
inline constexpr const char* kXmlUnboundPrefix = "префикс пространства имён не объявлен";
inline constexpr const char* kXmlBadDeclaration = "неверное объявление XML";
inline constexpr const char* kXmlSyntax = "ошибка синтаксиса XML";
// "строка 3, столбец 7" of an XML file.
inline std::string XmlPlace(std::size_t line, std::size_t column) {
    return RowPlace(line) + ", столбец " + std::to_string(column);
}
inline std::string InXmlElement(std::string_view element) {
    return " (в элементе <" + std::string(element) + ">)";
}

// Tellico's and GCstar's files.
inline constexpr const char* kTellicoNoCollection = "в файле Tellico нет коллекции (элемента <collection>)";
inline std::string XmlRootNotKnown(std::string_view root) {
    return "корневой элемент <" + std::string(root) + "> — это не файл Tellico и не GCstar";
}
inline std::string NotFileOf(std::string_view source) { return "это не файл " + std::string(source); }
inline std::string XmlRootOfOther(std::string_view source, std::string_view root) {
    return NotFileOf(source) + ": корневой элемент <" + std::string(root) + ">";
}
inline std::string TellicoSyntaxUnsupported(std::string_view version) {
    return "версия разметки Tellico «" + std::string(version) +
           "» не поддерживается (поддерживаются 11 и 12)";
}
inline std::string GcstarNotBooks(std::string_view type) {
    return "коллекция GCstar «" + std::string(type) + "» — не книги; переносятся только книги (GCbooks)";
}
inline constexpr const char* kTellicoTwoCollections = "в файле Tellico больше одной коллекции";
inline std::string TellicoNotBooks(std::string_view type) {
    return "коллекция Tellico типа " + std::string(type) + " — не книги; переносятся только книги (тип 2)";
}
inline std::string ZipNotFileOf(std::string_view source) { return "архив zip — " + NotFileOf(source); }

// A member of a zip archive.
inline constexpr const char* kNotZip = "файл не читается как архив zip";
inline std::string ZipLacksFile(std::string_view name) { return "в архиве нет файла " + std::string(name); }
inline std::string ZipSizeUnknown(std::string_view name) {
    return "размер файла " + std::string(name) + " в архиве не указан";
}
inline std::string ZipMemberIs(std::string_view name, std::string_view what) {
    return "файл " + std::string(name) + " в архиве " + std::string(what);
}
inline constexpr const char* kZipEncrypted = "зашифрован";
inline constexpr const char* kZipNotUnpacked = "не распаковывается";
inline constexpr const char* kZipDamaged = "повреждён (не сходится длина или контрольная сумма)";
inline constexpr const char* kZipLonger = "длиннее, чем указано";
inline constexpr const char* kZipShorter = "короче, чем указано";
inline std::string ZipTooLarge(std::string_view name, std::uint64_t limitMib, std::uint64_t size) {
    return ZipMemberIs(name,
                       "больше " + std::to_string(limitMib) + " МиБ (" + std::to_string(size) + " байт)");
}

// The summary tomewise-import prints.
inline std::string SourceLine(std::string_view source) { return "Источник: " + std::string(source) + '\n'; }
inline std::string FileEncodingLine(std::string_view encoding) {
    return "Кодировка файла: " + std::string(encoding) + '\n';
}
inline std::string TransliteratedLine(std::size_t books) {
    return "Текст не из Windows-1251 заменён (книг: " + std::to_string(books) + "):\n";
}
inline std::string ExistingLine(std::size_t existing, bool skipped) {
    return "Уже в каталоге: " + std::to_string(existing) +
           (skipped ? " (пропущены)" : " (добавлены ещё раз; --skip-existing их пропускает)") + '\n';
}
inline std::string KeptIds(std::size_t kept) {
    return " (номеров из файла сохранено: " + std::to_string(kept) + ")";
}
inline constexpr const char* kSummaryEndDryRun = ". Каталог не изменён.\n";

// The command line of tomewise-import.
inline constexpr const char* kNoCsvFile = "не указан файл CSV";
inline constexpr const char* kOneCsvFile = "нужен ровно один файл CSV";
inline std::string UnknownEncoding(std::string_view name) {
    return "неизвестная кодировка «" + std::string(name) +
           "»; подходят UTF-8, UTF-16LE, UTF-16BE, Windows-1251, KOI8-R, CP866";
}
inline std::string UnknownSource(std::string_view name, std::string_view names) {
    return "неизвестный источник «" + std::string(name) + "»; подходят " + std::string(names);
}

}  // namespace tomewise
