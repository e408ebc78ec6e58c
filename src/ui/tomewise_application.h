#pragma once

#include <QApplication>

namespace tomewise::ui {

// The program's application object. An error that escapes an event handler
// is shown in the error box and the event loop goes on; the rest of that
// handler does not run.
class TomewiseApplication : public QApplication {
    Q_OBJECT
  public:
    TomewiseApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tomewise::ui
