// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The UTF-8 check: what a leading byte asks for, one sequence's length, and bytes fed in pieces.
#include "store/utf8_validator.h"

#include <cstdint>
#include <cstring>

namespace tomewise {

Utf8Lead Utf8LeadOf(unsigned char lead) {
    if (lead < 0x80) return {0};
    if (lead >= 0xC2 && lead <= 0xDF) return {1};
    if (lead >= 0xE0 && lead <= 0xEF) {
        return {2, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return {3, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    }
    return {};
}

std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const Utf8Lead lead = Utf8LeadOf(byte(at));
    if (lead.continuations < 0) return 0;
    const auto length = static_cast<std::size_t>(lead.continuations) + 1;
    if (length == 1) return 1;
    if (at + length > bytes.size() || byte(at + 1) < lead.low || byte(at + 1) > lead.high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

void Utf8Validator::Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (valid_ && i < bytes.size()) {
        if (pending_ == 0) {
            // Eight plain ASCII bytes at a time.
            while (i + 8 <= bytes.size()) {
                std::uint64_t word;
                std::memcpy(&word, bytes.data() + i, 8);
                if ((word & 0x8080808080808080ULL) != 0) {
                    break;
                }
                i += 8;
            }
            if (i == bytes.size()) {
                break;
            }
            const auto lead = static_cast<unsigned char>(bytes[i++]);
            if (lead < 0x80) {
                continue;
            }
            multiByte_ = true;
            const Utf8Lead opened = Utf8LeadOf(lead);
            if (opened.continuations <= 0) {
                valid_ = false;
                break;
            }
            pending_ = opened.continuations;
            low_ = opened.low;
            high_ = opened.high;
            continue;
        }
        const auto next = static_cast<unsigned char>(bytes[i++]);
        if (next < low_ || next > high_) {
            valid_ = false;
            break;
        }
        low_ = 0x80;
        high_ = 0xBF;
        --pending_;
    }
}

bool IsValidUtf8(std::string_view bytes) {
    Utf8Validator validator;
    validator.Feed(bytes);
    return validator.Valid();
}

}  // namespace tomewise
