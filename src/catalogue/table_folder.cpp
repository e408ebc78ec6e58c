// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A folder's tables edited: read strictly, replaced with a backup, entries added and renamed; init.
#include "catalogue/table_folder.h"

#include <algorithm>

#include "platform/file.h"
#include "platform/file_names.h"
#include "platform/file_status.h"
#include "platform/system_error.h"
#include "platform/utf8_path.h"
#include "store/book_file_format.h"
#include "store/catalogue.h"
#include "store/cp1251.h"
#include "store/error.h"
#include "store/field_text.h"
#include "store/file_io.h"
#include "store/numbers.h"
#include "store/regular_file.h"
#include "store/save_base.h"
#include "store/text_encoding.h"
#include "texts/error_text.h"
#include "texts/system_reason.h"
#include "texts/table_damage_text.h"
#include "texts/tables_text.h"
#include "texts/text_fault_text.h"
#include "texts/tool_text.h"

namespace tomewise {

// Reads, checks and rewrites the two reference tables of a folder, and makes new catalogue
// folders. An edit reads the table into a StoredTable, which keeps the original bytes and mode
// beside the entries, then changes a copy of the entries and hands both to ReplaceTable. Writing
// has two stages: StageTable prepares the backup and the new table, and CommitAll puts them in
// place in that order. SaveBooksWithNewEntries uses the same stages, but commits from within the
// save of the books. Failures come back as Refusal lines for the user.
bool FolderRefusesWrites(const std::filesystem::path& dir) {
    return IsWriteRefusal(platform::CheckWriteAccess(dir.empty() ? std::filesystem::path(".") : dir));
}

namespace {

// A write refused where nothing can be written is said of the folder, in
// the same words on every system; any other failure as it is.
Error AsFolderRefusal(Error error, const std::filesystem::path& dir) {
    // The folder is blamed only when it refuses writes itself: one protected file in a writable
    // folder keeps its own error and name.
    if (error.kind == ErrorKind::System && IsWriteRefusal(error.errnum) && FolderRefusesWrites(dir)) {
        return Error{ErrorKind::FolderReadOnly, error.errnum, FullPath(dir)};
    }
    return error;
}

// The catalogue files init writes: atomically, with `mode`.
Outcome<void> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                             platform::FileMode mode) {
    if (const Expected<void> written = WriteFileAtomically(path, bytes, mode); !written) {
        return RefuseWith(kWriteFailedPrefix +
                          DescribeError(AsFolderRefusal(written.error(), path.parent_path())));
    }
    return {};
}

// For comparing names only; what is stored keeps the letters as they were given.
std::string Upper(std::string_view text) {
    std::string upper;
    AppendUpperCp1251(upper, text);
    return upper;
}

// The creation mask is applied by hand: with a mask of 022, 0666 becomes 0644.
platform::FileMode NewFileMode() { return 0666 & ~platform::CreationMask(); }

}  // namespace

// One damaged line refuses the whole table, so an edit never starts from a partly understood one.
// The bytes and mode returned are those of the file as read; StageTable needs both for the backup.
Outcome<StoredTable> ReadTable(const std::filesystem::path& dir, TableKind kind) {
    const std::string name = TableFileName(kind);
    Expected<RegularFile> file = ReadRegularFile(dir / name, name);
    if (!file.ok()) {
        Refusal refusal = RefuseWith(DescribeError(file.error()));
        // Only a missing table earns the second line; any other read failure gets its reason
        // alone.
        if (file.error().kind == ErrorKind::System && file.error().errnum == platform::kNoEntry) {
            refusal.lines.emplace_back(kInitMakesCatalogue);
        }
        return refusal;
    }
    Expected<ParsedTable> read = ParseTableFile(file.value().bytes);
    if (!read) {
        // The parser sees bytes and no name, so the name is filled in here before the error is put
        // into words.
        Error error = read.error();
        error.file = name;
        return RefuseWith(DescribeError(error));
    }
    ParsedTable& parsed = read.value();
    if (!parsed.damage.empty()) {
        Refusal refusal;
        for (const TableDamage& damage : parsed.damage) {
            // Damage without a line number above 0 belongs to the file as a whole and is reported
            // under the bare file name.
            std::string line = damage.line > 0 ? TableLinePlace(name, damage.line) : name;
            refusal.lines.push_back(line + ": " + DescribeTableDamage(damage));
        }
        refusal.lines.push_back(TableDamaged(name));
        return refusal;
    }
    return StoredTable{kind, std::move(parsed.entries), std::move(file.value().bytes), file.value().mode};
}

