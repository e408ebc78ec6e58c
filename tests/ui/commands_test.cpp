// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Edit, Add, Delete, Apply and Sort from the buttons.

#include <QTest>
#include <array>
#include <functional>
#include <map>
#include <ostream>

#include "texts/apply_result_text.h"
#include "texts/window_text.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// The common base of the plain tests and of the three parameterized fixtures below. Those add
// WithParamInterface rather than TestWithParam, since this class already derives from the test
// class of GoogleTest and must not get it twice.
class CommandsTest : public StandardWindowTest {};

// What each command does to each control. "-" means untouched; "on"/"off"
// enabled or disabled; editors "editable" (enabled, not read-only), with
// "emptied" their text cleared, or "readonly" (enabled, read-only, as at
// start, so that Tab reaches them in the browse state); drop-down
// lists "first" with their first entry selected; Apply "on:<caption>".
constexpr int kEdit = 0, kAdd = 1, kDelete = 2, kApply = 3;
// Column 0 is the control's object name and column command + 1 its expected state, so kDelete (2)
// reads column 3. The order of the columns has to follow the constants above.
const std::vector<std::array<const char*, 5>> kCommandStates = {
    // control      Edit                Add                          Delete (Yes)    End of Apply
    {"lstB", "off", "off", "off", "on"},
    {"btnEdit", "off", "off", "off", "on"},
    {"btnAdd", "off", "off", "off", "on"},
    {"btnDel", "off", "off", "off", "on"},
    {"btnSearch", "off", "off", "off", "on"},
    {"btnSort", "off", "off", "off", "on"},
    {"btnExit", "-", "-", "-", "on"},
    {"edtAVTOR", "editable", "editable,emptied", "-", "readonly"},
    {"edtNAME", "editable", "editable,emptied", "-", "readonly"},
    {"cmbGOD", "on", "on,first", "-", "off"},
    {"cmbJANR", "on", "on,first", "-", "off"},
    {"cmbPOLKA", "on", "on,first", "-", "off"},
    {"btnGo", "on:Применить", "on:Создать", "on:Удалить", "off"},
};
// Indexed by command. Apply is tried on an edit, and the mode stays 1 after it.
const std::array<int, 4> kModes = {1, 2, 3, 1};
// In the same order as kModes; the last one is the message for a changed book, because Apply ends
// an edit here.
const std::array<const char*, 4> kStatuses = {kEditInstruction, kAddInstruction, kDeleteInstruction,
                                              kMsgChanged};

// What a control doesn't have keeps a neutral value: readOnly false, empty text, entry -1. An
// entry of -1 can also mean a drop-down list with nothing selected.
struct ControlSnapshot {
    bool enabled;
    bool readOnly;
    QString text;
    int entry;
};

class CommandStateTest : public CommandsTest, public ::testing::WithParamInterface<int> {
  protected:
    // Each cast gives null for a control of another type, so the list of books, for example,
    // records only whether it is enabled.
    ControlSnapshot Snapshot(const char* name) const {
        QWidget* control = Get<QWidget>(name);
        ControlSnapshot snapshot{control->isEnabled(), false, QString(), -1};
        if (auto* editor = qobject_cast<QLineEdit*>(control)) {
            snapshot.readOnly = editor->isReadOnly();
            snapshot.text = editor->text();
        }
        if (auto* list = qobject_cast<QComboBox*>(control)) snapshot.entry = list->currentIndex();
        if (auto* button = qobject_cast<QPushButton*>(control)) snapshot.text = button->text();
        return snapshot;
    }
};

