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

TPrivateDisplay::TPrivateDisplay(QSize screenSize)
    : m_screenSize(screenSize), m_hadDisplay(qEnvironmentVariableIsSet("DISPLAY")),
      m_previousDisplay(qgetenv("DISPLAY")) {
    try {
        StartServer();
        qputenv("DISPLAY", m_name.toLocal8Bit());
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
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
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
