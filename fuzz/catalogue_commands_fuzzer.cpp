// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Runs random sequences of the catalogue's commands (row selection, Apply in
// every mode with any panel values, the sorts and the search) and checks each
// against what the command must do: the sorts against the plain
// diminishing-gap exchange sort, the search against a plain scan of every
// book's line, Apply against the record it must change, add or delete. At the
// end what is in memory is saved and must load back the same.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue_comparison.h"
#include "fuzz_support.h"
#include "ops/ordering.h"
#include "ops/record_changes.h"
#include "ops/search.h"
#include "plain_exchange_sort.h"
#include "store/book_file_format.h"
#include "store/catalogue.h"
#include "store/code_paths.h"
#include "store/cp1251.h"
#include "store/file_io.h"
#include "store/load_base.h"
#include "store/numbers.h"
#include "store/save_base.h"
#include "table_fold.h"
#include "texts/apply_result_text.h"

namespace tomewise::fuzz {
const char* const kFuzzerName = "catalogue_commands_fuzzer";
}

namespace {

using tomewise::Catalogue;
using tomewise::cBook;

using tomewise::fuzz::Check;
using tomewise::fuzz::Fail;
using tomewise::fuzz::ScratchDir;
using tomewise::testing::SameBook;
using tomewise::testing::SameBooks;

// Genres and shelves: Windows-1251 names in both cases, for the search.
const char* const kJanrNames[] = {"\xD0\xEE\xEC\xE0\xED", "\xEF\xEE\xFD\xE7\xE8\xFF", "Sci-Fi \xB8\xA8"};
// A name's index here is the id WriteTables gives it, which lets CheckApply turn a panel's genre
// or shelf position straight into the name the book must carry.
const char* const kPolkaNames[] = {"\xCF\xEE\xEB\xEA\xE0 1", "shelf 2"};

void WriteFile(const char* name, const std::string& bytes) {
    if (!tomewise::WriteFileAtomically(ScratchDir() / name, bytes, 0644)) Fail("cannot write a data file");
}

// The first line of each table is the highest id, not the number of rows: "2" stands above three
// genres and "1" above two shelves. The book file built in LLVMFuzzerTestOneInput differs, as its
// first line is the count itself.
void WriteTables() {
    std::string janrs = "2\r\n";
    for (int i = 0; i < 3; ++i) janrs += std::to_string(i) + "$" + kJanrNames[i] + "\r\n";
    std::string polkas = "1\r\n";
    for (int i = 0; i < 2; ++i) polkas += std::to_string(i) + "$" + kPolkaNames[i] + "\r\n";
    WriteFile(tomewise::kJanrFileName, janrs);
    WriteFile(tomewise::kPolkaFileName, polkas);
}

// A text a book file can hold: no separator, no line end, within the limit.
std::string StorableText(FuzzedDataProvider& input) {
    std::string text = input.ConsumeRandomLengthString(24);
    for (char& c : text) {
        // A '$' would split the field and a line end would split the record, so the bookCount
        // check after the first load could fail on a badly built file. Replacing them one for one
        // keeps the length: "a$b" becomes "a.b".
        if (c == '$' || c == '\n' || c == '\r') c = '.';
    }
    return text;
}

// Books occupy slots 1 to bookCount, with one extra slot at each end, so three books need five
// slots. The sign is checked on its own because the cast would hide it: a bookCount of -1 wraps
// round to an expected size of 1.
void CheckShape(const Catalogue& catalogue) {
    Check(catalogue.bookCount >= 0, "negative bookCount");
    Check(catalogue.books.size() == static_cast<std::size_t>(catalogue.bookCount) + 2,
          "books does not have bookCount + 2 slots");
}

std::vector<std::int32_t> ReferenceMatches(const Catalogue& catalogue, const std::string& query) {
    std::vector<std::int32_t> rows;
    // An empty string is found at position 0 of any line, so without this return an empty query
    // would match the whole catalogue instead of nothing.
    if (query.empty()) return rows;
    const std::string wanted = tomewise::testing::FoldByTable(query);
    for (std::int32_t i = 1; i <= catalogue.bookCount; ++i) {
        const cBook& book = catalogue.books[static_cast<std::size_t>(i)];
        // The fields are joined by single spaces before the search, so a query may match across a
        // boundary, such as the end of the number and the start of the author. Query and line go
        // through the same fold, which makes the comparison blind to case.
        const std::string line = tomewise::testing::FoldByTable(
            tomewise::FormatNumber(book.ID) + " " + book.AVTOR + " " + book.NAME + " " +
            tomewise::FormatNumber(book.GOD) + " " + book.JANR.NAME + " " + book.POLKA.NAME);
        // Slots count from 1 and rows from 0: a hit in slot 1 is reported as row 0.
        if (line.find(wanted) != std::string::npos) rows.push_back(i - 1);
    }
    return rows;
}

// The year a panel's year position stands for, independently of the core.
std::optional<std::int32_t> PickedYear(const tomewise::PanelValues& panel) {
    // Position 0 is 1900 and position 104 is 2004. Outside that range there is no year, and the
    // caller picks the fallback: an edit keeps the book's old year, an add stores 0.
    if (panel.yearPosition < 0 || panel.yearPosition > 104) return std::nullopt;
    return 1900 + panel.yearPosition;
}

tomewise::PanelValues RandomPanel(FuzzedDataProvider& input) {
    tomewise::PanelValues panel;
    // Mostly what the window can hand over, sometimes anything.
    const bool storable = input.ConsumeIntegralInRange(0, 3) != 0;
    // Three of the four drawn values give storable texts; the fourth lets separators and line ends
    // through, to exercise Apply with texts that would break a record.
    panel.author = storable ? StorableText(input) : input.ConsumeRandomLengthString(24);
    panel.title = storable ? StorableText(input) : input.ConsumeRandomLengthString(24);
    // Positions of the year list (0 .. 104), none picked, or past either end.
    panel.yearPosition = input.ConsumeIntegralInRange(-2, 106);
    // Only 0 to 2 name a genre and 0 to 1 a shelf. Both ranges reach two below and two above, so
    // positions with no table entry come up as well.
    panel.genrePosition = input.ConsumeIntegralInRange(-2, 4);
    panel.shelfPosition = input.ConsumeIntegralInRange(-2, 3);
    panel.hasUnencodableText = input.ConsumeIntegralInRange(0, 15) == 0;
    return panel;
}

// Judges one Apply from a copy taken before it. The mode and current slot are read from `before`,
// since the command works on the catalogue in place. A refusal must leave the books equal; a
// change is then checked by mode, both for the book concerned and for its neighbours.
void CheckApply(const Catalogue& before, const Catalogue& after, const tomewise::PanelValues& panel,
                const tomewise::ApplyResult& result) {
    const int mode = before.mode;
    if (mode >= 1 && mode <= 3) Check(!tomewise::DescribeApplyResult(result).empty(), "Apply said nothing");
    const bool changeKind = result.kind == tomewise::ApplyKind::Changed ||
                            result.kind == tomewise::ApplyKind::Added ||
                            result.kind == tomewise::ApplyKind::Deleted;
    Check(result.changed == changeKind, "Apply's kind disagrees with what it changed");
    if (!result.changed) {
        Check(SameBooks(before, after), "a refused Apply changed the books");
        return;
    }
    // A negative curRec turns into a huge index here. The edit and delete cases therefore check
    // IsBookSlot before they use `slot`, and the add case does not use it at all.
    const auto slot = static_cast<std::size_t>(before.curRec);
    switch (mode) {
        case 1: {
            Check(before.IsBookSlot(before.curRec), "an edit outside the books");
            Check(after.bookCount == before.bookCount, "an edit changed the number of books");
            for (std::int32_t i = 1; i <= after.bookCount; ++i) {
                if (static_cast<std::size_t>(i) == slot) continue;
                Check(SameBook(before.books[static_cast<std::size_t>(i)],
                               after.books[static_cast<std::size_t>(i)]),
                      "an edit changed another book");
            }
            const cBook& edited = after.books[slot];
            Check(edited.ID == before.books[slot].ID, "an edit changed the number");
            Check(edited.AVTOR == panel.author && edited.NAME == panel.title, "an edit lost the texts");
            Check(edited.JANR.ID == panel.genrePosition && edited.POLKA.ID == panel.shelfPosition,
                  "an edit lost genre or shelf");
            Check(edited.JANR.NAME == kJanrNames[panel.genrePosition] &&
                      edited.POLKA.NAME == kPolkaNames[panel.shelfPosition],
                  "an edited book's names are not the tables'");
            // Position 50 must give 1950, while position -1 must leave the year the book had
            // before.
            Check(edited.GOD == PickedYear(panel).value_or(before.books[slot].GOD),
                  "an edit stored the wrong year");
            break;
        }
        case 2: {
            Check(after.bookCount == before.bookCount + 1, "an add did not add one book");
            for (std::int32_t i = 1; i <= before.bookCount; ++i) {
                Check(SameBook(before.books[static_cast<std::size_t>(i)],
                               after.books[static_cast<std::size_t>(i)]),
                      "an add changed another book");
            }
            const cBook& added = after.books[static_cast<std::size_t>(after.bookCount)];
            // The new number is the new count, not one more than the highest number in use. Loaded
            // books can carry arbitrary ids, so adding to five books must give 6 even if another
            // book already has that number.
            Check(added.ID == after.bookCount, "an added book has the wrong number");
            Check(added.AVTOR == panel.author && added.NAME == panel.title, "an add lost the texts");
            Check(added.JANR.ID == panel.genrePosition && added.POLKA.ID == panel.shelfPosition,
                  "an add lost genre or shelf");
            Check(added.GOD == PickedYear(panel).value_or(0), "an add stored the wrong year");
            Check(added.JANR.NAME == kJanrNames[panel.genrePosition] &&
                      added.POLKA.NAME == kPolkaNames[panel.shelfPosition],
                  "an added book's names are not the tables'");
            break;
        }
        case 3: {
            Check(before.IsBookSlot(before.curRec), "a delete outside the books");
            Check(after.bookCount == before.bookCount - 1, "a delete did not remove one book");
            for (std::int32_t i = 1; i <= after.bookCount; ++i) {
                // The comparison adds 1 to the index from the gap onwards. With slot 3 of five
                // books deleted, new slots 1 and 2 match old 1 and 2, and new slots 3 and 4 match
                // old 4 and 5.
                cBook expected =
                    before.books[static_cast<std::size_t>(i) + (static_cast<std::size_t>(i) >= slot)];
                // Books from the gap onwards take their slot as their number; those before it keep
                // the id they had, even one that differs from their slot.
                if (static_cast<std::size_t>(i) >= slot) expected.ID = i;
                Check(SameBook(expected, after.books[static_cast<std::size_t>(i)]),
                      "a delete did not close the gap with renumbered books");
            }
            break;
        }
        default:
            Fail("Apply changed the books without a command");
    }
    // After a reload the file must match, byte for byte, what formatting the books in memory
    // gives, so a difference between disk and memory shows up at once and not just at the final
    // save.
    if (result.reloaded) {
        const tomewise::Expected<std::string> file =
            tomewise::ReadWholeFile(ScratchDir() / tomewise::kBookFileName);
        Check(file.ok() && file.value() == tomewise::FormatBookFile(after),
              "the reloaded books differ from the file");
    }
}

}  // namespace

