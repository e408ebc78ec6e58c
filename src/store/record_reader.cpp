// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "store/record_reader.h"

#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace tomewise {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 16;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when the first block reads as UTF-16: a byte-order mark, or NUL bytes
// in most of the even or of the odd places and hardly any in the others.
bool FirstBlockLooksLikeUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return true;
    }
    std::size_t nuls[2] = {0, 0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        nuls[i & 1] += bytes[i] == '\0' ? 1 : 0;
    }
    const std::size_t half = bytes.size() / 2;
    if (half < 2) {
        return false;
    }
    for (int parity : {0, 1}) {
        if (nuls[parity] * 4 >= half && nuls[1 - parity] * 8 <= nuls[parity]) {
            return true;
        }
    }
    return false;
}

}  // namespace

RecordReader::RecordReader(int fd, std::size_t keep) : fd_(fd), keep_(keep), buffer_(kBlockSize) {}

bool RecordReader::Fill() {
    begin_ = 0;
    end_ = 0;
    while (!atEnd_) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error_ = errno;
        }
        if (got <= 0) {
            atEnd_ = true;
            break;
        }
        end_ = static_cast<std::size_t>(got);
        LookAt(std::string_view(buffer_.data(), end_));
        return true;
    }
    return false;
}

void RecordReader::LookAt(std::string_view bytes) {
    if (startOfFile_) {
        startOfFile_ = false;
        looksLikeUtf16_ = FirstBlockLooksLikeUtf16(bytes);
    }
    if (!sawLineFeed_ && std::memchr(bytes.data(), '\n', bytes.size()) != nullptr) {
        sawLineFeed_ = true;
    }
    if (!sawCarriageReturn_ && std::memchr(bytes.data(), '\r', bytes.size()) != nullptr) {
        sawCarriageReturn_ = true;
    }
    // UTF-8, checked as the standard defines it (no overlong forms, no
    // surrogates, nothing past U+10FFFF); stops at the first invalid byte.
    std::size_t i = 0;
    while (utf8Valid_ && i < bytes.size()) {
        if (utf8Pending_ == 0) {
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
            utf8MultiByte_ = true;
            utf8Low_ = 0x80;
            utf8High_ = 0xBF;
            if (lead >= 0xC2 && lead <= 0xDF) {
                utf8Pending_ = 1;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                utf8Pending_ = 2;
                if (lead == 0xE0) utf8Low_ = 0xA0;
                if (lead == 0xED) utf8High_ = 0x9F;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                utf8Pending_ = 3;
                if (lead == 0xF0) utf8Low_ = 0x90;
                if (lead == 0xF4) utf8High_ = 0x8F;
            } else {
                utf8Valid_ = false;
            }
            continue;
        }
        const auto next = static_cast<unsigned char>(bytes[i++]);
        if (next < utf8Low_ || next > utf8High_) {
            utf8Valid_ = false;
            break;
        }
        utf8Low_ = 0x80;
        utf8High_ = 0xBF;
        --utf8Pending_;
    }
}

bool RecordReader::LooksLikeUtf8() const { return utf8Valid_ && utf8MultiByte_ && utf8Pending_ == 0; }

bool RecordReader::SkipUtf8ByteOrderMark() {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (begin_ == end_ && !Fill()) {
        return false;
    }
    // A regular file's first read gives its first block whole, unless the
    // file is shorter.
    if (std::string_view(buffer_.data() + begin_, end_ - begin_).starts_with(kMark)) {
        begin_ += kMark.size();
        return true;
    }
    return false;
}

inline void RecordReader::StartField(FieldBytes& field) {
    field.spill.clear();
    field.kept = {};
    field.length = 0;
    field.digitsOnlyPastKept = true;
}

void RecordReader::Append(std::string_view bytes) {
    FieldBytes& field = fields_[fieldCount_ - 1];
    field.length += bytes.size();
    const std::size_t room = keep_ - std::min(keep_, field.spill.size());
    const std::size_t taken = std::min(room, bytes.size());
    field.spill.append(bytes.data(), taken);
    field.kept = field.spill;
    if (field.digitsOnlyPastKept) {
        field.digitsOnlyPastKept =
            std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(taken), bytes.end(), IsDigit);
    }
}

