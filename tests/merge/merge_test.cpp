// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The comparison of two catalogues and the taking of books across, on
// catalogues written to temporary folders.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "merge/catalogue_compare.h"
#include "merge/catalogue_merge.h"
#include "store/catalogue_files.h"
#include "store/load_base.h"
#include "temp_catalogue_dir.h"

namespace tomewise {
namespace {

using testing::Cp;
using testing::TempCatalogueDir;

// Writes the three data files of a catalogue into temporary folders, runs the comparison or the
// merge on them and checks the result against expected books, messages and bytes. The comparison
// tests load both sides with Load, pass them to CompareCatalogues and turn the slots it returns
// into book numbers with Describe. The merge tests run MergeCatalogues on a folder that the
// fixture fills anew for each test. They take a snapshot of the whole folder before the run and
// compare it afterwards, so the snapshot has to come after the last file a test writes itself.
const std::string kJanr = Cp(u"2\r\n0$Роман\r\n1$Повесть\r\n2$Поэзия\r\n");
// A table's header is the position of its last entry, so two shelves give 1 and the three genres
// above give 2. A book file's header is the number of books instead.
const std::string kPolka = Cp(u"1\r\n0$Полка 1\r\n1$Кабинет\r\n");

// A book file of the given lines (Windows-1251), counted.
std::string Books(const std::vector<std::u16string>& lines) {
    // An empty list gives just "0\r\n", a valid book file with no books, which the EmptySides case
    // relies on.
    std::string file = std::to_string(lines.size()) + "\r\n";
    for (const std::u16string& line : lines) file += Cp(line) + "\r\n";
    return file;
}

// Reads the tables of the folder together with any book file in it; the default is the catalogue's
// own. The load is checked with EXPECT because an ASSERT cannot be used in a function that returns
// a value. After a failed load the test goes on with whatever was read.
Catalogue Load(const TempCatalogueDir& dir, const char* bookFile = kBookFileName) {
    CatalogueFiles files = CatalogueFiles::WithOtherBookFile(dir.path(), dir.path() / bookFile);
    Catalogue catalogue;
    EXPECT_TRUE(LoadBase(catalogue, files).ok()) << bookFile;
    return catalogue;
}

// The difference by book numbers: only here, only there, and changed as
// "here>there:" with y, g, s for year, genre, shelf.
struct Seen {
    // Book numbers make the expected values readable, since a slot depends on a book's place in
    // its file. The lists keep the order of the comparison, and the tests check that order too.
    std::vector<int> onlyHere;
    std::vector<int> onlyThere;
    std::vector<std::string> changed;
    std::size_t same = 0;
};

// The catalogues must be passed in the same order as to CompareCatalogues, because each slot has a
// meaning in its own side alone.
Seen Describe(const Catalogue& here, const Catalogue& there, const CatalogueDifference& difference) {
    Seen seen;
    // Slots index books directly and the first book sits at slot 1: in the copies test below, the
    // second of two books is reported as slot 2.
    auto id = [](const Catalogue& catalogue, std::int32_t slot) {
        return catalogue.books[static_cast<std::size_t>(slot)].ID;
    };
    for (const UnpairedBook& book : difference.onlyHere) seen.onlyHere.push_back(id(here, book.slot));
    for (const UnpairedBook& book : difference.onlyThere) seen.onlyThere.push_back(id(there, book.slot));
    // A changed book carries a slot for each side, so its two numbers may differ. "1>5:y" is book
    // 1 here paired with book 5 there, with a different year; "2>2:gs" differs in genre and shelf.
    for (const ChangedBook& book : difference.changed) {
        seen.changed.push_back(std::to_string(id(here, book.here)) + ">" +
                               std::to_string(id(there, book.there)) + ":" + (book.year ? "y" : "") +
                               (book.genre ? "g" : "") + (book.shelf ? "s" : ""));
    }
    seen.same = difference.same;
    return seen;
}

struct CompareCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits and underscores.
    const char* name;
    // Book lines without the header, as number$author$title$year$genre$shelf, where genre and
    // shelf are positions in that side's tables.
    std::vector<std::u16string> here;
    std::vector<std::u16string> there;
    std::string thereJanr;  // empty: the same tables as here
    std::vector<int> onlyHere;
    std::vector<int> onlyThere;
    std::vector<std::string> changed;
    // Counts pairs, not books of both sides: two equal books on each side give 2.
    std::size_t same;
};

// Books pair by author and title, not by number: in ChangedYearGenreShelf, book 3 here and book 5
// there are the one equal pair. In GenresByNameNotPosition, genre 0 here and 2 there are both
// Роман, so nothing changed. In DuplicatesEqualFirstThenInOrder, book 2 pairs with 4, both of
// 2000; then 1 takes 5 with another year, and 3 is left over. Pairing strictly in order would have
// matched 1 with 4 and reported two changes.
const std::vector<CompareCase> kCompareCases = {
    {"Equal",
     {u"1$Толстой$Война и мир$1978$0$0", u"2$Чехов$Рассказы$1985$1$1"},
     {u"2$Чехов$Рассказы$1985$1$1", u"1$Толстой$Война и мир$1978$0$0"},
     "",
     {},
     {},
     {},
     2},
    {"OnlyHereAndOnlyThere",
     {u"1$Толстой$Война и мир$1978$0$0", u"2$Чехов$Рассказы$1985$1$1"},
     {u"1$Толстой$Война и мир$1978$0$0", u"7$Гоголь$Нос$1990$0$0", u"8$Гоголь$Шинель$1991$0$0"},
     "",
     {2},
     {7, 8},
     {},
     1},
    {"ChangedYearGenreShelf",
     {u"1$Толстой$Война и мир$1978$0$0", u"2$Чехов$Рассказы$1985$1$1", u"3$Гоголь$Нос$1990$0$0"},
     {u"1$Толстой$Война и мир$1979$0$0", u"2$Чехов$Рассказы$1985$2$0", u"5$Гоголь$Нос$1990$0$0"},
     "",
     {},
     {},
     {"1>1:y", "2>2:gs"},
     1},
    // As the search folds case: Cyrillic and Latin alike; spaces are kept.
    {"AuthorAndTitleInAnyCase",
     {u"1$толстой л.н.$война и мир$1978$0$0", u"2$Chekhov$Stories$1985$0$0"},
     {u"1$ТОЛСТОЙ Л.Н.$Война И Мир$1978$0$0", u"2$CHEKHOV$stories$1985$0$0", u"3$Chekhov $Stories$1985$0$0"},
     "",
     {},
     {3},
     {},
     2},
    // The other side's tables hold the same names at other places, one in
    // other case and spacing: nothing changed; a real rename is a change.
    {"GenresByNameNotPosition",
     {u"1$Толстой$Война и мир$1978$0$0", u"2$Чехов$Рассказы$1985$1$0"},
     {u"1$Толстой$Война и мир$1978$2$0", u"2$Чехов$Рассказы$1985$0$0"},
     Cp(u"2\r\n0$ПОВЕСТЬ \r\n1$Сказки\r\n2$Роман\r\n"),
     {},
     {},
     {},
     2},
    {"GenreRenamedIsChanged",
     {u"1$Толстой$Война и мир$1978$0$0"},
     {u"1$Толстой$Война и мир$1978$0$0"},
     Cp(u"0\r\n0$Эпопея\r\n"),
     {},
     {},
     {"1>1:g"},
     0},
    // Equal books pair first; the rest in order; what is left is listed.
    {"DuplicatesEqualFirstThenInOrder",
     {u"1$Пушкин$Стихи$1990$0$0", u"2$Пушкин$Стихи$2000$0$0", u"3$Пушкин$Стихи$2000$0$0"},
     {u"4$Пушкин$Стихи$2000$0$0", u"5$Пушкин$Стихи$1995$0$0"},
     "",
     {3},
     {},
     {"1>5:y"},
     1},
    {"DuplicatesCountedAsMultisets",
     {u"1$Пушкин$Стихи$1990$0$0", u"2$Пушкин$Стихи$1990$0$0"},
     {u"1$Пушкин$Стихи$1990$0$0", u"2$Пушкин$Стихи$1990$0$0", u"3$Пушкин$Стихи$1990$0$0",
      u"4$Пушкин$Стихи$1990$1$0"},
     "",
     {},
     {3, 4},
     {},
     2},
    {"EmptySides", {}, {u"1$Пушкин$Стихи$1990$0$0"}, "", {}, {1}, {}, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CompareCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CompareCase& c, std::ostream* out) { *out << c.name; }

// Holds no state and serves to tie the parameter type to the test. Each run makes its own folders.
class CompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTest, FindsWhatDiffers) {
    const CompareCase& c = GetParam();
    // Each side needs its own folder, since both use the same fixed file names and may have
    // different genre tables.
    TempCatalogueDir here;
    here.Write(kBookFileName, Books(c.here));
    here.Write(kJanrFileName, kJanr);
    here.Write(kPolkaFileName, kPolka);
    TempCatalogueDir there;
    there.Write(kBookFileName, Books(c.there));
    // Genres alone can differ between the sides; the shelf table is the same in every case, so a
    // shelf change comes from the book line.
    there.Write(kJanrFileName, c.thereJanr.empty() ? kJanr : c.thereJanr);
    there.Write(kPolkaFileName, kPolka);
    const Catalogue a = Load(here);
    const Catalogue b = Load(there);
    const Seen seen = Describe(a, b, CompareCatalogues(a, b));
    EXPECT_EQ(seen.onlyHere, c.onlyHere);
    EXPECT_EQ(seen.onlyThere, c.onlyThere);
    EXPECT_EQ(seen.changed, c.changed);
    EXPECT_EQ(seen.same, c.same);
    // Nothing is dropped: every book of each side is counted once.
    EXPECT_EQ(seen.same + seen.changed.size() + seen.onlyHere.size(), c.here.size());
    // In OnlyHereAndOnlyThere one book is the same, one is only here and two are only there: 1 + 0
    // + 1 = 2 books here and 1 + 0 + 2 = 3 there.
    EXPECT_EQ(seen.same + seen.changed.size() + seen.onlyThere.size(), c.there.size());
}

// The last argument names each run after its case, as in Cases/CompareTest.FindsWhatDiffers/Equal,
// instead of by index. The prefix also keeps these runs apart from the plain CompareTest test
// below.
INSTANTIATE_TEST_SUITE_P(Cases, CompareTest, ::testing::ValuesIn(kCompareCases),
                         [](const ::testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

// Two equal copies here meet one in the side file. The first copy pairs with it and the second is
// left over, yet the reported counts cover the paired copies as well: 2 here and 1 there.
TEST(CompareTest, DuplicatesTellHowManyCopiesEachSideHas) {
    TempCatalogueDir here;
    here.Write(kBookFileName, Books({u"1$Пушкин$Стихи$1990$0$0", u"2$Пушкин$Стихи$1990$0$0"}));
    here.Write(kJanrFileName, kJanr);
    here.Write(kPolkaFileName, kPolka);
    here.Write("bBook.tmw.bak", Books({u"1$Пушкин$Стихи$1990$0$0"}));
    const Catalogue a = Load(here);
    const Catalogue b = Load(here, "bBook.tmw.bak");
    const CatalogueDifference difference = CompareCatalogues(a, b);
    // Must stop the test on a mismatch, because the next lines read element 0.
    ASSERT_EQ(difference.onlyHere.size(), 1U);
    EXPECT_EQ(difference.onlyHere[0].slot, 2);
    EXPECT_EQ(difference.onlyHere[0].copiesHere, 2);
    EXPECT_EQ(difference.onlyHere[0].copiesThere, 1);
    // The listed line separates its fields with tabs and shows genre and shelf by name; the copy
    // counts follow the shelf in brackets.
    EXPECT_NE(
        DescribeDifference(a, b, difference)
            .find("Только в каталоге (книг: 1):\n  2\tПушкин\tСтихи\t1990\tРоман\tПолка 1 (книг с этими "
                  "автором и названием в каталоге: 2, в другом файле: 1)\n"),
        std::string::npos);
}

// The folder-level run: a catalogue in one folder and another book file.
class MergeTest : public ::testing::Test {
  protected:
    // Book 1 is Роман on Полка 1, book 2 is Повесть on Кабинет. No backup is written here, so one
    // found after a merge comes from the merge or from the test itself.
    void SetUp() override {
        here.Write(kBookFileName, Books({u"1$Толстой$Война и мир$1978$0$0", u"2$Чехов$Рассказы$1985$1$1"}));
        here.Write(kJanrFileName, kJanr);
        here.Write(kPolkaFileName, kPolka);
    }
    // Maps each file name to its bytes, so comparing two snapshots reveals a file that was added,
    // removed or altered, such as an unexpected backup.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : here.Listing()) files[name] = here.Read(name);
        return files;
    }
    // Calls the merge inside the test process. The other side may be a folder or a single book
    // file. Empty rules take nothing and just compare; the third rule allows missing genres and
    // shelves to be added.
    MergeReport Merge(const std::filesystem::path& other, TakeRules rules) {
        return MergeCatalogues({here.path(), other, rules});
    }
    // Ends each message with a line feed, so a test can check the full list and its order as one
    // string; an empty list stays an empty string.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    TempCatalogueDir here;
    // Stays empty unless a test needs another catalogue with tables of its own.
    TempCatalogueDir elsewhere;
};

// The side file has no tables of its own, so genre 2 of its third book is looked up in this folder
// and printed as Поэзия.
TEST_F(MergeTest, ASideFileBesideTheCatalogueIsReadWithItsTables) {
    here.Write(
        "bBook.tmw.window-20270104-101500",
        Books({u"1$Толстой$Война и мир$1979$0$0", u"2$Чехов$Рассказы$1985$1$1", u"3$Гоголь$Нос$1990$2$0"}));
    // Taken after the side file is written; otherwise that file would itself count as a change.
    const auto before = Files();
    const MergeReport report = Merge(here.path() / "bBook.tmw.window-20270104-101500", {});
    EXPECT_EQ(report.status, 0) << Joined(report.err);
    EXPECT_NE(report.out.find("жанры и полки из таблиц каталога"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("Только в другом файле (книг: 1):\n  3\tГоголь\tНос\t1990\tПоэзия\tПолка 1\n"),
              std::string::npos)
        << report.out;
    EXPECT_NE(report.out.find("Изменены (книг: 1):\n  1\tТолстой\tВойна и мир: год 1978 → 1979\n"),
              std::string::npos)
        << report.out;
    EXPECT_EQ(Files(), before);  // a comparison changes nothing
}

// The other side's book 1 has genre 2 and shelf 0, Повесть and Кабинет there, which are both at
// position 1 here. Its book 5 has Поэзия and Полка 1, at 0 and 1 there but 2 and 0 here, and it
// gets number 3, the next free one. Copying the positions unchanged would give both books wrong
// genres and shelves.
TEST_F(MergeTest, TakesNewAndChangedBooksByNameIntoOtherPositions) {
    // Another folder's tables: the same names in another order.
    elsewhere.Write(kJanrFileName, Cp(u"2\r\n0$Поэзия\r\n1$Роман\r\n2$Повесть\r\n"));
    elsewhere.Write(kPolkaFileName, Cp(u"1\r\n0$Кабинет\r\n1$Полка 1\r\n"));
    elsewhere.Write(kBookFileName, Books({u"1$Толстой$Война и мир$1979$2$0", u"5$Гоголь$Нос$1990$0$1"}));
    // Kept from before the merge, to check that the backup holds exactly the replaced bytes.
    const std::string oldBooks = here.Read(kBookFileName);
    const MergeReport report = Merge(elsewhere.path(), {true, true, false});
    ASSERT_EQ(report.status, 0) << Joined(report.err);
    EXPECT_NE(report.out.find("жанры и полки из его папки"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("Добавлено книг: 1 (номера 3..3).\nИзменено книг: 1.\n"), std::string::npos)
        << report.out;
    // Only-here book 2 stays; book 1 takes year, genre and shelf by name;
    // Gogol is numbered as an Add numbers him.
    EXPECT_EQ(here.Read(kBookFileName), Books({u"1$Толстой$Война и мир$1979$1$1",
                                               u"2$Чехов$Рассказы$1985$1$1", u"3$Гоголь$Нос$1990$2$0"}));
    EXPECT_EQ(here.Read("bBook.tmw.bak"), oldBooks);
    EXPECT_EQ(here.Read(kJanrFileName), kJanr);
    // The genre table already had every name needed, so it is neither rewritten nor backed up.
    EXPECT_FALSE(here.Exists("bJanr.tmw.bak"));
}

// Naming the book file rather than its folder still uses the tables beside it, so genre 1 is read
// from there. Its name is reported and stored with the outer spaces removed and the double space
// made single.
TEST_F(MergeTest, AGenreMissingHereIsRefusedUnlessAddMissing) {
    elsewhere.Write(kJanrFileName, Cp(u"1\r\n0$Роман\r\n1$  Сказки  народов\r\n"));
    elsewhere.Write(kPolkaFileName, kPolka);
    elsewhere.Write(kBookFileName, Books({u"1$Толстой$Война и мир$1978$0$0", u"2$Афанасьев$Сказки$1950$1$0",
                                          u"3$Пушкин$Сказки$1960$1$0", u"4$Чехов$Рассказы$1985$1$1"}));
    const auto before = Files();
    const MergeReport refused = Merge(elsewhere.path() / kBookFileName, {true, true, false});
    // One missing genre refuses the whole merge, even though the rest could be taken. The count of
    // 3 includes two new books and the Chekhov book whose genre would change.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(
        Joined(refused.err),
        "«Сказки народов» нет в bJanr.tmw (книг с ним: 3)\n"
        "недостающие жанры и полки добавляет tomewise-tables add genre|shelf НАЗВАНИЕ или tomewise-merge с "
        "--add-missing\n"
        "ничего не взято; каталог не изменён\n");
    EXPECT_EQ(Files(), before);

    // Runs on the same folder as the refused merge, which works because the check above proved it
    // untouched.
    const MergeReport taken = Merge(elsewhere.path() / kBookFileName, {true, true, true});
    ASSERT_EQ(taken.status, 0) << Joined(taken.err);
    EXPECT_NE(taken.out.find("Добавлен жанр: Сказки народов\n"), std::string::npos) << taken.out;
    // The new genre goes to the end as position 3, so the header grows from 2 to 3 and the
    // positions used by existing books keep their meaning.
    EXPECT_EQ(here.Read(kJanrFileName), Cp(u"3\r\n0$Роман\r\n1$Повесть\r\n2$Поэзия\r\n3$Сказки народов\r\n"));
    EXPECT_EQ(here.Read("bJanr.tmw.bak"), kJanr);
    // Chekhov keeps number 2 and takes genre 3. The two new books, 2 and 3 in the other file,
    // become 3 and 4 here.
    EXPECT_EQ(here.Read(kBookFileName),
              Books({u"1$Толстой$Война и мир$1978$0$0", u"2$Чехов$Рассказы$1985$3$1",
                     u"3$Афанасьев$Сказки$1950$3$0", u"4$Пушкин$Сказки$1960$3$0"}));
}

TEST_F(MergeTest, ADamagedOtherFileIsComparedButNothingIsTaken) {
    // A count that disagrees, and a genre outside the table.
    here.Write("bBook.tmw.damaged-20270104-101500",
               Cp(u"5\r\n1$Толстой$Война и мир$1978$0$0\r\n3$Гоголь$Нос$1990$7$0\r\n"));
    const auto before = Files();
    // Compares first, then asks for everything to be taken. The status is 1 both times, since the
    // damage is reported even when nothing was to be taken.
    for (const bool take : {false, true}) {
        const MergeReport report =
            Merge(here.path() / "bBook.tmw.damaged-20270104-101500", {take, take, take});
        EXPECT_EQ(report.status, 1);
        const std::string err = Joined(report.err);
        EXPECT_NE(err.find("bBook.tmw.damaged-20270104-101500, строка 3"), std::string::npos) << err;
        EXPECT_NE(report.out.find("Только в другом файле (книг: 1):\n  3\tГоголь\tНос"), std::string::npos)
            << report.out;
        // The refusal must appear exactly when taking was asked for, so both its absence and its
        // presence are checked.
        EXPECT_EQ(err.find("ничего не взято") != std::string::npos, take) << err;
        EXPECT_EQ(Files(), before);
    }
}

// The backup lacks book 2, but a book found only here is no reason to change anything. A save
// would also put its own backup over the very file being compared, which the snapshot would show.
TEST_F(MergeTest, NothingToTakeLeavesTheFolderAlone) {
    here.Write("bBook.tmw.bak", Books({u"1$Толстой$Война и мир$1978$0$0"}));
    const auto before = Files();
    const MergeReport report = Merge(here.path() / "bBook.tmw.bak", {true, true, false});
    EXPECT_EQ(report.status, 0) << Joined(report.err);
    EXPECT_NE(report.out.find("Брать нечего; каталог не изменён.\n"), std::string::npos) << report.out;
    EXPECT_EQ(Files(), before);
}

// Comparing the catalogue with its own book file is a wrong request and gives 2; a file that does
// not exist gives 1. Taking is asked for in both, and the folder must still stay as it was.
TEST_F(MergeTest, RefusesWhatCannotBeCompared) {
    const auto before = Files();
    const MergeReport own = Merge(here.path() / kBookFileName, {true, false, false});
    EXPECT_EQ(own.status, 2);
    const MergeReport missing = Merge(here.path() / "bBook.tmw.window-none", {true, false, false});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(Joined(missing.err).find("bBook.tmw.window-none: файл не найден"), std::string::npos)
        << Joined(missing.err);
    EXPECT_EQ(Files(), before);
}

}  // namespace
}  // namespace tomewise
