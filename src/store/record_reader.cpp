// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The line scan of a load: blocks read, separators and line ends found, lines split into fields.
//
// Its divisions, in order:
//   scans: the places of "$" and LF among 64 bytes, in plain integers and with AVX2.
//   the look: whether the first block reads as UTF-16, the UTF-8 check, the byte-order mark.
//   reading: the buffer filled block by block from the file.
//   fields: the first bytes of a field kept, its whole length counted.
//   the index: the places in the buffer, on the processor's code path or its portable twin.
//   lines: a buffered line split into fields, `Next`, and a long line read piece by piece.
#include "store/record_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/system_error.h"
#include "store/builtins.h"
#include "store/code_paths.h"

#if defined(TOMEWISE_X86_KERNELS)
#include <immintrin.h>
#endif

namespace tomewise {

namespace {

// Lines are scanned this many bytes at a time; the buffer has room for a
// whole scan past its last byte.
constexpr std::size_t kScanWidth = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The places of "$" and of LF among 64 bytes, as the bits of two masks
// (bit i for byte i).
struct ScanMasks {
    std::uint64_t separators;
    std::uint64_t lineFeeds;
};

// Eight bytes at a time in plain integers: a byte equal to the pattern's
// becomes zero, and the zero bytes' high bits are gathered into one byte.
struct PortableScan {
    static std::uint64_t Matches(std::uint64_t word, std::uint64_t pattern) {
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        const std::uint64_t x = word ^ pattern;
        const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);  // 0x80 where equal
        return ((zero >> 7) * 0x0102040810204080ULL) >> 56;
    }
    TOMEWISE_ALWAYS_INLINE static ScanMasks Scan(const char* bytes) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        ScanMasks masks{0, 0};
        for (std::size_t i = 0; i < 8; ++i) {
            std::uint64_t loaded;
            std::memcpy(&loaded, bytes + 8 * i, 8);
            const std::uint64_t word = LittleEndianWord(loaded);
            masks.separators |= Matches(word, kOnes * '$') << (8 * i);
            masks.lineFeeds |= Matches(word, kOnes * '\n') << (8 * i);
        }
        return masks;
    }
};

#if defined(TOMEWISE_X86_KERNELS)
struct Avx2Scan {
    TOMEWISE_TARGET("avx2") static std::uint64_t Matches(__m256i low, __m256i high, char c) {
        const __m256i pattern = _mm256_set1_epi8(c);
        const auto lowBits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, pattern)));
        const auto highBits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, pattern)));
        return std::uint64_t{lowBits} | (std::uint64_t{highBits} << 32);
    }
    TOMEWISE_TARGET("avx2") static ScanMasks Scan(const char* bytes) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        return {Matches(low, high, '$'), Matches(low, high, '\n')};
    }
};
#endif

// NUL bytes in most of the even or of the odd places and hardly any in the
// others.
bool NulsInEveryOtherPlace(std::string_view bytes) {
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

// True when the first block reads as UTF-16: a byte-order mark, or line ends
// of two bytes with a NUL among them. UTF-16 writes CR and LF as two bytes
// each, one of them NUL, so that read byte by byte nearly every line ends
// with a NUL (a CR before its LF left out), whatever script the text is in.
// The lines are judged by what they hold, never by the place they start at:
// a file reads the same with CR LF line ends as with LF alone, whatever form
// its header number has, and with or without a last blank line, as the
// tools write a table back. Without any LF, the bytes are judged as a whole.
bool FirstBlockLooksLikeUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return true;
    }
    if (bytes.find('\n') == std::string_view::npos) {
        return NulsInEveryOtherPlace(bytes);
    }
    // Enough to tell, and few enough that they fit in a block either way.
    constexpr std::size_t kLinesLookedAt = 256;
    std::size_t lines = 0;
    std::size_t endingInNul = 0;
    while (!bytes.empty() && lines < kLinesLookedAt) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (end != std::string_view::npos && line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (std::all_of(line.begin(), line.end(), IsBlank)) {
            continue;
        }
        ++lines;
        endingInNul += line.back() == '\0' ? 1 : 0;
    }
    return endingInNul > 0 && endingInNul * 2 >= lines;
}

}  // namespace

