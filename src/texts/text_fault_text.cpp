// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A text's fault as a field worded in Russian.
#include "texts/text_fault_text.h"

#include "store/catalogue_file_names.h"

namespace tomewise {

// Only NotInCp1251 uses `character`, so the other faults can leave it at its empty default;
// NotInCp1251 without it would print empty quotes. The result is a phrase without a full stop, fit
// to be the `fault` of NameUnfit.
std::string DescribeTextFault(TextFault fault, std::string_view character) {
    switch (fault) {
        case TextFault::Empty:
            return "пустой текст";
        case TextFault::InvalidUtf8:
            return "текст не в кодировке UTF-8";
        case TextFault::NotInCp1251:
            return "символа «" + std::string(character) + "» нет в кодировке Windows-1251";
        case TextFault::Separator:
            return "знак «$» нельзя: он разделяет поля в файлах каталога";
        case TextFault::LineBreak:
            return "перевод строки нельзя: каждая запись занимает одну строку";
        case TextFault::ControlCharacter:
            return "управляющий символ нельзя";
        case TextFault::TooLong:
            // The number comes from kFieldLimit, so the words follow the limit when it changes.
            return "текст длиннее " + std::to_string(kFieldLimit) + " символов";
    }
    // Catches a value outside the listed faults, so that each path returns a text.
    return "неизвестная ошибка";
}

}  // namespace tomewise
