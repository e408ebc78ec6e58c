/*
 * Builds the Russian sentence for a problem met while loading a data file. DescribeProblem starts
 * with the file name, adds the line number if there is one, and puts the problem's own detail
 * between the two fixed texts that Wording picks for its kind. Nothing is kept between calls.
 */
#include <string>

#include "store/data_files.h"

namespace tomewise {

namespace {

// The sentence of a problem: what is wrong, then the detail in brackets, then
// what the load did about it.
struct ProblemWording {
    const char* what;
    // Brings its own leading comma and space, so that an empty one adds nothing to the sentence.
    const char* consequence;
};

ProblemWording Wording(LoadProblem::Kind kind) {
    using Kind = LoadProblem::Kind;
    switch (kind) {
        case Kind::MissingFile:
            return {"файл не найден", ""};
        case Kind::UnreadableFile:
            return {"файл не удалось прочитать", ""};
        case Kind::BadHeader:
            return {"в первой строке должно стоять число записей", ""};
        case Kind::CountMismatch:
            return {"число записей в первой строке не совпадает с числом строк", ", прочитаны все строки"};
        case Kind::EmptyLine:
            return {"пустая строка", ", пропущена"};
        case Kind::TooFewFields:
            return {"неверное число полей", ", недостающие поля оставлены пустыми"};
        case Kind::TooManyFields:
            return {"неверное число полей", ", лишние поля попали в последнее"};
        case Kind::GenreOutOfRange:
            return {"такого жанра нет в таблице жанров", ", название жанра оставлено пустым"};
        case Kind::ShelfOutOfRange:
            return {"такой полки нет в таблице полок", ", название полки оставлено пустым"};
        case Kind::TextCut:
            return {"слишком длинный текст", ", обрезан до 179 символов"};
        case Kind::Utf8ByteOrderMark:
            return {"файл начинается с метки UTF-8", ", а данные должны быть в кодировке Windows-1251"};
    }
    // Reached only by a value that no case names; the switch has no default, so compilers can warn
    // about a kind left out.
    return {"неизвестная ошибка", ""};
}

}  // namespace

std::string DescribeProblem(const LoadProblem& problem) {
    const ProblemWording wording = Wording(problem.kind);
    std::string text = problem.file;
    // A line of 0 or less leaves the number out, and the sentence then speaks of the file as a
    // whole.
    if (problem.line > 0) {
        text += ", строка " + std::to_string(problem.line);
    }
    text += ": ";
    text += wording.what;
    if (!problem.detail.empty()) {
        text += " (" + problem.detail + ")";
    }
    text += wording.consequence;
    return text;
}

}  // namespace tomewise
