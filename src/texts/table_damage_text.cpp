// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Each kind of damage to a genre or shelf table, worded in Russian.
#include "texts/table_damage_text.h"

namespace tomewise {

// Gives a bare phrase with no file name, line number or full stop, so it can be set after a place
// such as the one TableLinePlace words. Only NameTooLong and CountMismatch read the numbers in
// `damage`; for the other kinds they do not affect the text.
std::string DescribeTableDamage(const TableDamage& damage) {
    using Kind = TableDamage::Kind;
    // There is no `default`, which lets a compiler that checks enum switches point out a kind
    // added later without words.
    switch (damage.kind) {
        case Kind::ByteOrderMark:
            return "файл начинается с метки UTF-8, а должен быть в кодировке Windows-1251";
        case Kind::Empty:
            return "файл пуст";
        case Kind::BadHeader:
            return "в первой строке должна стоять наибольшая позиция таблицы";
        case Kind::EmptyLine:
            return "пустая строка";
        case Kind::NoSeparator:
            return "нет знака «$» между номером и названием";
        // Here `expected` holds the longest length allowed, not a count of entries, and `found` is
        // not shown.
        case Kind::NameTooLong:
            return "название длиннее " + std::to_string(damage.expected) + " символов";
        // With 12 expected and 10 found this ends in "должно быть 12, а их 10".
        case Kind::CountMismatch:
            return "по первой строке записей должно быть " + std::to_string(damage.expected) + ", а их " +
                   std::to_string(damage.found);
        case Kind::LooksLikeUtf16:
            return "файл записан не в кодировке Windows-1251 (похоже, в UTF-16): пересохраните его в "
                   "Windows-1251";
        case Kind::LooksLikeUtf8:
            return "файл записан не в кодировке Windows-1251 (похоже, в UTF-8): пересохраните его в "
                   "Windows-1251";
        case Kind::CarriageReturnLineEnds:
            return "строки разделены одним символом CR, а не CR LF или LF";
        case Kind::Unexpected:
            break;
    }
    // Reached by Unexpected and by a value outside the enum; without this return such a value
    // would run off the end of the function, which is undefined behaviour.
    return "неизвестное повреждение";
}

}  // namespace tomewise
