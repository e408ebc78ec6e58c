// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// CSV fields written quoted, Windows-1251 turned into UTF-8 by table, and the formula guard.
#include "csv.h"

#include <array>
#include <cstring>

#include "export/formula_trigger.h"
#include "store/cp1251.h"

namespace tomewise {

namespace {

// The UTF-8 form of every Windows-1251 byte: one to three bytes, kept in a
// slot of four with the length in the last byte.
using Utf8Slot = std::array<char, 4>;

std::array<Utf8Slot, 256> MakeUtf8Table() {
    std::array<Utf8Slot, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        // Every character of Windows-1251 lies below U+10000.
        const char32_t c = Cp1251ToUnicode(static_cast<unsigned char>(byte));
        Utf8Slot& slot = table[static_cast<std::size_t>(byte)];
        if (c < 0x80) {
            slot = {static_cast<char>(c), 0, 0, 1};
        } else if (c < 0x800) {
            slot = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0, 2};
        } else {
            slot = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F)), 3};
        }
    }
    return table;
}

const std::array<Utf8Slot, 256>& Utf8Table() {
    static const std::array<Utf8Slot, 256> table = MakeUtf8Table();
    return table;
}

// Appends the UTF-8 form of bytes, doubling each double quote when asked.
void AppendAsUtf8(std::string& out, std::string_view bytes, bool doubleQuotes) {
    const std::array<Utf8Slot, 256>& table = Utf8Table();
    const std::size_t start = out.size();
    // Room for the longest form (and the spare bytes of the last copy, a
    // doubled quote being two bytes), trimmed to what was written.
    out.resize(start + bytes.size() * 3 + 1);
    char* at = out.data() + start;
    for (char byte : bytes) {
        if (doubleQuotes && byte == '"') *at++ = '"';
        const Utf8Slot& slot = table[static_cast<unsigned char>(byte)];
        std::memcpy(at, slot.data(), 3);
        at += slot[3];
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

}  // namespace

bool NeedsFormulaGuard(std::string_view text, bool utf8) {
    const std::size_t start = text.find_first_not_of('\'');
    if (start == std::string_view::npos) {
        return false;
    }
    return StartsWithFormulaTrigger(text.substr(start), utf8);
}

void AppendCsvField(std::string& out, std::string_view field, const CsvStyle& style) {
    out += '"';
    if (style.guardFormulas && NeedsFormulaGuard(field, true)) {
        out += '\'';
    }
    for (char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void AppendCp1251CsvField(std::string& out, std::string_view field, const CsvStyle& style) {
    // The triggers, quotes and separators are ASCII, the same in both encodings.
    out += '"';
    if (style.guardFormulas && NeedsFormulaGuard(field, false)) {
        out += '\'';
    }
    AppendAsUtf8(out, field, true);
    out += '"';
}

}  // namespace tomewise