TEST_P(CommandStateTest, CommandSetsTheControlsOfItsColumn) {
    const int command = GetParam();
    ClickRow(1);
    // Apply needs a command in progress, so its snapshot below is taken with the edit already
    // open.
    if (command == kApply) Click("btnEdit");

    std::map<std::string, ControlSnapshot> before;
    // Taken before the command's click, as it is the reference for the "-" cells and for the text
    // that Edit must keep.
    for (const auto& row : kCommandStates) before[row[0]] = Snapshot(row[0]);

    switch (command) {
        case kEdit:
            Click("btnEdit");
            break;
        case kAdd:
            Click("btnAdd");
            break;
        case kDelete:
            // The answer has to be waiting before the click, because Delete asks its question
            // during the click.
            answers.push_back(true);
            Click("btnDel");
            break;
        case kApply:
            Click("btnGo");
            break;
    }

    EXPECT_EQ(catalogue.mode, kModes[command]);
    EXPECT_EQ(Status(), U(kStatuses[command]));
    for (const auto& row : kCommandStates) {
        const char* name = row[0];
        // The + 1 steps over the control's name.
        const QString want = U(row[command + 1]);
        SCOPED_TRACE(std::string(name) + ": " + want.toStdString());
        const ControlSnapshot now = Snapshot(name);
        // An untouched control must match its snapshot in all four values, and the checks further
        // down don't apply to it.
        if (want == U("-")) {
            EXPECT_EQ(now.enabled, before[name].enabled);
            EXPECT_EQ(now.readOnly, before[name].readOnly);
            EXPECT_EQ(now.text, before[name].text);
            EXPECT_EQ(now.entry, before[name].entry);
            continue;
        }
        // Handled before the split, since the part after the colon is a caption and not a state:
        // "on:Создать" expects the button enabled with the text "Создать".
        if (want.startsWith(U("on:"))) {
            EXPECT_TRUE(now.enabled);
            EXPECT_EQ(now.text, want.mid(3));
            continue;
        }
        // The first part is the state and the rest are extra demands: "on,first" gives "on" and
        // "first", so the list must be enabled and show entry 0.
        const QStringList parts = want.split(QLatin1Char(','));
        const QString& state = parts[0];
        if (state == U("on")) {
            EXPECT_TRUE(now.enabled);
        }
        if (state == U("off")) {
            EXPECT_FALSE(now.enabled);
        }
        if (state == U("editable")) {
            EXPECT_TRUE(now.enabled);
            EXPECT_FALSE(now.readOnly);
        }
        // Read-only and still enabled, so that Tab reaches them.
        if (state == U("readonly")) {
            EXPECT_TRUE(now.enabled);
            EXPECT_TRUE(now.readOnly);
        }
        if (parts.contains(U("emptied"))) {
            EXPECT_TRUE(now.text.isEmpty());
        }
        if (parts.contains(U("first"))) {
            EXPECT_EQ(now.entry, 0);
        }
        // Of the editors only those of Edit get here: Add empties them and the "-" cells of Delete
        // have already been passed over. Apply is left out because the panel then shows row 0 and
        // no longer the edited row.
        if (!parts.contains(U("emptied")) && qobject_cast<QLineEdit*>(Get<QWidget>(name)) &&
            command != kApply) {
            EXPECT_EQ(now.text, before[name].text);  // Edit keeps what the panel showed
        }
    }
}

// The names stand in the order of kEdit to kApply, because the parameter is the index.
std::string CommandName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"Edit", "Add", "Delete", "Apply"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandStateTest, ::testing::Values(kEdit, kAdd, kDelete, kApply),
                         CommandName);

TEST_F(CommandsTest, EditThenApplyChangesTheBookAndExitSavesIt) {
    ClickRow(1);
    Click("btnEdit");
    TypeInto("edtAVTOR", U("Азимов Айзек"));
    // The year list starts at 1900, so entry 51 is 1951.
    PickList("cmbGOD")->setCurrentIndex(51);
    PickList("cmbJANR")->setCurrentIndex(0);
    Click("btnGo");

    EXPECT_EQ(Status(), U(kMsgChanged));
    EXPECT_EQ(Cell(1, 1), U("Азимов Айзек"));
    EXPECT_EQ(Cell(1, 3), U("1951"));
    EXPECT_EQ(Cell(1, 4), U("Роман"));
    // The focus mark goes back to the changed row, but the panel shows the
    // first selected row, which the refill made row 0.
    EXPECT_EQ(FocusRow(), 1);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(catalogue.curRec, 1);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Толстой Л.Н."));
    // An edit is saved by the next save, here the one of Exit.
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kBookLines));

    // Until here the change was only in memory and in the list; Exit writes it to the file.
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    std::vector<const char*> changed = kBookLines;
    changed[2] = "2$Азимов Айзек$Я, робот$1951$0$1";
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(changed));
}

