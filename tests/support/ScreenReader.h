#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The Orca screen reader, running for a test on the display at DISPLAY and
// the accessibility bus of the test's session bus, with a home and settings
// of its own. It needs no speech synthesizer: what it would say is read
// from the SPEECH OUTPUT lines of its debug file, one utterance each.
class TScreenReader {
public:
    // Starts Orca through the launcher script (which keeps the debug file
    // line-buffered and the Orca apart from any other Orca of the machine)
    // and waits until it says that it is on.
    explicit TScreenReader(const QString& launcher);
    ~TScreenReader();
    TScreenReader(const TScreenReader&) = delete;
    TScreenReader& operator=(const TScreenReader&) = delete;

    // Everything said so far, in order.
    QStringList Said() const;
    // Where the next utterance will stand in Said().
    int Mark() const { return static_cast<int>(Said().size()); }
    // Waits until an utterance from index from on matches pattern and
    // returns its index; -1 when none comes within the time.
    int WaitFor(const QRegularExpression& pattern, int from, int timeoutMs = 20000) const;
    // The utterances from index from on.
    QStringList SaidSince(int from) const;

private:
    QTemporaryDir m_home;
    QString m_debugFile;
    QProcess m_process;
};