namespace {

Refusal WriteRefusal(const Error& error, const std::filesystem::path& dir) {
    return RefuseWith(kWriteFailedPrefix + DescribeError(AsFolderRefusal(error, dir)));
}

// The new bytes of a table and of its backup, complete and synced, not yet
// in place: the backup goes under its name without following a link.
Outcome<std::vector<StagedFile>> StageTable(const std::filesystem::path& dir, const StoredTable& before,
                                            const std::vector<TableEntry>& entries) {
    const std::string name = TableFileName(before.kind);
    // A table the user may not write, or that is made read-only for
    // everyone, is left alone, as the window leaves a read-only book file.
    if ((before.mode & 0222) == 0) {
        // No write bit is set for owner, group or others: 0444 & 0222 is 0 and ends here, while
        // 0644 & 0222 leaves 0200 and goes on to the trial opening below.
        return RefuseWith(TableReadOnly(name));
    }
    // Nor is a table in a folder that takes no new file: its backup is one.
    if (FolderRefusesWrites(dir)) {
        // The error number is 0 because FolderRefusesWrites answers only yes or no.
        return RefuseWith(DescribeError(Error{ErrorKind::FolderReadOnly, 0, FullPath(dir)}) +
                          kTableUnchanged);
    }
    platform::File writable;
    // A trial opening, closed at once. The mode bits do not tell whether this user may write the
    // file, and a replacement by renaming would need rights on the folder alone.
    if (const int error = platform::OpenForWriting(dir / name, writable); error != platform::kNoError) {
        const Error refused = AsFolderRefusal(Error{ErrorKind::System, error, name}, dir);
        return RefuseWith(DescribeError(refused) + kTableUnchanged);
    }
    writable.Close();
    std::vector<StagedFile> staged;
    Expected<StagedFile> backup =
        StagedFile::Stage(dir / (name + ".bak"), before.bytes, before.mode, LinkTarget::SideFile);
    if (!backup) {
        return WriteRefusal(backup.error(), dir);
    }
    // The backup must come first in the list: CommitAll follows this order, so the old bytes are
    // kept under ".bak" before the table changes.
    staged.push_back(std::move(backup.value()));
    Expected<StagedFile> table =
        StagedFile::Stage(dir / name, FormatTableFile(entries), before.mode, LinkTarget::CatalogueFile);
    if (!table) {
        return WriteRefusal(table.error(), dir);
    }
    staged.push_back(std::move(table.value()));
    return staged;
}

// Stops at the first failure and takes nothing back. If the backup is in place and the table then
// fails, the folder holds the old table and a backup with the same bytes.
Expected<void> CommitAll(std::vector<StagedFile>& staged) {
    for (StagedFile& file : staged) {
        const Expected<Replaced> done = file.Commit();
        if (!done) {
            return done.error();
        }
        // Each file is made durable before the next one takes its name. A failure here comes after
        // the replacement, so it does not mean that the old file is still there.
        if (Expected<void> durable = done.value().Durable(); !durable) {
            return durable;
        }
    }
    return {};
}

}  // namespace

// `before` must come from ReadTable on the same folder: its kind picks the file, its bytes become
// the backup and its mode passes to both new files.
Outcome<void> ReplaceTable(const std::filesystem::path& dir, const StoredTable& before,
                           const std::vector<TableEntry>& entries) {
    Outcome<std::vector<StagedFile>> staged = StageTable(dir, before, entries);
    if (!staged.ok()) {
        return staged.error();
    }
    if (Expected<void> done = CommitAll(staged.value()); !done) {
        return WriteRefusal(done.error(), dir);
    }
    return {};
}

