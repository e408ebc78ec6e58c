// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What keeps a text from going into a data file as one field, and the text made into a field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tomewise {

// What keeps a text from going into a data file as one field.
enum class TextFault {
    Empty,             // nothing at all
    InvalidUtf8,       // the text given is not UTF-8
    NotInCp1251,       // a character Windows-1251 has no byte for
    Separator,         // a "$", which would split the field
    LineBreak,         // a CR or an LF, which would end the record
    ControlCharacter,  // another control character, invisible in the window
    TooLong,           // more than the 179 characters a field keeps
};

// A text from the user (UTF-8) as the Windows-1251 bytes of one field, or
// the first fault found in it.
struct FieldText {
    std::optional<TextFault> fault;
    std::string bytes;      // Windows-1251, when there is no fault
    std::string character;  // the offending character (UTF-8), for NotInCp1251
};
FieldText MakeFieldText(std::string_view utf8, bool emptyAllowed);

// What a field is held to. The one rule of what may stand in a field, for
// the window and the tools alike; they differ only in how much they ask.
enum class FieldRule {
    // What would break the data file's lines: a "$" or a CR or LF. The
    // window's Apply asks only this: its line edits keep a text within the
    // field's length, and a control character it was given is stored as it is.
    LineShape,
    // Also no other control character (a tab is kept) and at most
    // kFieldLimit bytes: the texts the tools are given, which nothing else
    // has held.
    Strict,
};

// The fault of Windows-1251 bytes meant for one field, if any: the first
// character `rule` refuses, then (Strict) the length. Empty is not checked
// here.
std::optional<TextFault> CheckFieldBytes(std::string_view cp1251, FieldRule rule);

}  // namespace tomewise
