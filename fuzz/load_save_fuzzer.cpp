// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Loads three fuzzed data files, saves the books, loads them again and checks
// that what was saved reads back as the same catalogue.
//
// Input layout: the book file, then the genre file, then the shelf file, each
// ended by the line "--8<--\n". A file whose part is missing from the input
// does not exist on disk (so a bare book file loads without tables).
//
// The first load is also checked against a plain reader that takes each file
// whole, and against a load by the portable line scan, which must give the
// same catalogue and the same report. Files are read in blocks, so an input that starts with "\xFFPAD"
// and two more bytes has its book file padded after the header with one long
// book line, far enough for a block boundary (or, with the first of the two
// bytes odd, for a line longer than a block) to fall at the offset the two
// bytes give into the rest of the file.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "catalogue_comparison.h"
#include "fuzz_support.h"
#include "store/book_file_format.h"
#include "store/catalogue.h"
#include "store/code_paths.h"
#include "store/file_io.h"
#include "store/load_base.h"
#include "store/numbers.h"
#include "store/record_reader.h"
#include "store/save_base.h"
#include "store/table_lines.h"
#include "texts/load_problem_text.h"

namespace tomewise::fuzz {
const char* const kFuzzerName = "load_save_fuzzer";
}

namespace {

using tomewise::Catalogue;
using tomewise::LoadProblem;
using tomewise::LoadReport;

constexpr std::string_view kFileSeparator = "--8<--\n";

using tomewise::fuzz::Check;
using tomewise::fuzz::Fail;
using tomewise::fuzz::ScratchDir;
using tomewise::testing::SameBooks;
using tomewise::testing::TablesDifference;

void PutFile(const char* name, std::optional<std::string_view> bytes) {
    const std::filesystem::path path = ScratchDir() / name;
    std::error_code error;
    std::filesystem::remove(path, error);
    if (!bytes) return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    if (!out.flush()) Fail("cannot write an input file");
}

// Cuts the next file off the front of `input`; none when input is used up.
std::optional<std::string_view> NextFile(std::string_view& input, bool& exhausted) {
    if (exhausted) return std::nullopt;
    std::size_t end = input.find(kFileSeparator);
    if (end == std::string_view::npos) {
        exhausted = true;
        return input;
    }
    std::string_view file = input.substr(0, end);
    input.remove_prefix(end + kFileSeparator.size());
    return file;
}

std::size_t LineCount(std::optional<std::string_view> bytes) {
    if (!bytes) return 0;
    std::size_t count = 1;
    for (char c : *bytes) count += c == '\n' ? 1 : 0;
    return count;
}

// The catalogue must hold exactly what its counts say, never more records
// than the file has lines, and every genre and shelf name must come from the
// table position the book refers to (or be empty when there is none).
void CheckShape(const Catalogue& catalogue, std::size_t bookLines, std::size_t janrLines,
                std::size_t polkaLines) {
    Check(catalogue.bookCount >= 0, "negative bookCount");
    Check(catalogue.books.size() == static_cast<std::size_t>(catalogue.bookCount) + 2,
          "books does not have bookCount + 2 slots");
    Check(catalogue.janrs.size() == static_cast<std::size_t>(catalogue.janrMax + 1),
          "janrs does not have janrMax + 1 entries");
    Check(catalogue.polkas.size() == static_cast<std::size_t>(catalogue.polkaMax + 1),
          "polkas does not have polkaMax + 1 entries");
    Check(static_cast<std::size_t>(catalogue.bookCount) <= bookLines, "more books than lines");
    Check(catalogue.janrs.size() <= janrLines, "more genres than lines");
    Check(catalogue.polkas.size() <= polkaLines, "more shelves than lines");

    for (std::int32_t slot = 1; slot <= catalogue.bookCount; ++slot) {
        const tomewise::cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
        Check(book.AVTOR.size() <= tomewise::kFieldLimit && book.NAME.size() <= tomewise::kFieldLimit,
              "a text longer than the field limit");
        Check(book.AVTOR.find('$') == std::string::npos && book.NAME.find('$') == std::string::npos,
              "a text holds the field separator");
        Check(book.AVTOR.find('\n') == std::string::npos && book.NAME.find('\n') == std::string::npos,
              "a text holds a line feed");
        if (book.JANR.ID >= 0 && book.JANR.ID <= catalogue.janrMax) {
            Check(book.JANR.NAME == catalogue.janrs[static_cast<std::size_t>(book.JANR.ID)].NAME,
                  "genre name not taken from its table");
        } else {
            Check(book.JANR.NAME.empty(), "name of a genre outside the table");
        }
        if (book.POLKA.ID >= 0 && book.POLKA.ID <= catalogue.polkaMax) {
            Check(book.POLKA.NAME == catalogue.polkas[static_cast<std::size_t>(book.POLKA.ID)].NAME,
                  "shelf name not taken from its table");
        } else {
            Check(book.POLKA.NAME.empty(), "name of a shelf outside the table");
        }
    }
}

void CheckReport(const LoadReport& report) {
    for (const LoadProblem& problem : report.problems) {
        Check(problem.file == tomewise::kBookFileName || problem.file == tomewise::kJanrFileName ||
                  problem.file == tomewise::kPolkaFileName,
              "a problem names no data file");
        Check(problem.line >= 0, "a problem with a negative line");
        Check(!tomewise::DescribeProblem(problem).empty(), "a problem without a description");
    }
}

std::vector<std::string> Described(const LoadReport& report) {
    std::vector<std::string> described;
    for (const LoadProblem& problem : report.problems)
        described.push_back(tomewise::DescribeProblem(problem));
    return described;
}

// Problems of the tables, which the save never touches.
std::vector<std::string> TableProblems(const LoadReport& report) {
    std::vector<std::string> described;
    for (const LoadProblem& problem : report.problems) {
        if (problem.file != tomewise::kBookFileName) described.push_back(tomewise::DescribeProblem(problem));
    }
    return described;
}

// The data files as the loader defines them, read the plain way: the whole
// file split at LF (a CR before the LF belongs to the line end), a UTF-8
// byte-order mark in front of the header left out, empty lines and lines of
// only spaces and tabs skipped,
// fields split at "$" with the last one taking the rest, texts cut to the
// field limit and numbers read from the field's first kFieldLimit bytes.
std::vector<std::string_view> PlainRecordLines(std::optional<std::string_view> file) {
    std::vector<std::string_view> records;
    if (!file) return records;
    std::string_view bytes = *file;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    bool header = true;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
        if (!header && !blank) records.push_back(line);
        header = false;
    }
    return records;
}

