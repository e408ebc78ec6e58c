// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A monkey on the window: a long seeded run of random clicks, key presses
// and selections. After every step no error box may have appeared and the
// catalogue must be sound; at the end Exit must save exactly what is in
// memory.

#include <QPlainTextEdit>
#include <QTest>
#include <cstdint>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "catalogue_comparison.h"
#include "store/load_base.h"
#include "texts/apply_result_text.h"
#include "texts/load_problem_text.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// Runs one parameterised test over two generated book files. SetUp writes the files and opens the
// window; the test then alternates Step, which performs one randomly drawn action, with Fault,
// which inspects the window and the catalogue behind it. Actions, typed texts and answers to
// questions draw from a single generator, so the seed fixes the sequence, and an added or removed
// draw shifts everything after it. After the last step the test clicks Exit and loads the folder
// into a second catalogue to compare it with the one in memory.
constexpr int kSteps = 10000;
// OddCatalogue indexes its ids table up to this count, so a larger value needs as many more
// entries there.
constexpr int kBooks = 30;

// The count on the first line comes from the list itself, so the two cannot disagree; an empty
// list gives "0" and a line end.
std::string BookFile(const std::vector<std::string>& lines) {
    std::string bytes = std::to_string(lines.size()) + "\r\n";
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// Joins the six fields with "$" and escapes nothing, so a "$" inside a text would shift the fields
// after it. Line(1, "A", "T", 1940, 0, 0) gives "1$A$T$1940$0$0". The texts go in as bytes, which
// is why callers convert Russian ones with Cp1251 first.
std::string Line(std::int32_t id, const std::string& author, const std::string& title, std::int32_t year,
                 int janr, int polka) {
    return std::to_string(id) + "$" + author + "$" + title + "$" + std::to_string(year) + "$" +
           std::to_string(janr) + "$" + std::to_string(polka);
}

// Thirty ordinary books numbered 1 .. 30.
std::string OrdinaryCatalogue() {
    std::vector<std::string> lines;
    for (int i = 1; i <= kBooks; ++i) {
        // Book 1 gets author 1, title 29 and year 1894; book 30 gets author 2, title 0 and year
        // 2010. Authors repeat every seven books, while each title occurs once.
        lines.push_back(Line(i, Cp1251("Автор ") + std::to_string(i % 7),
                             Cp1251("Книга ") + std::to_string(kBooks - i), 1890 + i * 4, i % 3, i % 2));
    }
    return BookFile(lines);
}

// Thirty books that load cleanly but are odd: numbers repeated, out of order,
// negative and the largest there is; years outside the year list, out to
// both ends of the 32-bit range; texts of
// the longest length, empty, with a carriage return or leading spaces.
std::string OddCatalogue() {
    const std::int32_t ids[] = {3,  1,  2,  2, 7,  5,  5,  40, -2, 0,  2147483647, 11, 12, 12, 9,
                                16, 17, 18, 1, 20, 21, 22, 23, 24, 25, 26,         27, 28, 29, 30};
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int,
    // so negating it would not give an int constant.
    const std::int32_t years[] = {1800, 2100, -5, 0, 1900, 2004, 1955, -2147483647 - 1, 2147483647};
    const std::string texts[] = {std::string(179, '\xC6'), "", "A\rB", Cp1251("  ёЁ с пробелами"),
                                 Cp1251("Автор"),          "Z"};
    std::vector<std::string> lines;
    for (int i = 0; i < kBooks; ++i) {
        // The tables have different lengths, so the oddities combine differently from book to
        // book. For i = 4 the book has number 7, author "Автор", the 179-byte title, year 1900,
        // genre 1 and shelf 1; for i = 1 the author is empty and the title has leading spaces.
        lines.push_back(Line(ids[i], texts[i % 6], texts[(i + 2) % 6], years[i % 9], i % 3, (i / 3) % 2));
    }
    return BookFile(lines);
}

struct MonkeyStart {
    const char* name;
    std::uint64_t seed;
    std::string (*bookFile)();
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be printed as raw bytes, pointers included.
void PrintTo(const MonkeyStart& start, std::ostream* os) { *os << start.name; }

// Add and Apply come up twice as often, so that books are added about as
// often as they are deleted.
const char* const kButtons[] = {"btnEdit", "btnAdd", "btnAdd",    "btnDel",
                                "btnGo",   "btnGo",  "btnSearch", "btnSort"};
const char* const kEditors[] = {"edtAVTOR", "edtNAME", "edtSearch"};
const char* const kPickLists[] = {"cmbGOD", "cmbJANR", "cmbPOLKA"};
const char* const kRadios[] = {"rbtnAVTOR", "rbtnNAME", "rbtnGOD"};
const Qt::Key kListKeys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Home,  Qt::Key_End,
                             Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_A};
const Qt::Key kPickListKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown};
// The plain entry stands twice, so half the draws carry no modifier and a quarter each carry Shift
// or Control. Step draws with a literal 4, which must match this length.
const Qt::KeyboardModifiers kModifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier,
                                            Qt::ControlModifier};
