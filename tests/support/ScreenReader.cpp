/*
 * Starts Orca as a child process with private settings and learns what it says by reading its
 * debug file. Nothing is cached: each call of Said() parses the whole file anew, and the waiting
 * and slicing build on it, so an index counts utterances from the start of the log.
 */
#include "ScreenReader.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <stdexcept>

namespace {

// Orca logs "SPEECH OUTPUT: '<utterance>'" followed by the voice it would
// use; an utterance may span lines.
const QRegularExpression SpeechOutput(QStringLiteral("SPEECH OUTPUT: '(.*?)'(?: ?[\\{\\[]|\\n)"),
                                      QRegularExpression::DotMatchesEverythingOption);

QProcessEnvironment PrivateSettings(const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    // Orca's settings live in memory, never in the user's settings database.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    return environment;
}

} // namespace

TScreenReader::TScreenReader(const QString& launcher) {
    if (!m_home.isValid())
        throw std::runtime_error("no home folder for the screen reader");
    m_debugFile = m_home.filePath(QStringLiteral("orca-debug.out"));
    m_process.setProcessEnvironment(PrivateSettings(m_home.path()));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("/usr/bin/python3"), {launcher, m_debugFile});
    if (!m_process.waitForStarted())
        throw std::runtime_error("the screen reader did not start");
    // A throw here skips the destructor, but m_process, already built, kills the child as it is
    // destroyed.
    if (WaitFor(QRegularExpression(QStringLiteral("^Screen reader on")), 0, 60000) < 0)
        throw std::runtime_error("the screen reader did not say that it is on");
}

TScreenReader::~TScreenReader() {
    // Orca may hang on its way out; it has no state worth a clean end.
    m_process.terminate();
    // m_process is declared after m_home, so the home folder is removed only after the process
    // object is gone.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QStringList TScreenReader::Said() const {
    QFile file(m_debugFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString log = QString::fromUtf8(file.readAll());
    QStringList said;
    // An utterance whose closing quote and what follows it are not yet written does not match; a
    // later call picks it up.
    for (auto it = SpeechOutput.globalMatch(log); it.hasNext();)
        said << it.next().captured(1);
    return said;
}

QStringList TScreenReader::SaidSince(int from) const {
    return Said().mid(from);
}

int TScreenReader::WaitFor(const QRegularExpression& pattern, int from, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        const QStringList said = Said();
        for (int i = from; i < said.size(); ++i)
            if (pattern.match(said[i]).hasMatch())
                return i;
        // The deadline is checked after a look, so even a timeout of 0 reads the log once, and
        // words that came during the last sleep still count.
        if (deadline.hasExpired())
            return -1;
        QThread::msleep(50);
    }
}
