// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A field from the file made safe to print in a message, and how much of it is repeated.
#pragma once

#include <string>
#include <string_view>

namespace tomewise {

// The longest part of a field from the file that a message repeats.
inline constexpr std::size_t kMessageFieldCharacters = 60;

// A text from the file (UTF-8) made safe to print in a message: control
// characters (C0, DEL and C1) written as "\x1b", and anything after the
// first 60 characters replaced by "…", so that a huge or hostile field
// neither floods the terminal nor drives it.
std::string MessageField(std::string_view utf8);
// The same with another cut, for a message that must show a whole field.
std::string MessageField(std::string_view utf8, std::size_t characters);

}  // namespace tomewise
