// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The folder the window opens on, for the folder the program was started
// in: the program's own, one it cannot write, one that is gone, an ordinary
// one; with real folders, and with the real program where the system allows.

#include "app/start_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <ostream>
#include <string>

#include "platform/system_error.h"
#include "texts/start_folder_text.h"
#include "ui/first_start_box.h"

namespace tomewise {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A fatal assertion returns only from this helper, so when the open fails the calling test runs on
// with the failure recorded. WriteOnly truncates, so earlier contents are replaced, and the bytes
// are on disk by the time the helper returns because the file closes with its scope.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The names in `folder`, hidden ones too, one line each.
std::string Entries(const QString& folder) {
    // Sorted by name, so listings taken before and after a call can be compared as plain strings.
    // A folder that is empty and one that does not exist both give "".
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(QLatin1Char('\n'))
        .toStdString();
}

// The expected side of a comparison with Entries: the names are joined in the order given, so they
// must be listed in name order.
std::string Lines(const QStringList& names) { return names.join(QLatin1Char('\n')).toStdString(); }

// Tries it for real, because permission bits do not settle the matter for the superuser or on
// Windows. The probe file is removed again when `probe` goes out of scope.
bool CanMakeFiles(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(U("probe-XXXXXX")));
    return probe.open();
}

// One book, unlike the "0\r\n" of a catalogue just made, so a test can tell a file that was kept
// from one written anew.
const QByteArray kBooks = "1\r\n1$A$T$1950$0$0\r\n";

// ---------------------------------------------------------------------------
// What the system says of the current folder.

struct SaidOfFolder {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters and
    // digits.
    const char* name;
    // The current folder in the system's own slashes; empty where the system gave an error
    // instead.
    const char* current;
    int error;
    // Where the system's link to the current folder points. For a deleted folder it ends in "
    // (deleted)", which must not reach the path shown to the user.
    const char* link;
    const char* windowsFolder;
    const char* path;    // the start folder read; nullptr for `current` with Qt's slashes
    const char* reason;  // nullptr when it can be opened
};

// GoogleTest finds this by argument lookup and prints the case by its name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const SaidOfFolder& said, std::ostream* out) { *out << said.name; }

class ReadStartFolderTest : public ::testing::TestWithParam<SaidOfFolder> {};

TEST_P(ReadStartFolderTest, NamesTheFolderAndWhyItCannotBeOpened) {
    const SaidOfFolder& said = GetParam();
    const StartFolder start = ReadStartFolder(said.current, said.error, said.link, said.windowsFolder);
    // On Windows the fallback turns C:\windows into C:/windows; elsewhere fromNativeSeparators
    // returns its argument unchanged, so the expected path follows the platform the test runs on.
    EXPECT_EQ(start.path, said.path != nullptr ? U(said.path) : QDir::fromNativeSeparators(U(said.current)));
    if (said.reason == nullptr) {
        EXPECT_EQ(start.unusable, nullptr) << start.unusable;
    } else {
        // Stops here on null, so the comparison below has a reason to read. That one compares the
        // text, not the pointers.
        ASSERT_NE(start.unusable, nullptr);
        EXPECT_STREQ(start.unusable, said.reason);
    }
}