// One way to make Apply refuse. The steps stop short of Apply, which the test clicks itself, and
// status is the message that must follow.
struct Refusal {
    const char* name;
    // Called from outside the fixture through a reference, so the helpers and the answers used in
    // the steps have to be public members.
    std::function<void(CommandsTest&)> steps;
    const char* status;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class RefusalTest : public CommandsTest, public ::testing::WithParamInterface<Refusal> {};

// The checks are the same for each refused command: list and file stay as they were, and the
// window is back in the browse state, with the editors read-only and Apply disabled.
TEST_P(RefusalTest, ChangesNothingReportsAndReturnsToBrowse) {
    GetParam().steps(*this);
    Click("btnGo");

    EXPECT_EQ(Status(), U(GetParam().status));
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Cell(1, 1), U("Азимов А."));
    EXPECT_EQ(Cell(1, 2), U("Я, робот"));
    // The file is compared whole, so even a save that changed just the count line would fail.
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kBookLines));
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_FALSE(Button("btnGo")->isEnabled());
    EXPECT_TRUE(Editor("edtAVTOR")->isReadOnly());
    EXPECT_TRUE(Button("btnDel")->isEnabled());
}

std::string RefusalName(const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; }

// The cases cover empty fields, the "$" that separates fields in the file, characters that
// Windows-1251 lacks, and a delete with no record picked. Names become part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Apply, RefusalTest,
                         ::testing::Values(Refusal{"EditWithEmptyAuthor",
                                                   [](CommandsTest& t) {
                                                       t.ClickRow(1);
                                                       t.Click("btnEdit");
                                                       t.TypeInto("edtAVTOR", QString());
                                                   },
                                                   kMsgFieldsEmpty},
                                           Refusal{"AddWithoutTyping",
                                                   [](CommandsTest& t) { t.Click("btnAdd"); },
                                                   kMsgFieldsEmpty},
                                           Refusal{"EditWithDollar",
                                                   [](CommandsTest& t) {
                                                       t.ClickRow(1);
                                                       t.Click("btnEdit");
                                                       // A "$" inside the author would split into two
                                                       // fields when the line is read back.
                                                       t.TypeInto("edtAVTOR", U("A$B"));
                                                   },
                                                   kMsgFieldsHoldSeparator},
                                           Refusal{"EditWithTextOutsideTheCodePage",
                                                   [](CommandsTest& t) {
                                                       t.ClickRow(1);
                                                       t.Click("btnEdit");
                                                       t.TypeInto("edtNAME", U("日本"));
                                                   },
                                                   kMsgFieldsUnencodable},
                                           Refusal{"AddWithOnlyAnEmojiAsAuthor",
                                                   [](CommandsTest& t) {
                                                       t.Click("btnAdd");
                                                       // The author is not empty, so the message must be
                                                       // about the characters and not about an empty field.
                                                       t.TypeInto("edtAVTOR", U("😀"));
                                                       t.TypeInto("edtNAME", U("Улыбка"));
                                                   },
                                                   kMsgFieldsUnencodable},
                                           Refusal{"AddWithTheCodePageAndADollar",
                                                   [](CommandsTest& t) {
                                                       t.Click("btnAdd");
                                                       // Both faults are in one field, and the message
                                                       // about the separator must win over the one about
                                                       // the code page.
                                                       t.TypeInto("edtAVTOR", U("李$"));
                                                       t.TypeInto("edtNAME", U("Книга"));
                                                   },
                                                   kMsgFieldsHoldSeparator},
                                           Refusal{"DeleteBeforeAnyRowWasPicked",
                                                   [](CommandsTest& t) {
                                                       // The list starts with row 0 selected, but that
                                                       // alone does not make it the record to delete; the
                                                       // refusal comes although the question is answered
                                                       // Yes.
                                                       t.answers.push_back(true);
                                                       t.Click("btnDel");
                                                   },
                                                   kMsgSelectRecordFirst}),
                         RefusalName);

