// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/utf8_validator.h"

#include <cstdint>
#include <cstring>

namespace tomewise {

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
            low_ = 0x80;
            high_ = 0xBF;
            if (lead >= 0xC2 && lead <= 0xDF) {
                pending_ = 1;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                pending_ = 2;
                if (lead == 0xE0) low_ = 0xA0;
                if (lead == 0xED) high_ = 0x9F;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                pending_ = 3;
                if (lead == 0xF0) low_ = 0x90;
                if (lead == 0xF4) high_ = 0x8F;
            } else {
                valid_ = false;
            }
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