// The names must already be checked and in Windows-1251, since they go into the entries as they
// are. A table without new names is neither read nor rewritten.
Outcome<void> SaveBooksWithNewEntries(const Catalogue& catalogue, CatalogueFiles& files,
                                      const std::vector<std::string>& newGenres,
                                      const std::vector<std::string>& newShelves) {
    std::vector<StagedFile> staged;
    for (const auto& [kind, names] :
         {std::pair{TableKind::Genres, &newGenres}, {TableKind::Shelves, &newShelves}}) {
        if (names->empty()) {
            continue;
        }
        Outcome<StoredTable> table = ReadTable(files.Dir(), kind);
        if (!table.ok()) {
            return table.error();
        }
        std::vector<TableEntry> entries = table.value().entries;
        for (const std::string& name : *names) {
            // New entries go at the end, so the positions books already hold stay valid. With 12
            // entries in the table, the first new name gets position 12 and the second 13.
            entries.push_back(NewEntry(entries.size(), name));
        }
        Outcome<std::vector<StagedFile>> stagedTable = StageTable(files.Dir(), table.value(), entries);
        if (!stagedTable.ok()) {
            // Nothing is committed yet, so a refusal over the shelves leaves the genre table
            // unchanged too.
            return stagedTable.error();
        }
        for (StagedFile& file : stagedTable.value()) {
            // With new names for both tables the list holds four files: genre backup, genre table,
            // shelf backup, shelf table.
            staged.push_back(std::move(file));
        }
    }
    // The tables take their names just before the books do: a crash between
    // the renames leaves new entries that no book uses yet, nothing worse.
    // A book file another program changed meanwhile is left as it is, and
    // nothing is kept beside it: the import can simply be run again.
    const Expected<SaveOutcome> saved = SaveBase(
        catalogue, files, [&staged] { return CommitAll(staged); }, OutsideVersion::LeaveFolderAsItWas);
    if (!saved) {
        return RefuseWith(kBooksNotSavedPrefix + DescribeError(AsFolderRefusal(saved.error(), files.Dir())));
    }
    return {};
}

// Takes one blank off per pass, the front before the back. The helper returns the blank's length
// in bytes, or 0 for none: the bytes C2 A0 41 20 lose two in front, then one behind, and leave 41.
std::string TrimName(std::string_view utf8) {
    // Plain spaces, tabs and no-break spaces (U+00A0) around a name.
    auto spaceAt = [&utf8](std::size_t at, bool back) -> std::size_t {
        const std::string_view nbsp = "\xC2\xA0";
        if (utf8[at] == ' ' || utf8[at] == '\t') return 1;
        if (!back && utf8.substr(at).starts_with(nbsp)) return 2;
        // From the back, `at` is the second byte of a no-break space, so the pair starts one byte
        // earlier. The check for at >= 1 keeps at - 1 from wrapping round when a single byte is
        // left.
        if (back && at >= 1 && utf8.substr(at - 1, 2) == nbsp) return 2;
        return 0;
    };
    // The test for empty must come first in every pass: the helper reads utf8[0], and size() - 1
    // would wrap round. A name of blanks alone ends as an empty string.
    while (!utf8.empty()) {
        if (const std::size_t n = spaceAt(0, false)) {
            utf8.remove_prefix(n);
        } else if (const std::size_t m = spaceAt(utf8.size() - 1, true)) {
            utf8.remove_suffix(m);
        } else {
            break;
        }
    }
    return std::string(utf8);
}

