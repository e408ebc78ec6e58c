// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "store/catalogue.h"
#include "ui/book_list_view.h"
#include "ui/error_box.h"
#include "ui/frm_main.h"

namespace tomewise::ui::testing {

// Catalogue text written in UTF-8 in the tests, stored as Windows-1251.
std::string Cp1251(const char* utf8);
QString U(const char* utf8);

// Files: header line and record lines, UTF-8, joined with CR LF.
std::string DataFile(const std::vector<const char*>& lines);

// The standard small catalogue of the window tests: five books, three
// genres, two shelves. Book 3 has a year outside the year list.
extern const std::vector<const char*> kBookLines;
extern const std::vector<const char*> kJanrLines;
extern const std::vector<const char*> kPolkaLines;

struct Question {
    QString text;
    bool yesIsDefault;
};

// A window on its own catalogue in a temporary data directory, with the
// question box answered from `answers` and the error box recorded.
class WindowTest : public ::testing::Test {
  public:
    WindowTest();
    ~WindowTest() override;

    void WriteFile(const char* name, const std::string& bytes);
    void WriteStandardCatalogue();
    // Makes the book file impossible to replace: a directory takes its name.
    void BreakBookFile();
    // Creates and shows the window on the data directory.
    void Open();
    // On the standard catalogue: retitles book 1 (row 1) "Я, робот (сборник)"
    // and sorts by title, so that the list reads 5, 1, 3, 4, 2.
    void EditBookOneThenSortByTitle();
    std::string ReadFile(const char* name) const;
    std::string DataPath(const char* name) const;

    template <typename Control>
    Control* Get(const char* name) const {
        auto* control = window->findChild<Control*>(QString::fromUtf8(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QPushButton* Button(const char* name) const { return Get<QPushButton>(name); }
    QLineEdit* Editor(const char* name) const { return Get<QLineEdit>(name); }
    QComboBox* PickList(const char* name) const { return Get<QComboBox>(name); }
    BookListView* List() const { return Get<BookListView>("lstB"); }

    void Click(const char* buttonName);
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Replaces the editor's text by typing.
    void TypeInto(const char* editorName, const QString& text);

    QString Status() const;
    int RowCount() const;
    QString Cell(int row, int column) const;
    // The ID column of every row, top to bottom.
    std::vector<int> ListedIds() const;
    std::vector<int> SelectedRows() const;
    int FocusRow() const;

    QTemporaryDir dir;
    Catalogue catalogue;
    std::unique_ptr<TfrmMain> window;
    std::deque<bool> answers;  // next answers to the question box
    std::vector<Question> questions;
    std::vector<QString> errorBoxes;

  private:
    ErrorBox previousErrorBox_;
};

// The window open on the standard catalogue.
class StandardWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WriteStandardCatalogue();
        Open();
    }
};

}  // namespace tomewise::ui::testing
