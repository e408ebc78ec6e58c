// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The window as it comes up: controls, start-up state, credits, closing.

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTest>
#include <QToolTip>
#include <string>

#include "texts/apply_result_text.h"
#include "texts/window_text.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// Brings the main window up on catalogue files in the fixture's folder and compares widgets,
// reports and saved files with fixed expected values. LayoutTest cases find the window already
// open on the standard data. LongTextTest and StartUpTest cases write the files they need and then
// call Open(), since the files are loaded as the window comes up. Clicks and typed text go in
// through the fixture's helpers. Results are read back from the widgets, from LoadProblems() for
// the first load and from errorBoxes for a later reload.
class LayoutTest : public StandardWindowTest {};

// One expected control. The parent is matched by object name, and the geometry is relative to that
// parent, as QWidget::geometry() reports it. An empty caption is still compared, so "" demands a
// control without text.
struct Placement {
    const char* name;
    const char* parent;
    QRect geometry;
    const char* caption;  // nullptr: nothing to check
};

TEST_F(LayoutTest, ControlsHaveTheirParentsPlacesAndCaptions) {
    // Places add up through the parents: btnSort stands at 110, 20 in GroupBox7, which is at 420,
    // 0 in GroupBox4, itself at 5, 250 in frmMain, so the button's corner is at 535, 270 in the
    // window. Moving a group box therefore changes its own row here and leaves its children's rows
    // as they are.
    const std::vector<Placement> placements = {
        {"GroupBox1", "frmMain", {5, 0, 526, 211}, kAllRecordsCaption},
        {"lstB", "GroupBox1", {10, 20, 505, 181}, nullptr},
        {"memAbout", "GroupBox1", {165, 50, 236, 141}, nullptr},
        {"GroupBox2", "frmMain", {540, 0, 171, 211}, kActiveRecordCaption},
        {"Label1", "GroupBox2", {10, 20, 151, 21}, kAuthorLabel},
        {"Label2", "GroupBox2", {10, 50, 151, 21}, kTitleLabel},
        {"Label3", "GroupBox2", {10, 80, 151, 21}, kYearLabel},
        {"Label4", "GroupBox2", {10, 110, 151, 21}, kGenreLabel},
        {"Label5", "GroupBox2", {10, 140, 151, 21}, kShelfLabel},
        {"edtAVTOR", "GroupBox2", {45, 20, 115, 21}, ""},
        {"edtNAME", "GroupBox2", {45, 50, 115, 21}, ""},
        {"cmbGOD", "GroupBox2", {80, 80, 81, 22}, nullptr},
        {"cmbJANR", "GroupBox2", {50, 110, 111, 19}, nullptr},
        {"cmbPOLKA", "GroupBox2", {50, 140, 111, 19}, nullptr},
        {"btnGo", "GroupBox2", {20, 170, 131, 25}, kApplyButton},
        {"GroupBox3", "frmMain", {5, 210, 706, 32}, ""},
        {"lblInfo", "GroupBox3", {10, 10, 685, 16}, nullptr},
        {"GroupBox4", "frmMain", {5, 250, 705, 91}, kActionsCaption},
        {"btnEdit", "GroupBox4", {10, 20, 71, 61}, kEditButton},
        {"btnAdd", "GroupBox4", {90, 20, 71, 61}, kAddButton},
        {"btnDel", "GroupBox4", {170, 20, 71, 61}, kDeleteButton},
        {"GroupBox6", "GroupBox4", {250, 0, 171, 91}, ""},
        {"edtSearch", "GroupBox6", {10, 20, 151, 21}, ""},
        {"btnSearch", "GroupBox6", {10, 50, 151, 31}, kFindButton},
        {"GroupBox7", "GroupBox4", {420, 0, 191, 91}, ""},
        {"rbtnAVTOR", "GroupBox7", {10, 20, 81, 17}, kByAuthorChoice},
        {"rbtnNAME", "GroupBox7", {10, 40, 91, 17}, kByTitleChoice},
        {"rbtnGOD", "GroupBox7", {10, 60, 91, 17}, kByYearChoice},
        {"btnSort", "GroupBox7", {110, 20, 71, 61}, kSortButton},
        {"btnExit", "GroupBox4", {620, 20, 71, 61}, kExitButton},
    };
    for (const Placement& expected : placements) {
        SCOPED_TRACE(expected.name);
        QWidget* control = Get<QWidget>(expected.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), U(expected.parent));
        EXPECT_EQ(control->geometry(), expected.geometry);
        if (expected.caption == nullptr) continue;
        QString caption;
        // The four classes are separate branches below QWidget, so at most one cast succeeds and
        // the order of these lines does not matter. QAbstractButton covers the radio buttons as
        // well as the push buttons.
        if (auto* group = qobject_cast<QGroupBox*>(control)) caption = group->title();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) caption = button->text();
        if (auto* label = qobject_cast<QLabel*>(control)) caption = label->text();
        if (auto* editor = qobject_cast<QLineEdit*>(control)) caption = editor->text();
        EXPECT_EQ(caption, U(expected.caption));
    }

    EXPECT_EQ(window->objectName(), U("frmMain"));
    EXPECT_EQ(window->windowTitle(), U("Tomewise"));
    // geometry() leaves out the window manager's frame, so 714 by 351 is the room the group boxes
    // share. They reach 540 + 171 = 711 across and 250 + 91 = 341 down.
    EXPECT_EQ(window->geometry(), QRect(152, 194, 714, 351));

    QHeaderView* header = List()->header();
    // The widths add up to 500, just under the 505 pixels of the list, so a wider column here can
    // push the last one out of view.
    const std::vector<std::pair<const char*, int>> columns = {{"ID", 30},           {"Автор(ы)", 100},
                                                              {"Название", 100},    {"Год издания", 90},
                                                              {"Жанр/Область", 90}, {"Полка", 90}};
    ASSERT_EQ(List()->model()->columnCount(), static_cast<int>(columns.size()));
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        EXPECT_EQ(List()->model()->headerData(column, Qt::Horizontal).toString(), U(columns[column].first));
        EXPECT_EQ(header->sectionSize(column), columns[column].second);
    }
    EXPECT_FALSE(header->sectionsClickable());
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(List()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(List()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Qt paints with the Inactive colours while another window is the active one. Equal highlights
    // keep the selected rows looking the same then.
    EXPECT_EQ(List()->palette().color(QPalette::Inactive, QPalette::Highlight),
              List()->palette().color(QPalette::Active, QPalette::Highlight));

    EXPECT_EQ(Editor("edtAVTOR")->maxLength(), 179);
    EXPECT_EQ(Editor("edtNAME")->maxLength(), 179);
    EXPECT_FALSE(PickList("cmbGOD")->isEditable());
}

// The fixed geometry holds only in the family the window asks for (the
// package depends on fonts-dejavu-extra for it): when that font is missing,
// Qt quietly draws a wider one and the captions are cut.
TEST_F(LayoutTest, EveryControlIsDrawnInTheFamilyItAsksFor) {
#if defined(Q_OS_WIN)
    // Qt's FreeType database on Windows names the deployed condensed face
    // "DejaVu Sans", as it names a regular DejaVu Sans the user may have,
    // and it would draw that one narrowed to the asked stretch: the face's
    // own style tells them apart, and the laid-out width must be the one the
    // file beside the program gives (each glyph's advance rounded to the
    // pixel adds a few pixels to the exact sum).
    EXPECT_EQ(window->font().family(), U("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(window->font()).styleName(), U("Condensed"));
    const QString caption = U("Каталог домашней библиотеки: «Война и мир»");
    // QRawFont takes its size in pixels, not points. The two widths can agree only while this 11
    // is also the pixel size of the window's font.
    const QRawFont deployed(QCoreApplication::applicationDirPath() + U("/fonts/DejaVuSansCondensed.ttf"), 11);
    // An invalid raw font yields no glyphs, and the sum below would be 0, so the test stops here
    // with the real cause.
    ASSERT_TRUE(deployed.isValid());
    qreal fileWidth = 0;
    for (const QPointF& advance : deployed.advancesForGlyphIndexes(deployed.glyphIndexesForString(caption))) {
        fileWidth += advance.x();
    }
    // The tolerance is a quarter of a pixel per character: the caption has 42, which allows 10.5
    // pixels either way.
    EXPECT_NEAR(QFontMetrics(window->font()).horizontalAdvance(caption), fileWidth, caption.size() / 4.0);
#else
    EXPECT_EQ(window->font().family(), U("DejaVu Sans Condensed"));
#endif
    // findChildren() does not return the window itself, so it is put in front of its children by
    // hand.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window.get());
    std::vector<std::string> fallbacks;  // "widget: asked for -> drawn in"
    for (const QWidget* widget : widgets) {
        const QFont& font = widget->font();
        // QFont::family() is the name asked for, while QFontInfo tells which font the system
        // matched to it. A difference between the two is a fallback.
        const QString resolved = QFontInfo(font).family();
        if (resolved != font.family()) {
            fallbacks.push_back(std::string(widget->metaObject()->className()) + " " +
                                widget->objectName().toStdString() + ": " + font.family().toStdString() +
                                " -> " + resolved.toStdString());
        }
    }
    // Comparing the collected list with an empty one makes a single failure print all the widgets
    // that fell back.
    EXPECT_EQ(fallbacks, std::vector<std::string>{});
}

// This checks the chain as it is wired, not the stops a user meets. Disabled and hidden controls
// count too, so btnGo and memAbout are expected although neither can take the focus at start-up,
// and the three radio buttons are listed one by one.
TEST_F(LayoutTest, TabOrderFollowsTheGroups) {
    const std::vector<const char*> expected = {"lstB",      "memAbout", "edtAVTOR",  "edtNAME",   "cmbGOD",
                                               "cmbJANR",   "cmbPOLKA", "btnGo",     "lblInfo",   "btnEdit",
                                               "btnAdd",    "btnDel",   "btnSearch", "edtSearch", "btnExit",
                                               "rbtnAVTOR", "rbtnNAME", "rbtnGOD",   "btnSort"};
    // Walk the focus chain from the list.
    std::vector<QString> chain;
    QWidget* widget = List();
    // The focus chain is a ring, and the list is both its start and its end mark. The test
    // therefore comes after the step: checked first, it would end the walk before the list was
    // recorded.
    do {
        // The policy is a set of bits, so TabFocus is masked out of it. Unnamed widgets, the
        // window itself and widgets of another top-level window are passed over but still walked
        // through.
        if (widget->focusPolicy() & Qt::TabFocus && widget->window() == window.get() &&
            !widget->objectName().isEmpty() && widget != window.get()) {
            chain.push_back(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != List());
    std::vector<QString> wanted;
    for (const char* name : expected) wanted.push_back(U(name));
    EXPECT_EQ(chain, wanted);
}

// A selected row and a current record are different things here. Row 0 is highlighted at start-up,
// yet the focus row is -1 and curRec is 0. curRec counts from 1, so 0 means no record, and Edit
// stays disabled until a row is clicked.
TEST_F(LayoutTest, StartsBrowsingWithTheFirstRowSelectedAndNoCurrentRecord) {
    EXPECT_EQ(Status(), U(kBaseLoaded));
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_TRUE(window->LoadProblems().isEmpty());

    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Cell(1, 1), U("Азимов А."));
    EXPECT_EQ(Cell(1, 2), U("Я, робот"));
    EXPECT_EQ(Cell(1, 3), U("1950"));
    EXPECT_EQ(Cell(1, 4), U("Фантастика"));
    EXPECT_EQ(Cell(1, 5), U("Полка 2"));
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(FocusRow(), -1);
    EXPECT_EQ(catalogue.curRec, 0);

    EXPECT_FALSE(Button("btnEdit")->isEnabled());
    EXPECT_FALSE(Button("btnGo")->isEnabled());
    for (const char* name : {"btnAdd", "btnDel", "btnSearch", "btnSort", "btnExit"}) {
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    }
    // The editors stay enabled and read-only, so their text can still be reached and read. The
    // drop-down lists below have no such state and are disabled instead.
    for (const char* name : {"edtAVTOR", "edtNAME"}) {
        EXPECT_TRUE(Editor(name)->isEnabled()) << name;
        EXPECT_TRUE(Editor(name)->isReadOnly()) << name;
        EXPECT_TRUE(Editor(name)->text().isEmpty()) << name;
    }
    for (const char* name : {"cmbGOD", "cmbJANR", "cmbPOLKA"}) {
        EXPECT_FALSE(PickList(name)->isEnabled()) << name;
        EXPECT_EQ(PickList(name)->currentIndex(), -1) << name;
    }
    QComboBox* years = PickList("cmbGOD");
    // Both end years are included: 2004 - 1900 + 1 = 105 entries, the last at index 104.
    ASSERT_EQ(years->count(), 105);
    EXPECT_EQ(years->itemText(0), U("1900"));
    EXPECT_EQ(years->itemText(104), U("2004"));
    EXPECT_EQ(PickList("cmbJANR")->count(), 3);
    EXPECT_EQ(PickList("cmbJANR")->itemText(2), U("Фантастика"));
    EXPECT_EQ(PickList("cmbPOLKA")->count(), 2);
    EXPECT_TRUE(Get<QRadioButton>("rbtnAVTOR")->isChecked());
    EXPECT_FALSE(Get<QWidget>("memAbout")->isVisible());
}

TEST_F(LayoutTest, CannotBeResizedOrClosedFromOutside) {
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    // Equal minimum and maximum sizes are what fix the window's size.
    EXPECT_EQ(window->minimumSize(), QSize(714, 351));
    EXPECT_EQ(window->maximumSize(), QSize(714, 351));

    // A close request from the window manager (Alt+F4) is refused.
    EXPECT_FALSE(window->close());
    // A QCloseEvent starts out accepted, so finding it unaccepted afterwards proves that the
    // window's own handler refused it.
    QCloseEvent request;
    QCoreApplication::sendEvent(window.get(), &request);
    EXPECT_FALSE(request.isAccepted());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kBookLines));
}

TEST_F(LayoutTest, StatusLineClickShowsTheCreditsAndTheirClickHidesThem) {
    auto* credits = Get<QPlainTextEdit>("memAbout");
    const QStringList lines = credits->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], U(kCredits).split(QLatin1Char('\n')).front());
    EXPECT_EQ(lines[6], QString(12, QLatin1Char(' ')));
    EXPECT_EQ(lines[7], QString(28, QLatin1Char(' ')) + U("press here to continue..."));
    EXPECT_TRUE(credits->isReadOnly());

    const QString status = Status();
    QTest::mouseClick(Get<QWidget>("lblInfo"), Qt::LeftButton);
    EXPECT_TRUE(credits->isVisible());
    EXPECT_EQ(Status(), status);
    // The click goes to the viewport because a scroll area's viewport, not the outer widget,
    // receives the mouse over the text.
    QTest::mouseClick(credits->viewport(), Qt::LeftButton);
    EXPECT_FALSE(credits->isVisible());
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

// Texts too long for their place: a list cell cut shows the whole text as
// its tip (one shown whole shows none), and the opened shelf list is wide
// enough for its longest shelf.
class LongTextTest : public WindowTest {};

TEST_F(LongTextTest, CutCellsShowTheirTextAsATipAndTheShelfListOpensWideEnough) {
    WindowTest& fixture = *this;
    const char* const longTitle = "Сказка о царе Салтане, о сыне его славном и могучем богатыре";
    const char* const longShelf = "Полка 1 (гостиная, книжный шкаф у окна)";
    // The book file opens with the number of books, here 1. The genre and shelf files below open
    // with 0 although they hold one entry, which is numbered 0. The two zeros that end the book's
    // line refer to those entries.
    fixture.WriteFile("bBook.tmw",
                      DataFile({"1", (std::string("1$Пушкин А.С.$") + longTitle + "$1952$0$0").c_str()}));
    fixture.WriteFile("bJanr.tmw", DataFile({"0", "0$Сказки"}));
    fixture.WriteFile("bPolka.tmw", DataFile({"0", (std::string("0$") + longShelf).c_str()}));
    fixture.Open();
    auto* list = fixture.Get<QAbstractItemView>("lstB");
    // Sends the tip request straight to the viewport, with no hover delay to wait for. The event
    // needs the same point twice, in viewport and in screen coordinates.
    const auto tipAt = [list](int column) {
        const QRect cell = list->visualRect(list->model()->index(0, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The cell without a tip is asked first. QToolTip is shared by the whole program, and a tip
    // left from the cut title could still be showing.
    EXPECT_EQ(tipAt(3), QString());  // 1952 fits
    EXPECT_EQ(tipAt(2), QString::fromUtf8(longTitle));

    // The shelf list is disabled while browsing. Clicking the row makes it the current record,
    // which enables Edit, and Edit enables the list.
    fixture.ClickRow(0);
    fixture.Click("btnEdit");
    auto* shelves = fixture.Get<QComboBox>("cmbPOLKA");
    ASSERT_EQ(shelves->currentText(), QString::fromUtf8(longShelf));
    QTest::mouseClick(shelves, Qt::LeftButton);
    EXPECT_GE(shelves->view()->width(), shelves->view()->sizeHintForColumn(0));
    // The opened list must also be wider than the closed control, which shows that it was widened
    // for the long shelf name.
    EXPECT_GT(shelves->view()->width(), shelves->width());
    shelves->hidePopup();
}

class StartUpTest : public WindowTest {};

TEST_F(StartUpTest, LoadProblemsAreReportedAndTheRestIsShown) {
    WriteFile("bBook.tmw", DataFile(kBookLines));
    WriteFile("bPolka.tmw", DataFile(kPolkaLines));  // no genre file
    Open();
    EXPECT_TRUE(window->LoadProblems().contains(U("bJanr.tmw"))) << window->LoadProblems().toStdString();
    EXPECT_EQ(RowCount(), 5);
    EXPECT_EQ(Status(), U(kBaseLoaded));
}

TEST_F(StartUpTest, ALongLoadReportIsCutToFitTheErrorBox) {
    std::vector<std::string> lines = {"30"};
    for (int id = 1; id <= 30; ++id) lines.push_back(std::to_string(id) + "$A$B$1950$0$0");
    std::string book;
    for (const std::string& line : lines) book += line + "\r\n";
    WriteFile("bBook.tmw", book);
    WriteFile("bPolka.tmw", DataFile(kPolkaLines));  // no genre file: every book's genre is unknown
    Open();
    const QStringList shown = window->LoadProblems().split(QLatin1Char('\n'));
    // Ten problems are shown, and an eleventh line stands for the rest. The check must stop the
    // test on a mismatch, because shown[10] is read below.
    ASSERT_EQ(shown.size(), 11);
    EXPECT_TRUE(shown[0].contains(U("bJanr.tmw")));
    EXPECT_TRUE(shown[10].startsWith(U("... и ещё "))) << shown[10].toStdString();
    EXPECT_TRUE(shown[10].endsWith(U(" проблем(ы)."))) << shown[10].toStdString();
    EXPECT_EQ(RowCount(), 30);
}

// Only a folder without any of the three files is told how to start a
// catalogue there; one with a file missing is a damaged catalogue instead.
TEST_F(StartUpTest, AFolderWithoutACatalogueIsToldHowToCreateOne) {
    const QString hint = U("Чтобы создать здесь новый каталог, выполните в этой папке: tomewise-tables init");
    Open();
    EXPECT_TRUE(window->LoadProblems().endsWith(hint)) << window->LoadProblems().toStdString();
    // One line for each of the three missing files, then the hint.
    EXPECT_EQ(window->LoadProblems().split(QLatin1Char('\n')).size(), 4);
    // The first window is destroyed directly, since it refuses close(), and the second Open()
    // starts afresh.
    window.reset();

    WriteFile("bBook.tmw", "0\r\n");
    Open();
    EXPECT_TRUE(window->LoadProblems().contains(U("bJanr.tmw"))) << window->LoadProblems().toStdString();
    EXPECT_FALSE(window->LoadProblems().contains(hint));
}

TEST_F(StartUpTest, AReloadShowsOnlyProblemsNotReportedBefore) {
    WriteFile("bBook.tmw", DataFile(kBookLines));
    WriteFile("bJanr.tmw", "\xEF\xBB\xBF" + DataFile(kJanrLines));  // a UTF-8 byte-order mark
    WriteFile("bPolka.tmw", DataFile(kPolkaLines));
    Open();
    ASSERT_TRUE(window->LoadProblems().contains(U("bJanr.tmw"))) << window->LoadProblems().toStdString();

    // The reload after the add meets the same mark again: no box this time.
    Click("btnAdd");
    TypeInto("edtAVTOR", U("Гоголь Н.В."));
    TypeInto("edtNAME", U("Нос"));
    Click("btnGo");
    EXPECT_EQ(Status(), U(kMsgAdded));
    EXPECT_TRUE(errorBoxes.empty());

    // The shelf file goes missing behind the program's back: the reload after
    // the next delete says so, with the whole report.
    std::filesystem::remove(std::filesystem::path(dir.path().toStdString()) / "bPolka.tmw");
    ClickRow(0);
    // The answer to the delete question is queued before the clicks that lead to it.
    answers.push_back(true);
    Click("btnDel");
    Click("btnGo");
    EXPECT_EQ(Status(), U(kMsgDeleted));
    // The byte-order mark was known from the first load, and the missing shelf file is new. One
    // new problem is enough to bring up a box, and the box then repeats the known one too.
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_TRUE(errorBoxes[0].contains(U("bPolka.tmw"))) << errorBoxes[0].toStdString();
    EXPECT_TRUE(errorBoxes[0].contains(U("bJanr.tmw"))) << errorBoxes[0].toStdString();
}

TEST_F(StartUpTest, EmptyCatalogueComesUpFilledAndTakesAnAdd) {
    WriteFile("bBook.tmw", "0\r\n");
    WriteFile("bJanr.tmw", DataFile(kJanrLines));
    WriteFile("bPolka.tmw", DataFile(kPolkaLines));
    Open();
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(Status(), U(kBaseLoaded));
    EXPECT_EQ(PickList("cmbGOD")->count(), 105);
    EXPECT_EQ(PickList("cmbJANR")->count(), 3);
    EXPECT_EQ(PickList("cmbPOLKA")->count(), 2);

    Click("btnAdd");
    TypeInto("edtAVTOR", U("Гоголь Н.В."));
    TypeInto("edtNAME", U("Нос"));
    Click("btnGo");
    EXPECT_EQ(Status(), U(kMsgAdded));
    EXPECT_EQ(ListedIds(), std::vector<int>{1});
    // No year, genre or shelf was picked, so the new book gets the first entry of each list: 1900,
    // 0 and 0. Its number is 1, and the count line goes from 0 to 1.
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile({"1", "1$Гоголь Н.В.$Нос$1900$0$0"}));
    EXPECT_TRUE(errorBoxes.empty());
}

}  // namespace
}  // namespace tomewise::ui::testing