namespace {

// A name of nothing a reader would see: spaces, no-break spaces, soft
// hyphens and the byte Windows-1251 leaves without a character.
bool Invisible(std::string_view cp1251) {
    // Empty text counts as invisible, since no byte speaks against it; a name of spaces alone
    // arrives that way after trimming.
    for (const char byte : cp1251) {
        const auto c = static_cast<unsigned char>(byte);
        if (c != 0x20 && c != 0xA0 && c != 0xAD && c != 0x98) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns the trimmed name in Windows-1251, ready to store. `renamed` is the position left out of
// the search for duplicates; a value that matches no position compares the name with every entry.
Outcome<std::string> CheckEntryName(const StoredTable& table, std::string_view given, std::int64_t renamed) {
    const std::string trimmed = TrimName(given);
    const std::string_view utf8 = trimmed;
    // An empty name, broken UTF-8 or a character that cannot be encoded is passed over here and
    // left to MakeFieldText below.
    if (!given.empty() && IsValidUtf8(trimmed)) {
        const Cp1251Text encoded = Utf8ToCp1251(trimmed);
        if (encoded.status == Cp1251Text::Status::Ok && Invisible(encoded.bytes)) {
            return RefuseWith(NameWithoutVisibleSigns(given));
        }
    }
    FieldText text = MakeFieldText(utf8, false);
    if (text.fault) {
        return RefuseWith(NameUnfit(utf8, DescribeTextFault(*text.fault, text.character)));
    }
    const std::string upper = Upper(text.bytes);
    for (std::size_t position = 0; position < table.entries.size(); ++position) {
        // Case does not tell names apart: "POETRY" is refused beside "Poetry". Skipping the
        // renamed entry lets it change only the case of its own name.
        if (static_cast<std::int64_t>(position) != renamed && Upper(table.entries[position].name) == upper) {
            return RefuseWith(NameAlreadyThere(utf8, TableFileName(table.kind), position));
        }
    }
    // The move is written out because a member of a local is not moved from implicitly on return.
    return std::move(text.bytes);
}

// `position` must be the index the entry will have in the table; callers pass the size of the list
// just before appending.
TableEntry NewEntry(std::size_t position, std::string name) {
    return TableEntry{FormatNumber(static_cast<std::int32_t>(position)), std::move(name)};
}

// Returns the new entry's position, counted from 0. Reading and checking come before any write, so
// a bad name leaves the folder as it was.
Outcome<std::size_t> AddEntry(const std::filesystem::path& dir, TableKind kind, std::string_view utf8Name) {
    Outcome<StoredTable> table = ReadTable(dir, kind);
    if (!table.ok()) {
        return table.error();
    }
    Outcome<std::string> name = CheckEntryName(table.value(), utf8Name);
    if (!name.ok()) {
        return name.error();
    }
    std::vector<TableEntry> entries = table.value().entries;
    const std::size_t position = entries.size();
    entries.push_back(NewEntry(position, std::move(name.value())));
    if (Outcome<void> written = ReplaceTable(dir, table.value(), entries); !written.ok()) {
        return written.error();
    }
    return position;
}

Outcome<void> RenameEntry(const std::filesystem::path& dir, TableKind kind, std::int64_t position,
                          std::string_view utf8Name, std::string_view positionAsGiven) {
    Outcome<StoredTable> table = ReadTable(dir, kind);
    if (!table.ok()) {
        return table.error();
    }
    const auto size = static_cast<std::int64_t>(table.value().entries.size());
    // The check comes before the cast to an unsigned index. With 5 entries, 0 to 4 pass, and -1
    // and 5 are refused; an empty table refuses every position.
    if (position < 0 || position >= size) {
        // The user's own spelling of the position serves only the message; the number stands in
        // when none was passed.
        const std::string shown =
            positionAsGiven.empty() ? std::to_string(position) : std::string(positionAsGiven);
        return RefuseWith(PositionNotInTable(shown, TableFileName(kind), size));
    }
    Outcome<std::string> name = CheckEntryName(table.value(), utf8Name, position);
    if (!name.ok()) {
        return name.error();
    }
    std::vector<TableEntry> entries = table.value().entries;
    // Only the name changes. The entry keeps its place and number, so books that point to it by
    // position now carry the new name.
    entries[static_cast<std::size_t>(position)].name = std::move(name.value());
    return ReplaceTable(dir, table.value(), entries);
}

// Both lists are built once, at the first call, and last as long as the process, so the reference
// stays valid. The names are UTF-8; StarterFile converts them.
const std::vector<std::string>& StarterNames(TableKind kind) {
    static const std::vector<std::string> genres(kStarterGenreNames.begin(), kStarterGenreNames.end());
    static const std::vector<std::string> shelves(kStarterShelfNames.begin(), kStarterShelfNames.end());
    return kind == TableKind::Genres ? genres : shelves;
}

namespace {

// The bytes init writes for each of the three files.
std::string StarterFile(const char* name) {
    // The string_view compares the characters; two plain pointers would compare addresses.
    if (std::string_view(name) == kBookFileName) {
        return FormatBookFile(Catalogue{});
    }
    const TableKind kind = std::string_view(name) == kJanrFileName ? TableKind::Genres : TableKind::Shelves;
    std::vector<TableEntry> entries;
    for (const std::string& utf8 : StarterNames(kind)) {
        entries.push_back(NewEntry(entries.size(), Utf8ToCp1251(utf8).bytes));
    }
    return FormatTableFile(entries);
}

// True for a regular file that holds just what init writes there: an init
// cut short left it, or the window left a book file of no books behind when
// it was closed in a folder without a catalogue. Such a folder loses nothing
// by becoming one.
bool HoldsStarterFile(const std::filesystem::path& dir, const char* name) {
    const Expected<RegularFile> file = ReadRegularFile(dir / name, name);
    // A file that cannot be read counts as the user's own, so init refuses the folder instead of
    // completing it.
    if (!file.ok()) {
        return false;
    }
    const std::string& bytes = file.value().bytes;
    if (std::string_view(name) == kBookFileName) {
        // An empty book file is accepted with either line ending or none, while a table must match
        // the starter bytes exactly.
        return bytes == "0\r\n" || bytes == "0\n" || bytes == "0";
    }
    return bytes == StarterFile(name);
}

}  // namespace

// Works on the text of the path, without resolving links or needing the folder to exist; if the
// system gives no absolute path, the path is returned as it came.
std::string FullPath(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::path full =
        std::filesystem::absolute(dir.empty() ? std::filesystem::path(".") : dir, error).lexically_normal();
    if (error) {
        return Utf8FromPath(dir);
    }
    // Drops the slash left at the end: "." in /home/books becomes "/home/books/" and then
    // "/home/books". A root keeps its slash.
    if (full.filename().empty() && full.has_parent_path() && full != full.root_path()) {
        full = full.parent_path();
    }
    return Utf8FromPath(full);
}

Error NamingFolder(Error error, const std::filesystem::path& dir) {
    error.file = FullPath(error.file.empty() ? dir : PathFromUtf8(error.file));
    return error;
}

// An empty folder gets all three files, and one with only some starter files gets the missing
// ones. All three present, or any file with other content, is refused before a file is written.
Outcome<void> InitCatalogue(const std::filesystem::path& dir) {
    if (Expected<void> made = MakeFoldersDurably(dir); !made) {
        return RefuseWith(FolderNotMade(FullPath(dir), SystemReason(made.error().errnum)));
    }
    std::vector<std::string> present;
    std::vector<const char*> toWrite;
    bool onlyStarterFiles = true;
    for (const char* name : {kBookFileName, kJanrFileName, kPolkaFileName}) {
        // Links are not followed, so a link that leads nowhere still counts as present and is not
        // written over.
        if (platform::FileStatus status;
            platform::StatusOf(dir / name, platform::Links::DoNotFollow, status) == platform::kNoError) {
            present.emplace_back(name);
            onlyStarterFiles = onlyStarterFiles && HoldsStarterFile(dir, name);
        }
    }
    for (const char* name : {kJanrFileName, kPolkaFileName, kBookFileName}) {
        if (std::find(present.begin(), present.end(), name) == present.end()) {
            toWrite.push_back(name);
        }
    }
    if (present.size() == 3) {
        return RefuseWith(CatalogueAlreadyThere(FullPath(dir)));
    }
    if (!present.empty() && !onlyStarterFiles) {
        std::string names;
        for (const std::string& name : present) {
            names += (names.empty() ? "" : ", ") + name;
        }
        return Refusal{{PartialCatalogue(FullPath(dir), names), kRestoreOrPickEmpty}};
    }

    const platform::FileMode mode = NewFileMode();
    std::vector<std::string> written;
    // Removes only what this call wrote; starter files found earlier and folders just made stay.
    auto undo = [&dir, &written] {
        for (const std::string& name : written) {
            platform::RemoveFile(dir / name);
        }
    };
    // The book file comes last: until it is there, the folder is no catalogue.
    for (const char* name : toWrite) {
        if (Outcome<void> done = WriteWholeFile(dir / name, StarterFile(name), mode); !done.ok()) {
            undo();
            return done;
        }
        written.emplace_back(name);
    }
    return {};
}

}  // namespace tomewise
