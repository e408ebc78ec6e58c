// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Texts from the user made into one field's Windows-1251 bytes, and the one rule of what a field may hold.
#include "store/field_text.h"

#include "store/catalogue_file_names.h"
#include "store/text_encoding.h"

namespace tomewise {

// Turns a UTF-8 text into checked Windows-1251 bytes for one field. MakeFieldText converts first
// and passes the result to CheckFieldBytes, which also takes bytes directly. Both stop at the
// first fault.
std::optional<TextFault> CheckFieldBytes(std::string_view cp1251, FieldRule rule) {
    const bool strict = rule == FieldRule::Strict;
    for (char c : cp1251) {
        if (c == '$') {
            return TextFault::Separator;
        }
        if (c == '\r' || c == '\n') {
            return TextFault::LineBreak;
        }
        // Plain char may be signed, and a byte such as 0xC0 would then be negative and pass for a
        // control character below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (strict && ((byte < 0x20 && c != '\t') || byte == 0x7F)) {
            return TextFault::ControlCharacter;
        }
    }
    // Comes after the loop, so 200 bytes with a "$" among them give Separator, not TooLong.
    if (strict && cp1251.size() > kFieldLimit) {
        return TextFault::TooLong;
    }
    return std::nullopt;
}

FieldText MakeFieldText(std::string_view utf8, bool emptyAllowed) {
    FieldText text;
    if (utf8.empty() && !emptyAllowed) {
        text.fault = TextFault::Empty;
        return text;
    }
    Cp1251Text converted = Utf8ToCp1251(utf8);
    switch (converted.status) {
        case Cp1251Text::Status::Ok:
            break;
        case Cp1251Text::Status::InvalidUtf8:
            text.fault = TextFault::InvalidUtf8;
            return text;
        case Cp1251Text::Status::NotInCp1251:
            text.fault = TextFault::NotInCp1251;
            text.character = std::move(converted.character);
            return text;
    }
    // The length is judged after conversion: 100 Cyrillic letters take 200 bytes in UTF-8 but 100
    // here, so they fit.
    text.fault = CheckFieldBytes(converted.bytes, FieldRule::Strict);
    if (!text.fault) {
        text.bytes = std::move(converted.bytes);
    }
    return text;
}

}  // namespace tomewise
