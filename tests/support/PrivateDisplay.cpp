#include "PrivateDisplay.h"

#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <stdexcept>

namespace {

constexpr int StartTimeoutMs = 20000;

[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// Whether program ends successfully within the time; its output is dropped.
bool Succeeds(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A server or window manager that is starting tells no one when it is ready:
// ask it again, briefly apart, until it answers or the time is up.
bool AnswersWithin(int timeoutMs, const std::function<bool()>& answers) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!answers()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void Terminate(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

} // namespace

TPrivateDisplay::TPrivateDisplay(QSize screenSize, const std::vector<QRect>& monitors)
    : m_screenSize(screenSize), m_hadDisplay(qEnvironmentVariableIsSet("DISPLAY")),
      m_previousDisplay(qgetenv("DISPLAY")) {
    try {
        StartServer();
        qputenv("DISPLAY", m_name.toLocal8Bit());
        SplitIntoMonitors(monitors);
        StartWindowManager();
    } catch (...) {
        Stop();
        throw;
    }
}

TPrivateDisplay::~TPrivateDisplay() {
    Stop();
}

void TPrivateDisplay::StartServer() {
    // With -displayfd the server picks a free display number itself and
    // writes it to standard output once it accepts clients.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(m_screenSize.width()).arg(m_screenSize.height()),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    // No reset when the last client leaves: monitors are set while
                    // no client stays connected, and a reset would drop them.
                    QStringLiteral("-noreset")});
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!m_server.canReadLine()) {
        if (m_server.state() == QProcess::NotRunning || deadline.hasExpired())
            Fail(QStringLiteral("Xvfb did not start"));
        m_server.waitForReadyRead(100);
    }
    m_name = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
    if (!AnswersWithin(StartTimeoutMs, [this] {
            return Succeeds(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), m_name});
        }))
        Fail(QStringLiteral("Xvfb on %1 does not answer").arg(m_name));
}

void TPrivateDisplay::SplitIntoMonitors(const std::vector<QRect>& monitors) {
    // The first monitor takes over the server's one output, so that the
    // output's own monitor over the whole screen goes; the others have none.
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const QRect& monitor = monitors[i];
        // Sizes in millimetres at 96 dpi.
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(monitor.width())
                                     .arg(qRound(monitor.width() * 25.4 / 96))
                                     .arg(monitor.height())
                                     .arg(qRound(monitor.height() * 25.4 / 96))
                                     .arg(monitor.x())
                                     .arg(monitor.y());
        const QString output = i == 0 ? QStringLiteral("screen") : QStringLiteral("none");
        if (!Succeeds(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"),
                                                 QStringLiteral("Monitor%1").arg(i + 1), geometry, output}))
            Fail(QStringLiteral("xrandr cannot set monitor %1 on %2").arg(geometry, m_name));
    }
}

void TPrivateDisplay::StartWindowManager() {
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start(QStringLiteral("openbox"), {});
    const bool ready = AnswersWithin(StartTimeoutMs, [this] {
        if (m_windowManager.state() == QProcess::NotRunning)
            Fail(QStringLiteral("openbox ended on %1").arg(m_name));
        QProcess property;
        property.start(QStringLiteral("xprop"),
                       {QStringLiteral("-display"), m_name, QStringLiteral("-root"),
                        QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return property.waitForFinished(5000) && property.readAllStandardOutput().contains("window id");
    });
    if (!ready)
        Fail(QStringLiteral("openbox on %1 did not start").arg(m_name));
}

void TPrivateDisplay::Stop() {
    Terminate(m_windowManager);
    Terminate(m_server);
    if (m_hadDisplay)
        qputenv("DISPLAY", m_previousDisplay);
    else
        qunsetenv("DISPLAY");
}
