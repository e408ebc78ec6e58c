// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The book list's menu: how it opens, its commands and their keys, the
// inventory printed and saved as a PDF, the duplicates and statistics boxes,
// and the catalogue's files untouched by all of it.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "ui/list_printing.h"
#include "ui/report_dialogs.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

// The standard books, a second Tolstoy written another way (a duplicate of
// book 1) and a book whose texts look like markup.
const std::vector<const char*> kMenuBookLines = {
    "7",
    "1$Толстой Л.Н.$Война и мир$1978$0$0",
    "2$Азимов А.$Я, робот$1950$2$1",
    "3$Пушкин А.С.$Евгений Онегин$1833$1$0",
    "4$Булгаков М.А.$Мастер и Маргарита$1966$0$1",
    "5$Брэдбери Р.$451 градус по Фаренгейту$1953$2$1",
    "6$толстой  л.н.$война и мир.$1990$0$1",
    "7$<b>Автор</b>$Книга &amp; <i>курсив</i>$2001$1$0",
};

const char* const kCatalogueFiles[] = {"bBook.tmw", "bJanr.tmw", "bPolka.tmw"};

bool HasLatinLetter(const QString& text) {
    for (const QChar character : text) {
        if ((character >= QLatin1Char('a') && character <= QLatin1Char('z')) ||
            (character >= QLatin1Char('A') && character <= QLatin1Char('Z'))) {
            return true;
        }
    }
    return false;
}

class ListMenuTest : public WindowTest {
  protected:
    void SetUp() override {
        WriteFile("bBook.tmw", DataFile(kMenuBookLines));
        WriteFile("bJanr.tmw", DataFile(kJanrLines));
        WriteFile("bPolka.tmw", DataFile(kPolkaLines));
        for (const char* name : kCatalogueFiles) before_[name] = ReadFile(name);
        previousPrint_ =
            SetPrintDialog([this](QWidget*, QPrinter& printer, const std::function<void(QPrinter&)>& print) {
                ++printDialogs;
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                print(printer);
            });
        previousSave_ = SetSaveFileQuestion(
            [this](QWidget*, const QString&, const QString&, const QStringList& filters, QString& filter) {
                offeredFilters = filters;
                if (!chosenFilter.isEmpty()) filter = chosenFilter;
                return saveTo;
            });
        Open();
    }
    void TearDown() override {
        window.reset();
        SetPrintDialog(previousPrint_);
        SetSaveFileQuestion(previousSave_);
        // Nothing the menu does writes a catalogue file.
        for (const char* name : kCatalogueFiles) EXPECT_EQ(ReadFile(name), before_[name]) << name;
    }

    QMenu* Menu() const { return Get<QMenu>("mnuList"); }
    QAction* Action(const char* name) const { return Get<QAction>(name); }

    void Find(const char* text) {
        TypeInto("edtSearch", U(text));
        Click("btnSearch");
    }

