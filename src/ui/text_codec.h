// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Catalogue text (Windows-1251) as the window shows it and back, and UTF-8 messages.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace tomewise::ui {

// Catalogue text (Windows-1251 bytes) as the window shows it.
QString FromCp1251(std::string_view bytes);

// Window text as catalogue bytes; empty when a character has no place in
// Windows-1251.
std::optional<std::string> ToCp1251(const QString& text);

// The core's own messages are UTF-8.
QString FromUtf8(std::string_view text);

}  // namespace tomewise::ui
