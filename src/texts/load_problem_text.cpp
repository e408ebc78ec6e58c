// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Each problem of a load as a Russian sentence naming the file, the line and the field; the report as the box
// lists it.
#include "texts/load_problem_text.h"

#include <string_view>

#include "platform/system_error.h"
#include "store/catalogue_file_names.h"
#include "texts/system_reason.h"

namespace tomewise {

namespace {

using Kind = LoadProblem::Kind;
using Field = LoadProblem::Field;
using HeaderFault = LoadProblem::HeaderFault;

std::string N(std::int64_t value) { return std::to_string(value); }

// Title and Name share one word. None gives an empty string and not a null pointer, because Quoted
// appends the result to a std::string.
const char* FieldName(Field field) {
    switch (field) {
        case Field::Number:
            return "номер";
        case Field::Author:
            return "автор";
        case Field::Title:
        case Field::Name:
            return "название";
        case Field::Year:
            return "год";
        case Field::Genre:
            return "жанр";
        case Field::Shelf:
            return "полка";
        case Field::None:
            break;
    }
    return "";
}

std::string Quoted(Field field) { return std::string("«") + FieldName(field) + "»"; }

// Every file but the book file counts as a table. The difference matters for the first line: in
// the book file it is the number of records, in a table the highest record number counted from 0.
bool IsTable(const LoadProblem& problem) { return problem.file != kBookFileName; }

// The part in brackets for BadHeader. None gives an empty string, on which Sentence leaves the
// brackets out.
std::string HeaderDetail(const LoadProblem& problem) {
    switch (problem.header) {
        case HeaderFault::EmptyFile:
            return "файл пуст";
        case HeaderFault::EmptyLine:
            return "строка пуста";
        case HeaderFault::TooLong:
            return "строка длиннее " + std::to_string(kFieldLimit) + " символов";
        case HeaderFault::NotANumber:
            return "нет числа";
        case HeaderFault::NotWholeNumber:
            return "после числа " + N(problem.found) + " стоят другие знаки";
        case HeaderFault::None:
            break;
    }
    return {};
}

std::string CountDetail(const LoadProblem& problem) {
    const std::string read = "прочитано " + N(problem.found);
    // A negative header is quoted as it stands, for the book file and tables alike, before the
    // table's sum is tried: -5 with 3 rows read gives "в первой строке -5, прочитано 3".
    if (problem.expected < 0) {
        return "в первой строке " + N(problem.expected) + ", " + read;
    }
    // A table's header is one less than its number of rows, so both figures are shown: a header of
    // 4 with 6 rows read gives "в первой строке 4, значит строк 5, прочитано 6".
    if (IsTable(problem)) {
        return "в первой строке " + N(problem.expected) + ", значит строк " + N(problem.expected + 1) + ", " +
               read;
    }
    return "ожидалось " + N(problem.expected) + ", " + read;
}

std::string RangeDetail(const LoadProblem& problem) {
    // Here `expected` is the size of the table, not its last position: 8 gives "0..7". Zero or
    // less is worded as an empty table, which avoids a range such as "0..-1".
    const std::string range =
        problem.expected <= 0 ? "таблица пуста" : "в таблице 0.." + N(problem.expected - 1);
    return "позиция " + N(problem.found) + ", " + range;
}

// What is wrong, the detail in brackets, then what the load did about it.
std::string Sentence(const LoadProblem& problem) {
    // Joins the three parts of a sentence. An empty detail leaves no empty brackets behind, and
    // the consequence brings its own leading comma, so leaving it out needs no special case.
    auto with = [](std::string what, const std::string& detail, std::string_view consequence = {}) {
        if (!detail.empty()) {
            what += " (" + detail + ")";
        }
        return what + std::string(consequence);
    };
    switch (problem.kind) {
        case Kind::MissingFile:
            return "файл не найден";
        case Kind::UnreadableFile:
            return with("файл не удалось прочитать", SystemReason(problem.errnum));
        case Kind::NotRegularFile:
            return "это не обычный файл (канал, устройство или сокет), он не прочитан";
        case Kind::BadHeader:
            return with(IsTable(problem)
                            ? "в первой строке должен стоять наибольший номер записи, считая от 0"
                            : "в первой строке должно стоять число записей",
                        HeaderDetail(problem));
        case Kind::CountMismatch:
            // The wording follows the same table test as CountDetail, so that the sentence and the
            // figures in brackets speak of the same meaning of the first line.
            return with(IsTable(problem) ? "наибольший номер в первой строке не совпадает с числом строк"
                                         : "число записей в первой строке не совпадает с числом строк",
                        CountDetail(problem), ", прочитаны все строки");
        case Kind::EmptyLine:
            return "пустая строка, пропущена";
        case Kind::TooFewFields:
            return with("неверное число полей", N(problem.found) + " вместо " + N(problem.expected),
                        ", недостающие поля оставлены пустыми");
        case Kind::TooManyFields:
            return with("неверное число полей", N(problem.found) + " вместо " + N(problem.expected),
                        ", лишние поля попали в последнее");
        case Kind::GenreOutOfRange:
            return with("такого жанра нет в таблице жанров", RangeDetail(problem),
                        ", название жанра оставлено пустым");
        case Kind::ShelfOutOfRange:
            return with("такой полки нет в таблице полок", RangeDetail(problem),
                        ", название полки оставлено пустым");
        case Kind::TextCut:
            // `found` is given as the length of the text and kFieldLimit as what is left of it, so
            // the user sees how much was lost.
            return with("слишком длинный текст",
                        "поле " + Quoted(problem.field) + ", " + N(problem.found) + " символов",
                        ", обрезан до " + std::to_string(kFieldLimit) + " символов");
        case Kind::NumberPartlyRead:
            return with("в поле " + Quoted(problem.field) + " не только число",
                        "прочитано " + N(problem.found), ", остальное пропущено");
        case Kind::EmptyNumber:
            return "поле " + Quoted(problem.field) + " пусто, прочитано как 0";
        case Kind::Utf8ByteOrderMark:
            return "файл начинается с метки UTF-8, а данные должны быть в кодировке Windows-1251";
        case Kind::LooksLikeUtf16:
            return "файл похож на UTF-16 (так сохраняет «Юникод» в Блокноте), а ожидается Windows-1251; "
                   "прочитан как есть";
        case Kind::LooksLikeUtf8:
            return "файл похож на UTF-8, а ожидается Windows-1251; прочитан как есть";
        case Kind::CarriageReturnLineEnds:
            return "строки разделены одним символом CR (как в старых файлах Mac), а не CR LF или LF, "
                   "поэтому весь файл прочитан как одна строка";
    }
    return "неизвестная ошибка";
}

}  // namespace

std::string DescribeProblem(const LoadProblem& problem) {
    std::string text = problem.file;
    // A line of 0 or less stands for a problem without a line of its own, and then only the file
    // is named.
    if (problem.line > 0) {
        text += ", строка " + std::to_string(problem.line);
    }
    return text + ": " + Sentence(problem);
}

namespace {

// A folder without any of the three files holds no catalogue yet.
bool NoCatalogueHere(const LoadReport& report) {
    // A set of names, so that a file reported missing twice counts once. With only one or two
    // names missing, part of a catalogue is there and the advice to create a new one is not given.
    std::set<std::string> missing;
    for (const LoadProblem& problem : report.problems) {
        if (problem.kind == LoadProblem::Kind::MissingFile) missing.insert(problem.file);
    }
    return missing.size() == 3;
}

}  // namespace

std::string DescribeLoadReport(const LoadReport& report) {
    const std::size_t total = report.problems.size();
    const auto listed = static_cast<std::size_t>(kListedLoadProblems);
    std::string text;
    bool first = true;
    // The line break goes before each line except the first, so the text never ends in one and an
    // empty report gives an empty string.
    auto line = [&text, &first](const std::string& sentence) {
        if (!first) text += '\n';
        text += sentence;
        first = false;
    };
    for (std::size_t i = 0; i < total && i < listed; ++i) {
        line(DescribeProblem(report.problems[i]));
    }
    // Twelve problems give ten lines and then "... и ещё 2 проблем(ы).". The test also keeps the
    // unsigned subtraction from wrapping round on a shorter report.
    if (total > listed) {
        line("... и ещё " + std::to_string(total - listed) + " проблем(ы).");
    }
    // This looks through the whole report, not just the listed part, so the advice appears even
    // when a missing file comes after the tenth problem.
    if (NoCatalogueHere(report)) {
        line("Чтобы создать здесь новый каталог, выполните в этой папке: tomewise-tables init");
    }
    return text;
}

bool ReportedLoadProblems::Remember(const LoadReport& report) {
    bool foundNew = false;
    for (const LoadProblem& problem : report.problems) {
        // emplace stands to the left of || so that it runs for every problem; the other way round,
        // the first new one would stop the rest from being remembered, and they would count as new
        // at the next reload. Only kind and file make the key: a second row with too few fields in
        // the same file is not new.
        foundNew = known_.emplace(problem.kind, problem.file).second || foundNew;
    }
    return foundNew;
}

// Chooses among three endings: damaged data, a file held by another program, or `nothingDone`
// alone.
std::string DescribeLoadRefusal(const LoadReport& report, const std::string& nothingDone) {
    bool held = false;
    for (const LoadProblem& problem : report.problems) {
        // One problem of any other kind, a missing file included, decides the answer wherever it
        // stands in the report, even after files that were merely held.
        if (problem.kind != Kind::UnreadableFile) {
            return "каталог загружается с ошибками; исправьте их, " + nothingDone;
        }
        // Once set, `held` stays set, so one busy file among several unreadable ones is enough for
        // the advice to try again.
        held = held || problem.errnum == platform::kTextFileBusy || problem.errnum == platform::kBusy;
    }
    // Reached only when no problem was of another kind than UnreadableFile. A reason other than
    // the two busy codes, such as a lack of permission, gets no advice to repeat, since waiting
    // would not help.
    return held ? nothingDone + "; повторите, когда другая программа освободит файл" : nothingDone;
}

// Begins with the file's name and a colon, the same shape as the lines of DescribeProblem.
std::string DescribeOriginalCopy(const std::string& copyName) {
    return std::string(kBookFileName) + ": файл прочитан с ошибками, поэтому перед первой записью базы его " +
           "исходное содержимое будет сохранено в файле " + copyName + ", который программа никогда не " +
           "перезаписывает";
}

}  // namespace tomewise