std::string PlainText(std::string_view field) { return std::string(field.substr(0, tomewise::kFieldLimit)); }
std::int32_t PlainNumber(std::string_view field) {
    return tomewise::ParseNumber(field.substr(0, tomewise::kFieldLimit));
}

template <typename Entry>
std::vector<Entry> PlainTable(std::optional<std::string_view> file) {
    std::vector<Entry> table;
    for (std::string_view line : PlainRecordLines(file)) {
        std::size_t separator = line.find('$');
        Entry entry;
        entry.ID = PlainNumber(line.substr(0, separator));
        if (separator != std::string_view::npos) entry.NAME = PlainText(line.substr(separator + 1));
        table.push_back(std::move(entry));
    }
    return table;
}

// The tools' strict reading of a table against the load's: clean for one
// exactly when clean for the other, and then with the same names, which
// the tools write back to the same bytes' entries.
template <typename Entry>
void CheckStrictTable(std::optional<std::string_view> file, const char* name,
                      const std::vector<Entry>& loaded, const LoadReport& report) {
    if (!file) return;
    const tomewise::Expected<tomewise::ParsedTable> strict = tomewise::ParseTableFile(*file);
    if (!strict) Fail("the strict reading of a table failed");
    const bool loadedClean = std::none_of(report.problems.begin(), report.problems.end(),
                                          [name](const LoadProblem& p) { return p.file == name; });
    Check(strict.value().damage.empty() == loadedClean, "the strict reading judges a table otherwise");
    if (!loadedClean) {
        Check(strict.value().entries.empty(), "the strict reading gives entries of a damaged table");
        return;
    }
    const std::vector<tomewise::TableEntry>& entries = strict.value().entries;
    Check(entries.size() == loaded.size(), "the strict reading finds another number of entries");
    for (std::size_t i = 0; i < entries.size() && i < loaded.size(); ++i) {
        Check(entries[i].name == loaded[i].NAME.view(), "the strict reading finds another name");
        Check(PlainNumber(entries[i].id) == loaded[i].ID, "the strict reading finds another number");
    }
    const tomewise::Expected<tomewise::ParsedTable> again =
        tomewise::ParseTableFile(tomewise::FormatTableFile(entries));
    Check(again && again.value().damage.empty() &&
              tomewise::FormatTableFile(again.value().entries) == tomewise::FormatTableFile(entries),
          "a table the tools write does not read back as it was");
}

