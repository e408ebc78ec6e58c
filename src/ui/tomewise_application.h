// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// The program's application object, which reads no command line and shows escaped errors in a box.
#pragma once

#include <QApplication>
#include <QTranslator>

namespace tomewise::ui {

// The program's application object. It reads no command line: Qt is given
// only the program's name, so no option of Qt's own changes the window. Qt's
// own texts (the buttons of the question and error boxes, the editors'
// menus) are Russian whatever the user's locale. An error that escapes an
// event handler is shown in the error box and the event loop goes on; the
// rest of that handler does not run.
class TomewiseApplication : public QApplication {
    Q_OBJECT
  public:
    TomewiseApplication();

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    QTranslator qtTexts_;
};

}  // namespace tomewise::ui
