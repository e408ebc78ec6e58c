// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// What the window says once in a catalogue the launcher has just made, and the mark beside it.
#pragma once

#include <QString>

class QWidget;

namespace tomewise::ui {

// The variable the launcher sets when it has just made a new catalogue in
// the folder the program starts in.
inline constexpr const char* kNewCatalogueVariable = "TOMEWISE_NEW_CATALOGUE";

// The mark a launcher leaves beside a catalogue it has made (an empty
// folder, hidden on Linux), so that the catalogue counts as new until a
// window has shown it: a start that cannot show the window keeps it.
inline constexpr const char* kNewCatalogueMark = ".tomewise-new-catalogue";

// What the window says once on the first start in a catalogue the launcher
// has just made in `folder` (the current folder when empty): where it is
// and how to back it up. Empty on any other start. Takes the variable away,
// so that it is said once and programs started from here do not see it.
[[nodiscard]] QString TakeFirstStartNotice(const QString& folder = {});

// Shows the notice in a box over parent, with one "ОК" button.
void ShowFirstStartBox(QWidget* parent, const QString& notice);

// Takes the mark away from `folder` (the current folder when empty), once a
// window has been shown on its catalogue (with the box when the launcher
// asked for it). A link at the mark's name is left alone, and so is
// whatever it points to.
void ForgetNewCatalogue(const QString& folder = {});

}  // namespace tomewise::ui