// The field's whole bytes at once, left where they are.
inline void RecordReader::Take(std::string_view bytes) {
    FieldBytes& field = fields_[fieldCount_ - 1];
    field.length = bytes.size();
    field.kept = bytes.substr(0, std::min(keep_, bytes.size()));
    if (bytes.size() > keep_) {
        field.digitsOnlyPastKept =
            std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(keep_), bytes.end(), IsDigit);
    }
}

inline void RecordReader::NextField() {
    if (fields_.size() <= fieldCount_) {
        fields_.emplace_back();
        fields_.back().spill.reserve(keep_);
    }
    StartField(fields_[fieldCount_++]);
}

void RecordReader::SplitWholeLine(std::string_view line) {
    std::size_t start = 0;
    auto separatorAt = [&](std::size_t at) {
        if (fieldCount_ == maxFields_) {
            ++separatorsInLast_;
            return;
        }
        Take(line.substr(start, at - start));
        start = at + 1;
        NextField();
    };
    std::size_t pos = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time: the places of "$" as the bits of a mask.
    const __m128i dollar = _mm_set1_epi8('$');
    // The last sixteen may reach past the line, within the buffer; the bits
    // past its end are dropped.
    const auto readable = static_cast<std::size_t>(buffer_.data() + buffer_.size() - line.data());
    for (; pos < line.size() && pos + 16 <= readable; pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + pos));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, dollar)));
        if (line.size() - pos < 16) {
            mask &= (1U << (line.size() - pos)) - 1;
        }
        while (mask != 0) {
            separatorAt(pos + static_cast<std::size_t>(std::countr_zero(mask)));
            mask &= mask - 1;
        }
    }
    pos = std::min(pos, line.size());
#endif
    for (; pos < line.size(); ++pos) {
        if (line[pos] == '$') {
            separatorAt(pos);
        }
    }
    Take(line.substr(start));
}

void RecordReader::Feed(std::string_view bytes, bool whole) {
    if (bytes.empty()) {
        return;
    }
    lineHasBytes_ = true;
    if (blank_) {
        blank_ = std::all_of(bytes.begin(), bytes.end(), IsBlank);
    }
    if (whole) {
        SplitWholeLine(bytes);
        return;
    }
    while (fieldCount_ < maxFields_) {
        const void* found = std::memchr(bytes.data(), '$', bytes.size());
        if (found == nullptr) {
            break;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        Append(bytes.substr(0, at));
        bytes.remove_prefix(at + 1);
        NextField();
    }
    if (fieldCount_ == maxFields_) {
        separatorsInLast_ += static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '$'));
    }
    Append(bytes);
}

bool RecordReader::Next(std::size_t maxFields) {
    maxFields_ = std::max<std::size_t>(maxFields, 1);
    if (fields_.empty()) {
        fields_.emplace_back();
        fields_.back().spill.reserve(keep_);
    }
    fieldCount_ = 1;
    StartField(fields_[0]);
    separatorsInLast_ = 0;
    blank_ = true;
    lineHasBytes_ = false;
    lineEnd_ = LineEnd::None;

    for (;;) {
        if (begin_ == end_ && !Fill()) {
            if (pendingCarriageReturn_) {
                pendingCarriageReturn_ = false;
                Feed("\r");
            }
            return lineHasBytes_;
        }
        const char* data = buffer_.data() + begin_;
        const std::size_t size = end_ - begin_;
        if (pendingCarriageReturn_) {
            pendingCarriageReturn_ = false;
            if (data[0] == '\n') {
                ++begin_;
                lineEnd_ = LineEnd::CrLf;
                return true;
            }
            Feed("\r");
        }
        const void* found = std::memchr(data, '\n', size);
        if (found != nullptr) {
            std::string_view line(data, static_cast<std::size_t>(static_cast<const char*>(found) - data));
            begin_ += line.size() + 1;
            lineEnd_ = LineEnd::Lf;
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
                lineEnd_ = LineEnd::CrLf;
            }
            Feed(line, /*whole=*/!lineHasBytes_);
            return true;
        }
        // The line goes on in the next block; a CR at the end of this one
        // may be the start of its line end.
        std::string_view part(data, size);
        begin_ = end_;
        if (part.ends_with('\r')) {
            part.remove_suffix(1);
            pendingCarriageReturn_ = true;
        }
        Feed(part);
        if (pendingCarriageReturn_) {
            lineHasBytes_ = true;
        }
    }
}

}  // namespace tomewise