// Add saves at once, unlike Edit: the file is checked without Exit.
TEST_F(CommandsTest, AddAppendsTheBookSavesAndShowsTheFirstRow) {
    ClickRow(2);
    Click("btnAdd");
    TypeInto("edtAVTOR", U("Стругацкие"));
    TypeInto("edtNAME", U("Пикник на обочине"));
    // Entry 72 is 1900 + 72 = 1972; with genre entry 2 and shelf entry 1 this gives the "1972$2$1"
    // at the end of the new line.
    PickList("cmbGOD")->setCurrentIndex(72);
    PickList("cmbJANR")->setCurrentIndex(2);
    PickList("cmbPOLKA")->setCurrentIndex(1);
    Click("btnGo");

    EXPECT_EQ(Status(), U(kMsgAdded));
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Cell(5, 1), U("Стругацкие"));
    EXPECT_EQ(Cell(5, 4), U("Фантастика"));
    std::vector<const char*> added = kBookLines;
    // The count line must grow with the list, from 5 to 6.
    added[0] = "6";
    added.push_back("6$Стругацкие$Пикник на обочине$1972$2$1");
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(added));
    // The focus mark goes to the new book in row 5, while the panel shows row 0, the first
    // selected row. curRec counts from 1, so row 0 is record 1.
    EXPECT_EQ(FocusRow(), 5);
    EXPECT_EQ(catalogue.curRec, 1);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Толстой Л.Н."));
    EXPECT_TRUE(errorBoxes.empty());
}

// Delete works in two steps: Yes to the question only prepares it, and Apply then removes the book
// and writes the file.
TEST_F(CommandsTest, DeleteAsksAndOnYesApplyRemovesTheBookAndRenumbers) {
    ClickRow(1);
    answers.push_back(true);
    Click("btnDel");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, U(kAskDelete));
    EXPECT_TRUE(questions[0].yesIsDefault);
    // The panel stays read-only for a last look.
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Азимов А."));
    EXPECT_TRUE(Editor("edtAVTOR")->isReadOnly());

    Click("btnGo");
    EXPECT_EQ(Status(), U(kMsgDeleted));
    // Books 3, 4 and 5 move up to 2, 3 and 4, so the numbers stay without a gap.
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Cell(1, 1), U("Пушкин А.С."));
    EXPECT_EQ(ReadFile("bBook.tmw"),
              DataFile({"4", "1$Толстой Л.Н.$Война и мир$1978$0$0", "2$Пушкин А.С.$Евгений Онегин$1833$1$0",
                        "3$Булгаков М.А.$Мастер и Маргарита$1966$0$1",
                        "4$Брэдбери Р.$451 градус по Фаренгейту$1953$2$1"}));
    // The focus mark stays at row 1, which now holds the book that followed the deleted one; the
    // current record goes to row 0.
    EXPECT_EQ(FocusRow(), 1);
    EXPECT_EQ(catalogue.curRec, 1);
}

TEST_F(CommandsTest, DeleteOfTheLastBookLeavesNoCurrentRowAndASecondDeleteIsRefused) {
    ClickRow(4);
    answers.push_back(true);
    Click("btnDel");
    Click("btnGo");
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(FocusRow(), -1);
    // The old record number stays: 5 with only four books left, so it points past the end and
    // names no book.
    EXPECT_EQ(catalogue.curRec, 5);

    // Without a row made current again, nothing else is deleted.
    answers.push_back(true);
    Click("btnDel");
    Click("btnGo");
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Status(), U(kMsgSelectRecordFirst));
}

TEST_F(CommandsTest, DeleteAnsweredNoLeavesTheWindowAsItWas) {
    ClickRow(1);
    const QString status = Status();
    answers.push_back(false);
    Click("btnDel");
    ASSERT_EQ(questions.size(), 1u);
    // The mode is already 3 although the answer was No, so mode alone doesn't tell that a delete
    // is waiting; the disabled Apply button does.
    EXPECT_EQ(catalogue.mode, 3);
    EXPECT_EQ(Status(), status);
    EXPECT_TRUE(List()->isEnabled());
    for (const char* name : {"btnEdit", "btnAdd", "btnDel", "btnSearch", "btnSort", "btnExit"}) {
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Button("btnGo")->isEnabled());
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kBookLines));
}

