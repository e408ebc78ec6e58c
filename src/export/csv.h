// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <string>
#include <string_view>

namespace tomewise {

// CSV as RFC 4180 writes it: a field holding a comma, a double quote, CR or
// LF is put in double quotes with its quotes doubled; every other field is
// written as it is. Fields are separated by commas, records end with CR LF.

// A field that is UTF-8 text already.
void AppendCsvField(std::string& out, std::string_view field);
// A field of Windows-1251 bytes, written as UTF-8: each byte goes through one
// table straight to its UTF-8 bytes.
void AppendCp1251CsvField(std::string& out, std::string_view field);
inline void AppendCsvSeparator(std::string& out) { out += ','; }
inline void EndCsvRecord(std::string& out) { out += "\r\n"; }

// Windows-1251 bytes as UTF-8 text.
std::string Cp1251ToUtf8(std::string_view bytes);

}  // namespace tomewise
