// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The run of tomewise-merge: both sides loaded, the differences listed, the books taken and saved.
#include "merge/catalogue_merge.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "catalogue/table_folder.h"
#include "cli/command_line.h"
#include "platform/file_status.h"
#include "platform/system_error.h"
#include "store/file_io.h"
#include "store/folder_lock.h"
#include "store/load_base.h"
#include "store/text_encoding.h"
#include "texts/error_text.h"
#include "texts/load_problem_text.h"
#include "texts/merge_text.h"

namespace tomewise {

namespace {

// An identity that could not be had equals nothing, not even another missing one, so two files
// that cannot be looked up never pass for the same file. Equal device and inode find one file
// under two spellings of its path or two hard links.
bool SameFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    return a && b && a->device == b->device && a->inode == b->inode;
}

// Any error from the lookup counts as absent. With DoNotFollow a link is judged by itself, so one
// whose target is gone still exists here.
bool Exists(const std::filesystem::path& path) {
    platform::FileStatus status;
    return platform::StatusOf(path, platform::Links::DoNotFollow, status) == platform::kNoError;
}

// A problem that means the file was not read at all.
bool NotRead(const LoadProblem& problem) {
    return problem.kind == LoadProblem::Kind::MissingFile ||
           problem.kind == LoadProblem::Kind::UnreadableFile ||
           problem.kind == LoadProblem::Kind::NotRegularFile;
}

std::string YearText(std::int32_t year) { return std::to_string(year); }

// Appends Windows-1251 text as UTF-8 (as Cp1251ToUtf8 gives it), byte by
// byte from a table: a report may list two million books.
void AppendUtf8Of(std::string& out, std::string_view cp1251) {
    // Three bytes are enough: the characters of Windows-1251 all lie in the Basic Multilingual
    // Plane, which UTF-8 writes in one to three bytes. The copy that fills the table relies on
    // this bound, as it checks no size.
    struct Sequence {
        std::array<char, 3> bytes{};
        std::uint8_t size = 0;
    };
    // Built on the first call and only read afterwards. It comes from Cp1251ToUtf8 itself, so the
    // two conversions cannot drift apart.
    static const std::array<Sequence, 256> kTable = [] {
        std::array<Sequence, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(byte)));
            std::copy(utf8.begin(), utf8.end(), table[byte].bytes.begin());
            table[byte].size = static_cast<std::uint8_t>(utf8.size());
        }
        return table;
    }();
    const std::size_t start = out.size();
    // Grown to the worst case of three bytes a character, then cut to what was written. "Aя" first
    // gets 6 bytes and keeps 3: one for the Latin letter and two for the Cyrillic one.
    out.resize(start + 3 * cp1251.size());
    char* at = out.data() + start;
    for (const char c : cp1251) {
        // Plain char may be signed; without the cast a byte such as 0xFF would become -1 and index
        // far outside the table.
        const Sequence& sequence = kTable[static_cast<unsigned char>(c)];
        // Copies all three bytes whatever the size, which keeps the length of the copy constant.
        // The spare bytes are overwritten by the next character or cut off at the end, and since
        // `at` moves by at most three for each character, the last copy still ends inside the
        // buffer.
        std::memcpy(at, sequence.bytes.data(), sequence.bytes.size());
        at += sequence.size;
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
}

void AppendNumber(std::string& out, std::int32_t number) {
    // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // `error` needs no check.
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, end);
}

// Leaves the line without its end, so that the caller can add the note on copies before the line
// break. The number shown is the book's ID, not its slot.
void AppendBookLine(std::string& out, const cBook& book) {
    out += "  ";
    AppendNumber(out, book.ID);
    out += '\t';
    AppendUtf8Of(out, book.AVTOR.view());
    out += '\t';
    AppendUtf8Of(out, book.NAME.view());
    out += '\t';
    AppendNumber(out, book.GOD);
    out += '\t';
    AppendUtf8Of(out, book.JANR.NAME.view());
    out += '\t';
    AppendUtf8Of(out, book.POLKA.NAME.view());
}

