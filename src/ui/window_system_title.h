// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// An empty title for a top-level window at the window-system level too.
#pragma once

class QWidget;

namespace tomewise::ui {

// Gives a top-level window an empty title at the window-system level too.
// Qt puts the application's name in place of an empty title; on X11 this
// empties the window's _NET_WM_NAME and WM_NAME again. Creates the native
// window if it does not exist yet; elsewhere it does nothing.
void ClearWindowSystemTitle(QWidget& window);

}  // namespace tomewise::ui
