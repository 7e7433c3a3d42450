#include "RunningProgram.h"

#include "ProgramRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <optional>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// How long one wait for an event lasts before the watchers look again.
constexpr int WaitSlice = 100;

// title with the characters that an extended regular expression gives a meaning escaped.
QString EscapedForPattern(const QString& title) {
    QString escaped;
    for (const QChar c : title) {
        if (QStringView(u".[]()*+?{}|^$\\").contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// SETTINGS_TEST_TIME_SCALE stretches every wait, for a program that runs
// slowly under a checker such as valgrind.
int Scaled(int timeoutMs) {
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("SETTINGS_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? timeoutMs * scale : timeoutMs;
}

} // namespace

TRunningProgram::TRunningProgram(const QString& program, const QStringList& settings) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Qt wants a private runtime directory and warns without one.
    if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR")) && m_runtimeDirectory.isValid()) {
        QFile::setPermissions(m_runtimeDirectory.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDirectory.path());
    }
    // A home of its own: whatever a session saves stays out of the user's.
    if (m_home.isValid())
        environment.insert(QStringLiteral("HOME"), m_home.path());
    m_process.setProcessEnvironment(ProgramRun::WithSettings(environment, settings));
    // SETTINGS_TEST_LAUNCHER, a command line, runs the program under a checker.
    QStringList command = QProcess::splitCommand(qEnvironmentVariable("SETTINGS_TEST_LAUNCHER"));
    command << program;
    m_process.start(command.takeFirst(), command);
    if (!m_process.waitForStarted())
        Fail(program + QStringLiteral(": cannot start"));
}

TRunningProgram::~TRunningProgram() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString TRunningProgram::WaitForWindow(const QString& title, int timeoutMs) {
    return WaitForWindowMatching(QLatin1Char('^') + EscapedForPattern(title) + QLatin1Char('$'), timeoutMs);
}

QString TRunningProgram::WaitForWindowMatching(const QString& pattern, int timeoutMs) {
    timeoutMs = Scaled(timeoutMs);
    const QDeadlineTimer deadline(timeoutMs);
    // xdotool gives up when a window it looks at goes away meanwhile: look again.
    for (;;) {
        if (const std::optional<QString> window = SearchWindow(pattern, deadline))
            return *window;
        if (deadline.hasExpired())
            Fail(QStringLiteral("no window \"%1\" within %2 ms").arg(pattern).arg(timeoutMs));
    }
}

std::optional<QString> TRunningProgram::SearchWindow(const QString& pattern, const QDeadlineTimer& deadline) {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--all"), QStringLiteral("--pid"), QString::number(m_process.processId()),
                  QStringLiteral("--name"), pattern});
    if (!search.waitForStarted())
        Fail(QStringLiteral("cannot start xdotool"));
    while (!search.waitForFinished(WaitSlice)) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            search.kill();
            search.waitForFinished();
            if (m_process.state() == QProcess::NotRunning)
                Fail(QStringLiteral("the program ended before showing \"%1\"").arg(pattern));
            return std::nullopt;
        }
    }
    const QStringList windows =
        QString::fromLocal8Bit(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (search.exitCode() != 0 || windows.isEmpty())
        return std::nullopt;
    return windows.front();
}

int TRunningProgram::WaitForExit(int timeoutMs) {
    if (!Ended(timeoutMs))
        Fail(QStringLiteral("the program did not end within %1 ms").arg(Scaled(timeoutMs)));
    if (m_process.exitStatus() != QProcess::NormalExit)
        Fail(QStringLiteral("the program crashed"));
    return m_process.exitCode();
}

bool TRunningProgram::Ended(int timeoutMs) {
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(Scaled(timeoutMs));
}
