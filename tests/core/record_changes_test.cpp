// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "ops/record_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core_test_text.h"
#include "store/book_file_format.h"
#include "store/load_base.h"
#include "temp_catalogue_dir.h"
#include "texts/apply_result_text.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::SystemText;
using testing::TempCatalogueDir;

// The first line is the number of books. The IDs 10, 20 and 30 differ from the slots 1, 2 and 3,
// so a test can tell an ID that was kept from one that was renumbered.
const std::string kBooks = "3\r\n10$A1$T1$1901$0$0\r\n20$A2$T2$1902$1$1\r\n30$A3$T3$1903$2$0\r\n";
// Here the first line is the last index, not a count: "2" stands before three genres numbered from
// 0, and the shelves follow the same pattern.
const std::string kGenres = "2\r\n0$G0\r\n1$G1\r\n2$G2\r\n";
const std::string kShelves = "1\r\n0$P0\r\n1$P1\r\n";

// Each test starts from three freshly written and loaded files. Books sit in slots 1 to bookCount
// of catalogue.books, between slot 0 and one spare slot at the end, so three books make a vector
// of five.
class RecordChangesTest : public ::testing::Test {
  protected:
    void SetUp() override { Load(kBooks); }

    void Load(const std::string& books) {
        dir.Write(kBookFileName, books);
        dir.Write(kJanrFileName, kGenres);
        dir.Write(kPolkaFileName, kShelves);
        ASSERT_TRUE(LoadBase(catalogue, files).ok());
    }

    // Mode 1 edits, 2 adds and 3 deletes. Mode and curRec are written into the catalogue, where
    // ApplyChange finds them, and remain there after the call unless it changes them.
    ApplyResult Apply(int mode, std::int32_t curRec, const PanelValues& panel) {
        catalogue.mode = mode;
        catalogue.curRec = curRec;
        return ApplyChange(catalogue, panel, files);
    }

    // Everything of the books that a save or a look at the list would show.
    std::string Snapshot() const {
        // The file text carries genre and shelf IDs only, so the names are added. The loop covers
        // the whole vector, so a name that lands in slot 0 or the spare slot shows too.
        std::string text = FormatBookFile(catalogue);
        for (const cBook& book : catalogue.books) text += "|" + book.JANR.NAME + "/" + book.POLKA.NAME;
        return text;
    }

    // Positions count from 0. Genre 2 and shelf 1 are the last entries of their tables, so one
    // step further is already out of range in the refusal cases.
    static PanelValues Panel() {
        PanelValues panel;
        panel.author = Cp(u"Булгаков М.А.");
        panel.title = Cp(u"Мастер и Маргарита");
        panel.yearPosition = 90;  // 1990
        panel.genrePosition = 2;
        panel.shelfPosition = 1;
        return panel;
    }

    TempCatalogueDir dir;
    CatalogueFiles files{dir.path()};
    Catalogue catalogue;
};

TEST_F(RecordChangesTest, EditChangesTheCurrentBookInMemoryOnly) {
    ApplyResult result = Apply(1, 2, Panel());
    EXPECT_EQ(DescribeApplyResult(result), kMsgChanged);
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.reloaded);
    const cBook& book = catalogue.books[2];
    // curRec 2 is a slot, not an ID: the edit replaces the fields of the book there and leaves its
    // ID 20 alone.
    EXPECT_EQ(book.ID, 20);
    EXPECT_EQ(book.AVTOR, Cp(u"Булгаков М.А."));
    EXPECT_EQ(book.NAME, Cp(u"Мастер и Маргарита"));
    EXPECT_EQ(book.GOD, 1990);
    // Both the ID and the name have to follow the picked table entry; a changed ID with the old
    // name would show the wrong genre until the next load.
    EXPECT_EQ(book.JANR.ID, 2);
    EXPECT_EQ(book.JANR.NAME, "G2");
    EXPECT_EQ(book.POLKA.ID, 1);
    EXPECT_EQ(book.POLKA.NAME, "P1");
    EXPECT_EQ(catalogue.books[1].AVTOR, "A1");
    EXPECT_EQ(catalogue.books[3].AVTOR, "A3");
    EXPECT_EQ(catalogue.curRec, 2);
    EXPECT_EQ(dir.Read(kBookFileName), kBooks);  // saved by a later add, delete or exit
}

