// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The cold parts of the data-file reader: a file's start and end, and the
// problems told apart from the usual path.
#include "store/data_file_reading.h"

#include "platform/file_status.h"
#include "platform/system_error.h"
#include "store/error.h"
#include "store/file_io.h"

namespace tomewise {

using Kind = LoadProblem::Kind;
using Field = LoadProblem::Field;
using HeaderFault = LoadProblem::HeaderFault;

// A false return with ReadFailed() still false means the open failed or the file was empty.
// WalkTableLines passes that on as a finished, empty table, and only a read that broke off as a
// failure.
bool DataFileReading::Start(DataFileHeader& header) {
    if (!file_.IsOpen()) {
        Expected<platform::File> opened = OpenRegularFileForReading(path_, path_.filename().string());
        if (!opened) {
            const Error& error = opened.error();
            if (error.kind == ErrorKind::NotRegularFile) {
                problems_.Add(Kind::NotRegularFile, 0);
            } else if (error.errnum == platform::kNoEntry) {
                problems_.Add(Kind::MissingFile, 0);
            } else {
                problems_.Add(Kind::UnreadableFile, 0).errnum = error.errnum;
            }
            return false;
        }
        file_ = std::move(opened.value());
    }
    // A failed status is tolerated: size_ stays 0, so RecordsWorthReserving gives 0 and the
    // records are still read, only without room reserved up front.
    if (platform::FileStatus status; file_.Status(status) == platform::kNoError) {
        size_ = static_cast<std::size_t>(status.identity.size);
        identity_ = status.identity;
    }
    // The reader works on file_ itself, so the open file must be in its member before this line.
    reader_.emplace(file_, keep_);
    RecordReader& reader = *reader_;
    // A UTF-8 byte-order mark can only stand in front of the header, which
    // is a number; it is reported and left out of the header so that the
    // number still reads. Nothing of the records is touched.
    byteOrderMark_ = reader.SkipUtf8ByteOrderMark();
    if (byteOrderMark_) {
        problems_.Add(Kind::Utf8ByteOrderMark, 0);
    }
    // One field at most, so that a "$" in the header does not split it and the whole line is
    // judged.
    if (!reader.Next(1)) {
        if (reader.ReadError() != 0) {
            // This drops a byte-order mark problem added above: after a read error only its reason
            // stays.
            problems_.Unreadable(reader.ReadError());
            readFailed_ = true;
            return false;
        }
        problems_.Add(Kind::BadHeader, 1).header = HeaderFault::EmptyFile;
        // Callers stop when Start returns false, so the closing checks and the sort have to run
        // here.
        Finish();
        return false;
    }
    const RecordReader::FieldBytes& line = reader.Field(0);
    auto bad = [this](HeaderFault fault) -> LoadProblem& {
        LoadProblem& problem = problems_.Add(Kind::BadHeader, 1);
        problem.header = fault;
        return problem;
    };
    if (line.length == 0) {
        bad(HeaderFault::EmptyLine);
    } else if (line.length > kFieldLimit) {
        bad(HeaderFault::TooLong);
    } else if (!StartsWithNumber(line.kept)) {
        bad(HeaderFault::NotANumber);
    } else {
        // A number with more behind it is told, and its number still counts.
        header.usable = true;
        header.value = ParseNumber(line.kept);
        // "7" with CR LF passes; "007" or "7" with a bare LF does not, since a save would give
        // back other bytes.
        header.writtenForm =
            IsWrittenForm(line, header.value) && reader.EndOfLine() == RecordReader::LineEnd::CrLf;
        if (!IsWholeField(line)) {
            bad(HeaderFault::NotWholeNumber).found = header.value;
        }
    }
    // A bad header does not stop the load: the records are still read, and CheckCount stays silent
    // while `usable` is false.
    return true;
}

void DataFileReading::Finish() {
    if (readFailed_ || !reader_) {
        return;
    }
    const RecordReader& reader = *reader_;
    if (reader.LooksLikeUtf16()) {
        problems_.Add(Kind::LooksLikeUtf16, 0);
    } else if (reader.LooksLikeUtf8() && !byteOrderMark_) {
        problems_.Add(Kind::LooksLikeUtf8, 0);
    }
    if (reader.SawCarriageReturn() && !reader.SawLineFeed()) {
        problems_.Add(Kind::CarriageReturnLineEnds, 0);
    }
    problems_.SortByLine();
}

// `promised` comes from the caller because the files count differently: a header of 4 promises 4
// books, but 5 table entries.
void CheckCount(const DataFileHeader& header, std::int64_t promised, std::size_t records,
                ProblemSink& problems) {
    if (!header.usable || promised == static_cast<std::int64_t>(records)) {
        return;
    }
    LoadProblem& problem = problems.Add(Kind::CountMismatch, 1);
    problem.expected = header.value;
    problem.found = static_cast<std::int64_t>(records);
}

void ReportTextCut(const RecordReader::FieldBytes& field, Field which, int line, ProblemSink& problems) {
    LoadProblem& problem = problems.Add(Kind::TextCut, line);
    problem.field = which;
    // The full length in the file, not that of the kept bytes.
    problem.found = static_cast<std::int64_t>(field.length);
}

std::int32_t UnusualNumberField(const RecordReader::FieldBytes& field, Field which, bool report, int line,
                                ProblemSink& problems, bool& written) {
    const std::int32_t value = ParseNumber(field.kept);
    // Set before the early return, as callers need it even when nothing is reported. It can still
    // be true here: "1234567890" has ten digits, too many for ReadWrittenForm, yet is just what a
    // save writes.
    written = IsWrittenForm(field, value);
    if (!report) {
        return value;
    }
    if (field.length == 0) {
        problems.Add(Kind::EmptyNumber, line).field = which;
    } else if (!IsWholeField(field)) {
        LoadProblem& problem = problems.Add(Kind::NumberPartlyRead, line);
        problem.field = which;
        problem.found = value;
    }
    return value;
}

}  // namespace tomewise
