#include "platform/TApplication.h"
#include "platform/TPicture.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>

// A program of the platform library that leaks one of its objects on purpose
// and ends. The object is made in a timer that the event loop runs, so that
// Qt's and GLib's frames lie under the allocation as they lie under every
// allocation of the program's windows: a suppression that names one of their
// libraries rather than a function of theirs would hide it. A window is shown
// first, so that Qt's own leaks on the platform are there to be suppressed.

// Not static and never inlined, so that the leak report names it.
[[gnu::noinline]] void PlantLeakFromTheEventLoop() {
    TPicture* leaked = new TPicture;
    std::printf("planted a leak of %zu bytes\n", sizeof *leaked);
    std::fflush(stdout);
}

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    window.show();
    QTimer::singleShot(0, &app, [] {
        PlantLeakFromTheEventLoop();
        QCoreApplication::quit();
    });
    return TApplication::exec();
}
