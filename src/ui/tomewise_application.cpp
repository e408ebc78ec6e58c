#include "ui/tomewise_application.h"

#include <QStyleFactory>
#include <exception>

#include "ui/error_box.h"

namespace tomewise::ui {

TomewiseApplication::TomewiseApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Tomewise"));
    // One look on every desktop: the window's geometry is fixed, so the
    // controls must draw the same everywhere.
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

bool TomewiseApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(QString());
    }
    return false;
}

}  // namespace tomewise::ui