template <typename Entry>
void PlainResolve(Entry& reference, const std::vector<Entry>& table) {
    if (reference.ID >= 0 && static_cast<std::size_t>(reference.ID) < table.size()) {
        reference.NAME = table[static_cast<std::size_t>(reference.ID)].NAME;
    }
}

Catalogue PlainLoad(std::optional<std::string_view> bookFile, std::optional<std::string_view> janrFile,
                    std::optional<std::string_view> polkaFile) {
    Catalogue catalogue;
    catalogue.janrs = PlainTable<tomewise::cJanr>(janrFile);
    catalogue.polkas = PlainTable<tomewise::cPolka>(polkaFile);
    catalogue.janrMax = static_cast<std::int32_t>(catalogue.janrs.size()) - 1;
    catalogue.polkaMax = static_cast<std::int32_t>(catalogue.polkas.size()) - 1;
    catalogue.books.assign(1, tomewise::cBook{});
    for (std::string_view line : PlainRecordLines(bookFile)) {
        std::string_view fields[6];
        std::size_t count = 0;
        for (std::size_t separator; count < 5 && (separator = line.find('$')) != std::string_view::npos;) {
            fields[count++] = line.substr(0, separator);
            line.remove_prefix(separator + 1);
        }
        fields[count] = line;
        tomewise::cBook& book = catalogue.books.emplace_back();
        book.ID = PlainNumber(fields[0]);
        book.AVTOR = PlainText(fields[1]);
        book.NAME = PlainText(fields[2]);
        book.GOD = PlainNumber(fields[3]);
        book.JANR.ID = PlainNumber(fields[4]);
        book.POLKA.ID = PlainNumber(fields[5]);
        PlainResolve(book.JANR, catalogue.janrs);
        PlainResolve(book.POLKA, catalogue.polkas);
    }
    catalogue.bookCount = static_cast<std::int32_t>(catalogue.books.size()) - 1;
    catalogue.books.emplace_back();
    return catalogue;
}

constexpr std::string_view kPadMarker = "\xFFPAD";
constexpr std::size_t kBlock = tomewise::RecordReader::kBlockSize;