// Room for the lines of the listed books, so that a long report is made
// without copying it as it grows.
template <typename Listed, typename SlotOf>
std::size_t ReportSize(const Catalogue& catalogue, const std::vector<Listed>& listed, SlotOf slotOf) {
    std::size_t size = 0;
    for (const Listed& book : listed) {
        const cBook& b = catalogue.books[static_cast<std::size_t>(slotOf(book))];
        // An estimate, not a limit: two bytes a character, as Cyrillic takes in UTF-8, and 48 for
        // numbers, tabs and the rest. Texts of 10, 20, 5 and 3 characters give 2 * 38 + 48 = 124.
        // A longer line only makes the string grow.
        size += 2 * (b.AVTOR.size() + b.NAME.size() + b.JANR.NAME.size() + b.POLKA.NAME.size()) + 48;
    }
    return size;
}

// Said of a book that is one of several with its author and title.
std::string Copies(std::int32_t here, std::int32_t there) {
    // Counts of 1 and 0, or 1 and 1 for a changed book, are the plain case and get no note; 2 and
    // 1 do.
    if (here <= 1 && there <= 1) {
        return {};
    }
    return SameTitleCopies(here, there);
}

std::string Quoted(const Text& name) { return "«" + Cp1251ToUtf8(name) + "»"; }

// One loaded catalogue with the files it came from. `files` outlives the load because saving goes
// through the same object and it is asked afterwards about a kept version.
struct Side {
    CatalogueFiles files;
    Catalogue catalogue;
    LoadReport report;
};

// Adds the lines after the messages already gathered and leaves `out` alone, so a refusal to take
// still shows the comparison made before it. The status given here replaces the earlier one.
MergeReport Refused(MergeReport report, std::vector<std::string> lines, int status = kExitProblems) {
    report.err.insert(report.err.end(), std::make_move_iterator(lines.begin()),
                      std::make_move_iterator(lines.end()));
    report.status = status;
    return report;
}

}  // namespace

// The slots in `difference` index these two catalogues, so they must be the ones it was computed
// from, and `here` must not have been taken into yet: a changed book would then show its new
// values on both sides of the arrow. A section with no books is left out with its heading; the
// closing counts are written in either case.
std::string DescribeDifference(const Catalogue& here, const Catalogue& there,
                               const CatalogueDifference& difference) {
    std::string out;
    // The changed books are sized by the first side alone, yet their lines also carry the other
    // side's genre and shelf, hence the doubling.
    out.reserve(ReportSize(here, difference.onlyHere, [](const UnpairedBook& b) { return b.slot; }) +
                ReportSize(there, difference.onlyThere, [](const UnpairedBook& b) { return b.slot; }) +
                2 * ReportSize(here, difference.changed, [](const ChangedBook& b) { return b.here; }) + 256);
    // The return type is spelled out because a lambda would otherwise deduce cBook and copy every
    // book listed.
    auto book = [](const Catalogue& catalogue, std::int32_t slot) -> const cBook& {
        return catalogue.books[static_cast<std::size_t>(slot)];
    };
    if (!difference.onlyHere.empty()) {
        out += OnlyHereHeading(difference.onlyHere.size());
        for (const UnpairedBook& only : difference.onlyHere) {
            AppendBookLine(out, book(here, only.slot));
            out += Copies(only.copiesHere, only.copiesThere) + '\n';
        }
    }
    if (!difference.onlyThere.empty()) {
        out += OnlyThereHeading(difference.onlyThere.size());
        for (const UnpairedBook& only : difference.onlyThere) {
            AppendBookLine(out, book(there, only.slot));
            out += Copies(only.copiesHere, only.copiesThere) + '\n';
        }
    }
    if (!difference.changed.empty()) {
        out += ChangedHeading(difference.changed.size());
        for (const ChangedBook& change : difference.changed) {
            const cBook& a = book(here, change.here);
            const cBook& b = book(there, change.there);
            out += "  " + std::to_string(a.ID) + '\t' + Cp1251ToUtf8(a.AVTOR) + '\t' + Cp1251ToUtf8(a.NAME) +
                   ':';
            std::string fields;
            if (change.year) {
                fields += kChangedYear + YearText(a.GOD) + " → " + YearText(b.GOD);
            }
            if (change.genre) {
                // The separator is written only after an earlier field, so a change of year and
                // shelf has one semicolon and a change of shelf alone has none.
                fields += std::string(fields.empty() ? "" : ";") + kChangedGenre + Quoted(a.JANR.NAME) +
                          " → " + Quoted(b.JANR.NAME);
            }
            if (change.shelf) {
                fields += std::string(fields.empty() ? "" : ";") + kChangedShelf + Quoted(a.POLKA.NAME) +
                          " → " + Quoted(b.POLKA.NAME);
            }
            out += fields;
            // Numbers take no part in the comparison; the other side's number is told only where
            // it differs, since it is needed to find the book there.
            if (a.ID != b.ID) {
                out += NumberThere(b.ID);
            }
            out += Copies(change.copiesHere, change.copiesThere) + '\n';
        }
    }
    if (difference.empty()) {
        out += NoDifference(difference.same);
    } else {
        out += DifferenceCounts(difference.same, difference.onlyHere.size(), difference.onlyThere.size(),
                                difference.changed.size());
    }
    return out;
}