struct SortCase {
    // The radio button's object name, used as the test's name as well.
    const char* radio;
    std::vector<int> ids;  // listed order after the sort
};

std::string SortName(const ::testing::TestParamInfo<SortCase>& info) { return info.param.radio; }
void PrintTo(const SortCase& sortCase, std::ostream* out) { *out << sortCase.radio; }

class SortTest : public CommandsTest, public ::testing::WithParamInterface<SortCase> {};

// Sorting moves rows, so the current record must follow the book and not the row number.
TEST_P(SortTest, ReordersTheListAndTheCurrentBookStaysCurrent) {
    ClickRow(3);  // book 4, Булгаков
    QTest::mouseClick(Get<QRadioButton>(GetParam().radio), Qt::LeftButton);
    ASSERT_TRUE(Get<QRadioButton>(GetParam().radio)->isChecked());
    Click("btnSort");

    EXPECT_EQ(ListedIds(), GetParam().ids);
    // The row where book 4 lands. By author the order is 2, 5, 4, 3, 1, so it is row 2 and curRec
    // becomes 3.
    const int row =
        static_cast<int>(std::find(GetParam().ids.begin(), GetParam().ids.end(), 4) - GetParam().ids.begin());
    EXPECT_EQ(SelectedRows(), std::vector<int>{row});
    EXPECT_EQ(FocusRow(), row);
    EXPECT_EQ(catalogue.curRec, row + 1);
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Булгаков М.А."));
    EXPECT_EQ(PickList("cmbGOD")->currentText(), U("1966"));
    EXPECT_EQ(PickList("cmbPOLKA")->currentText(), U("Полка 2"));

    // Sorting again changes nothing; Exit writes number order.
    Click("btnSort");
    EXPECT_EQ(ListedIds(), GetParam().ids);
    // The file must equal the starting one, so the sorted order of the list is never what gets
    // written.
    Click("btnExit");
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kBookLines));
}

// By author: Азимов, Брэдбери, Булгаков, Пушкин, Толстой. By title the digits of "451" come before
// the letters. By year: 1833, 1950, 1953, 1966, 1978.
INSTANTIATE_TEST_SUITE_P(Keys, SortTest,
                         ::testing::Values(SortCase{"rbtnAVTOR", {2, 5, 4, 3, 1}},
                                           SortCase{"rbtnNAME", {5, 1, 3, 4, 2}},
                                           SortCase{"rbtnGOD", {3, 2, 5, 4, 1}}),
                         SortName);

// No row is clicked first, so curRec is 0, which means no record since rows count from 1. The sort
// must not make one current, and Edit stays disabled.
TEST_F(CommandsTest, SortWithoutACurrentBookLeavesNoneCurrent) {
    QTest::mouseClick(Get<QRadioButton>("rbtnNAME"), Qt::LeftButton);
    Click("btnSort");
    EXPECT_EQ(ListedIds(), (std::vector<int>{5, 1, 3, 4, 2}));
    EXPECT_EQ(FocusRow(), -1);
    EXPECT_EQ(catalogue.curRec, 0);
    EXPECT_FALSE(Button("btnEdit")->isEnabled());
}

// The sort by title moves book 2 from row 1 to row 4. An edit that still used the old row would
// change book 1, now in row 1.
TEST_F(CommandsTest, EditAfterSortChangesTheBookThePanelShows) {
    ClickRow(1);  // book 2, "Я, робот"
    QTest::mouseClick(Get<QRadioButton>("rbtnNAME"), Qt::LeftButton);
    Click("btnSort");
    Click("btnEdit");
    TypeInto("edtNAME", U("Я, робот (сборник)"));
    Click("btnGo");

    EXPECT_EQ(Status(), U(kMsgChanged));
    EXPECT_EQ(ListedIds(), (std::vector<int>{5, 1, 3, 4, 2}));
    EXPECT_EQ(Cell(4, 2), U("Я, робот (сборник)"));
    EXPECT_EQ(Cell(4, 1), U("Азимов А."));
    // No other row may have taken the new title.
    for (int row = 0; row < 4; ++row) EXPECT_NE(Cell(row, 2), U("Я, робот (сборник)"));
}

}  // namespace
}  // namespace tomewise::ui::testing