RecordReader::RecordReader(platform::File& file, std::size_t keep)
    : file_(file), keep_(keep), buffer_(kBlockSize + kScanWidth) {
    separatorPlaces_.at = std::make_unique_for_overwrite<std::uint32_t[]>(kBlockSize + kScanWidth);
    lineFeedPlaces_.at = std::make_unique_for_overwrite<std::uint32_t[]>(kBlockSize + kScanWidth);
#if defined(TOMEWISE_X86_KERNELS)
    vectorScan_ = CodePathAllows(CodePath::Avx2);
#endif
    file_.AdviseSequentialReading();
}

bool RecordReader::Fill() {
    begin_ = 0;
    end_ = 0;
    return ReadMore();
}

bool RecordReader::ReadMore() {
    const bool moved = begin_ > 0;
    if (moved) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    bool read = false;
    while (!atEnd_ && end_ < kBlockSize) {
        const platform::ReadResult got = file_.Read(buffer_.data() + end_, kBlockSize - end_);
        if (got.error != platform::kNoError) {
            error_ = got.error;
        }
        if (got.bytes == 0) {
            atEnd_ = true;
            break;
        }
        LookAt(std::string_view(buffer_.data() + end_, got.bytes));
        end_ += got.bytes;
        read = true;
        break;
    }
    if (moved || read) {
        IndexBuffer();
    }
    return read;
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
    utf8_.Feed(bytes);
    fingerprint_.Feed(bytes);
}

bool RecordReader::LooksLikeUtf8() const { return utf8_.HoldsMultiByte(); }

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

inline void RecordReader::NextField() {
    if (fields_.size() <= fieldCount_) {
        fields_.emplace_back();
        fields_.back().spill.reserve(keep_);
    }
    StartField(fields_[fieldCount_++]);
}

// The field's whole bytes at once, left where they are.
inline void RecordReader::TakeWhole(FieldBytes& field, const char* bytes, std::size_t size) const {
    field.length = size;
    if (size <= keep_) {
        field.kept = std::string_view(bytes, size);
        field.digitsOnlyPastKept = true;
    } else {
        field.kept = std::string_view(bytes, keep_);
        field.digitsOnlyPastKept = std::all_of(bytes + keep_, bytes + size, IsDigit);
    }
}

// Appends the places of the bits of `bits` to `out` + `count`, adding `at`.
// The first `kAlways` places are written whether there are so many or not,
// so that mostly no branch depends on how many there are; `out` has room
// for them.
template <int kAlways>
TOMEWISE_ALWAYS_INLINE void AppendPlaces(std::uint32_t* out, std::size_t& count, std::uint32_t at,
                                         std::uint64_t bits) {
    const auto found = static_cast<std::size_t>(std::popcount(bits));
    std::uint32_t* place = out + count;
    for (int i = 0; i < kAlways; ++i) {
        place[i] = at + static_cast<std::uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
        // Keeps the compiler from branching on bits running out.
        HideFromOptimizer(bits);
    }
    for (std::size_t i = kAlways; i < found; ++i) {
        place[i] = at + static_cast<std::uint32_t>(std::countr_zero(bits));
        bits &= bits - 1;
    }
    count += found;
}

template <typename Scan>
inline void RecordReader::IndexBufferWith() {
    const char* const bytes = buffer_.data();
    std::size_t separators = 0;
    std::size_t lineFeeds = 0;
    for (std::size_t at = 0; at < end_; at += kScanWidth) {
        ScanMasks masks = Scan::Scan(bytes + at);
        // Bits past the buffered bytes are dropped.
        if (end_ - at < kScanWidth) {
            const std::uint64_t inside = (std::uint64_t{1} << (end_ - at)) - 1;
            masks.separators &= inside;
            masks.lineFeeds &= inside;
        }
        // A line has a few fields and takes more than a scan's width.
        AppendPlaces<8>(separatorPlaces_.at.get(), separators, static_cast<std::uint32_t>(at),
                        masks.separators);
        AppendPlaces<2>(lineFeedPlaces_.at.get(), lineFeeds, static_cast<std::uint32_t>(at), masks.lineFeeds);
    }
    separatorPlaces_.size = separators;
    separatorPlaces_.next = 0;
    lineFeedPlaces_.size = lineFeeds;
    lineFeedPlaces_.next = 0;
}

