#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A program started for a test on the real display, as a user starts it:
// its own process on the X server at DISPLAY, with a home folder of its own
// that goes with the object. A program still running when
// the object goes is killed. SETTINGS_TEST_LAUNCHER (a command line to start
// it under, such as valgrind) and SETTINGS_TEST_TIME_SCALE (a factor for
// every wait) let a checker run the same sessions.
class TRunningProgram {
public:
    // environment: NAME=VALUE settings over the test's own environment.
    explicit TRunningProgram(const QString& program, const QStringList& environment = {});
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    // Waits until the program shows a window whose title is exactly title;
    // returns its X window id. Throws when the program ends first or no such
    // window comes within the time.
    QString WaitForWindow(const QString& title, int timeoutMs = 30000);
    // The same for a title that matches pattern, an extended regular
    // expression as xdotool takes it.
    QString WaitForWindowMatching(const QString& pattern, int timeoutMs = 30000);

    // Waits for the program to end and returns its exit code; throws when it
    // crashes or does not end within the time.
    int WaitForExit(int timeoutMs = 30000);

    // Whether the program has ended, waiting up to the time for it to end.
    bool Ended(int timeoutMs);

    QByteArray ErrorOutput() { return m_process.readAllStandardError(); }
    qint64 ProcessId() const { return m_process.processId(); }

private:
    // One xdotool search; none when it finds nothing before the deadline.
    std::optional<QString> SearchWindow(const QString& pattern, const QDeadlineTimer& deadline);

    QTemporaryDir m_runtimeDirectory;
    QTemporaryDir m_home;
    QProcess m_process;
};