// Letters a user may type: Latin, Russian, digits, the field separator, and
// one that the catalogue's code page cannot store.
const char16_t kTypedCharacters[] = u"abcXYZ 019абвЖЯёЁ$-.,漢";

class MonkeyTest : public WindowTest, public ::testing::WithParamInterface<MonkeyStart> {
  protected:
    void SetUp() override {
        // The files must be in place before Open, and a load problem ends the test here, before a
        // single step runs.
        WriteFile(kBookFileName, GetParam().bookFile());
        WriteFile(kJanrFileName, DataFile(kJanrLines));
        WriteFile(kPolkaFileName, DataFile(kPolkaLines));
        Open();
        ASSERT_TRUE(window->LoadProblems().isEmpty()) << window->LoadProblems().toStdString();
        window->SetQuestion([this](const QString&, bool) {
            ++questionsAnswered;
            return random() % 2 == 0;
        });
    }

    // Gives 0 to count - 1; count must be positive, since zero would divide by zero. The standard
    // fixes the output of mt19937_64 but not that of its distributions, so the plain remainder
    // gives the same steps with every library.
    int Pick(int count) { return static_cast<int>(random() % static_cast<std::uint64_t>(count)); }

    QString RandomText() {
        QString text;
        // A quarter of the texts are empty; the rest have 1 to 12 characters.
        const int length = Pick(4) == 0 ? 0 : 1 + Pick(12);
        // Less one for the terminating null, which would otherwise be typed as a character.
        constexpr int kCharacterCount = sizeof kTypedCharacters / sizeof kTypedCharacters[0] - 1;
        for (int i = 0; i < length; ++i) text += QChar(kTypedCharacters[Pick(kCharacterCount)]);
        return text;
    }

