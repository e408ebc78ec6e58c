// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The folder the Start menu opens, and the folder readied for the window with a new catalogue.
#pragma once

#include <QString>

namespace tomewise::launch {

// The folder the program opens when it is started from the Start menu (or
// the desktop's menu): "Tomewise" in the user's documents folder (on
// Windows the Documents known folder, wherever the user has moved it; on
// Linux xdg-user-dir DOCUMENTS), or "Tomewise" in the home folder when there
// is no documents folder.
QString DefaultCatalogueFolder();

// Whether any of the three catalogue files (or a link at its name) is in
// `folder`.
bool HoldsCatalogueFile(const QString& folder);

// The program `name` beside this one, with the system's ending for programs.
// Needs the application object.
QString ProgramBeside(const char* name);

// A message of the folder's preparation as a sentence for a box: its first
// letter capital, a full stop at its end.
QString AsSentence(const QString& message);

struct PreparedFolder {
    bool created = false;  // a new catalogue was made in it now
    bool isNew = false;    // its catalogue is new and no window has said so yet
    QString error;         // what went wrong, in Russian; empty when it is ready
};

// Readies `folder` for the window: makes it (and the folders above it) when
// missing, and when none of the three catalogue files is there, makes a new
// catalogue in it with `tablesProgram` ("tomewise-tables --dir FOLDER
// init"). A folder with only some of the files is left as it is: the window
// tells what is missing. A catalogue made here gets the new-catalogue mark
// beside it, and stays new until a window has shown it and taken the mark
// away (a window that could not start has told nobody).
PreparedFolder PrepareCatalogueFolder(const QString& folder, const QString& tablesProgram);

}  // namespace tomewise::launch
