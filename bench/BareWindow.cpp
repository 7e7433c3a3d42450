// The floor for the start-up benchmark: a bare Qt program with one maximized
// window and a menu bar. It reports its first frame and its peak memory at
// that moment, then ends.
#include "StartupTrace.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace {

class BareApplication : public QApplication {
public:
    using QApplication::QApplication;

    QMainWindow* window = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool handled = QApplication::notify(receiver, event);
        if (!m_reported && window && StartupTrace::PaintedFrame(receiver, event, window->windowHandle())) {
            m_reported = true;
            StartupTrace::ReportMoment("frame");
            StartupTrace::ReportPeakMemory();
            QTimer::singleShot(0, this, &QApplication::quit);
        }
        return handled;
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv) {
    BareApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
    window.setCentralWidget(new QWidget);
    app.window = &window;
    // As the program does: without a window manager a maximize request does nothing.
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
