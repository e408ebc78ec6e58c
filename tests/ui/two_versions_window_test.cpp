// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// Another program's version of the catalogue while the window holds its
// own: what the window says it kept is on disk before it says so, a touch
// is no version, a file or a folder deleted is told, a file held by
// another program opens read-only with «Повторить».

#include <sys/mount.h>

#include <QFontMetrics>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "../safety/injected_faults.h"
#include "platform/system_error.h"
#include "platform/utf8_path.h"
#include "store/catalogue_files.h"
#include "texts/apply_result_text.h"
#include "texts/error_text.h"
#include "texts/window_text.h"
#include "ui/window_run.h"
#include "window_fixture.h"

namespace tomewise::ui::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<const char*> kOutsideLines = {"1", "1$Другой$Пришла с другого компьютера$2001$1$0"};

class TwoVersionsWindowTest : public StandardWindowTest {
  protected:
    void ReplaceBookFile() {
        WriteFile("incoming", DataFile(kOutsideLines));
        fs::rename(DataPath("incoming"), DataPath("bBook.tmw"));
    }
    bool StatusBecomes(const char* text) {
        return QTest::qWaitFor([&] { return Status().startsWith(U(text)); }, 5000);
    }
    static void LetEventsRun() { QTest::qWait(1000); }
    bool StatusFits() const {
        const QLabel* line = Get<QLabel>("lblInfo");
        return QFontMetrics(line->font()).horizontalAdvance(line->text()) <= line->contentsRect().width();
    }
    void EditFirstBook() {
        ClickRow(0);
        Click("btnEdit");
        TypeInto("edtAVTOR", U("Кто-то другой"));
        Click("btnGo");
    }
    // Folders at every name a side copy of the window could take for the
    // next half minute.
    void PlantFoldersAtSideNames() {
        const std::time_t now = std::time(nullptr);
        for (std::time_t when = now; when < now + 30; ++when) {
            const std::string name = WindowVersionName(when);
            for (int n = 1; n <= 100; ++n) {
                fs::create_directory(DataPath((n == 1 ? name : name + "-" + std::to_string(n)).c_str()));
            }
        }
    }
    void RemovePlantedFolders() {
        for (const auto& entry : fs::directory_iterator(DataPath(""))) {
            if (entry.is_directory() && entry.path().filename().string().starts_with("bBook.tmw.window-")) {
                fs::remove(entry.path());
            }
        }
    }
    std::vector<std::string> SideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(DataPath(""))) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find(".window-") != std::string::npos) names.push_back(name);
        }
        return names;
    }
};

// The window's edit goes beside the other version at once, and only then
// is that version shown.
TEST_F(TwoVersionsWindowTest, AnEditIsKeptBesideBeforeTheOtherVersionIsShown) {
    EditFirstBook();
    ReplaceBookFile();
    ASSERT_TRUE(
        StatusBecomes("Файл bBook.tmw изменён другой программой; показана его новая версия, правка "
                      "окна сохранена рядом."))
        << Status().toStdString();
    EXPECT_TRUE(StatusFits());
    ASSERT_EQ(errorBoxes.size(), 1u);
    const std::vector<std::string> kept = SideFiles();
    ASSERT_EQ(kept.size(), 1u);
    // The box names the side copy and the command that brings its books back.
    EXPECT_EQ(errorBoxes[0],
              U("Файл bBook.tmw изменён другой программой и не перезаписан; книги этого окна "
                "сохранены в файле ") +
                  QString::fromStdString(kept[0]) + U(".\n") +
                  QString::fromStdString(DescribeMergeCommand(
                      Utf8FromPath(window->CatalogueDir()), Utf8FromPath(window->CatalogueDir() / kept[0]))) +
                  U("."));
    EXPECT_NE(ReadFile(kept[0].c_str()).find(Cp1251("1$Кто-то другой$Война и мир")), std::string::npos);
    EXPECT_EQ(RowCount(), 1);

    // Nothing unsaved is left: Exit saves the shown version and says nothing.
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
    EXPECT_EQ(SideFiles().size(), 1u);
}

