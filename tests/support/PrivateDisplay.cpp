/*
 * Runs a launcher script that brings up a private X display and points this process's DISPLAY at
 * it for the object's lifetime. The constructor saves the old DISPLAY, starts the launcher and
 * waits for the line that carries the new name; only then is the variable changed. Stop ends the
 * launcher and puts the old value back, on destruction and on a failed start alike.
 */
#include "PrivateDisplay.h"

#include <QDeadlineTimer>

#include <stdexcept>

namespace {

// The launcher waits up to 20 s for each of the server and the window manager.
constexpr int StartTimeoutMs = 45000;

// A 1024 by 768 monitor whose left edge is at x 1280 becomes "1024x768+1280+0".
QString MonitorArgument(const QRect& monitor) {
    return QStringLiteral("%1x%2+%3+%4")
        .arg(monitor.width())
        .arg(monitor.height())
        .arg(monitor.x())
        .arg(monitor.y());
}

QString DesktopName(TPrivateDisplay::TDesktop desktop) {
    switch (desktop) {
    case TPrivateDisplay::TDesktop::Xfce:
        return QStringLiteral("xfce");
    case TPrivateDisplay::TDesktop::Metacity:
        return QStringLiteral("metacity");
    case TPrivateDisplay::TDesktop::Mutter:
        return QStringLiteral("mutter");
    case TPrivateDisplay::TDesktop::OpenboxTint2:
        return QStringLiteral("openbox-tint2");
    case TPrivateDisplay::TDesktop::Icewm:
        return QStringLiteral("icewm");
    case TPrivateDisplay::TDesktop::Openbox:
        break;
    }
    return QStringLiteral("openbox");
}

} // namespace

TPrivateDisplay::TPrivateDisplay(QSize screenSize, const std::vector<QRect>& monitors, TDesktop desktop)
    : m_screenSize(screenSize), m_hadDisplay(qEnvironmentVariableIsSet("DISPLAY")),
      m_previousDisplay(qgetenv("DISPLAY")) {
    try {
        Start(monitors, desktop);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the launcher is
        // stopped here.
        Stop();
        throw;
    }
    qputenv("DISPLAY", m_name.toLocal8Bit());
}

TPrivateDisplay::~TPrivateDisplay() {
    Stop();
}

void TPrivateDisplay::Start(const std::vector<QRect>& monitors, TDesktop desktop) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PRIVATE_DISPLAY_DESKTOP"), DesktopName(desktop));
    m_launcher.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("%1x%2").arg(m_screenSize.width()).arg(m_screenSize.height())};
    for (const QRect& monitor : monitors)
        arguments << MonitorArgument(monitor);
    m_launcher.start(QStringLiteral(PRIVATE_DISPLAY_SCRIPT), arguments);
    const QDeadlineTimer deadline(StartTimeoutMs);
    // Waits for a whole line, in slices of 100 ms, so that a launcher that exits early is noticed
    // at once and not after the full time.
    while (!m_launcher.canReadLine()) {
        if (m_launcher.state() == QProcess::NotRunning || deadline.hasExpired())
            throw std::runtime_error("the private display did not start: " +
                                     m_launcher.readAllStandardError().trimmed().toStdString());
        m_launcher.waitForReadyRead(100);
    }
    m_name = QString::fromLocal8Bit(m_launcher.readLine().trimmed());
}

void TPrivateDisplay::Stop() {
    if (m_launcher.state() != QProcess::NotRunning) {
        // A polite end comes first because the launcher has to stop the server and window manager
        // itself; a killed one cannot.
        m_launcher.terminate();
        if (!m_launcher.waitForFinished(10000)) {
            m_launcher.kill();
            m_launcher.waitForFinished();
        }
    }
    // An unset DISPLAY differs from an empty one, hence the separate flag.
    if (m_hadDisplay)
        qputenv("DISPLAY", m_previousDisplay);
    else
        qunsetenv("DISPLAY");
}