// Works in a fixed order: check the paths, lock when taking, load both sides, compare and report,
// then take in memory and save. Each step that fails returns the report gathered so far.
// Differences alone do not make the status a failure.
MergeReport MergeCatalogues(const MergeRequest& request) {
    MergeReport report;
    // `addMissing` by itself takes nothing, so such a run neither locks nor saves.
    const bool taking = request.rules.takeNew || request.rules.takeChanged;
    const std::string hereName = FullPath(request.dir);

    // The other file: a folder stands for its book file.
    std::filesystem::path otherPath = request.other;
    // A failure here is passed over on purpose: the path stays as given, and the second lookup
    // below reports the error.
    if (platform::FileStatus status;
        platform::StatusOf(otherPath, platform::Links::Follow, status) == platform::kNoError &&
        status.kind == platform::FileKind::Directory) {
        otherPath /= kBookFileName;
    }
    const std::string otherName = FullPath(otherPath);
    // The lock file holds no books, and reading it would let go of the lock
    // this program takes on it.
    if (otherPath.filename() == kLockFileName) {
        return Refused(std::move(report), {OtherIsLockFile(otherName)}, kExitUsage);
    }
    // Looked up again because the path may now name the book file inside a folder; a folder
    // without one is refused here, with the full path in the message.
    if (platform::FileStatus status;
        const int error = platform::StatusOf(otherPath, platform::Links::Follow, status)) {
        return Refused(std::move(report), {DescribeError(Error{ErrorKind::System, error, otherName})});
    }
    if (SameFile(IdentityOf(otherPath), IdentityOf(request.dir / kBookFileName))) {
        return Refused(std::move(report), {OtherIsOwnBookFile(otherName)}, kExitUsage);
    }

    // Declared outside the block so that the lock lasts until the function returns, past the save.
    // It is taken before loading, so the books compared are the ones written back. A run that only
    // compares takes no lock.
    std::optional<FolderLock> lock;
    if (taking) {
        Expected<FolderLock> locked = FolderLock::AcquireForCatalogue(request.dir);
        if (!locked.ok()) {
            std::vector<std::string> lines{DescribeError(NamingFolder(locked.error(), request.dir))};
            if (locked.error().kind == ErrorKind::FolderLocked) {
                lines.emplace_back(kCloseWindowAndRetry);
            }
            return Refused(std::move(report), std::move(lines));
        }
        lock = std::move(locked.value());
        // Acquiring can succeed without a lock being held. The run then goes on with a notice,
        // which is left out when the folder refuses writes.
        if (!lock->Held() && !FolderRefusesWrites(request.dir)) {
            report.err.push_back(DescribeFolderNotLockable());
        }
    }

    Side here{CatalogueFiles(request.dir), {}, {}};
    here.report = LoadBase(here.catalogue, here.files, TextSharing::Never);
    std::size_t missing = 0;
    for (const LoadProblem& problem : here.report.problems) {
        missing += problem.kind == LoadProblem::Kind::MissingFile ? 1 : 0;
    }
    // One or two missing files are reported as problems and the comparison goes on; only with all
    // three gone is there no catalogue to speak of.
    if (missing == 3) {
        return Refused(std::move(report), {NoCatalogueInFolder(hereName)});
    }

    // A side file beside the catalogue, or a copy alone in its folder, is
    // read with the catalogue's tables; a folder with tables of its own
    // gives its own.
    const std::filesystem::path otherFolder = std::filesystem::path(otherName).parent_path();
    // One table is enough to count as own tables. A copy beside a genre table alone is read with
    // that folder for both, and a problem with the shelf table then counts against the other side.
    const bool ownTables = !SameFile(IdentityOf(otherFolder), IdentityOf(request.dir)) &&
                           (Exists(otherFolder / kJanrFileName) || Exists(otherFolder / kPolkaFileName));
    Side there{CatalogueFiles::WithOtherBookFile(ownTables ? otherFolder : request.dir, otherPath), {}, {}};
    there.report = LoadBase(there.catalogue, there.files, TextSharing::Never);

    for (const LoadProblem& problem : here.report.problems) {
        report.err.push_back(hereName + ": " + DescribeProblem(problem));
    }
    bool otherRead = true;
    std::size_t otherProblems = 0;
    // Taken by value because the file name is replaced below for the message. The test for the
    // book file comes first, as it relies on the name the loader gave.
    for (LoadProblem problem : there.report.problems) {
        const bool bookFile = problem.file == kBookFileName;
        if (!bookFile && !ownTables) {
            continue;  // the catalogue's own tables, told above
        }
        otherRead = otherRead && !(bookFile && NotRead(problem));
        ++otherProblems;
        if (bookFile) {
            problem.file = otherPath.filename().string();
            report.err.push_back(FullPath(otherFolder) + ": " + DescribeProblem(problem));
        } else {
            report.err.push_back(FullPath(otherFolder) + ": " + DescribeProblem(problem));
        }
    }
    // Stops before comparing: with nothing read from the other side, the catalogue's books would
    // all be listed as only here.
    if (!otherRead) {
        report.err.push_back(OtherNotRead(otherName));
        report.status = kExitProblems;
        return report;
    }

    report.out += CatalogueLine(hereName, here.catalogue.bookCount);
    report.out += OtherFileLine(otherName, there.catalogue.bookCount, ownTables);
    const CatalogueDifference difference = CompareCatalogues(here.catalogue, there.catalogue);
    report.out += DescribeDifference(here.catalogue, there.catalogue, difference);
    const bool problems = !here.report.ok() || otherProblems > 0;
    report.status = problems ? kExitProblems : kExitOk;

    if (!taking) {
        // Books only here do not bring up the hint, since there is nothing to take for them.
        if (!difference.onlyThere.empty() || !difference.changed.empty()) {
            report.out += kHowToTake;
        }
        return report;
    }
    // Refused only now, after the comparison is in `out`: a side read with problems can still be
    // compared, but nothing is taken into it or from it.
    if (!here.report.ok()) {
        return Refused(std::move(report), {DescribeLoadRefusal(here.report, kNothingTakenAfterComma)});
    }
    if (otherProblems > 0) {
        return Refused(std::move(report), {OtherReadWithErrors(otherName)});
    }
    // Looks only at what was asked for: with `takeNew` alone and nothing but changed books, the
    // run ends here without writing a file.
    const bool anythingToTake = (request.rules.takeNew && !difference.onlyThere.empty()) ||
                                (request.rules.takeChanged && !difference.changed.empty());
    if (!anythingToTake) {
        report.out += kNothingToTake;
        return report;
    }
    Outcome<TakenBooks> taken = TakeDifference(here.catalogue, there.catalogue, difference, request.rules);
    if (!taken.ok()) {
        return Refused(std::move(report), taken.error().lines);
    }
    // The new names are passed apart from the books because the tables must gain them too. On
    // failure the changed catalogue in memory is dropped with `here`, and the closing line follows
    // the reasons.
    if (Outcome<void> saved = SaveBooksWithNewEntries(here.catalogue, here.files, taken.value().newGenres,
                                                      taken.value().newShelves);
        !saved.ok()) {
        std::vector<std::string> lines = saved.error().lines;
        lines.emplace_back(kNothingTaken);
        return Refused(std::move(report), std::move(lines));
    }
    for (const std::string& genre : taken.value().newGenres) {
        report.out += GenreAddedLine(false, Cp1251ToUtf8(genre));
    }
    for (const std::string& shelf : taken.value().newShelves) {
        report.out += ShelfAddedLine(false, Cp1251ToUtf8(shelf));
    }
    if (request.rules.takeNew) {
        report.out += AddedBooks(false, taken.value().added);
        // With no book added the first and last numbers are both 0 and mean nothing. Three books
        // added to 120 give 121 to 123.
        if (taken.value().added > 0) {
            report.out += IdRange(taken.value().firstId, taken.value().lastId);
        }
        report.out += ".\n";
    }
    if (request.rules.takeChanged) {
        report.out += BooksChanged(taken.value().changed);
    }
    report.out += BookFileKeptAs(kBookBackupFileName);
    // A notice only: it goes to `err`, but the status stays as it was.
    if (!here.files.OtherVersionKept().empty()) {
        report.err.push_back(DescribeOtherVersionKept(here.files.OtherVersionKept()));
    }
    return report;
}

}  // namespace tomewise