// The cases come in groups. With an error, the code picks the reason and the link, if there is
// one, gives the path: "/home/u/Книги (deleted)" becomes "/home/u/Книги". With no error the path
// itself is judged: one without a root is unreadable and is not shown. The Windows folder is
// matched without regard to letter case and only up to a whole name, so C:\Windows\System32 is
// inside C:\windows while C:\windows-books is not.
INSTANTIATE_TEST_SUITE_P(
    Starts, ReadStartFolderTest,
    ::testing::Values(
        SaidOfFolder{"Ordinary", "/home/u/Книги", 0, "", "", "/home/u/Книги", nullptr},
        SaidOfFolder{"DeletedUnderTheProcess", "", platform::kNoEntry, "/home/u/Книги (deleted)", "",
                     "/home/u/Книги", kStartFolderGone},
        SaidOfFolder{"GoneWithoutALink", "", platform::kNoEntry, "", "", "", kStartFolderGone},
        SaidOfFolder{"PathTooLong", "", platform::kNameTooLong, "", "", "", kStartFolderTooLong},
        SaidOfFolder{"NoAccessOnTheWay", "", platform::kAccessDenied, "/home/u/x", "", "/home/u/x",
                     kStartFolderNoAccess},
        SaidOfFolder{"AnyOtherRefusal", "", platform::kInputOutput, "", "", "", kStartFolderUnreadable},
        // Wine, for a start folder that is gone, gives the program no path
        // from the root at all.
        SaidOfFolder{"NoPathFromTheRoot", "unix\\", 0, "", "C:\\windows", "", kStartFolderUnreadable},
        SaidOfFolder{"AServersFolder", "\\\\server\\books", 0, "", "C:\\windows", nullptr, nullptr},
        // Where Wine and Windows put a program whose folder cannot be had.
        SaidOfFolder{"TheWindowsFolder", "C:\\windows", 0, "", "C:\\windows", nullptr, kStartFolderIsWindows},
        SaidOfFolder{"InsideItInOtherLetters", "C:\\Windows\\System32", 0, "", "C:\\windows", nullptr,
                     kStartFolderIsWindows},
        SaidOfFolder{"ANameThatOnlyBeginsAlike", "C:\\windows-books", 0, "", "C:\\windows", nullptr, nullptr},
        SaidOfFolder{"AnotherDrive", "D:\\Книги", 0, "", "C:\\windows", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SaidOfFolder>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Where the window opens, on real folders.

enum class Folder {
    // Make turns each kind into a folder on disk, except Gone, for which it gives a path where
    // nothing exists.
    Program,
    ProgramWithCatalogue,
    Unwritable,
    UnwritableWithCatalogue,
    Ordinary,
    OrdinaryWithOneFile,
    Gone,
};

struct StartCase {
    const char* name;
    Folder folder;
    StartWhere where;
    // Read only for DefaultFolder cases; for Nowhere the test itself expects kStartFolderGone.
    const char* reason = nullptr;  // why, where the folder is not the one opened
};

void PrintTo(const StartCase& start, std::ostream* out) { *out << start.name; }

class StartFolderTest : public ::testing::Test {
  protected:
    // The program folder is made but the default folder is only named, so a test can see whether
    // the code under test created it. The variable is cleared so that a value inherited from the
    // caller cannot pass for one set by OpenStartFolder.
    StartFolderTest() : before_(QDir::currentPath()) {
        place_.programFolder = scratch_.filePath(U("Программа"));
        place_.defaultFolder = scratch_.filePath(U("Документы/Tomewise"));
        place_.tablesProgram = U(TOMEWISE_TABLES_PATH);
        QDir().mkpath(place_.programFolder);
        qunsetenv(ui::kNewCatalogueVariable);
    }
    ~StartFolderTest() override {
        // OpenStartFolder moves the whole process into the folder it opens. Going back has to come
        // before scratch_ is destroyed, since Windows does not remove a folder that is some
        // process's current one.
        QDir::setCurrent(before_);
        qunsetenv(ui::kNewCatalogueVariable);
        // A folder made read-only for a case is made writable again, to go.
        QFile::setPermissions(scratch_.filePath(U("Только чтение")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A folder the user cannot make files in; empty when the system has none
    // to offer (Windows, and the superuser, write into any folder of theirs;
    // no one makes a file in Linux's /sys).
    QString UnwritableFolder(bool withCatalogue) {
        // The order matters: the book file has to be written while the folder still takes files.
        // Whether the permissions had any effect is then tried, not assumed.
        const QString folder = scratch_.filePath(U("Только чтение"));
        QDir().mkpath(folder);
        if (withCatalogue) Write(QDir(folder).filePath(U("bBook.tmw")), kBooks);
        // The execute bit stays, for without it the files inside could not be reached and the
        // catalogue could not be seen.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        if (!CanMakeFiles(folder)) return folder;
#if defined(__linux__)
        // Only for the case without a catalogue, as no book file can be put into /sys.
        if (!withCatalogue && QFileInfo(U("/sys")).isDir() && !CanMakeFiles(U("/sys"))) return U("/sys");
#endif
        // Tells the caller to skip the case.
        return {};
    }

    QString Make(Folder kind) {
        switch (kind) {
            case Folder::Program:
                return place_.programFolder;
            case Folder::ProgramWithCatalogue:
                Write(QDir(place_.programFolder).filePath(U("bBook.tmw")), kBooks);
                return place_.programFolder;
            case Folder::Unwritable:
                return UnwritableFolder(false);
            case Folder::UnwritableWithCatalogue:
                return UnwritableFolder(true);
            case Folder::Ordinary:
            case Folder::OrdinaryWithOneFile: {
                const QString folder = scratch_.filePath(U("Мои книги"));
                QDir().mkpath(folder);
                // One file of the three is enough to show that an incomplete catalogue does not
                // send the user elsewhere: this folder is still opened where it is.
                if (kind == Folder::OrdinaryWithOneFile)
                    Write(QDir(folder).filePath(U("bPolka.tmw")), "0\r\n");
                return folder;
            }
            case Folder::Gone:
                return scratch_.filePath(U("Удалённая"));
        }
        return {};
    }

    // Removed with all it holds when the fixture is destroyed, after the destructor's body has
    // restored permissions and the current folder.
    QTemporaryDir scratch_;
    StartPlace place_;
    QString before_;
};

// StartFolderTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StartPlanTest : public StartFolderTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPlanTest, OpensTheFolderTheUserMeantAndWritesNothingIntoIt) {
    const QString folder = Make(GetParam().folder);
    if (folder.isEmpty()) GTEST_SKIP() << "no folder here that this user cannot write";
    // A gone folder has to come through ReadStartFolder to carry its reason. For the others the
    // path alone is enough, and PlanStart must find out by itself what is wrong with them.
    const StartFolder start =
        GetParam().folder == Folder::Gone
            ? ReadStartFolder("", platform::kNoEntry, (folder + U(" (deleted)")).toStdString(), "")
            : StartFolder{folder};
    // Taken after Make and before the plan, so that any name the plan adds or removes shows up in
    // the comparison below.
    const std::string entries = Entries(folder);

    const StartPlan plan = PlanStart(start, place_);
    EXPECT_EQ(plan.where, GetParam().where);
    switch (GetParam().where) {
        case StartWhere::Here:
            EXPECT_EQ(plan.folder, folder);
            break;
        case StartWhere::DefaultFolder:
            EXPECT_EQ(plan.folder, place_.defaultFolder);
            // The expected message is built by the same text function, so this pins which folders
            // and which reason are named, not the wording.
            EXPECT_EQ(
                plan.message.toStdString(),
                DescribeDefaultFolderOpened(QDir::toNativeSeparators(folder).toStdString(), GetParam().reason,
                                            QDir::toNativeSeparators(place_.defaultFolder).toStdString()));
            break;
        case StartWhere::Nowhere:
            // Nothing is chosen on the user's behalf here; OpenStartFolder goes on to ask.
            EXPECT_TRUE(plan.folder.isEmpty());
            EXPECT_EQ(plan.message.toStdString(),
                      DescribeUnusableStartFolder(QDir::toNativeSeparators(folder).toStdString(),
                                                  kStartFolderGone));
            EXPECT_FALSE(QFileInfo::exists(folder));
            break;
    }
    EXPECT_EQ(Entries(folder), entries);
    EXPECT_FALSE(QFileInfo::exists(place_.defaultFolder)) << "a plan makes nothing";
}

// A book file outweighs both objections: the program folder and the unwritable folder go to the
// default folder when empty, but are opened in place once bBook.tmw is there. An ordinary folder
// needs no files at all.
INSTANTIATE_TEST_SUITE_P(
    Folders, StartPlanTest,
    ::testing::Values(
        StartCase{"ProgramFolder", Folder::Program, StartWhere::DefaultFolder, kStartFolderIsProgramFolder},
        StartCase{"ProgramFolderWithACatalogue", Folder::ProgramWithCatalogue, StartWhere::Here},
        StartCase{"UnwritableFolder", Folder::Unwritable, StartWhere::DefaultFolder, kStartFolderNotWritable},
        StartCase{"UnwritableFolderWithACatalogue", Folder::UnwritableWithCatalogue, StartWhere::Here},
        StartCase{"OrdinaryFolder", Folder::Ordinary, StartWhere::Here},
        StartCase{"OrdinaryFolderWithOneFile", Folder::OrdinaryWithOneFile, StartWhere::Here},
        StartCase{"GoneFolder", Folder::Gone, StartWhere::Nowhere}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// Questions that fail the test when asked.
StartQuestions NoQuestions() {
    // The answers given after the failure are those of a user who closes, so an unexpected
    // question ends OpenStartFolder and does not keep it asking.
    return {[](const QString& message) {
                ADD_FAILURE() << "asked: " << message.toStdString();
                return false;
            },
            [] {
                ADD_FAILURE() << "asked for a folder";
                return QString();
            }};
}

TEST_F(StartFolderTest, AStartInTheProgramFolderOpensTheDefaultFolderWithANewCatalogueAsTheLauncherDoes) {
    const std::optional<QString> opened =
        OpenStartFolder(StartFolder{place_.programFolder}, place_, NoQuestions());
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, place_.defaultFolder);
    // The current path comes back with links resolved, and the temporary folder may be reached
    // through one, hence the canonical form.
    EXPECT_EQ(QDir::currentPath(), QDir(place_.defaultFolder).canonicalPath());
    EXPECT_EQ(Entries(place_.defaultFolder),
              Lines({U(ui::kNewCatalogueMark), U("bBook.tmw"), U("bJanr.tmw"), U("bPolka.tmw")}));
    // Set in this process's environment, where the window looks to learn that the catalogue is
    // new.
    EXPECT_EQ(qEnvironmentVariable(ui::kNewCatalogueVariable), U("1"));
    EXPECT_EQ(Entries(place_.programFolder), "");

    // Once a window has shown it, the catalogue is the user's: opened, not new.
    ui::ForgetNewCatalogue(place_.defaultFolder);
    Write(QDir(place_.defaultFolder).filePath(U("bBook.tmw")), kBooks);
    // The second start must clear the variable left by the first and leave the book file alone;
    // both are checked below.
    EXPECT_EQ(OpenStartFolder(StartFolder{place_.programFolder}, place_, NoQuestions()),
              place_.defaultFolder);
    EXPECT_TRUE(qEnvironmentVariableIsEmpty(ui::kNewCatalogueVariable));
    QFile book(QDir(place_.defaultFolder).filePath(U("bBook.tmw")));
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    EXPECT_EQ(book.readAll(), kBooks);
}

TEST_F(StartFolderTest, ADefaultFolderThatCannotBeMadeIsSaidAsASentence) {
    // A plain file with the parent's name makes creating the folder fail for any user, the
    // superuser included, which permissions would not.
    Write(scratch_.filePath(U("Документы")), "a file where the folder would be");
    try {
        (void)OpenStartFolder(StartFolder{place_.programFolder}, place_, NoQuestions());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        // PrepareCatalogueFolder gives its error in lower case with no full stop; what reaches the
        // user here has a capital letter and a full stop.
        EXPECT_EQ(QString::fromUtf8(error.what()), U("Не удалось создать папку каталога ") +
                                                       QDir::toNativeSeparators(place_.defaultFolder) +
                                                       U("."));
    }
    EXPECT_EQ(Entries(place_.programFolder), "");
}

TEST_F(StartFolderTest, AStartFolderThatIsGoneIsNamedAndTheUserPicksAnotherOrCloses) {
    const QString gone = scratch_.filePath(U("Удалённая"));
    const StartFolder start =
        ReadStartFolder("", platform::kNoEntry, (gone + U(" (deleted)")).toStdString(), "");
    const QString expected = QString::fromStdString(
        DescribeUnusableStartFolder(QDir::toNativeSeparators(gone).toStdString(), kStartFolderGone));

    QStringList asked;
    // Answering false means closing: one question, no folder picked, and nullopt as the result.
    StartQuestions closing{[&asked](const QString& message) {
                               asked << message;
                               return false;
                           },
                           [] { return QString(); }};
    EXPECT_EQ(OpenStartFolder(start, place_, closing), std::nullopt);
    EXPECT_EQ(asked, QStringList{expected});
    EXPECT_FALSE(QFileInfo::exists(place_.defaultFolder));
    EXPECT_EQ(QDir::currentPath(), before_);

    // The folder dialog given up goes back to the box; a folder picked is
    // opened as a start there would be.
    const QString books = Make(Folder::OrdinaryWithOneFile);
    QStringList picks{QString(), books};
    int questions = 0;
    // The condition is always true, so each question is answered with "pick another" and counted.
    // The run goes: first question, empty pick, second question, books. A third pick would find
    // the list empty.
    StartQuestions picking{[&questions](const QString&) { return ++questions > 0; },
                           [&picks] { return picks.takeFirst(); }};
    EXPECT_EQ(OpenStartFolder(start, place_, picking), books);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(QDir::currentPath(), QDir(books).canonicalPath());
    EXPECT_FALSE(QFileInfo::exists(place_.defaultFolder));
}

#if !defined(_WIN32)
// ---------------------------------------------------------------------------
// The real program, started as a user starts it (its window on the
// offscreen platform), ended by the session's end as a log-out ends it.

class ProgramStartTest : public StartFolderTest {
  protected:
    // HOME and the missing XDG_CONFIG_HOME keep the started program away from the real user's
    // settings and documents, so whatever it writes at home lands in home_, where the tests can
    // list it.
    ProgramStartTest() {
        home_ = scratch_.filePath(U("home"));
        QDir().mkpath(home_);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(U("HOME"), home_);
        environment_.remove(U("XDG_CONFIG_HOME"));
        environment_.insert(U("QT_QPA_PLATFORM"), U("offscreen"));
        environment_.remove(U(ui::kNewCatalogueVariable));
    }

    void Start(const QString& program, const QString& folder, const QString& script = {}) {
        program_.setProcessEnvironment(environment_);
        program_.setWorkingDirectory(folder);
        if (script.isEmpty()) {
            program_.start(program, {});
        } else {
            // After -c and the script, sh takes its arguments from $0 on: "sh" is $0, the folder
            // $1 and the program $2.
            program_.start(U("/bin/sh"), {U("-c"), script, U("sh"), folder, program});
        }
        ASSERT_TRUE(program_.waitForStarted(10000));
    }

    // Ends the session (SIGTERM) and gives the exit code.
    int End() {
        program_.terminate();
        EXPECT_TRUE(program_.waitForFinished(20000));
        // -1 stands for a program that a signal killed, so it cannot be mistaken for an exit code
        // the program chose.
        return program_.exitStatus() == QProcess::NormalExit ? program_.exitCode() : -1;
    }

    QString home_;
    QProcessEnvironment environment_;
    // Belongs to the derived fixture, so it is destroyed before scratch_; a program still running
    // after a failed test is killed before its folders are removed.
    QProcess program_;
};

TEST_F(ProgramStartTest, InItsOwnFolderTheProgramOpensHomeTomewiseAndWritesNothingBesideItself) {
    const QString bin = place_.programFolder;
    // Copied, not linked: a running program's own path has links resolved on Linux, so a link
    // would make the build folder its folder and not `bin`.
    ASSERT_TRUE(QFile::copy(U(TOMEWISE_PROGRAM_PATH), bin + U("/tomewise")));
    ASSERT_TRUE(QFile::link(U(TOMEWISE_TABLES_PATH), bin + U("/tomewise-tables")));
    Start(bin + U("/tomewise"), bin);
    const QString catalogue = home_ + U("/Tomewise");
    // The window holds the folder's lock once it is made on the catalogue.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(catalogue + U("/bBook.tmw.lock")); }, 20000))
        << program_.readAllStandardError().toStdString();
    EXPECT_EQ(End(), 0);
    // Said for a terminal, among whatever Qt says there.
    const std::string line =
        "tomewise: " +
        DescribeDefaultFolderOpened(bin.toStdString(), kStartFolderIsProgramFolder, catalogue.toStdString()) +
        "\n";
    // Read after the program has ended, so the output is complete. The earlier read of it is
    // evaluated only when the wait fails and takes nothing away otherwise.
    EXPECT_NE(program_.readAllStandardError().toStdString().find(line), std::string::npos) << line;
    // An exact list, so a lock, a settings file or a catalogue left beside the program would fail
    // the test.
    EXPECT_EQ(Entries(bin), Lines({U("tomewise"), U("tomewise-tables")}));
    for (const char* name : {"bBook.tmw", "bJanr.tmw", "bPolka.tmw"}) {
        EXPECT_TRUE(QFileInfo(QDir(catalogue).filePath(U(name))).isFile()) << name;
    }
}

TEST_F(ProgramStartTest, InADeletedFolderTheProgramSaysWhichAndWhyAndWritesNothing) {
    const QString gone = Make(Folder::Gone);
    // Make only names the folder, but a process cannot be started in one that does not exist. It
    // is made here and removed by the script once the shell is inside. The exec keeps the process
    // id, so End's signal reaches the program and not a shell.
    ASSERT_TRUE(QDir().mkpath(gone));
    // The shell moves into the folder, deletes it and becomes the program.
    Start(U(TOMEWISE_PROGRAM_PATH), gone, U("cd \"$1\" && rmdir \"$1\" && exec \"$2\""));
    const std::string expected =
        "tomewise: " + DescribeUnusableStartFolder(gone.toStdString(), kStartFolderGone) + "\n";
    // Each read empties the channel and the line may come in pieces, so the pieces are gathered
    // before searching.
    QByteArray errors;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            errors += program_.readAllStandardError();
            return errors.contains(expected.c_str());
        },
        20000))
        << errors.toStdString();
    // The box waits for the user; the session's end closes it.
    EXPECT_EQ(End(), 1);
    EXPECT_FALSE(QFileInfo::exists(gone));
    // No catalogue was made at home either: a gone folder is not quietly replaced by the default
    // one.
    EXPECT_EQ(Entries(home_), "");
}

TEST_F(ProgramStartTest, InAnOrdinaryEmptyFolderTheMissingFilesAreToldAndTheEndWritesTheBookFileThere) {
    const QString folder = Make(Folder::Ordinary);
    Start(U(TOMEWISE_PROGRAM_PATH), folder);
    // The lock shows that the window stands; ending the session sooner could stop the program
    // before there is a window to write the book file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(folder + U("/bBook.tmw.lock")); }, 20000))
        << program_.readAllStandardError().toStdString();
    EXPECT_EQ(End(), 0);
    QFile book(folder + U("/bBook.tmw"));
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    // The folder began with no files, so what the end writes is an empty catalogue: a count of
    // zero and no records.
    EXPECT_EQ(book.readAll(), QByteArray("0\r\n"));
    EXPECT_EQ(Entries(home_), "");
}
#endif

}  // namespace
}  // namespace tomewise
