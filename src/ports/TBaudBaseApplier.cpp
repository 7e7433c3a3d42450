#include "ports/TBaudBaseApplier.h"

#include "platform/Guarded.h"

namespace {

// pkexec's own exit codes: the user dismissed the dialog or failed to
// authenticate (126), or is not authorized at all (127).
constexpr int AuthenticationDismissed = 126;
constexpr int NotAuthorized = 127;

} // namespace

TBaudBaseApplier::TBaudBaseApplier(QObject* parent) : QObject(parent) {
    connect(&m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) { Guarded([&] { Ended(exitCode, status); }); });
    connect(&m_process, &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error) { Guarded([&] { FailedToStart(error); }); });
}

void TBaudBaseApplier::Start(const TBaudBaseLauncher& launcher, const QStringList& devices, int baudBase,
                             TMode mode, TFinished finished) {
    if (Running())
        return;
    m_launcher = launcher;
    m_pending.assign(devices.begin(), devices.end());
    m_baudBase = baudBase;
    m_mode = mode;
    m_finished = std::move(finished);
    Next();
}

QString TBaudBaseApplier::Reason(int exitCode, const QString& errorOutput) {
    if (exitCode == AuthenticationDismissed || exitCode == NotAuthorized)
        return QStringLiteral("administrator rights were not given");
    QString line = errorOutput.trimmed().section(u'\n', -1).trimmed();
    // The helper heads its line with its own name, which means nothing here.
    if (const qsizetype colon = line.indexOf(QLatin1String(": "));
        colon > 0 && !line.left(colon).contains(u' '))
        line = line.mid(colon + 2);
    return line.isEmpty() ? QStringLiteral("the helper ended with exit code %1").arg(exitCode) : line;
}

void TBaudBaseApplier::Next() {
    if (m_pending.empty()) {
        Finish({}, {});
        return;
    }
    m_current = m_pending.front();
    m_pending.pop_front();
    QStringList arguments = m_launcher.Arguments;
    arguments << (m_mode == TMode::Keep ? QStringLiteral("keep") : QStringLiteral("now")) << m_current
              << QString::number(m_baudBase);
    m_process.start(m_launcher.Program, arguments);
}

void TBaudBaseApplier::Ended(int exitCode, QProcess::ExitStatus status) {
    const QString errors = QString::fromLocal8Bit(m_process.readAllStandardError());
    if (status == QProcess::CrashExit) {
        Finish(m_current, QStringLiteral("the helper stopped unexpectedly"));
        return;
    }
    if (exitCode != 0) {
        Finish(m_current, Reason(exitCode, errors));
        return;
    }
    Next();
}

void TBaudBaseApplier::FailedToStart(QProcess::ProcessError error) {
    // A crash or a read error still ends in finished(); only a start that
    // never happened does not.
    if (error != QProcess::FailedToStart)
        return;
    Finish(m_current,
           QStringLiteral("%1 could not be started: %2").arg(m_launcher.Program, m_process.errorString()));
}

// The device by value: it is often m_current, which is cleared here.
void TBaudBaseApplier::Finish(QString failedDevice, const QString& reason) {
    m_pending.clear();
    m_current.clear();
    if (TFinished finished = std::exchange(m_finished, nullptr))
        finished(failedDevice, reason);
}
