// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The folder the program was started in, and the folder its window opens on.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace tomewise {

// The folder the program was started in, as the system gave it.
struct StartFolder {
    QString path;                    // '/' between names; empty when the system names none
    const char* unusable = nullptr;  // why it cannot be opened (texts/start_folder_text.h); none when it can
};

// Reads what the system said of the current folder at the start:
// `current` (UTF-8; empty when the system gave none, `error` then saying
// why, a platform number), `linkTarget` (what Linux's link to the process's
// folder names, "… (deleted)" for a deleted one; empty elsewhere) and
// `windowsFolder` (the system's Windows folder; empty elsewhere). A folder
// the system cannot give is unusable, and so is the Windows folder or one
// inside it: Windows puts a program there when the folder it was started in
// cannot be had.
StartFolder ReadStartFolder(const std::string& current, int error, const std::string& linkTarget,
                            const std::string& windowsFolder);

// The folder the program was started in: taken first thing in main, before
// Qt or anything else can change the current folder.
StartFolder TakeStartFolder();

// Where the program is, and the folder the Start menu opens.
struct StartPlace {
    QString programFolder;
    QString defaultFolder;  // launch::DefaultCatalogueFolder()
    QString tablesProgram;  // tomewise-tables, which makes a new catalogue there
};

// The place of this program. Needs the application object.
StartPlace ProgramStartPlace();

enum class StartWhere {
    Here,           // the start folder, as the user chose it
    DefaultFolder,  // the Start menu's folder, as the launcher opens it
    Nowhere,        // the start folder cannot be opened
};

struct StartPlan {
    StartWhere where = StartWhere::Nowhere;
    QString folder;   // the folder the window opens on; none for Nowhere
    QString message;  // which folder and why, in Russian: for Nowhere, and
                      // for DefaultFolder where it is opened instead
};

// Where the window opens for a start in `start`. A folder that holds any of
// the catalogue files is the user's, and is opened as it is (a read-only one
// read-only). A folder without any is the default folder's place when it is
// the program's own folder, or one the user cannot make files in: the window
// would only show an empty catalogue there that it can never save. Any
// other folder is opened as it is, and its missing files are reported.
// Nothing is written into the start folder; only a folder of the last kind
// holds for a moment a probe file to learn that it can be written.
StartPlan PlanStart(const StartFolder& start, const StartPlace& place);

// The boxes a start that cannot open its folder puts before the user.
struct StartQuestions {
    // Says `message` with «Выбрать папку…» and «Закрыть»: true to pick.
    std::function<bool(const QString& message)> pickOrClose;
    // The folder the user picks; empty when none.
    std::function<QString()> pickFolder;
};

// The standard ones: a warning box in the program's look and Qt's folder dialog.
StartQuestions StandardStartQuestions();

// The folder the window opens on, ready: the default folder is made (with
// a new catalogue when it holds none, the mark, and TOMEWISE_NEW_CATALOGUE
// set for the first-start box) and made the current folder, as the
// launcher does, and a line on the standard error stream says why it was
// opened. A start folder that cannot be opened is said on the
// standard error stream and in the box, which lets the user pick a folder
// (opened as a start there would be) or close: nullopt then. A default
// folder that cannot be made throws std::runtime_error with the Russian
// sentence (UTF-8).
std::optional<QString> OpenStartFolder(const StartFolder& start, const StartPlace& place,
                                       const StartQuestions& questions);

}  // namespace tomewise
