// Loads three fuzzed data files, saves the books, loads them again and checks
// that what was saved reads back as the same catalogue.
//
// Input layout: the book file, then the genre file, then the shelf file, each
// ended by the line "--8<--\n". A file whose part is missing from the input
// does not exist on disk (so a bare book file loads without tables).

#include <stdlib.h>
#include <unistd.h>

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

#include "store/catalogue.h"
#include "store/data_files.h"
#include "store/file_io.h"

namespace {

using tomewise::Catalogue;
using tomewise::LoadProblem;
using tomewise::LoadReport;

constexpr std::string_view kFileSeparator = "--8<--\n";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "load_save_fuzzer: %s\n", what);
    std::abort();
}

void Check(bool condition, const char* what) {
    if (!condition) Fail(what);
}

void RemoveScratchDir();

// One directory per fuzzing process, reused by every input. Memory-backed
// when the system has it, so the syncs of the save cost nothing.
const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "tomewise-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot create the scratch directory");
        std::atexit(RemoveScratchDir);
        return std::filesystem::path(pattern);
    }();
    return dir;
}

void RemoveScratchDir() {
    std::error_code error;
    std::filesystem::remove_all(ScratchDir(), error);
}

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

bool SameBooks(const Catalogue& a, const Catalogue& b) {
    if (a.bookCount != b.bookCount) return false;
    for (std::int32_t slot = 1; slot <= a.bookCount; ++slot) {
        const tomewise::cBook& x = a.books[static_cast<std::size_t>(slot)];
        const tomewise::cBook& y = b.books[static_cast<std::size_t>(slot)];
        if (x.ID != y.ID || x.AVTOR != y.AVTOR || x.NAME != y.NAME || x.GOD != y.GOD ||
            x.JANR.ID != y.JANR.ID || x.JANR.NAME != y.JANR.NAME || x.POLKA.ID != y.POLKA.ID ||
            x.POLKA.NAME != y.POLKA.NAME) {
            return false;
        }
    }
    return true;
}

template <typename Entry>
bool SameTable(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].ID != b[i].ID || a[i].NAME != b[i].NAME) return false;
    }
    return true;
}

// Problems of the tables, which the save never touches.
std::vector<std::string> TableProblems(const LoadReport& report) {
    std::vector<std::string> described;
    for (const LoadProblem& problem : report.problems) {
        if (problem.file != tomewise::kBookFileName) described.push_back(tomewise::DescribeProblem(problem));
    }
    return described;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    bool exhausted = false;
    const std::optional<std::string_view> bookFile = NextFile(input, exhausted);
    const std::optional<std::string_view> janrFile = NextFile(input, exhausted);
    const std::optional<std::string_view> polkaFile = NextFile(input, exhausted);
    PutFile(tomewise::kBookFileName, bookFile);
    PutFile(tomewise::kJanrFileName, janrFile);
    PutFile(tomewise::kPolkaFileName, polkaFile);
    std::error_code error;
    std::filesystem::remove(ScratchDir() / tomewise::kBookBackupFileName, error);

    Catalogue first;
    const LoadReport firstReport = tomewise::LoadBase(first, ScratchDir());
    CheckReport(firstReport);
    CheckShape(first, LineCount(bookFile), LineCount(janrFile), LineCount(polkaFile));

    const tomewise::SaveResult saved = tomewise::SaveBase(first, ScratchDir());
    if (!saved.ok) Fail(("save failed: " + saved.error).c_str());
    const tomewise::FileContents written = tomewise::ReadWholeFile(ScratchDir() / tomewise::kBookFileName);
    Check(written.status == tomewise::FileContents::Status::Read, "saved file cannot be read");
    Check(written.bytes == tomewise::FormatBookFile(first), "saved file differs from its formatting");
    if (bookFile) {
        const tomewise::FileContents backup =
            tomewise::ReadWholeFile(ScratchDir() / tomewise::kBookBackupFileName);
        Check(backup.status == tomewise::FileContents::Status::Read && backup.bytes == *bookFile,
              "backup differs from the file it replaced");
    }

    Catalogue second;
    const LoadReport secondReport = tomewise::LoadBase(second, ScratchDir());
    CheckReport(secondReport);
    CheckShape(second, LineCount(written.bytes), LineCount(janrFile), LineCount(polkaFile));
    Check(SameBooks(first, second), "the saved books read back differently");
    Check(SameTable(first.janrs, second.janrs) && SameTable(first.polkas, second.polkas),
          "the tables read back differently");
    Check(TableProblems(firstReport) == TableProblems(secondReport), "the tables' problems changed");
    // A file the program wrote is well formed: the only problems left are the
    // genre and shelf positions outside the tables, which are kept on purpose.
    for (const LoadProblem& problem : secondReport.problems) {
        if (problem.file != tomewise::kBookFileName) continue;
        Check(problem.kind == LoadProblem::Kind::GenreOutOfRange ||
                  problem.kind == LoadProblem::Kind::ShelfOutOfRange,
              "the saved book file is not well formed");
    }
    Check(tomewise::FormatBookFile(second) == written.bytes, "a second save would differ");
    return 0;
}
