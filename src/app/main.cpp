// Tomewise: the catalogue of a home book collection.

#include "ui/tomewise_application.h"
#include "ui/window_run.h"

int main(int argc, char** argv) {
    tomewise::ui::TomewiseApplication app(argc, argv);
    return tomewise::ui::RunMainWindow();
}
