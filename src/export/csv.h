// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// How the export writes CSV: quoted text fields, bare numbers, the separator and the formula guard.
#pragma once

#include <string>
#include <string_view>

namespace tomewise {

// How the export writes CSV. Every text field is put in double quotes with
// its quotes doubled (RFC 4180), so that no spreadsheet splits it at a
// separator of its own choosing; numbers are written bare. Records end with
// CR LF.
struct CsvStyle {
    char separator = ',';
    // A text that a spreadsheet would take for a formula (it starts with
    // "=", "+", "-", "@", tab, CR or LF, after any "'") gets a leading "'",
    // as OWASP advises against CSV injection; the import removes it again.
    bool guardFormulas = true;
};

// The text starts, after any run of "'", with one of the formula triggers;
// in UTF-8 (`utf8`) their full-width forms count too.
bool NeedsFormulaGuard(std::string_view text, bool utf8);

// A text field that is UTF-8 already.
void AppendCsvField(std::string& out, std::string_view field, const CsvStyle& style);
// A text field of Windows-1251 bytes, written as UTF-8: each byte goes
// through one table straight to its UTF-8 bytes.
void AppendCp1251CsvField(std::string& out, std::string_view field, const CsvStyle& style);
inline void AppendCsvSeparator(std::string& out, const CsvStyle& style) { out += style.separator; }
inline void EndCsvRecord(std::string& out) { out += "\r\n"; }

}  // namespace tomewise