    // One random action; describes it for the log.
    std::string Step() {
        // The bounds below are cumulative percentages: 25 row clicks, 10 list keys, 28 buttons, 14
        // typed texts, 10 pick-list keys, 7 panel fills, 3 radio buttons, 2 status line clicks and
        // 1 click on the about text. A draw of 40 fails the first two tests and clicks a button.
        const int what = Pick(100);
        if (what < 25) {
            // Deletes can empty the list, and Pick(0) is not allowed; the step still counts and is
            // still checked.
            if (RowCount() == 0) return "no row to click";
            const int row = Pick(RowCount());
            const Qt::KeyboardModifiers modifiers = kModifiers[Pick(4)];
            ClickRow(row, modifiers);
            ++clicks;
            return "click row " + std::to_string(row) + " modifiers " + std::to_string(modifiers.toInt());
        }
        if (what < 35) {
            const Qt::Key key = kListKeys[Pick(std::size(kListKeys))];
            const Qt::KeyboardModifiers modifiers = kModifiers[Pick(4)];
            QTest::keyClick(List(), key, modifiers);
            ++keys;
            return "list key " + std::to_string(key) + " modifiers " + std::to_string(modifiers.toInt());
        }
        if (what < 63) {
            const char* name = kButtons[Pick(std::size(kButtons))];
            Click(name);
            ++clicks;
            return std::string("click ") + name;
        }
        if (what < 77) {
            const char* name = kEditors[Pick(std::size(kEditors))];
            const QString text = RandomText();
            TypeInto(name, text);
            keys += static_cast<int>(text.size()) + 1;
            return std::string("type into ") + name + " \"" + text.toStdString() + "\"";
        }
        if (what < 87) {
            const char* name = kPickLists[Pick(std::size(kPickLists))];
            const Qt::Key key = kPickListKeys[Pick(std::size(kPickListKeys))];
            QTest::keyClick(PickList(name), key);
            ++selections;
            return std::string("pick-list key ") + name + " " + std::to_string(key);
        }
        if (what < 94) {
            // What a user does after Edit or Add: fills the panel, then Apply.
            const QString author = RandomText() + "a";
            // The fixed last letter keeps author and title from being empty, whatever RandomText
            // returns.
            const QString title = RandomText() + "t";
            TypeInto("edtAVTOR", author);
            TypeInto("edtNAME", title);
            QTest::keyClick(PickList("cmbJANR"), Qt::Key_Down);
            Click("btnGo");
            // The three extra keys are one for each TypeInto, counted as in the editor branch, and
            // one for Down.
            keys += static_cast<int>(author.size() + title.size()) + 3;
            ++selections;
            ++clicks;
            // The description must end in "click btnGo": the test recognises an Apply by that
            // ending.
            return "fill the panel \"" + author.toStdString() + "\" \"" + title.toStdString() +
                   "\", click btnGo";
        }
        if (what < 97) {
            const char* name = kRadios[Pick(std::size(kRadios))];
            QTest::mouseClick(Get<QRadioButton>(name), Qt::LeftButton);
            ++clicks;
            return std::string("click ") + name;
        }
        if (what < 99) {
            QTest::mouseClick(Get<QLabel>("lblInfo"), Qt::LeftButton);
            ++clicks;
            return "click lblInfo";
        }
        auto* about = Get<QPlainTextEdit>("memAbout");
        // A scroll area receives its mouse events through the viewport, so the click goes there.
        QTest::mouseClick(about->viewport(), Qt::LeftButton);
        ++clicks;
        return "click memAbout";
    }

    // Everything that must hold between two steps; empty when it does.
    std::string Fault() const {
        // Faults are collected rather than returned at the first, so one report shows everything
        // the step broke.
        std::ostringstream fault;
        if (!errorBoxes.empty()) fault << "error box: " << errorBoxes.front().toStdString() << "; ";
        // Step never clicks btnExit, so a hidden window is a fault here.
        if (!window->isVisible()) fault << "the window closed; ";
        // Books occupy slots 1 to bookCount, with one more slot at each end: 30 books need 32
        // slots.
        if (catalogue.books.size() != static_cast<std::size_t>(catalogue.bookCount) + 2) {
            fault << catalogue.books.size() << " book slots for " << catalogue.bookCount << " books; ";
        }
        // Both end slots are allowed values, so 30 books permit 0 to 31.
        if (catalogue.curRec < 0 || catalogue.curRec > catalogue.bookCount + 1) {
            fault << "curRec " << catalogue.curRec << " outside 0.." << catalogue.bookCount + 1 << "; ";
        }
        for (std::int32_t slot = 1; slot <= catalogue.bookCount; ++slot) {
            const cBook& book = catalogue.books[static_cast<std::size_t>(slot)];
            // janrMax, like polkaMax below, is the highest valid number and not a count, so
            // equality passes.
            if (book.JANR.ID < 0 || book.JANR.ID > catalogue.janrMax) {
                fault << "book " << slot << " genre " << book.JANR.ID << "; ";
            }
            if (book.POLKA.ID < 0 || book.POLKA.ID > catalogue.polkaMax) {
                fault << "book " << slot << " shelf " << book.POLKA.ID << "; ";
            }
        }
        // This must hold after a search or a sort too, so neither may hide rows.
        if (RowCount() != catalogue.bookCount) {
            fault << RowCount() << " rows for " << catalogue.bookCount << " books; ";
        }
        return fault.str();
    }

