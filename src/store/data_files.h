#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/catalogue.h"

namespace tomewise {

inline constexpr const char* kBookFileName = "bBook.tmw";
inline constexpr const char* kJanrFileName = "bJanr.tmw";
inline constexpr const char* kPolkaFileName = "bPolka.tmw";
inline constexpr const char* kBookBackupFileName = "bBook.tmw.bak";

// The longest text a field keeps; longer ones are cut to this many bytes.
inline constexpr std::size_t kFieldLimit = 179;

// What a load found wrong in one place of one file.
struct LoadProblem {
    enum class Kind {
        MissingFile,       // the file does not exist
        UnreadableFile,    // it exists but could not be read (detail: the system's reason)
        BadHeader,         // the first line is empty, not a number, or too long
        CountMismatch,     // the header disagrees with the number of lines that follow
        EmptyLine,         // an empty line where a record was expected; skipped
        TooFewFields,      // missing fields read as empty text or 0
        TooManyFields,     // the rest of the line went into the last field
        GenreOutOfRange,   // a book's genre position lies outside the genre table
        ShelfOutOfRange,   // a book's shelf position lies outside the shelf table
        TextCut,           // a text was longer than kFieldLimit and was cut
        Utf8ByteOrderMark  // the file starts with a UTF-8 byte-order mark
    };
    Kind kind;
    std::string file;    // file name, e.g. "bBook.tmw"
    int line = 0;        // 1-based line number, 0 for the file as a whole
    std::string detail;  // UTF-8; e.g. the system's message or the numbers involved
};

struct LoadReport {
    std::vector<LoadProblem> problems;
    [[nodiscard]] bool ok() const { return problems.empty(); }
};

// One problem as a Russian sentence (UTF-8) naming the file and the line.
std::string DescribeProblem(const LoadProblem& problem);

// Reads the three data files of `dir` into `catalogue`, replacing its books
// and tables (curRec, mode, activeBook and backupTaken are left as they are).
// Never fails as a whole: whatever could be read is loaded and everything
// that was wrong is in the report.
LoadReport LoadBase(Catalogue& catalogue, const std::filesystem::path& dir = ".");

struct SaveResult {
    bool ok = true;
    std::string error;  // UTF-8, the operating system's reason when !ok
};

// Writes bookCount and books[1 .. bookCount] to "bBook.tmw" in `dir`,
// atomically: the whole file goes to a temporary file in the same directory,
// is synced and then renamed over the old one. Before the first overwrite in
// a run the previous file is kept as "bBook.tmw.bak". A failed save leaves
// the previous file as it was.
SaveResult SaveBase(Catalogue& catalogue, const std::filesystem::path& dir = ".");

// The exact bytes SaveBase writes for the catalogue.
std::string FormatBookFile(const Catalogue& catalogue);

}  // namespace tomewise