void RecordReader::IndexBufferPortable() { IndexBufferWith<PortableScan>(); }

#if defined(TOMEWISE_X86_KERNELS)
TOMEWISE_TARGET("avx2,bmi") TOMEWISE_FLATTEN void RecordReader::IndexBufferAvx2() {
    IndexBufferWith<Avx2Scan>();
}
#endif

void RecordReader::IndexBuffer() {
#if defined(TOMEWISE_X86_KERNELS)
    if (vectorScan_) {
        IndexBufferAvx2();
        return;
    }
#endif
    IndexBufferPortable();
}

bool RecordReader::SplitBufferedLine(bool toEnd) {
    const char* const bytes = buffer_.data();
    // Places before the read position were passed by a line taken in parts.
    const std::uint32_t* lineFeed = lineFeedPlaces_.at.get() + lineFeedPlaces_.next;
    const std::uint32_t* const lastLineFeed = lineFeedPlaces_.at.get() + lineFeedPlaces_.size;
    while (lineFeed != lastLineFeed && *lineFeed < begin_) {
        ++lineFeed;
    }
    std::size_t end = end_;
    if (lineFeed != lastLineFeed) {
        end = *lineFeed;
        lineEnd_ = LineEnd::Lf;
    } else if (toEnd) {
        lineEnd_ = LineEnd::None;
    } else {
        return false;
    }
    const std::uint32_t* separator = separatorPlaces_.at.get() + separatorPlaces_.next;
    const std::uint32_t* const lastSeparator = separatorPlaces_.at.get() + separatorPlaces_.size;
    while (separator != lastSeparator && *separator < begin_) {
        ++separator;
    }
    const std::size_t first = begin_;
    std::size_t start = first;  // of the field being read
    std::size_t count = 1;
    for (; separator != lastSeparator && *separator < end && count < maxFields_; ++separator) {
        TakeWhole(fields_[count - 1], bytes + start, *separator - start);
        start = *separator + 1;
        ++count;
    }
    std::size_t separatorsInLast = 0;
    for (; separator != lastSeparator && *separator < end; ++separator) {
        ++separatorsInLast;
    }
    separatorsInLast_ = separatorsInLast;
    separatorPlaces_.next = static_cast<std::size_t>(separator - separatorPlaces_.at.get());
    std::size_t content = end;
    if (lineEnd_ == LineEnd::Lf) {
        // A CR is never a separator, so it stands in the last field.
        if (content > start && bytes[content - 1] == '\r') {
            --content;
            lineEnd_ = LineEnd::CrLf;
        }
        begin_ = end + 1;
        ++lineFeed;
    } else {
        begin_ = end_;
    }
    lineFeedPlaces_.next = static_cast<std::size_t>(lineFeed - lineFeedPlaces_.at.get());
    TakeWhole(fields_[count - 1], bytes + start, content - start);
    fieldCount_ = count;
    blank_ = std::all_of(bytes + first, bytes + content, IsBlank);
    return true;
}

void RecordReader::Feed(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    lineHasBytes_ = true;
    if (blank_) {
        blank_ = std::all_of(bytes.begin(), bytes.end(), IsBlank);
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
    if (fields_.size() < maxFields_) {
        fields_.resize(maxFields_);
    }
    separatorsInLast_ = 0;
    // Lines that fit in the buffer are split where they lie; the bytes of one
    // that goes on past the buffer's end are moved to its front and the rest
    // is read behind them.
    for (;;) {
        if (atEnd_ && begin_ == end_) {
            return false;
        }
        if (SplitBufferedLine(/*toEnd=*/atEnd_)) {
            return true;
        }
        if (begin_ == 0 && end_ == kBlockSize) {
            return NextLongLine();
        }
        ReadMore();
    }
}

bool RecordReader::NextLongLine() {
    fieldCount_ = 1;
    StartField(fields_[0]);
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
            Feed(line);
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