// The book file with a long book line after its header, so that a block
// boundary falls `offset` bytes into what follows it.
std::string PadBookFile(std::string_view bookFile, std::size_t offset, bool longerThanABlock) {
    std::size_t headerEnd = bookFile.find('\n');
    headerEnd = headerEnd == std::string_view::npos ? bookFile.size() : headerEnd + 1;
    std::string_view header = bookFile.substr(0, headerEnd);
    std::string_view rest = bookFile.substr(headerEnd);
    offset %= rest.size() + 1;
    constexpr std::string_view kLineStart = "0$", kLineEnd = "$t$0$0$0\r\n";
    const std::size_t boundary = longerThanABlock ? 2 * kBlock : kBlock;
    if (header.size() + offset + kLineStart.size() + kLineEnd.size() > boundary) return std::string(bookFile);
    const std::size_t padding = boundary - header.size() - offset - kLineStart.size() - kLineEnd.size();
    std::string padded(header);
    if (!padded.empty() && padded.back() != '\n') padded += '\n';
    padded += kLineStart;
    padded.append(padding, 'p');
    padded += kLineEnd;
    padded += rest;
    return padded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<std::size_t> padOffset;
    bool padPastABlock = false;
    if (input.starts_with(kPadMarker) && input.size() >= kPadMarker.size() + 2) {
        const auto high = static_cast<unsigned char>(input[kPadMarker.size()]);
        const auto low = static_cast<unsigned char>(input[kPadMarker.size() + 1]);
        padPastABlock = (high & 1) != 0;
        padOffset = (std::size_t{high} >> 1 << 8) | low;
        input.remove_prefix(kPadMarker.size() + 2);
    }
    bool exhausted = false;
    std::optional<std::string_view> bookFile = NextFile(input, exhausted);
    std::string paddedBookFile;
    if (bookFile && padOffset) {
        paddedBookFile = PadBookFile(*bookFile, *padOffset, padPastABlock);
        bookFile = paddedBookFile;
    }
    const std::optional<std::string_view> janrFile = NextFile(input, exhausted);
    const std::optional<std::string_view> polkaFile = NextFile(input, exhausted);
    PutFile(tomewise::kBookFileName, bookFile);
    PutFile(tomewise::kJanrFileName, janrFile);
    PutFile(tomewise::kPolkaFileName, polkaFile);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir())) {
        if (entry.path().filename().string().starts_with(std::string(tomewise::kBookFileName) + ".")) {
            std::filesystem::remove(entry.path(), error);
        }
    }

    Catalogue first;
    tomewise::CatalogueFiles files(ScratchDir());
    const LoadReport firstReport = tomewise::LoadBase(first, files);
    CheckReport(firstReport);
    CheckShape(first, LineCount(bookFile), LineCount(janrFile), LineCount(polkaFile));
    const Catalogue plain = PlainLoad(bookFile, janrFile, polkaFile);
    Check(SameBooks(plain, first), "the books differ from a plain reading of the file");
    Check(TablesDifference(plain, first).empty(), "the tables differ from a plain reading of the files");
    CheckStrictTable(janrFile, tomewise::kJanrFileName, first.janrs, firstReport);
    CheckStrictTable(polkaFile, tomewise::kPolkaFileName, first.polkas, firstReport);

    // The portable line scan reads exactly what the vector one read.
    {
        tomewise::ForcePortableCode(true);
        Catalogue portable;
        tomewise::CatalogueFiles portableFiles(ScratchDir());
        const LoadReport portableReport = tomewise::LoadBase(portable, portableFiles);
        tomewise::ForcePortableCode(false);
        Check(SameBooks(first, portable) && TablesDifference(first, portable).empty(),
              "the portable line scan reads another catalogue");
        Check(Described(portableReport) == Described(firstReport),
              "the portable line scan reports otherwise");
        Check(portableFiles.PendingOriginalCopy().empty() == files.PendingOriginalCopy().empty(),
              "the portable line scan judges the book file otherwise");
    }

    // A book file that loaded with problems and would not be written back as
    // it is must have its original kept; one that would, or an empty one,
    // must not.
    const bool bookProblems =
        std::any_of(firstReport.problems.begin(), firstReport.problems.end(),
                    [](const LoadProblem& p) { return p.file == tomewise::kBookFileName; });
    const bool writtenBack = bookFile && tomewise::FormatBookFile(first) == *bookFile;
    Check(files.PendingOriginalCopy().empty() ==
              (!bookFile || bookFile->empty() || !bookProblems || writtenBack),
          "a damaged book file is not told from a sound one");
    const std::string originalCopy = files.PendingOriginalCopy();

    const tomewise::Expected<tomewise::SaveOutcome> saved = tomewise::SaveBase(first, files);
    if (!saved) Fail("save failed");
    const tomewise::Expected<std::string> written =
        tomewise::ReadWholeFile(ScratchDir() / tomewise::kBookFileName);
    Check(written.ok(), "saved file cannot be read");
    Check(written.value() == tomewise::FormatBookFile(first), "saved file differs from its formatting");
    if (bookFile) {
        const tomewise::Expected<std::string> backup =
            tomewise::ReadWholeFile(ScratchDir() / tomewise::kBookBackupFileName);
        Check(backup.ok() && backup.value() == *bookFile, "backup differs from the file it replaced");
    }
    if (!originalCopy.empty()) {
        const tomewise::Expected<std::string> kept = tomewise::ReadWholeFile(ScratchDir() / originalCopy);
        Check(kept.ok() && kept.value() == *bookFile, "the original of a damaged file was not kept");
    }

    Catalogue second;
    tomewise::CatalogueFiles nextRun(ScratchDir());
    const LoadReport secondReport = tomewise::LoadBase(second, nextRun);
    CheckReport(secondReport);
    CheckShape(second, LineCount(written.value()), LineCount(janrFile), LineCount(polkaFile));
    Check(SameBooks(first, second), "the saved books read back differently");
    Check(TablesDifference(first, second).empty(), "the tables read back differently");
    Check(TableProblems(firstReport) == TableProblems(secondReport), "the tables' problems changed");
    // A file the program wrote is well formed: the only problems left are the
    // genre and shelf positions outside the tables and the look of texts in
    // another encoding, which are kept on purpose.
    for (const LoadProblem& problem : secondReport.problems) {
        if (problem.file != tomewise::kBookFileName) continue;
        Check(problem.kind == LoadProblem::Kind::GenreOutOfRange ||
                  problem.kind == LoadProblem::Kind::ShelfOutOfRange ||
                  problem.kind == LoadProblem::Kind::LooksLikeUtf8 ||
                  problem.kind == LoadProblem::Kind::LooksLikeUtf16,
              "the saved book file is not well formed");
    }
    Check(nextRun.PendingOriginalCopy().empty(), "a file the program wrote is taken as damaged");
    Check(tomewise::FormatBookFile(second) == written.value(), "a second save would differ");
    return 0;
}
