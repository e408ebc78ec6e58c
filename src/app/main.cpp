// Tomewise: the catalogue of a home book collection.

#include <QTimer>

#include "ui/error_box.h"
#include "ui/frm_main.h"
#include "ui/tomewise_application.h"

int main(int argc, char** argv) {
    tomewise::ui::TomewiseApplication app(argc, argv);
    tomewise::ui::TfrmMain frmMain;
    frmMain.show();
    // What the load found wrong is told once, over the shown window.
    if (const QString problems = frmMain.LoadProblems(); !problems.isEmpty()) {
        QTimer::singleShot(0, &frmMain, [problems] { tomewise::ui::ShowErrorBox(problems); });
    }
    app.exec();
    return 0;
}
