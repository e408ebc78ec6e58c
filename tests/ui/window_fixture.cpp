// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#include "window_fixture.h"

#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ui/list_selection.h"
#include "ui/text_codec.h"

namespace tomewise::ui::testing {

// Runs a real main window for the tests: it writes catalogue files as Windows-1251 bytes into a
// temporary folder, opens the window on that folder, drives its controls with mouse and key
// events, and reads the outcome back from the label, the list and the files. Files the window is
// to load must be written before Open, since the window reads them while it is constructed. The
// error box is hooked for the fixture's whole life, the question box from Open on, and both hooks
// record into the fixture's own members. Helpers that look up controls need an open window.
std::string Cp1251(const char* utf8) {
    std::optional<std::string> bytes = ToCp1251(QString::fromUtf8(utf8));
    // ASSERT needs a void function, so a failed conversion is recorded here and the caller goes on
    // with an empty string.
    EXPECT_TRUE(bytes.has_value()) << utf8;
    return bytes.value_or(std::string());
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

std::string DataFile(const std::vector<const char*>& lines) {
    std::string bytes;
    // The last line is ended as well: DataFile({"0"}) gives "0\r\n".
    for (const char* line : lines) bytes += Cp1251(line) + "\r\n";
    return bytes;
}

// The first line counts the books; the two last fields of a book are its genre and shelf numbers.
// Book 2 ends in 2$1, so it is "Фантастика" on "Полка 2". Tests rely on these values: a search for
// "полка 2" expects rows 1, 3 and 4, the books ending in 1.
const std::vector<const char*> kBookLines = {
    "5",
    "1$Толстой Л.Н.$Война и мир$1978$0$0",
    "2$Азимов А.$Я, робот$1950$2$1",
    "3$Пушкин А.С.$Евгений Онегин$1833$1$0",
    "4$Булгаков М.А.$Мастер и Маргарита$1966$0$1",
    "5$Брэдбери Р.$451 градус по Фаренгейту$1953$2$1",
};
// Here, and in the shelf list, the first line is the highest number, not the count: 2 for three
// genres numbered 0 to 2.
const std::vector<const char*> kJanrLines = {"2", "0$Роман", "1$Поэзия", "2$Фантастика"};
const std::vector<const char*> kPolkaLines = {"1", "0$Полка 1", "1$Полка 2"};

WindowTest::WindowTest() {
    previousErrorBox_ = SetErrorBox([this](const QString& message) { errorBoxes.push_back(message); });
}

WindowTest::~WindowTest() {
    // The hooks write into members declared after the window, which would be destroyed before it.
    // Closing the window first, with the error hook still set, keeps those members alive for as
    // long as they may be written to.
    window.reset();
    SetErrorBox(previousErrorBox_);
}

std::string WindowTest::DataPath(const char* name) const {
    return dir.filePath(QString::fromUtf8(name)).toStdString();
}

void WindowTest::WriteFile(const char* name, const std::string& bytes) {
    // Binary mode keeps the bytes as given; text mode on Windows would turn each LF into CR LF.
    std::ofstream file(DataPath(name), std::ios::binary | std::ios::trunc);
    file << bytes;
    ASSERT_TRUE(file.good()) << name;
}

void WindowTest::WriteStandardCatalogue() {
    WriteFile("bBook.tmw", DataFile(kBookLines));
    WriteFile("bJanr.tmw", DataFile(kJanrLines));
    WriteFile("bPolka.tmw", DataFile(kPolkaLines));
}

void WindowTest::EditBookOneThenSortByTitle() {
    ClickRow(1);
    Click("btnEdit");
    TypeInto("edtNAME", U("Я, робот (сборник)"));
    Click("btnGo");
    QTest::mouseClick(Get<QRadioButton>("rbtnNAME"), Qt::LeftButton);
    Click("btnSort");
    // Titles starting with digits sort before Cyrillic ones, so book 5 leads. A failed ASSERT
    // leaves just this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(ListedIds(), (std::vector<int>{5, 1, 3, 4, 2}));
}

void WindowTest::BreakBookFile() {
    const std::filesystem::path book = DataPath("bBook.tmw");
    std::filesystem::remove(book);
    std::filesystem::create_directory(book);
    // The file inside matters: std::filesystem::remove deletes an empty directory but fails on one
    // with contents.
    std::ofstream(book / "keep") << "x";
}

void WindowTest::Open() {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TfrmMain>(catalogue, dir.path().toStdString());
    window->SetQuestion([this](const QString& text, bool yesIsDefault) {
        questions.push_back({text, yesIsDefault});
        EXPECT_FALSE(answers.empty()) << "unexpected question: " << text.toStdString();
        // An unplanned question fails the test and is answered no, because front() on an empty
        // deque is undefined.
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

std::string WindowTest::ReadFile(const char* name) const {
    std::ifstream file(DataPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WindowTest::Click(const char* buttonName) {
    QPushButton* button = Button(buttonName);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void WindowTest::ClickRow(int row, Qt::KeyboardModifiers modifiers) {
    BookListView* list = List();
    const QModelIndex index = list->model()->index(row, 1);
    ASSERT_TRUE(index.isValid()) << "row " << row;
    // A row scrolled out of view has its rectangle outside the viewport, where the click would
    // miss it.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
}

void WindowTest::TypeInto(const char* editorName, const QString& text) {
    QLineEdit* editor = Editor(editorName);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // Selecting all first lets one Backspace clear the old text, so an empty text leaves the
    // editor empty.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Typed one character at a time as a keyboard with that letter would send
    // it, a character beyond U+FFFF as one event (QTest::keyClicks knows only
    // ASCII).
    for (const char32_t character : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString::fromUcs4(&character, 1),
                            Qt::NoModifier);
    }
}

QString WindowTest::Status() const { return Get<QLabel>("lblInfo")->text(); }

int WindowTest::RowCount() const { return List()->model()->rowCount(); }

QString WindowTest::Cell(int row, int column) const {
    const QAbstractItemModel* model = List()->model();
    return model->data(model->index(row, column)).toString();
}

std::vector<int> WindowTest::ListedIds() const {
    std::vector<int> ids;
    // Column 0 holds the ID, so after a sort this shows the order of the books.
    for (int row = 0; row < RowCount(); ++row) ids.push_back(Cell(row, 0).toInt());
    return ids;
}

std::vector<int> WindowTest::SelectedRows() const {
    // The list's selection, wherever it is kept: a search's hits are held by
    // ListSelection, not by Qt's selection model.
    const auto* selection = window->findChild<ListSelection*>();
    std::vector<int> rows;
    for (int row = 0; row < RowCount(); ++row) {
        // Rows are tested from the top, so the result is ascending and compares directly with a
        // sorted list.
        if (selection->isRowSelected(row)) rows.push_back(row);
    }
    return rows;
}

int WindowTest::FocusRow() const {
    const QModelIndex current = List()->selectionModel()->currentIndex();
    // The focus mark is separate from the selection: after a search it sits on one row while
    // several are selected. -1 means no row has it.
    return current.isValid() ? current.row() : -1;
}

}  // namespace tomewise::ui::testing
