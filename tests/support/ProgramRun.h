#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// A program that a test runs to its end, as a terminal or a script runs it,
// and what the test sees of that end: the exit code and the output of both
// channels as bytes.
struct TProgramLaunch {
    QString Program;
    QStringList Arguments;
    // The environment the program starts from: the test's own unless a test
    // gives another (the port testbed's, say).
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    QStringList Unset;    // names removed from Environment
    QStringList Settings; // NAME=VALUE, set over Environment after Unset
    QString OutputFile;   // standard output goes into this file where set
    QProcess::ProcessChannelMode Channels = QProcess::SeparateChannels;
    std::function<void()> InChild; // in the child, before the program starts
    QString WorkingFolder;         // the test's own where empty
    int TimeoutMs = 60000;
};

struct TProgramEnd {
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int ExitCode = -1;
    QByteArray Output; // both channels' where the launch merged them
    QByteArray Errors;
};

// The same end as UTF-8 text, where the program ended by itself; where it
// crashed the exit code is -1 and the texts are empty.
struct TProgramText {
    int ExitCode = -1;
    QString Output;
    QString Errors;
};

namespace ProgramRun {

// What names a display, a Wayland compositor, Qt's platform or a runtime
// folder: without them a program runs as under cron, ssh or sudo.
const QStringList DisplayAndRuntimeFolder{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                          QStringLiteral("QT_QPA_PLATFORM"),
                                          QStringLiteral("XDG_RUNTIME_DIR")};

// environment with each NAME=VALUE of settings set over it.
QProcessEnvironment WithSettings(QProcessEnvironment environment, const QStringList& settings);

// Sets process up as launch says and starts it; throws when it cannot start.
void Start(QProcess& process, const TProgramLaunch& launch);

// Waits for process to end and collects what it wrote; throws, naming the
// program, when it does not end within the time (it is killed then).
TProgramEnd WaitForEnd(QProcess& process, int timeoutMs);

// Start and WaitForEnd with the launch's time.
TProgramEnd Run(const TProgramLaunch& launch);

TProgramText AsUtf8(const TProgramEnd& end);

} // namespace ProgramRun
