// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// A window's title emptied at the window-system level on X11, through xcb.
#include "ui/window_system_title.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(TOMEWISE_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace tomewise::ui {

#if defined(TOMEWISE_HAVE_XCB)
namespace {

// Empties a window's title by writing zero-length properties to the X server over Qt's own xcb
// connection. Property names that X does not predefine are first turned into atoms, each at the
// cost of a blocking round trip, and a failed request yields XCB_ATOM_NONE. Built without xcb, the
// function leaves the window alone.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace
#endif

void ClearWindowSystemTitle(QWidget& window) {
#if defined(TOMEWISE_HAVE_XCB)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME");
    if (utf8 != XCB_ATOM_NONE && netWmName != XCB_ATOM_NONE) {
        // Replacing with 0 elements keeps the property present but empty, and the null data
        // pointer is not read.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, nullptr);
    }
    // Both atoms here are predefined by X, so this works even when the lookups above failed.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    // xcb only queues requests; without a flush the change could wait in the buffer.
    xcb_flush(connection);
#else
    (void)window;
#endif
}

}  // namespace tomewise::ui