// Each input builds its own book file and catalogue, then one Catalogue and one CatalogueFiles
// carry the state from command to command, so a later command meets whatever the earlier ones left
// behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Half the inputs run the portable twins of the fast paths, the other
    // half the widest ones, both against the same plain versions.
    tomewise::ForcePortableCode(size % 2 == 1);
    // The static initialiser runs once per process, before the first load. Later inputs reuse the
    // same genre and shelf files and rewrite just the book file.
    static const bool tablesWritten = (WriteTables(), true);
    (void)tablesWritten;

    // The starting catalogue is a book file, loaded as the program would.
    const int count = input.ConsumeIntegralInRange(0, 40);
    std::string bookFile = std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) {
        // Ids are drawn freely, so they may be negative, repeated or out of step with the slot.
        const int id = input.ConsumeIntegralInRange(-2, 45);
        // Separate statements fix the order of the draws. Inside the long concatenation below the
        // order of evaluation would be unspecified, and the same input could decode to different
        // books.
        std::string author = StorableText(input);
        std::string title = StorableText(input);
        // One branch stays around the panel's 1900 to 2004 and overshoots both ends; the other
        // takes any 32-bit value, negative ones included.
        const std::int32_t year = input.ConsumeBool() ? input.ConsumeIntegralInRange(1890, 2010)
                                                      : input.ConsumeIntegral<std::int32_t>();
        // Genre ids -1 and 3, and shelf ids -1 and 2, have no row in the tables, so loading also
        // meets books whose genre or shelf cannot be looked up.
        const int janr = input.ConsumeIntegralInRange(-1, 3);
        const int polka = input.ConsumeIntegralInRange(-1, 2);
        bookFile += std::to_string(id) + "$" + author + "$" + title + "$" + std::to_string(year) + "$" +
                    std::to_string(janr) + "$" + std::to_string(polka) + "\r\n";
    }
    WriteFile(tomewise::kBookFileName, bookFile);
    Catalogue catalogue;
    tomewise::CatalogueFiles files(ScratchDir());
    tomewise::LoadBase(catalogue, files);
    Check(catalogue.bookCount == count, "a well-formed book file lost books");
    Check(files.PendingOriginalCopy().empty(),
          "a book file the program could have written is taken as damaged");

    // Choosing a command uses up at least one byte, so the loop ends. If the data runs out in the
    // middle of a command, the remaining draws give their lower bound or an empty string, and the
    // command still runs and is checked.
    while (input.remaining_bytes() > 0) {
        CheckShape(catalogue);
        switch (input.ConsumeIntegralInRange(0, 4)) {
            case 0:  // a row made current, or a slot a delete left behind
                // The slots run from 0 to bookCount + 1, so this range goes one past them at
                // either end.
                catalogue.curRec = input.ConsumeIntegralInRange(-1, catalogue.bookCount + 2);
                break;
            case 1: {
                // Modes 0 and 4 are no command, and CheckApply fails if the books change under
                // them.
                catalogue.mode = input.ConsumeIntegralInRange(0, 4);
                const tomewise::PanelValues panel = RandomPanel(input);
                const Catalogue before = catalogue;
                const tomewise::ApplyResult result = tomewise::ApplyChange(catalogue, panel, files);
                CheckShape(catalogue);
                CheckApply(before, catalogue, panel, result);
                break;
            }
            case 2: {
                const int key = input.ConsumeIntegralInRange(0, 5);
                Catalogue expected = catalogue;
                tomewise::testing::PlainSortBooks(expected.books, expected.bookCount, key);
                tomewise::SortBase(catalogue, key);
                Check(SameBooks(expected, catalogue), "SortBase differs from the exchange sort");
                break;
            }
            case 3: {
                const int key = input.ConsumeIntegralInRange(0, 5);
                const std::int32_t slot = input.ConsumeIntegralInRange(-1, catalogue.bookCount + 2);
                Catalogue expected = catalogue;
                // `moved` is indexed by the old slot and gives the new one: if moved[3] is 1, the
                // book from slot 3 now stands in slot 1.
                const std::vector<std::int32_t> moved =
                    tomewise::testing::PlainSortBooks(expected.books, expected.bookCount, key);
                const std::int32_t followed = tomewise::SortBaseFollowing(catalogue, key, slot);
                Check(SameBooks(expected, catalogue), "SortBaseFollowing differs from the exchange sort");
                if (catalogue.IsBookSlot(slot)) {
                    // Equal books may trade places; the followed one must be an equal one.
                    Check(catalogue.IsBookSlot(followed), "the followed book was lost");
                    Check(
                        SameBook(
                            catalogue.books[static_cast<std::size_t>(followed)],
                            expected.books[static_cast<std::size_t>(moved[static_cast<std::size_t>(slot)])]),
                        "SortBaseFollowing followed another book");
                } else {
                    Check(followed == slot, "SortBaseFollowing moved a slot that holds no book");
                }
                break;
            }
            default: {
                const std::string query = input.ConsumeRandomLengthString(6);
                Check(tomewise::FindMatches(catalogue, query) == ReferenceMatches(catalogue, query),
                      "FindMatches differs from a scan of every line");
            }
        }
    }

    // What is in memory is what a save and a load give back.
    if (!tomewise::SaveBase(catalogue, files)) Fail("the save failed");
    // A new catalogue and a new CatalogueFiles are used so that the comparison rests on what was
    // written to disk, not on state kept by the objects that saved it.
    Catalogue reloaded;
    tomewise::CatalogueFiles reloading(ScratchDir());
    tomewise::LoadBase(reloaded, reloading);
    Check(SameBooks(catalogue, reloaded), "the saved books read back differently");
    return 0;
}
