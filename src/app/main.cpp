// Tomewise: the catalogue of a home book collection. It reads no command line.

#include "ui/window_run.h"
#include "ui/window_system_start.h"

int main() {
    const auto app = tomewise::ui::StartApplication();
    return tomewise::ui::RunMainWindow();
}
