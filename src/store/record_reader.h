// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The reader of a data file's lines in blocks, split into fields, memory never growing with a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "store/builtins.h"
#include "store/content_fingerprint.h"
#include "store/utf8_validator.h"

namespace tomewise {

// Reads the lines of an open data file in blocks and splits each into its
// "$"-separated fields as the bytes come, so that its memory never grows
// with the length of a line: of each field only the first `keep` bytes are
// held, and its whole length is counted.
//
// Lines end at LF; a CR right before the LF belongs to the line end and any
// other CR is text. Bytes after the last LF form a last line without a line
// end; nothing after the last LF means there is no such line.
//
// While reading, it also notes what the file's bytes look like as a whole:
// its byte-order mark, its line ends and whether it reads as UTF-8 or
// UTF-16.
class RecordReader {
  public:
    // Valid until the next call of Next().
    struct FieldBytes {
        std::string_view kept;           // the first `keep` bytes
        std::size_t length = 0;          // the whole length
        bool digitsOnlyPastKept = true;  // every byte after `kept` is a decimal digit
        std::string spill;               // holds `kept` when the line came in parts
    };
    enum class LineEnd { CrLf, Lf, None };

    // The file is read this many bytes at a time. A line that does not fit
    // behind the lines before it is moved to the front and read on; only one
    // longer than a block is taken in parts.
    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

    // Reads `file`, which must outlive the reader.
    RecordReader(platform::File& file, std::size_t keep);

    // Reads the next line, splitting it into at most `maxFields` fields: the
    // last one takes the rest of the line, "$" included. False at the end of
    // the file or when a read failed (then ReadError() is not 0).
    bool Next(std::size_t maxFields);

    // Skips a UTF-8 byte-order mark at the very start; true when there was one.
    bool SkipUtf8ByteOrderMark();

    [[nodiscard]] std::size_t FieldCount() const { return fieldCount_; }
    [[nodiscard]] const FieldBytes& Field(std::size_t i) const { return fields_[i]; }
    // "$" characters inside the last field.
    [[nodiscard]] std::size_t SeparatorsInLastField() const { return separatorsInLast_; }
    [[nodiscard]] LineEnd EndOfLine() const { return lineEnd_; }
    // The line is empty or holds only spaces and tabs.
    [[nodiscard]] bool Blank() const { return blank_; }
    [[nodiscard]] int ReadError() const { return error_; }

    // What the bytes read so far look like.
    [[nodiscard]] bool SawLineFeed() const { return sawLineFeed_; }
    [[nodiscard]] bool SawCarriageReturn() const { return sawCarriageReturn_; }
    [[nodiscard]] bool LooksLikeUtf16() const { return looksLikeUtf16_; }
    // Valid UTF-8 that holds at least one multi-byte sequence.
    [[nodiscard]] bool LooksLikeUtf8() const;
    // The fingerprint of the whole file, once it has been read to its end
    // without an error; none before.
    [[nodiscard]] std::optional<std::uint64_t> Fingerprint() const {
        return atEnd_ && error_ == 0 ? std::optional<std::uint64_t>(fingerprint_.Value()) : std::nullopt;
    }

  private:
    // Moves the unread bytes to the front of the buffer and reads behind
    // them; false at the end of the file or on a read error.
    bool ReadMore();
    bool Fill();
    void LookAt(std::string_view bytes);
    // Notes where the buffered bytes hold "$" and LF, in order.
    void IndexBuffer();
    template <typename Scan>
    TOMEWISE_ALWAYS_INLINE void IndexBufferWith();
    void IndexBufferPortable();
    // With AVX2, where CodePathAllows it when the reader is made
    // (store/code_paths.h); it is defined on x86-64 only.
    void IndexBufferAvx2();
    // Splits the line at the read position when its line end is in the
    // buffer, or, with `toEnd`, when the buffer ends the file; false when
    // more bytes are needed.
    bool SplitBufferedLine(bool toEnd);
    TOMEWISE_ALWAYS_INLINE void TakeWhole(FieldBytes& field, const char* bytes, std::size_t size) const;
    // A line longer than the buffer, taken as its bytes come.
    bool NextLongLine();
    void Feed(std::string_view bytes);
    void Append(std::string_view bytes);
    TOMEWISE_ALWAYS_INLINE void NextField();
    TOMEWISE_ALWAYS_INLINE void StartField(FieldBytes& field);

    platform::File& file_;
    std::size_t keep_;
    bool vectorScan_ = false;
    std::vector<char> buffer_;  // the block and room for a full scan past it
    // Places of "$" and of LF in buffer_[0, end_), in order, and the first
    // of each not yet passed.
    struct Places {
        // Left unwritten until a scan fills it: a small file touches only the
        // start of it.
        std::unique_ptr<std::uint32_t[]> at;
        std::size_t size = 0;
        std::size_t next = 0;
    };
    Places separatorPlaces_;
    Places lineFeedPlaces_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool startOfFile_ = true;
    int error_ = 0;

    std::vector<FieldBytes> fields_;
    std::size_t fieldCount_ = 0;
    std::size_t maxFields_ = 1;
    std::size_t separatorsInLast_ = 0;
    bool blank_ = true;
    bool lineHasBytes_ = false;
    bool pendingCarriageReturn_ = false;
    LineEnd lineEnd_ = LineEnd::None;

    bool sawLineFeed_ = false;
    bool sawCarriageReturn_ = false;
    bool looksLikeUtf16_ = false;
    Utf8Validator utf8_;              // every byte read so far
    ContentFingerprint fingerprint_;  // every byte read so far
};

}  // namespace tomewise