// No side copy can be made: the edit stays shown, nothing is reloaded, and
// Exit asks before it leaves without it (No is the default and stays).
TEST_F(TwoVersionsWindowTest, WhenNoSideCopyCanBeMadeTheEditStaysAndExitAsks) {
    EditFirstBook();
    PlantFoldersAtSideNames();
    ReplaceBookFile();
    ASSERT_TRUE(StatusBecomes(
        "Файл bBook.tmw изменён другой программой; книги этого окна не удалось сохранить рядом."))
        << Status().toStdString();
    EXPECT_TRUE(StatusFits());
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_TRUE(
        errorBoxes[0].startsWith(U("Файл bBook.tmw изменён другой программой и не перезаписан; книги "
                                   "этого окна не удалось сохранить рядом с ним: ")))
        << errorBoxes[0].toStdString();
    EXPECT_TRUE(errorBoxes[0].endsWith(U(". Правка есть только в этом окне.")));
    EXPECT_EQ(RowCount(), 5);
    EXPECT_EQ(Cell(0, 1), U("Кто-то другой"));

    answers.push_back(false);
    Click("btnExit");
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, U("Книги этого окна не сохранены. Выйти без сохранения?"));
    EXPECT_FALSE(questions[0].yesIsDefault);
    EXPECT_TRUE(SideFiles().empty());
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));

    // Room again: Exit keeps the edit and names the file.
    RemovePlantedFolders();
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    const std::vector<std::string> kept = SideFiles();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(errorBoxes.back().endsWith(QString::fromStdString(kept[0]) + U(".")));
    EXPECT_NE(ReadFile(kept[0].c_str()).find(Cp1251("1$Кто-то другой$Война и мир")), std::string::npos);
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
}

// The session end cannot ask: with no room in the folder the books go to
// the home folder, and the standard error stream says where.
TEST_F(TwoVersionsWindowTest, TheSessionEndKeepsTheEditInTheHomeFolder) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    EditFirstBook();
    PlantFoldersAtSideNames();
    ReplaceBookFile();
    ::testing::internal::CaptureStderr();
    SaveAndCloseAtSessionEnd(*window);
    const std::string said = ::testing::internal::GetCapturedStderr();
    qputenv("HOME", oldHome);
    EXPECT_FALSE(window->isVisible());
    const std::string prefix =
        "tomewise: Файл bBook.tmw изменён другой программой и не перезаписан; книги "
        "этого окна сохранены в файле " +
        home.path().toStdString() + "/bBook.tmw.window-";
    EXPECT_EQ(said.rfind(prefix, 0), 0u) << said;
    std::string keptInHome;
    for (const auto& entry : fs::directory_iterator(home.path().toStdString())) keptInHome = entry.path();
    ASSERT_FALSE(keptInHome.empty());
    std::ifstream in(keptInHome, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(bytes.find(Cp1251("1$Кто-то другой$Война и мир")), std::string::npos);
    EXPECT_EQ(ReadFile("bBook.tmw"), DataFile(kOutsideLines));
}

// Same bytes, a new time: the edit goes into the catalogue.
TEST_F(TwoVersionsWindowTest, ATouchIsNoOtherVersion) {
    const std::string before = ReadFile("bBook.tmw");
    EditFirstBook();
    const QString said = Status();
    fs::last_write_time(DataPath("bBook.tmw"),
                        fs::last_write_time(DataPath("bBook.tmw")) + std::chrono::seconds(9));
    LetEventsRun();
    EXPECT_EQ(Status(), said);
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_TRUE(SideFiles().empty());
    EXPECT_NE(ReadFile("bBook.tmw").find(Cp1251("1$Кто-то другой$Война и мир")), std::string::npos);
    EXPECT_EQ(ReadFile("bBook.tmw.bak"), before);
}

// A book file deleted while the window is idle is told at once, and Exit
// asks before it writes it again.
TEST_F(TwoVersionsWindowTest, ABookFileDeletedOutsideIsToldAndExitAsks) {
    fs::remove(DataPath("bBook.tmw"));
    ASSERT_TRUE(
        StatusBecomes("Файл bBook.tmw удалён другой программой; при выходе будет предложено "
                      "записать его заново."))
        << Status().toStdString();
    EXPECT_TRUE(StatusFits());
    answers.push_back(false);
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(
        questions[0].text,
        U("Файл bBook.tmw удалён другой программой. Записать книги этого окна в новый файл bBook.tmw?"));
    EXPECT_TRUE(questions[0].yesIsDefault);
    EXPECT_FALSE(fs::exists(DataPath("bBook.tmw")));
}

// The folder itself gone: Exit says so, not that a file is missing.
TEST_F(TwoVersionsWindowTest, AFolderGoneAtExitIsNamed) {
    const fs::path path = dir.path().toStdString();
    const fs::path away = path.string() + "-away";
    fs::rename(path, away);
    answers.push_back(false);
    Click("btnExit");
    fs::rename(away, path);
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0],
              U("Не удалось сохранить базу: папки каталога больше нет (её удалили или переименовали): ") +
                  QString::fromStdString(path.string()) + U("."))
        << errorBoxes[0].toStdString();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, U("Не удалось сохранить базу. Выйти без сохранения?"));
}

