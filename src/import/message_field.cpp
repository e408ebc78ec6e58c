// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A field from the file made safe to repeat in a message: controls escaped, length cut.
#include "import/message_field.h"

namespace tomewise {

namespace {

// Always writes two digits from the low eight bits, high half first: 0x1B becomes "\x1b".
void AppendEscaped(std::string& out, unsigned code) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[(code >> 4) & 15];
    out += kDigits[code & 15];
}

}  // namespace

std::string MessageField(std::string_view utf8) { return MessageField(utf8, kMessageFieldCharacters); }

std::string MessageField(std::string_view utf8, std::size_t limit) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        if (characters == limit) {
            out += "…";
            break;
        }
        const auto lead = static_cast<unsigned char>(utf8[at]);
        std::size_t length = 1;
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        length = std::min(length, utf8.size() - at);
        // Control characters, and a stray byte that is no text, are shown, never sent.
        const bool control = lead < 0x20 || lead == 0x7F || (lead >= 0x80 && lead < 0xC0);
        if (control) {
            AppendEscaped(out, lead);
        } else if (lead == 0xC2 && length == 2 && static_cast<unsigned char>(utf8[at + 1]) < 0xA0) {
            AppendEscaped(out, static_cast<unsigned char>(utf8[at + 1]));  // C1
        } else {
            out.append(utf8.substr(at, length));
        }
        at += length;
        ++characters;
    }
    return out;
}

}  // namespace tomewise
