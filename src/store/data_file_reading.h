// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The reader every data file goes through: one walk from start to end that
// reads the header, hands over the record lines and tells what is wrong, for
// the load of the window and for the tables' strict parser alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file.h"
#include "platform/file_status.h"
#include "store/builtins.h"
#include "store/catalogue_file_names.h"
#include "store/load_report.h"
#include "store/numbers.h"
#include "store/record_reader.h"

namespace tomewise {

inline constexpr std::size_t kBookFieldCount = 6;
inline constexpr std::size_t kTableFieldCount = 2;
// The fewest bytes a line the program writes takes ("1$a$b$0$0$0\r\n" and a
// little more): a header's promise is believed up to the file's size over
// this, so that a lying header never reserves much more than the file holds.
inline constexpr std::size_t kShortestLikelyLine = 16;

// Problems of one file go into the report through this.
class ProblemSink {
  public:
    ProblemSink(LoadReport& report, std::string file)
        : report_(report), file_(std::move(file)), first_(report.problems.size()) {}
    LoadProblem& Add(LoadProblem::Kind kind, int line) {
        LoadProblem& problem = report_.problems.emplace_back();
        problem.kind = kind;
        problem.file = file_;
        problem.line = line;
        return problem;
    }
    [[nodiscard]] bool Any() const { return report_.problems.size() > first_; }
    // Only the reason why the file could not be read stays.
    void Unreadable(int errnum) {
        report_.problems.resize(first_);
        Add(LoadProblem::Kind::UnreadableFile, 0).errnum = errnum;
    }
    // The file's problems in line order, the file as a whole first.
    void SortByLine() {
        std::stable_sort(report_.problems.begin() + static_cast<std::ptrdiff_t>(first_),
                         report_.problems.end(),
                         [](const LoadProblem& a, const LoadProblem& b) { return a.line < b.line; });
    }

  private:
    LoadReport& report_;
    std::string file_;
    std::size_t first_;
};

// A number field that holds a whole number and nothing else.
inline bool IsWholeField(const RecordReader::FieldBytes& field) {
    return IsWholeNumber(field.kept) && field.digitsOnlyPastKept;
}

// The number exactly as a save writes it.
inline bool IsWrittenForm(const RecordReader::FieldBytes& field, std::int32_t value) {
    return field.length == field.kept.size() && field.kept == DecimalDigits(value).view();
}

// What the header of a data file gave.
struct DataFileHeader {
    bool usable = false;  // a number of sensible form
    std::int32_t value = 0;
    bool writtenForm = false;  // exactly as a save writes it, CR LF included
};

// One data file, read once from start to end.
class DataFileReading {
  public:
    DataFileReading(std::filesystem::path path, ProblemSink& problems, std::size_t maxFields,
                    std::size_t keep = kFieldLimit)
        : path_(std::move(path)), problems_(problems), maxFields_(maxFields), keep_(keep) {}
    // Reads a file already open for reading, which it closes.
    DataFileReading(platform::File file, ProblemSink& problems, std::size_t maxFields, std::size_t keep)
        : problems_(problems), maxFields_(maxFields), keep_(keep), file_(std::move(file)) {}

    // Opens the file and reads its header; false when there is nothing to
    // read (the problem is reported).
    bool Start(DataFileHeader& header);

    // The file's size when it was opened.
    [[nodiscard]] std::size_t Size() const { return size_; }
    // Which file was read: taken from the open file itself, so that another
    // file renamed in under the name meanwhile is never mistaken for it.
    [[nodiscard]] const std::optional<platform::FileIdentity>& Identity() const { return identity_; }

    // The largest number of records worth reserving room for.
    [[nodiscard]] std::size_t RecordsWorthReserving(std::int64_t promised) const {
        return static_cast<std::size_t>(
            std::clamp<std::int64_t>(promised, 0, static_cast<std::int64_t>(size_ / kShortestLikelyLine)));
    }

    // The next record line, empty and blank lines skipped; false at the end.
    bool NextRecord() {
        RecordReader& reader = *reader_;
        while (reader.Next(maxFields_)) {
            ++line_;
            if (!reader.Blank()) {
                ReportPendingBlankLine();
                return true;
            }
            // A single empty line at the very end of a file is harmless: it is
            // told only once another line follows it, or another empty one
            // stood before it.
            const bool afterBlankLine = previousBlank_;
            ReportPendingBlankLine();
            pendingBlankLine_ = line_;
            blankBefore_ = afterBlankLine;
            previousBlank_ = true;
        }
        if (reader.ReadError() != 0) {
            problems_.Unreadable(reader.ReadError());
            readFailed_ = true;
            return false;
        }
        if (pendingBlankLine_ != 0 && blankBefore_) {
            problems_.Add(LoadProblem::Kind::EmptyLine, pendingBlankLine_);
        }
        return false;
    }
    [[nodiscard]] int Line() const { return line_; }
    [[nodiscard]] const RecordReader& Reader() const { return *reader_; }
    [[nodiscard]] bool ReadFailed() const { return readFailed_; }
    // The fingerprint of the bytes read, once the file was read to its end.
    [[nodiscard]] std::optional<std::uint64_t> Fingerprint() const {
        return reader_ ? reader_->Fingerprint() : std::nullopt;
    }
    [[nodiscard]] bool ByteOrderMark() const { return byteOrderMark_; }