TEST_F(RecordChangesTest, EditTakesTheYearOfThePickedPositionAndKeepsItWhenNoneIsPicked) {
    struct YearCase {
        std::int32_t position;
        std::int32_t year;  // after the edit of book 3 (year 1903)
    };
    // The year is 1900 plus the position for 0 to 104, so 104 gives 2004. Positions 105, -7 and
    // kNonePicked fall outside and keep 1903.
    const YearCase cases[] = {{kNonePicked, 1903}, {0, 1900}, {104, 2004}, {105, 1903}, {-7, 1903}};
    for (const YearCase& c : cases) {
        // The edits act on one catalogue in turn, so without this reset the year from the previous
        // row would be the one kept.
        catalogue.books[3].GOD = 1903;
        PanelValues panel = Panel();
        panel.yearPosition = c.position;
        EXPECT_EQ(DescribeApplyResult(Apply(kModeEdit, 3, panel)), kMsgChanged);
        EXPECT_EQ(catalogue.books[3].GOD, c.year) << "position " << c.position;
    }
}

struct Refusal {
    const char* name;
    int mode;
    std::int32_t curRec;
    std::function<void(PanelValues&)> change;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public RecordChangesTest, public ::testing::WithParamInterface<Refusal> {};

// The cases fix the order of the checks: current book, empty fields, separators, unencodable text,
// then genre and shelf. A panel with two faults gets the message of the earlier check.
TEST_P(RefusalTest, ChangesNothing) {
    const Refusal& c = GetParam();
    PanelValues panel = Panel();
    c.change(panel);
    const std::string before = Snapshot();
    ApplyResult result = Apply(c.mode, c.curRec, panel);
    EXPECT_EQ(DescribeApplyResult(result), c.message);
    EXPECT_FALSE(result.changed);
    EXPECT_FALSE(result.reloaded);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(catalogue.bookCount, 3);
    EXPECT_EQ(catalogue.curRec, c.curRec);
    EXPECT_EQ(dir.Read(kBookFileName), kBooks);
    // A save that replaces a book file leaves a backup, as the add test shows, so its absence
    // means no save got that far.
    EXPECT_FALSE(dir.Exists(kBookBackupFileName));
}

void Keep(PanelValues&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTest,
    ::testing::Values(
        Refusal{"EditNoCurrentBook", 1, 0, Keep, kMsgSelectRecordFirst},
        Refusal{"EditSpareSlot", 1, 4, Keep, kMsgSelectRecordFirst},
        Refusal{"EditNegativeSlot", 1, -1, Keep, kMsgSelectRecordFirst},
        Refusal{"EditNoCurrentBookCheckedFirst", 1, 0, [](PanelValues& p) { p.author.clear(); },
                kMsgSelectRecordFirst},
        Refusal{"EditEmptyAuthor", 1, 1, [](PanelValues& p) { p.author.clear(); }, kMsgFieldsEmpty},
        Refusal{"EditEmptyTitle", 1, 1, [](PanelValues& p) { p.title.clear(); }, kMsgFieldsEmpty},
        Refusal{"EditEmptyBeforeSeparator", 1, 1,
                [](PanelValues& p) {
                    // Empty author and a "$" in the title at once: the empty field wins.
                    p.author.clear();
                    p.title = "a$b";
                },
                kMsgFieldsEmpty},
        Refusal{"EditDollarInAuthor", 1, 1, [](PanelValues& p) { p.author = "a$b"; },
                kMsgFieldsHoldSeparator},
        Refusal{"EditCarriageReturnInTitle", 1, 1, [](PanelValues& p) { p.title = "a\rb"; },
                kMsgFieldsHoldSeparator},
        Refusal{"EditLineFeedInTitle", 1, 1, [](PanelValues& p) { p.title = "a\n"; },
                kMsgFieldsHoldSeparator},
        Refusal{"EditSeparatorBeforeUnencodable", 1, 1,
                [](PanelValues& p) {
                    p.author = "$";
                    p.hasUnencodableText = true;
                },
                kMsgFieldsHoldSeparator},
        Refusal{"EditUnencodable", 1, 1, [](PanelValues& p) { p.hasUnencodableText = true; },
                kMsgFieldsUnencodable},
        Refusal{"EditUnencodableBeforeGenre", 1, 1,
                [](PanelValues& p) {
                    p.hasUnencodableText = true;
                    p.genrePosition = -1;
                },
                kMsgFieldsUnencodable},
        Refusal{"EditNoGenre", 1, 1, [](PanelValues& p) { p.genrePosition = -1; }, kMsgPickGenreAndShelf},
        Refusal{"EditGenrePastTheTable", 1, 1, [](PanelValues& p) { p.genrePosition = 3; },
                kMsgPickGenreAndShelf},
        Refusal{"EditNoShelf", 1, 1, [](PanelValues& p) { p.shelfPosition = -1; }, kMsgPickGenreAndShelf},
        Refusal{"EditShelfPastTheTable", 1, 1, [](PanelValues& p) { p.shelfPosition = 2; },
                kMsgPickGenreAndShelf},
        Refusal{"AddEmptyAuthor", 2, 1, [](PanelValues& p) { p.author.clear(); }, kMsgFieldsEmpty},
        Refusal{"AddLineFeedInAuthor", 2, 1, [](PanelValues& p) { p.author = "x\ny"; },
                kMsgFieldsHoldSeparator},
        Refusal{"AddUnencodable", 2, 1, [](PanelValues& p) { p.hasUnencodableText = true; },
                kMsgFieldsUnencodable},
        Refusal{"AddNoShelf", 2, 1, [](PanelValues& p) { p.shelfPosition = -1; }, kMsgPickGenreAndShelf},
        Refusal{"DeleteNoCurrentBook", 3, 0, Keep, kMsgSelectRecordFirst},
        Refusal{"DeleteSpareSlot", 3, 4, Keep, kMsgSelectRecordFirst}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(RecordChangesTest, OtherModesDoNothing) {
    const std::string before = Snapshot();
    for (int mode : {0, 4}) {
        ApplyResult result = Apply(mode, 1, Panel());
        EXPECT_EQ(DescribeApplyResult(result), "");
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(RecordChangesTest, AddAppendsSavesAndReloads) {
    ApplyResult result = Apply(2, 1, Panel());
    EXPECT_EQ(DescribeApplyResult(result), kMsgAdded);
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.reloaded);
    EXPECT_TRUE(result.loadReport.ok());
    ASSERT_EQ(catalogue.bookCount, 4);
    EXPECT_EQ(catalogue.curRec, 4);
    EXPECT_EQ(catalogue.books.size(), 6U);
    // The new ID is the new count, 4, not the largest ID plus one, which would be 31; the older
    // books keep 10, 20 and 30 in the file.
    EXPECT_EQ(catalogue.books[4].ID, 4);
    EXPECT_EQ(catalogue.books[4].GOD, 1990);
    EXPECT_EQ(catalogue.books[4].JANR.NAME, "G2");  // read back from the table
    EXPECT_EQ(dir.Read(kBookFileName),
              "4\r\n10$A1$T1$1901$0$0\r\n20$A2$T2$1902$1$1\r\n30$A3$T3$1903$2$0\r\n4$" +
                  Cp(u"Булгаков М.А.") + "$" + Cp(u"Мастер и Маргарита") + "$1990$2$1\r\n");
    EXPECT_EQ(dir.Read(kBookBackupFileName), kBooks);
}

TEST_F(RecordChangesTest, AddWithoutAYearStoresZero) {
    PanelValues panel = Panel();
    panel.yearPosition = kNonePicked;
    Apply(2, 0, panel);
    // An add has no earlier year to fall back on, so no pick becomes 0, where an edit would keep
    // the old year.
    EXPECT_EQ(catalogue.books[4].GOD, 0);
}

TEST_F(RecordChangesTest, AddToAnEmptyCatalogue) {
    std::filesystem::remove(dir.path() / kBookFileName);
    // The load's result isn't asserted, as the book file is missing on purpose; only the empty
    // count matters here.
    LoadBase(catalogue, files);
    ASSERT_EQ(catalogue.bookCount, 0);
    ApplyResult result = Apply(2, 0, Panel());
    EXPECT_EQ(DescribeApplyResult(result), kMsgAdded);
    EXPECT_TRUE(result.loadReport.ok());
    ASSERT_EQ(catalogue.bookCount, 1);
    EXPECT_EQ(catalogue.books[1].ID, 1);
    EXPECT_EQ(dir.Read(kBookFileName),
              "1\r\n1$" + Cp(u"Булгаков М.А.") + "$" + Cp(u"Мастер и Маргарита") + "$1990$2$1\r\n");
    EXPECT_FALSE(dir.Exists(kBookBackupFileName));
}

TEST_F(RecordChangesTest, DeleteRenumbersTheBooksAfterIt) {
    // An empty panel is enough, because a delete doesn't check the panel's fields.
    ApplyResult result = Apply(3, 1, {});
    EXPECT_EQ(DescribeApplyResult(result), kMsgDeleted);
    EXPECT_TRUE(result.reloaded);
    EXPECT_EQ(catalogue.curRec, 1);
    // Books after the deleted slot take their new slot as ID: 20 becomes 1 and 30 becomes 2.
    EXPECT_EQ(dir.Read(kBookFileName), "2\r\n1$A2$T2$1902$1$1\r\n2$A3$T3$1903$2$0\r\n");
    EXPECT_EQ(catalogue.books[1].JANR.NAME, "G1");
    EXPECT_EQ(catalogue.books.size(), 4U);
}

TEST_F(RecordChangesTest, DeleteInTheMiddleKeepsTheNumbersBeforeIt) {
    Apply(3, 2, {});
    EXPECT_EQ(dir.Read(kBookFileName), "2\r\n10$A1$T1$1901$0$0\r\n2$A3$T3$1903$2$0\r\n");
    EXPECT_EQ(catalogue.curRec, 2);
}

TEST_F(RecordChangesTest, DeleteOfTheLastBookOnlyLowersTheCount) {
    ApplyResult result = Apply(3, 3, {});
    EXPECT_EQ(DescribeApplyResult(result), kMsgDeleted);
    EXPECT_EQ(dir.Read(kBookFileName), "2\r\n10$A1$T1$1901$0$0\r\n20$A2$T2$1902$1$1\r\n");
    EXPECT_EQ(catalogue.curRec, 3);  // the spare slot now, so a second delete is refused
    EXPECT_EQ(DescribeApplyResult(Apply(3, 3, {})), kMsgSelectRecordFirst);
    EXPECT_EQ(catalogue.bookCount, 2);
}

TEST_F(RecordChangesTest, FailedSaveKeepsTheChangeInMemoryAndTriesAgainNextTime) {
    // Something takes the place of the book file after the start.
    std::filesystem::remove(dir.path() / kBookFileName);
    // A directory under the book file's name makes the save fail while the catalogue in memory
    // stays usable.
    std::filesystem::create_directory(dir.path() / kBookFileName);

    ApplyResult added = Apply(2, 1, Panel());
    EXPECT_EQ(added.kind, ApplyKind::Added);
    ASSERT_TRUE(added.saveError);
    EXPECT_EQ(SystemText(*added.saveError), "bBook.tmw: Is a directory");
    EXPECT_TRUE(DescribeApplyResult(added).starts_with(kMsgSaveFailedPrefix));
    EXPECT_TRUE(added.changed);
    EXPECT_FALSE(added.reloaded);
    ASSERT_EQ(catalogue.bookCount, 4);
    EXPECT_EQ(catalogue.books[4].AVTOR, Cp(u"Булгаков М.А."));
    EXPECT_EQ(catalogue.books[4].JANR.NAME, "G2");
    ASSERT_EQ(catalogue.books.size(), 6U);  // a spare slot for the next add

    ApplyResult deleted = Apply(3, 1, {});
    EXPECT_EQ(deleted.kind, ApplyKind::Deleted);
    ASSERT_TRUE(deleted.saveError);
    EXPECT_EQ(SystemText(*deleted.saveError), "bBook.tmw: Is a directory");
    EXPECT_TRUE(DescribeApplyResult(deleted).starts_with(kMsgSaveFailedPrefix));
    EXPECT_TRUE(deleted.changed);
    ASSERT_EQ(catalogue.bookCount, 3);
    ASSERT_EQ(catalogue.books.size(), 5U);
    // The books moved down by one, so the slot left behind has to be emptied; otherwise it would
    // still hold the last book's texts and ID for the next add.
    const cBook& spare = catalogue.books[4];
    EXPECT_TRUE(spare.AVTOR.empty() && spare.NAME.empty() && spare.JANR.NAME.empty() && spare.ID == 0);
    EXPECT_EQ(catalogue.books[3].AVTOR, Cp(u"Булгаков М.А."));
    EXPECT_EQ(catalogue.books[3].ID, 3);

    // filesystem::remove deletes a directory only when it is empty, so nothing may have been left
    // in it by the failed saves.
    std::filesystem::remove(dir.path() / kBookFileName);
    ApplyResult retried = Apply(2, 1, Panel());
    EXPECT_EQ(DescribeApplyResult(retried), kMsgAdded);
    // One good save writes all three changes: the first book is gone, the others are renumbered 1
    // and 2, and both adds follow as 3 and 4.
    EXPECT_EQ(dir.Read(kBookFileName), "4\r\n1$A2$T2$1902$1$1\r\n2$A3$T3$1903$2$0\r\n3$" +
                                           Cp(u"Булгаков М.А.") + "$" + Cp(u"Мастер и Маргарита") +
                                           "$1990$2$1\r\n4$" + Cp(u"Булгаков М.А.") + "$" +
                                           Cp(u"Мастер и Маргарита") + "$1990$2$1\r\n");
}

}  // namespace
}  // namespace tomewise
