// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tomewise developers
// libtomewise_window_probe.so: loaded into the unchanged program with
// LD_PRELOAD by scripts/bench-real.sh, it watches the window and writes one
// line per event to the file named by TOMEWISE_PROBE_LOG. It only observes:
// the script drives the window through the X server (xdotool) as a user would.
//
//   ready <t> <name> <x> <y> ...   the list's first paint has reached the
//                                  screen and nothing is left to do; then the
//                                  screen centre of each control the script
//                                  clicks
//   memory <rss kB> <peak kB>      right after the ready line
//   start <name> <t>               a push button was released over, before its
//                                  handler runs
//   done <name> <t> <rss kB> <peak kB> <status line>
//                                  the list has repainted since and the event
//                                  loop has nothing left to do
//
// Times are CLOCK_REALTIME in nanoseconds, the clock of `date +%s%N`. The
// event loop must be Qt's own (QT_NO_GLIB=1): it says it is about to block
// only once no posted event (a repaint among them) is waiting.

#include <time.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long long Now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// VmRSS and VmHWM of this process, in kB.
std::pair<long, long> Memory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    long rss = 0;
    long peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::strtol(line.c_str() + 6, nullptr, 10);
        if (line.rfind("VmHWM:", 0) == 0) peak = std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return {rss, peak};
}

class Probe : public QObject {
  public:
    explicit Probe(std::FILE* log) : log_(log) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!connected_) ConnectToEventLoop();
        if (event->type() == QEvent::Paint && IsListViewport(watched)) {
            listPainted_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (auto* button = qobject_cast<QPushButton*>(watched); button && button->isEnabled()) {
                command_ = button->objectName().toStdString();
                listPainted_ = false;
                std::fprintf(log_, "start %s %lld\n", command_.c_str(), Now());
                std::fflush(log_);
            }
        }
        return false;
    }

  private:
    static std::string StatusLine() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* label = widget->findChild<QLabel*>(QLatin1String("lblInfo"))) {
                return label->text().toStdString();
            }
        }
        return {};
    }

    static bool IsListViewport(QObject* watched) {
        QObject* parent = watched->parent();
        return parent && parent->objectName() == QLatin1String("lstB");
    }

    void ConnectToEventLoop() {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher) return;
        connected_ = true;
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Probe::OnIdle);
    }

    void OnIdle() {
        if (!listPainted_) return;
        if (!ready_) {
            ready_ = true;
            std::fprintf(log_, "ready %lld", Now());
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                for (const char* name :
                     {"rbtnAVTOR", "rbtnNAME", "btnSort", "edtSearch", "btnSearch", "btnExit"}) {
                    if (auto* control = widget->findChild<QWidget*>(QLatin1String(name))) {
                        const QPoint centre = control->mapToGlobal(control->rect().center());
                        std::fprintf(log_, " %s %d %d", name, centre.x(), centre.y());
                    }
                }
            }
            const auto [rss, peak] = Memory();
            std::fprintf(log_, "\nmemory %ld %ld\n", rss, peak);
            std::fflush(log_);
        } else if (!command_.empty()) {
            const auto [rss, peak] = Memory();
            const long long now = Now();
            std::fprintf(log_, "done %s %lld %ld %ld %s\n", command_.c_str(), now, rss, peak,
                         StatusLine().c_str());
            std::fflush(log_);
            command_.clear();
        }
    }

    std::FILE* log_;
    bool connected_ = false;
    bool listPainted_ = false;
    bool ready_ = false;
    std::string command_;
};

void InstallProbe() {
    const char* path = std::getenv("TOMEWISE_PROBE_LOG");
    if (!path || !*path) return;
    std::FILE* log = std::fopen(path, "a");
    if (!log) return;
    QCoreApplication* application = QCoreApplication::instance();
    auto* probe = new Probe(log);
    probe->setParent(application);
    application->installEventFilter(probe);
}

// Runs once the program has made its QApplication.
const bool kRegistered = [] {
    qAddPreRoutine(InstallProbe);
    return true;
}();

}  // namespace
