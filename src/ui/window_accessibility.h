// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// How assistive technology sees the main window, the announcements of its status line and lists.
#pragma once

class QComboBox;
class QLabel;
class QString;
class QWidget;

namespace tomewise::ui {

// How assistive technology (a screen reader over AT-SPI) sees the main
// window: the window as an application frame, the status line as a status
// bar whose every new message is announced, the book list as a table of
// selectable rows, and each drop-down list with its field name and value.
//
// Installs the interfaces for the whole program; call before the window's
// controls are created. Calling it again does nothing.
void InstallWindowAccessibility();

// Tells assistive technology that the status line shows a new message.
void AnnounceStatus(QLabel& statusLine);
// Tells assistive technology what a key did that the status line does not
// say (a sort done, no further hit); the status line keeps its message.
void AnnounceNote(QLabel& statusLine, const QString& note);

// Announces a drop-down list's value each time it changes.
void ExposePickList(QComboBox& list);

// Makes the control's interface anew, after its name was set: a control
// that was reported before it had its name has the interface of a plain
// control of its kind.
void RenewAccessibleInterface(QWidget& control);

}  // namespace tomewise::ui
