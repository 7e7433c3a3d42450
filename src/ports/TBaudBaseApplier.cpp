/*
 * Runs the helper process once per request, in order, and reports the end through one callback.
 * Start and Forget build the queue and hand it to Run; Next takes one request off and starts the
 * process, whose finished signal leads to Ended, which goes on to Next or ends the run. Success,
 * failure and a process that cannot start all end in Finish, which clears the queue and the
 * subject.
 */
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
                             TMode mode, const QString& slot, TFinished finished) {
    const QString verb = mode == TMode::Keep ? QStringLiteral("keep") : QStringLiteral("now");
    std::deque<TRequest> requests;
    for (const QString& device : devices)
        requests.push_back({device, {verb, device, QString::number(baudBase), slot}});
    Run(launcher, std::move(requests), std::move(finished));
}

void TBaudBaseApplier::Forget(const TBaudBaseLauncher& launcher, const QString& slot, TFinished finished) {
    Run(launcher, {{slot, {QStringLiteral("forget"), slot}}}, std::move(finished));
}

void TBaudBaseApplier::Run(const TBaudBaseLauncher& launcher, std::deque<TRequest> requests,
                           TFinished finished) {
    // A call made during a run is dropped and its finished callback is not called, so a caller
    // that needs an answer must ask Running() first.
    if (Running())
        return;
    m_launcher = launcher;
    m_pending = std::move(requests);
    m_finished = std::move(finished);
    Next();
}

QString TBaudBaseApplier::Reason(int exitCode, const QString& errorOutput) {
    if (exitCode == AuthenticationDismissed || exitCode == NotAuthorized)
        return QStringLiteral("administrator rights were not given");
    // Only the last line counts: "helper: /dev/ttyS4: busy" becomes "/dev/ttyS4: busy", while a
    // line with a space before its first ": " is kept whole.
    QString line = errorOutput.trimmed().section(u'\n', -1).trimmed();
    // The helper heads its line with its own name, which means nothing here.
    if (const qsizetype colon = line.indexOf(QLatin1String(": "));
        colon > 0 && !line.left(colon).contains(u' '))
        line = line.mid(colon + 2);
    return line.isEmpty() ? QStringLiteral("the helper ended with exit code %1").arg(exitCode) : line;
}

void TBaudBaseApplier::Next() {
    // An empty queue means that every request succeeded; for a run given no devices this comes at
    // once, before Start returns.
    if (m_pending.empty()) {
        Finish({}, {});
        return;
    }
    const TRequest request = m_pending.front();
    m_pending.pop_front();
    // Kept for Ended and FailedToStart, which learn from QProcess what went wrong but not for
    // which device or slot.
    m_current = request.Subject;
    m_process.start(m_launcher.Program, m_launcher.Arguments + request.Arguments);
}

void TBaudBaseApplier::Ended(int exitCode, QProcess::ExitStatus status) {
    const QString errors = QString::fromLocal8Bit(m_process.readAllStandardError());
    // A crash is looked at first, because the exit code means something only after a normal exit.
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

// The subject by value: it is often m_current, which is cleared here.
void TBaudBaseApplier::Finish(QString failed, const QString& reason) {
    m_pending.clear();
    m_current.clear();
    // The callback is taken out before it is called, so it may start a new run without that run's
    // callback being cleared afterwards.
    if (TFinished finished = std::exchange(m_finished, nullptr))
        finished(failed, reason);
}