    // After the last record: what the bytes as a whole looked like, then the
    // problems in line order.
    void Finish();

    ~DataFileReading() = default;
    DataFileReading(const DataFileReading&) = delete;
    DataFileReading& operator=(const DataFileReading&) = delete;

  private:
    void ReportPendingBlankLine() {
        if (pendingBlankLine_ != 0) {
            problems_.Add(LoadProblem::Kind::EmptyLine, pendingBlankLine_);
            pendingBlankLine_ = 0;
        }
        previousBlank_ = false;
    }

    std::filesystem::path path_;
    ProblemSink& problems_;
    std::size_t maxFields_;
    std::size_t keep_;
    platform::File file_;
    std::size_t size_ = 0;
    std::optional<platform::FileIdentity> identity_;
    std::optional<RecordReader> reader_;  // reads file_
    int line_ = 1;
    int pendingBlankLine_ = 0;
    bool blankBefore_ = false;
    bool previousBlank_ = false;
    bool byteOrderMark_ = false;
    bool readFailed_ = false;
};

// After the last record: a usable header that promised another number
// of records than were read is told.
void CheckCount(const DataFileHeader& header, std::int64_t promised, std::size_t records,
                ProblemSink& problems);

// The problem of a text longer than kFieldLimit, told apart from the load's
// usual path.
TOMEWISE_COLD void ReportTextCut(const RecordReader::FieldBytes& field, LoadProblem::Field which, int line,
                                 ProblemSink& problems);

// The number a save writes, read in one pass: an optional minus sign and
// at most nine digits without a leading zero (a lone "0" aside). False for
// anything else, which may still be a number.
TOMEWISE_ALWAYS_INLINE bool ReadWrittenForm(std::string_view text, std::int32_t& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    const auto digits = static_cast<std::size_t>(end - at);
    if (digits == 0 || digits > 9 || (*at == '0' && (digits > 1 || negative))) {
        return false;
    }
    std::uint32_t read = 0;
    for (; at != end; ++at) {
        const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(*at)) - '0';
        if (digit > 9) {
            return false;
        }
        read = read * 10 + digit;
    }
    value = negative ? -static_cast<std::int32_t>(read) : static_cast<std::int32_t>(read);
    return true;
}

// A number field in any form other than the one a save writes.
TOMEWISE_NOINLINE std::int32_t UnusualNumberField(const RecordReader::FieldBytes& field,
                                                  LoadProblem::Field which, bool report, int line,
                                                  ProblemSink& problems, bool& written);

// A number field, read from its first kFieldLimit bytes; with `report`, a
// field that holds more than a number, or nothing, is told. `written` tells
// whether the field is exactly what a save writes for its number.
TOMEWISE_ALWAYS_INLINE std::int32_t NumberField(const RecordReader::FieldBytes& field,
                                                LoadProblem::Field which, bool report, int line,
                                                ProblemSink& problems, bool& written) {
    std::int32_t value = 0;
    if (field.length == field.kept.size() && ReadWrittenForm(field.kept, value)) [[likely]] {
        written = true;
        return value;
    }
    return UnusualNumberField(field, which, report, line, problems, written);
}

// Genres and shelves share one layout: "ID$NAME", where NAME runs to the line
// end and may itself hold "$". Every table file is read by this one walk;
// `reserve` is told how many entries are worth room, `visit` meets each
// entry line (see TableLineVisitor).
template <typename Reserve, typename Visit>
bool WalkTableLines(DataFileReading& file, ProblemSink& problems, Reserve reserve, Visit visit) {
    DataFileHeader header;
    if (!file.Start(header)) {
        return !file.ReadFailed();
    }
    // The header is the highest position, so it promises header + 1 entries;
    // -1 (or any negative number) promises none.
    const std::int64_t promised = std::max<std::int64_t>(std::int64_t{header.value} + 1, 0);
    reserve(file.RecordsWorthReserving(promised));
    std::size_t entries = 0;
    while (file.NextRecord()) {
        const RecordReader& reader = file.Reader();
        ++entries;
        if (reader.FieldCount() < kTableFieldCount) {
            LoadProblem& problem = problems.Add(LoadProblem::Kind::TooFewFields, file.Line());
            problem.found = 1;
            problem.expected = kTableFieldCount;
            visit(file.Line(), reader.Field(0), nullptr);
        } else {
            const RecordReader::FieldBytes& name = reader.Field(1);
            if (name.length > kFieldLimit) [[unlikely]] {
                ReportTextCut(name, LoadProblem::Field::Name, file.Line(), problems);
            }
            visit(file.Line(), reader.Field(0), &name);
        }
    }
    if (file.ReadFailed()) {
        return false;
    }
    CheckCount(header, promised, entries, problems);
    file.Finish();
    return true;
}

}  // namespace tomewise