// A version written in two halves with a pause between: shown once whole,
// and Exit, with nothing of the user's unsaved, keeps no side copy and says
// nothing was kept.
TEST_F(TwoVersionsWindowTest, AVersionWrittenInTwoHalvesIsShownWholeAndNothingIsKept) {
    const std::string whole = DataFile(kOutsideLines);
    {
        std::ofstream out(DataPath("bBook.tmw"), std::ios::binary | std::ios::trunc);
        out << whole.substr(0, whole.size() / 2) << std::flush;
        QTest::qWait(250);
        out << whole.substr(whole.size() / 2) << std::flush;
    }
    ASSERT_TRUE(StatusBecomes("Файл bBook.tmw изменён другой программой. Показана его новая версия."));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(Cell(0, 1), U("Другой"));
    EXPECT_TRUE(errorBoxes.empty());
    Click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_TRUE(SideFiles().empty());
    EXPECT_EQ(ReadFile("bBook.tmw"), whole);
}

// Every message that may stand in the status line fits it whole.
TEST_F(TwoVersionsWindowTest, TheLongestStatusMessagesFit) {
    ApplyResult inPlace;
    inPlace.kind = ApplyKind::Added;
    inPlace.rewrittenInPlace = true;
    ApplyResult deletedInPlace = inPlace;
    deletedInPlace.kind = ApplyKind::Deleted;
    ApplyResult readOnlyFolder;
    readOnlyFolder.kind = ApplyKind::Added;
    readOnlyFolder.saveError = Error{ErrorKind::FolderReadOnly, platform::kAccessDenied, {}};
    const QString texts[] = {
        QString::fromStdString(DescribeApplyResult(inPlace)),
        QString::fromStdString(DescribeApplyResult(deletedInPlace)),
        U("Только чтение. Файл bBook.tmw изменён другой программой. Показана его новая версия."),
        U("База открыта только для чтения: файл bBook.tmw занят другой программой, изменения не сохранятся."),
        U("База открыта только для чтения: файл bBook.tmw не удалось прочитать, изменения не сохранятся."),
        // A folder nothing can be written in, the same on Linux and on
        // Windows, and a save tried there.
        QString::fromStdString(DescribeReadOnlyFolderStatus()),
        QString::fromStdString(DescribeApplyResult(readOnlyFolder)),
        QString::fromStdString(DescribeFolderNotLockableStatus()),
    };
    for (const QString& text : texts) {
        window->ShowInfo(text);
        EXPECT_TRUE(StatusFits()) << text.toStdString();
    }
}

class HeldBookFileTest : public WindowTest {};

// A book file held by another program opens the window read-only, said in
// the status line; «Повторить» reads it again, and a load that reads
// everything ends the read-only mode.
TEST_F(HeldBookFileTest, OpensReadOnlyAndRetryEndsIt) {
    WriteStandardCatalogue();
    {
        // The first open of the book file, whatever the lock and the tables open before.
        const safety::InjectedFault held(safety::FaultyCall::Open, "/bBook.tmw", 1, platform::kTextFileBusy);
        Open();
    }
    EXPECT_TRUE(window->ReadOnly());
    EXPECT_EQ(Status(),
              U("База открыта только для чтения: файл bBook.tmw занят другой программой, изменения не "
                "сохранятся."));
    EXPECT_EQ(RowCount(), 0);
    QString asked;
    window->SetRetryQuestion([&asked](const QString& text) {
        asked = text;
        return true;
    });
    window->ShowStartProblems();
    EXPECT_TRUE(
        asked.endsWith(U("Файл bBook.tmw занят другой программой. Когда она его освободит, нажмите "
                         "«Повторить».")))
        << asked.toStdString();
    EXPECT_FALSE(window->ReadOnly());
    EXPECT_EQ(Status(), U(kBaseLoaded));
    EXPECT_EQ(RowCount(), 5);
    QTest::qWait(50);
    EXPECT_TRUE(errorBoxes.empty());
}

// On a file system mounted read-only the start says so, and the notice
// stays in front of a reload's message.
TEST_F(HeldBookFileTest, OnAReadOnlyMountTheNoticeStaysWithAReloadsMessage) {
    WriteStandardCatalogue();
    QTemporaryDir mountPoint;
    const std::string at = mountPoint.path().toStdString();
    if (mount(dir.path().toStdString().c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot make a bind mount here (" << std::strerror(errno)
                     << "): needs root or a user namespace";
    }
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{at};
    ASSERT_EQ(mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    window = std::make_unique<TfrmMain>(catalogue, at);
    window->show();
    EXPECT_TRUE(window->ReadOnly());
    EXPECT_EQ(Status(),
              U("База открыта только для чтения: в эту папку нельзя записывать, изменения не сохранятся."));

    // Another program writes the catalogue where it can.
    WriteFile("incoming", DataFile(kOutsideLines));
    fs::rename(DataPath("incoming"), DataPath("bBook.tmw"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return RowCount() == 1; }, 5000));
    EXPECT_EQ(Status(),
              U("Только чтение. Файл bBook.tmw изменён другой программой. Показана его новая версия."));
    window.reset();
}

}  // namespace
}  // namespace tomewise::ui::testing
