// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A table walked as the load reads it, and the damage each problem of the load stands for.
#include "store/table_lines.h"

#include <algorithm>
#include <cstdint>

#include "platform/memory_file.h"
#include "platform/system_error.h"
#include "store/data_file_reading.h"
#include "store/numbers.h"

namespace tomewise {

namespace {

// The damage a problem of the load stands for. Problems the load tells of
// other files, or of a file it could not read, never come from a table walk
// over bytes at hand.
TableDamage DamageOf(const LoadProblem& problem) {
    using Kind = TableDamage::Kind;
    switch (problem.kind) {
        case LoadProblem::Kind::Utf8ByteOrderMark:
            return {1, Kind::ByteOrderMark};
        case LoadProblem::Kind::BadHeader:
            if (problem.header == LoadProblem::HeaderFault::EmptyFile) {
                return {0, Kind::Empty};
            }
            return {problem.line, Kind::BadHeader};
        case LoadProblem::Kind::EmptyLine:
            return {problem.line, Kind::EmptyLine};
        case LoadProblem::Kind::TooFewFields:
            return {problem.line, Kind::NoSeparator};
        case LoadProblem::Kind::TextCut:
            return {problem.line, Kind::NameTooLong, static_cast<std::int64_t>(kFieldLimit)};
        case LoadProblem::Kind::CountMismatch:
            // The header is the highest position: one entry more than it says.
            return {problem.line, Kind::CountMismatch, problem.expected + 1, problem.found};
        case LoadProblem::Kind::LooksLikeUtf16:
            return {0, Kind::LooksLikeUtf16};
        case LoadProblem::Kind::LooksLikeUtf8:
            return {0, Kind::LooksLikeUtf8};
        case LoadProblem::Kind::CarriageReturnLineEnds:
            return {0, Kind::CarriageReturnLineEnds};
        case LoadProblem::Kind::MissingFile:
        case LoadProblem::Kind::UnreadableFile:
        case LoadProblem::Kind::NotRegularFile:
        case LoadProblem::Kind::TooManyFields:
        case LoadProblem::Kind::GenreOutOfRange:
        case LoadProblem::Kind::ShelfOutOfRange:
        case LoadProblem::Kind::NumberPartlyRead:
        case LoadProblem::Kind::EmptyNumber:
            break;
    }
    return {problem.line, Kind::Unexpected};
}

}  // namespace

bool ReadTableLines(platform::File table, const std::string& fileName, std::size_t keep, LoadReport& report,
                    const TableLineVisitor& visit) {
    ProblemSink problems(report, fileName);
    DataFileReading file(std::move(table), problems, kTableFieldCount, keep);
    return WalkTableLines(
        file, problems, [](std::size_t) {}, visit);
}

Expected<ParsedTable> ParseTableFile(std::string_view bytes) {
    // The bytes are walked as a file, by the very walk of the load.
    platform::File file;
    if (const int error = platform::OpenBytesAsFile(bytes, file); error != platform::kNoError) {
        return Error{ErrorKind::System, error, {}};
    }
    ParsedTable table;
    LoadReport report;
    // Every field is kept whole, so that a line goes back as it was.
    const std::size_t keep = std::max(bytes.size(), kFieldLimit);
    const bool read = ReadTableLines(
        std::move(file), {}, keep, report,
        [&table](int, const RecordReader::FieldBytes& id, const RecordReader::FieldBytes* name) {
            table.entries.push_back({std::string(id.kept), name != nullptr ? std::string(name->kept) : ""});
        });
    if (!read) {
        const LoadProblem& why = report.problems.front();
        return Error{ErrorKind::System, why.errnum, {}};
    }
    for (const LoadProblem& problem : report.problems) {
        table.damage.push_back(DamageOf(problem));
    }
    if (!table.damage.empty()) {
        table.entries.clear();
    }
    return table;
}

std::string FormatTableFile(const std::vector<TableEntry>& entries) {
    std::string out = FormatNumber(static_cast<std::int32_t>(entries.size()) - 1) + "\r\n";
    for (const TableEntry& entry : entries) {
        out += entry.id;
        out += '$';
        out += entry.name;
        out += "\r\n";
    }
    return out;
}

}  // namespace tomewise