    // What tomewise-report prints for the catalogue's folder.
    QString ToolText(const char* report) const {
        QProcess tool;
        tool.start(QString::fromUtf8(TOMEWISE_REPORT_PATH), {QStringLiteral("--dir"), dir.path(), U(report)});
        EXPECT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // The PDF's text, or a skip's reason in `skip` when pdftotext is missing.
    static std::string PdfText(const QString& pdf, std::string& skip) {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty()) {
            skip = "pdftotext is not installed (poppler-utils)";
            return {};
        }
        QProcess process;
        process.start(pdftotext, {pdf, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << pdf.toStdString();
        return process.readAllStandardOutput().toStdString();
    }

    // Through QFile: a narrow name would go through the ANSI code page on
    // Windows, which has no Cyrillic letters there.
    static std::string ScratchFileBytes(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll().toStdString();
    }

    QTemporaryDir scratch;
    QString printed = scratch.filePath(QStringLiteral("printed.pdf"));
    int printDialogs = 0;
    QString saveTo;
    QString chosenFilter;
    QStringList offeredFilters;

  private:
    std::map<std::string, std::string> before_;
    PrintDialog previousPrint_;
    SaveFileQuestion previousSave_;
};

TEST_F(ListMenuTest, OpensByTheRightButtonTheMenuKeyAndShiftF10AndLeavesTheSelection) {
    Find("Толстой");
    const std::vector<int> found = SelectedRows();
    ASSERT_EQ(found, (std::vector<int>{0, 5}));
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"right button on an unselected row",
         [this] {
             const QRect row = List()->visualRect(List()->model()->index(2, 1));
             QTest::mouseClick(List()->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
         }},
        {"Menu key", [this] { QTest::keyClick(List(), Qt::Key_Menu); }},
        {"Shift+F10", [this] { QTest::keyClick(List(), Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const auto& [way, open] : ways) {
        List()->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(Menu()->isVisible()) << way;
        open();
        EXPECT_TRUE(Menu()->isVisible()) << way;
        EXPECT_EQ(SelectedRows(), found) << way;
        Menu()->close();
    }
    // Pressed elsewhere in the window, the keys do not open it.
    Editor("edtSearch")->setFocus();
    QTest::keyClick(Editor("edtSearch"), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_FALSE(Menu()->isVisible());
}

TEST_F(ListMenuTest, HoldsTheFourCommandsNamedForAScreenReader) {
    std::vector<QString> captions;
    for (const QAction* action : Menu()->actions()) {
        if (!action->isSeparator()) captions.push_back(action->text());
    }
    EXPECT_EQ(captions, (std::vector<QString>{U("Печать…"), U("Сохранить список в PDF…"), U("Повторы…"),
                                              U("Статистика…")}));
    EXPECT_EQ(Action("actPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_FALSE(Menu()->accessibleName().isEmpty());
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(Menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    ASSERT_EQ(menu->childCount(), 5);  // the separator is a child too
    EXPECT_EQ(menu->child(0)->role(), QAccessible::MenuItem);
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name), U("Печать…"));
}

TEST_F(ListMenuTest, CtrlPPrintsFindsRowsAsTheInventoryAndWithoutFindEveryBook) {
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Find("Толстой");
    QTest::keyClick(Editor("edtSearch"), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(printDialogs, 1);
    EXPECT_EQ(ScratchFileBytes(printed).substr(0, 5), "%PDF-");
    EXPECT_TRUE(errorBoxes.empty());
    std::string skip;
    const std::string found = PdfText(printed, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_NE(found.find("Опись"), std::string::npos) << found;
    EXPECT_NE(found.find("Война и мир"), std::string::npos) << found;
    EXPECT_NE(found.find("война и мир."), std::string::npos) << found;
    EXPECT_NE(found.find("☐"), std::string::npos) << found;
    for (const char* other : {"Онегин", "Маргарита", "Фаренгейту", "робот", "курсив"}) {
        EXPECT_EQ(found.find(other), std::string::npos) << other << "\n" << found;
    }

    // A sort replaces Find's selection: the whole catalogue is printed.
    Click("btnSort");
    Action("actPrint")->trigger();
    ASSERT_EQ(printDialogs, 2);
    const std::string all = PdfText(printed, skip);
    for (const char* title : {"Война и мир", "Онегин", "Маргарита", "Фаренгейту", "робот", "<i>курсив</i>"}) {
        EXPECT_NE(all.find(title), std::string::npos) << title << "\n" << all;
    }
}

TEST_F(ListMenuTest, SavesTheListAsThePdfOfTheReportToolAndNeverOverACatalogueFile) {
    Find("Пушкин");
    saveTo = scratch.filePath(QStringLiteral("опись.pdf"));
    Action("actSavePdf")->trigger();
    EXPECT_EQ(offeredFilters, QStringList{U("PDF (*.pdf)")});
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_EQ(ScratchFileBytes(saveTo).substr(0, 5), "%PDF-");

    // The catalogue's own file is refused, named, and stays as it is (the
    // fixture compares the bytes).
    saveTo = dir.filePath(QStringLiteral("bBook.tmw"));
    Action("actSavePdf")->trigger();
    ASSERT_EQ(errorBoxes.size(), 1U);
    EXPECT_TRUE(errorBoxes[0].contains(U("файл каталога"))) << errorBoxes[0].toStdString();

    std::string skip;
    const std::string text = PdfText(scratch.filePath(QStringLiteral("опись.pdf")), skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_NE(text.find("Евгений Онегин"), std::string::npos) << text;
    EXPECT_EQ(text.find("Война и мир"), std::string::npos) << text;
}

// The whole list saved as a PDF reads as tomewise-report's inventory of the
// same folder. Where poppler's pdftotext cannot run (the Windows build under
// Wine), the saved PDF and the catalogue go to the folder named by
// TOMEWISE_KEEP_SAVED_PDF, and the Windows leg reads them on the host.
TEST_F(ListMenuTest, SavedListOfEveryBookReadsAsTheToolsPdf) {
    saveTo = scratch.filePath(QStringLiteral("все книги.pdf"));
    Action("actSavePdf")->trigger();
    EXPECT_TRUE(errorBoxes.empty());
    ASSERT_EQ(ScratchFileBytes(saveTo).substr(0, 5), "%PDF-");
    const QString keep = qEnvironmentVariable("TOMEWISE_KEEP_SAVED_PDF");
    if (!keep.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(keep)) << keep.toStdString();
        QFile::remove(keep + QStringLiteral("/window.pdf"));
        ASSERT_TRUE(QFile::copy(saveTo, keep + QStringLiteral("/window.pdf")));
        for (const char* name : kCatalogueFiles) {
            const QString kept = keep + QLatin1Char('/') + QString::fromLatin1(name);
            QFile::remove(kept);
            ASSERT_TRUE(QFile::copy(dir.filePath(QString::fromLatin1(name)), kept)) << name;
        }
    }
    std::string skip;
    const std::string window = PdfText(saveTo, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    const QString toolPdf = scratch.filePath(QStringLiteral("tool.pdf"));
    QProcess tool;
    tool.start(QString::fromUtf8(TOMEWISE_REPORT_PATH),
               {QStringLiteral("--dir"), dir.path(), QStringLiteral("inventory"), QStringLiteral("--format"),
                QStringLiteral("pdf"), QStringLiteral("--output"), toolPdf});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(window, PdfText(toolPdf, skip));
    EXPECT_NE(window.find("Мастер и Маргарита"), std::string::npos) << window;
}

TEST_F(ListMenuTest, DuplicatesAndStatisticsShowTheToolsTextReadOnlyAndPlain) {
    const std::vector<std::tuple<const char*, const char*, const char*>> reports = {
        {"actDuplicates", "dlgDuplicates", "duplicates"},
        {"actStatistics", "dlgStatistics", "statistics"},
    };
    for (const auto& [action, dialogName, report] : reports) {
        Action(action)->trigger();
        auto* dialog = window->findChild<ReportDialog*>(QString::fromLatin1(dialogName));
        ASSERT_NE(dialog, nullptr) << dialogName;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->accessibleName().isEmpty());
        const QString tool = ToolText(report);
        EXPECT_EQ(dialog->Text(), tool) << report;
        auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("memReport"));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        EXPECT_FALSE(text->accessibleName().isEmpty());
        // What a screen reader is given: a dialog, and the report's text
        // through the text interface.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog)->role(), QAccessible::Dialog);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(text);
        ASSERT_NE(reader, nullptr);
        ASSERT_NE(reader->textInterface(), nullptr);
        EXPECT_EQ(reader->textInterface()->text(0, reader->textInterface()->characterCount()), tool);
        QStringList buttons;
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
            buttons.push_back(button->text());
        }
        buttons.sort();  // in the order the desktop's style lays them out
        EXPECT_EQ(buttons, (QStringList{U("Закрыть"), U("Печать…"), U("Сохранить…")}));

        // «Сохранить…» writes the same text; «Печать…» goes to the printer.
        saveTo = scratch.filePath(QString::fromLatin1(report) + QStringLiteral(".txt"));
        chosenFilter = U("Текст (*.txt)");
        dialog->findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
        EXPECT_EQ(QString::fromUtf8(ScratchFileBytes(saveTo)), tool);
        const int printedBefore = printDialogs;
        dialog->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
        EXPECT_EQ(printDialogs, printedBefore + 1);
        EXPECT_EQ(ScratchFileBytes(printed).substr(0, 5), "%PDF-");
        QTest::keyClick(text, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    }
    // The markup of book 7 was shown as the tool writes it, as text.
    EXPECT_TRUE(ToolText("statistics").contains(U("<b>Автор</b>")));
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(ListMenuTest, KeysReachTheStatisticsThroughTheMenu) {
    List()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(List(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(Menu()->isVisible());
    // Opened from the keyboard, the menu stands on its first command.
    QTRY_COMPARE(Menu()->activeAction(), Action("actPrint"));
    QTest::keyClick(Menu(), Qt::Key_Up);  // from the top round to the last command
    EXPECT_EQ(Menu()->activeAction(), Action("actStatistics"));
    QTest::keyClick(Menu(), Qt::Key_Return);
    auto* dialog = window->findChild<ReportDialog*>(QStringLiteral("dlgStatistics"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The box opens with the report's text as its focus, for the reader and the keys.
    EXPECT_EQ(dialog->focusWidget(), dialog->findChild<QPlainTextEdit*>(QStringLiteral("memReport")));
    // Enter in the text presses no button; Enter on a focused button presses it.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("btnClose"));
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
}

// Qt's own dialogs come up in Russian: the window loads Qt's translations.
TEST_F(ListMenuTest, QtsPrintPreviewAndFileDialogsSpeakRussian) {
    SetPrintDialog({});
    QString title;
    std::vector<QString> latin;
    int pagesPainted = 0;
    QTimer::singleShot(200, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (preview == nullptr) return;
        title = preview->windowTitle();
        for (const QAction* action : preview->findChildren<QAction*>()) {
            if (HasLatinLetter(action->text())) latin.push_back(action->text());
        }
        preview->reject();
    });
    QPrinter printer;
    ShowPrintDialog(window.get(), printer, [&](QPrinter& shown) {
        ++pagesPainted;
        EXPECT_TRUE(PrintListReport(catalogue, ListReport::Inventory, {}, shown).isEmpty());
    });
    EXPECT_FALSE(title.isEmpty());
    EXPECT_FALSE(HasLatinLetter(title)) << title.toStdString();
    EXPECT_EQ(latin, std::vector<QString>{});
    EXPECT_GE(pagesPainted, 1);

    SetSaveFileQuestion({});
    std::vector<QString> buttons;
    QTimer::singleShot(200, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (files == nullptr) return;
        for (const QPushButton* button : files->findChildren<QPushButton*>()) {
            if (button->isVisible()) buttons.push_back(button->text().remove(QLatin1Char('&')));
        }
        files->reject();
    });
    QString filter = U("PDF (*.pdf)");
    EXPECT_TRUE(AskSaveFileName(window.get(), U("Сохранить список в PDF"),
                                scratch.filePath(QStringLiteral("a.pdf")), {filter}, filter)
                    .isEmpty());
    ASSERT_FALSE(buttons.empty());
    for (const QString& button : buttons) EXPECT_FALSE(HasLatinLetter(button)) << button.toStdString();
}

}  // namespace
}  // namespace tomewise::ui::testing
