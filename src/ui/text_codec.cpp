// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Catalogue text to and from what the window shows, and the core's UTF-8 messages.
#include "ui/text_codec.h"

#include "store/cp1251.h"

namespace tomewise::ui {

// Converts between the window's QString and byte strings, with UTF-16 as the step between for
// Windows-1251. UTF-8 input is read by its length, not to a terminating null.
QString FromCp1251(std::string_view bytes) { return QString::fromStdU16String(DecodeCp1251(bytes)); }

std::optional<std::string> ToCp1251(const QString& text) { return EncodeCp1251(text.toStdU16String()); }

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tomewise::ui
