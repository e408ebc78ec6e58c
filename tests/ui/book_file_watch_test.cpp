// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Another program writes the book file while the window is open: at the
// very moment of a save, or while the window is idle, in a command or
// holding an edit not yet saved.

#include <QFontMetrics>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../safety/injected_faults.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

using safety::FaultyCall;
using safety::InjectedAction;

const std::vector<const char*> kOutsideLines = {"1", "1$Другой$Пришла с другого компьютера$2001$1$0"};
const std::vector<const char*> kLaterLines = {"2", "1$Другой$Пришла с другого компьютера$2001$1$0",
                                              "2$Третий$Дописана позже$2002$0$1"};

class BookFileWatchTest : public StandardWindowTest {
  protected:
    // As a sync client does: a new file renamed over the old one.
    void ReplaceBookFile(const std::vector<const char*>& lines) {
        WriteFile("incoming", DataFile(lines));
        std::filesystem::rename(DataPath("incoming"), DataPath("bBook.tmw"));
    }
    // Waits (events running) until the status line starts with `text`.
    bool StatusBecomes(const char* text) {
        return QTest::qWaitFor([&] { return Status().startsWith(U(text)); }, 5000);
    }
    // Events run for a while, long past the watcher's quiet time.
    static void LetEventsRun() { QTest::qWait(800); }
    // The status line shows its text whole, not cut at its edges.
    bool StatusFits() const {
        const QLabel* line = Get<QLabel>("lblInfo");
        return QFontMetrics(line->font()).horizontalAdvance(line->text()) <= line->contentsRect().width();
    }
    // The name the status line or a box gives for the other program's version.
    static std::string OtherName(const QString& said) {
        const int at = said.indexOf(U("bBook.tmw.other-"));
        if (at < 0) return {};
        return said.mid(at, said.indexOf(QLatin1Char('.'), at + 16) - at).toStdString();
    }
};

TEST_F(BookFileWatchTest, AVersionPutInAtTheMomentOfTheSaveIsNamedAfterApplyAndAtExit) {
    {
        // The other program's version lands between the save's last check
        // and its rename.
        const InjectedAction outside(FaultyCall::Renameat2, 1, [this] { ReplaceBookFile(kOutsideLines); });
        Click("btnAdd");
        TypeInto("edtAVTOR", U("Новый"));
        TypeInto("edtNAME", U("Книга"));
        Click("btnGo");
        ASSERT_TRUE(outside.Ran());
    }
    const QString said = Status();
    EXPECT_TRUE(
        said.startsWith(U("Запись добавлена; версия другой программы сохранена в файле bBook.tmw.other-")))
        << said.toStdString();
    EXPECT_TRUE(StatusFits()) << said.toStdString();
    const std::string kept = OtherName(said);
    ASSERT_FALSE(kept.empty()) << said.toStdString();
    EXPECT_EQ(ReadFile(kept.c_str()), DataFile(kOutsideLines));
    EXPECT_NE(ReadFile("bBook.tmw").find(Cp1251("6$Новый$Книга")), std::string::npos);
    EXPECT_EQ(RowCount(), 6);

    // A command with no save after it says nothing of that version again.
    ClickRow(0);
    Click("btnEdit");
    Click("btnGo");
    EXPECT_EQ(OtherName(Status()), "");

    {
        const InjectedAction outside(FaultyCall::Renameat2, 1, [this] { ReplaceBookFile(kLaterLines); });
        Click("btnExit");
        ASSERT_TRUE(outside.Ran());
    }
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(errorBoxes.size(), 1u);
    const std::string keptAtExit = OtherName(errorBoxes[0]);
    ASSERT_FALSE(keptAtExit.empty()) << errorBoxes[0].toStdString();
    EXPECT_NE(keptAtExit, kept);
    EXPECT_EQ(ReadFile(keptAtExit.c_str()), DataFile(kLaterLines));
    EXPECT_EQ(ReadFile(kept.c_str()), DataFile(kOutsideLines));
}

TEST_F(BookFileWatchTest, AnIdleWindowShowsEveryNewVersionButNotItsOwnSaves) {
    // Another process replaces the file as an editor does.
    const std::string incoming = DataPath("incoming");
    WriteFile("incoming", DataFile(kOutsideLines));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {QString::fromStdString(incoming),
                                                       QString::fromStdString(DataPath("bBook.tmw"))}),
              0);
    ASSERT_TRUE(StatusBecomes("Файл bBook.tmw изменён другой программой. Показана его новая версия."))
        << Status().toStdString();
    EXPECT_TRUE(StatusFits());
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 1), U("Другой"));
    EXPECT_EQ(Editor("edtAVTOR")->text(), U("Другой"));

    // The file that came by the rename is watched too: written in place.
    window->ShowInfo(QString());
    {
        std::ofstream out(DataPath("bBook.tmw"), std::ios::binary | std::ios::trunc);
        out << DataFile(kLaterLines);
    }
    ASSERT_TRUE(StatusBecomes("Файл bBook.tmw изменён другой программой.")) << Status().toStdString();
    EXPECT_EQ(RowCount(), 2);

    // The window's own save is no outside change.
    ClickRow(1);
    answers.push_back(true);
    Click("btnDel");
    Click("btnGo");
    const QString deleted = Status();
    LetEventsRun();
    EXPECT_EQ(Status(), deleted);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
}

TEST_F(BookFileWatchTest, ACommandInInputIsNotInterruptedAndItsSaveMeetsTheChange) {
    Click("btnAdd");
    const QString asked = Status();
    ReplaceBookFile(kOutsideLines);
    LetEventsRun();
    EXPECT_EQ(Status(), asked);
    EXPECT_EQ(RowCount(), 5);
    TypeInto("edtAVTOR", U("Новый"));
    TypeInto("edtNAME", U("Книга"));
    Click("btnGo");
    EXPECT_EQ(
        Status(),
        U("Файл bBook.tmw изменён другой программой; показана его новая версия, команда не выполнена."));
    EXPECT_TRUE(StatusFits());
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(BookFileWatchTest, AnEditNotYetSavedIsNeverDroppedForTheOtherVersion) {
    ClickRow(0);
    Click("btnEdit");
    TypeInto("edtAVTOR", U("Кто-то другой"));
    Click("btnGo");
    ReplaceBookFile(kOutsideLines);
    // Kept beside the other version first, then that version is shown.
    ASSERT_TRUE(
        StatusBecomes("Файл bBook.tmw изменён другой программой; показана его новая версия, правка "
                      "окна сохранена рядом."))
        << Status().toStdString();
    EXPECT_TRUE(StatusFits());
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_TRUE(errorBoxes[0].contains(U("книги этого окна сохранены в файле bBook.tmw.window-")))
        << errorBoxes[0].toStdString();
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
}

}  // namespace
}  // namespace tomewise::ui::testing