    // What an Apply did, told by the status line.
    void CountApply() {
        // A status other than these three adds to no tally.
        const QString status = Status();
        if (status == QString::fromUtf8(kMsgChanged)) ++changed;
        if (status == QString::fromUtf8(kMsgAdded)) ++added;
        if (status == QString::fromUtf8(kMsgDeleted)) ++deleted;
    }

    // Must stay declared before the generator, because members are initialised in declaration
    // order.
    const std::uint64_t seed = GetParam().seed;
    std::mt19937_64 random{seed};
    // The tallies feed the closing printout only; no check depends on them.
    int changed = 0;
    int added = 0;
    int deleted = 0;
    int clicks = 0;
    int keys = 0;
    int selections = 0;
    int questionsAnswered = 0;
};

TEST_P(MonkeyTest, RandomUseKeepsTheCatalogueSoundAndExitSavesIt) {
    std::deque<std::string> recent;  // the last steps, shown when one goes wrong
    for (int step = 1; step <= kSteps; ++step) {
        recent.push_back(Step());
        if (recent.size() > 12) recent.pop_front();
        if (recent.back().ends_with("click btnGo")) CountApply();
        const std::string fault = Fault();
        // A fatal assertion inside a helper returns only from that helper, so the loop has to ask
        // for it here.
        if (!fault.empty() || ::testing::Test::HasFatalFailure()) {
            std::string log;
            for (const std::string& line : recent) log += "\n  " + line;
            FAIL() << "seed " << seed << ", step " << step << ": " << fault << "after:" << log;
        }
    }

    // Taken before Exit: if Exit lost a book from both memory and file, the two would still agree,
    // and only this count would show it.
    const std::int32_t booksAtTheEnd = catalogue.bookCount;
    Click("btnExit");
    // Stops before the reload when saving raised an error box. The streamed text is evaluated only
    // on failure, so front() is never called on an empty list.
    ASSERT_TRUE(errorBoxes.empty()) << errorBoxes.front().toStdString();
    EXPECT_FALSE(window->isVisible());

    // Exit put the books in number order and saved them: the file holds
    // exactly the books in memory.
    Catalogue saved;
    CatalogueFiles savedFiles(dir.path().toStdString());
    const LoadReport report = LoadBase(saved, savedFiles);
    EXPECT_TRUE(report.ok()) << DescribeProblem(report.problems.front());
    EXPECT_EQ(tomewise::testing::BooksDifference(catalogue, saved), "");
    EXPECT_EQ(saved.bookCount, booksAtTheEnd);
    // Compares each book with the one before it, so fewer than two books need no check. Equal
    // numbers are allowed because the odd catalogue repeats some.
    for (std::int32_t slot = 2; slot <= catalogue.bookCount; ++slot) {
        EXPECT_LE(catalogue.books[static_cast<std::size_t>(slot) - 1].ID,
                  catalogue.books[static_cast<std::size_t>(slot)].ID)
            << slot;
    }
    // Nothing above demands that any book was changed, added or deleted; these figures show how
    // much the run really exercised.
    std::cout << "[ figures  ] " << kSteps << " monkey steps (" << GetParam().name << ", seed " << seed
              << "): " << clicks << " clicks, " << keys << " key presses, " << selections
              << " pick-list selections, " << questionsAnswered << " questions answered; " << changed
              << " books changed, " << added << " added, " << deleted << " deleted; " << booksAtTheEnd
              << " books at the end\n";
}

INSTANTIATE_TEST_SUITE_P(Catalogues, MonkeyTest,
                         ::testing::Values(MonkeyStart{"Ordinary", 20261221, OrdinaryCatalogue},
                                           MonkeyStart{"Odd", 7340033, OddCatalogue}),
                         [](const ::testing::TestParamInfo<MonkeyStart>& info) {
                             // The name becomes the test's suffix, so it must be unique and hold
                             // only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tomewise::ui::testing
