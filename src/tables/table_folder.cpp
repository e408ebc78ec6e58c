// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "tables/table_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/catalogue.h"
#include "store/cp1251.h"
#include "store/data_files.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/numbers.h"
#include "tables/catalogue_text.h"
#include "tables/regular_file.h"
#include "tables/text_encoding.h"
#include "texts/error_text.h"
#include "texts/system_reason.h"

namespace tomewise {

namespace {

// Every file this tool writes goes through here: atomically, with `mode`.
Outcome<void> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    if (const Expected<void> written = WriteFileAtomically(path, bytes, mode); !written) {
        return RefuseWith("не удалось записать " + DescribeError(written.error()));
    }
    return {};
}

// Works on CP1251 bytes, not UTF-8. CheckEntryName passes both names through it, so two names
// clash when their results are equal.
std::string Upper(std::string_view text) {
    std::string upper;
    AppendUpperCp1251(upper, text);
    return upper;
}

mode_t NewFileMode() {
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

Outcome<StoredTable> ReadTable(const std::filesystem::path& dir, TableKind kind) {
    const std::string name = TableFileName(kind);
    Expected<RegularFile> file = ReadRegularFile(dir / name, name);
    if (!file.ok()) {
        Refusal refusal = RefuseWith(DescribeError(file.error()));
        // Only a file that does not exist earns the hint about init; for other errors, such as
        // denied access, that advice would mislead.
        if (file.error().kind == ErrorKind::System && file.error().errnum == ENOENT) {
            refusal.lines.emplace_back("Новый каталог создаёт команда: tomewise-tables init");
        }
        return refusal;
    }
    ParsedTable parsed = ParseTableFile(file.value().bytes);
    // One damaged row refuses the whole table, since a rewrite from the rows that did parse would
    // lose the rest. All the damage is listed at once, and a line number is given only when it is
    // above 0.
    if (!parsed.damage.empty()) {
        Refusal refusal;
        for (const TableDamage& damage : parsed.damage) {
            std::string line = name;
            if (damage.line > 0) {
                line += ", строка " + std::to_string(damage.line);
            }
            refusal.lines.push_back(line + ": " + damage.reason);
        }
        refusal.lines.push_back(name + " повреждён и не изменён: исправьте его в текстовом редакторе");
        return refusal;
    }
    // The bytes are kept as read, next to the parsed rows, so that ReplaceTable can back up the
    // exact old contents and give the new file the same mode.
    return StoredTable{kind, std::move(parsed.entries), std::move(file.value().bytes), file.value().mode};
}

Outcome<void> ReplaceTable(const std::filesystem::path& dir, const StoredTable& before,
                           const std::vector<TableEntry>& entries) {
    const std::string name = TableFileName(before.kind);
    // The backup is written first, and a failure here returns before the table is touched. There
    // is one .bak for each table, so the next change replaces it.
    if (Outcome<void> backup = WriteWholeFile(dir / (name + ".bak"), before.bytes, before.mode);
        !backup.ok()) {
        return backup;
    }
    return WriteWholeFile(dir / name, FormatTableFile(entries), before.mode);
}

Outcome<std::string> CheckEntryName(const StoredTable& table, std::string_view utf8, std::int64_t renamed) {
    // From here on the name is handled as text.bytes, the converted form that the table stores;
    // the original UTF-8 serves only the messages.
    FieldText text = MakeFieldText(utf8, false);
    if (text.fault) {
        return RefuseWith("название «" + std::string(utf8) +
                          "» не подходит: " + DescribeTextFault(*text.fault, text.character));
    }
    const std::string upper = Upper(text.bytes);
    for (std::size_t position = 0; position < table.entries.size(); ++position) {
        // The row being renamed is skipped, so an entry may get its own name back or change only
        // its case. The same name in another row is refused.
        if (static_cast<std::int64_t>(position) != renamed && Upper(table.entries[position].name) == upper) {
            return RefuseWith("название «" + std::string(utf8) + "» уже есть в " + TableFileName(table.kind) +
                              " на позиции " + std::to_string(position));
        }
    }
    return std::move(text.bytes);
}

TableEntry NewEntry(std::size_t position, std::string name) {
    return TableEntry{FormatNumber(static_cast<std::int32_t>(position)), std::move(name)};
}

// Reads, checks, then writes; a refusal from the first two steps leaves the folder untouched. The
// new row goes at the end, so existing positions do not shift: a table of 13 rows gets position
// 13.
Outcome<std::size_t> AddEntry(const std::filesystem::path& dir, TableKind kind, std::string_view utf8Name) {
    Outcome<StoredTable> table = ReadTable(dir, kind);
    if (!table.ok()) {
        return table.error();
    }
    Outcome<std::string> name = CheckEntryName(table.value(), utf8Name);
    if (!name.ok()) {
        return name.error();
    }
    // A copy, because ReplaceTable also needs the table as it was read.
    std::vector<TableEntry> entries = table.value().entries;
    const std::size_t position = entries.size();
    entries.push_back(NewEntry(position, std::move(name.value())));
    if (Outcome<void> written = ReplaceTable(dir, table.value(), entries); !written.ok()) {
        return written.error();
    }
    return position;
}

Outcome<void> RenameEntry(const std::filesystem::path& dir, TableKind kind, std::int64_t position,
                          std::string_view utf8Name) {
    Outcome<StoredTable> table = ReadTable(dir, kind);
    if (!table.ok()) {
        return table.error();
    }
    // The size is made signed so that a negative position compares as negative. This check must
    // precede the cast to size_t below, which would turn -1 into a huge index. For 5 rows the
    // message offers 0..4.
    const auto size = static_cast<std::int64_t>(table.value().entries.size());
    if (position < 0 || position >= size) {
        return RefuseWith("позиции " + std::to_string(position) + " нет в " + TableFileName(kind) +
                          (size == 0 ? ": таблица пуста" : ": в ней позиции 0.." + std::to_string(size - 1)));
    }
    Outcome<std::string> name = CheckEntryName(table.value(), utf8Name, position);
    if (!name.ok()) {
        return name.error();
    }
    std::vector<TableEntry> entries = table.value().entries;
    // Only the name changes; the row keeps the number field it was read with.
    entries[static_cast<std::size_t>(position)].name = std::move(name.value());
    return ReplaceTable(dir, table.value(), entries);
}

// The order matters: InitCatalogue numbers the rows by their place here, from 0. The lists are
// static, so the returned reference stays valid after the call.
const std::vector<std::string>& StarterNames(TableKind kind) {
    static const std::vector<std::string> genres = {
        "Роман",      "Повесть",     "Рассказы",           "Поэзия",  "Драматургия", "Фантастика",
        "Детектив",   "Приключения", "Детская литература", "История", "Мемуары",     "Научная литература",
        "Справочники"};
    static const std::vector<std::string> shelves = {"Полка 1", "Полка 2", "Полка 3", "Полка 4", "Полка 5"};
    return kind == TableKind::Genres ? genres : shelves;
}

namespace {

// True for a regular book file that holds exactly a catalogue of no books, as
// the window writes one.
bool HoldsNoBooks(const std::filesystem::path& path) {
    const Expected<RegularFile> file = ReadRegularFile(path, kBookFileName);
    // A file that cannot be read counts as holding books, so InitCatalogue refuses rather than
    // builds around it.
    if (!file.ok()) {
        return false;
    }
    const std::string& bytes = file.value().bytes;
    return bytes == "0\r\n" || bytes == "0\n" || bytes == "0";
}

}  // namespace

Outcome<void> InitCatalogue(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        return RefuseWith("не удалось создать папку " + dir.string() + ": " + SystemReason(error.value()));
    }
    std::vector<std::string> present;
    for (const char* name : {kBookFileName, kJanrFileName, kPolkaFileName}) {
        struct stat status {};
        // lstat does not follow links, so even a symbolic link that leads nowhere counts as
        // present and is not replaced.
        if (::lstat((dir / name).c_str(), &status) == 0) {
            present.emplace_back(name);
        }
    }
    if (present.size() == 3) {
        return RefuseWith("в папке " + dir.string() + " уже есть каталог; он не изменён");
    }
    // The window leaves a book file of no books behind when it is closed in a
    // folder without a catalogue. Such a folder loses nothing by becoming one.
    const bool onlyAnEmptyBookFile =
        present == std::vector<std::string>{kBookFileName} && HoldsNoBooks(dir / kBookFileName);
    // Clearing the list lets the folder pass the check below. The book file itself stays: it is
    // neither rewritten nor added to written, so undo cannot remove it.
    if (onlyAnEmptyBookFile) {
        present.clear();
    }
    if (!present.empty()) {
        std::string names;
        for (const std::string& name : present) {
            names += (names.empty() ? "" : ", ") + name;
        }
        return Refusal{{"в папке " + dir.string() + " есть только " + names +
                            ": это повреждённый каталог, и новый поверх него не создаётся",
                        "Восстановите недостающие файлы или выберите пустую папку"}};
    }

    const mode_t mode = NewFileMode();
    std::vector<std::string> written;
    // A name enters written only after its file was written, so undo removes just what this call
    // made. If the shelf table fails, the genre table is deleted and the folder can be tried
    // again; otherwise the next init would take it for a damaged catalogue.
    auto undo = [&dir, &written] {
        for (const std::string& name : written) {
            ::unlink((dir / name).c_str());
        }
    };
    for (TableKind kind : {TableKind::Genres, TableKind::Shelves}) {
        std::vector<TableEntry> entries;
        for (const std::string& utf8 : StarterNames(kind)) {
            // entries.size() is taken before the row is added, so the first entry gets 0.
            entries.push_back(NewEntry(entries.size(), Utf8ToCp1251(utf8).bytes));
        }
        if (Outcome<void> done = WriteWholeFile(dir / TableFileName(kind), FormatTableFile(entries), mode);
            !done.ok()) {
            undo();
            return done;
        }
        written.emplace_back(TableFileName(kind));
    }
    // The book file comes last: until it is there, the folder is no catalogue.
    if (onlyAnEmptyBookFile) {
        return {};
    }
    if (Outcome<void> done = WriteWholeFile(dir / kBookFileName, FormatBookFile(Catalogue{}), mode);
        !done.ok()) {
        undo();
        return done;
    }
    return {};
}

}  // namespace tomewise
