/*
 * Runs a program to its end for a test and gathers its exit status and output. Run chains Start
 * and WaitForEnd; a test that must act while the program runs calls the two itself with a QProcess
 * of its own.
 */
#include "ProgramRun.h"

#include <stdexcept>

namespace ProgramRun {

QProcessEnvironment WithSettings(QProcessEnvironment environment, const QStringList& settings) {
    // Only the first "=" separates, so "A=b=c" sets A to "b=c". A later setting of the same name
    // wins.
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    return environment;
}

void Start(QProcess& process, const TProgramLaunch& launch) {
    QProcessEnvironment environment = launch.Environment;
    // Removal comes before the settings, so a name in both lists ends up set.
    for (const QString& name : launch.Unset)
        environment.remove(name);
    process.setProcessEnvironment(WithSettings(environment, launch.Settings));
    process.setProcessChannelMode(launch.Channels);
    // Output sent to a file does not come back in TProgramEnd::Output.
    if (!launch.OutputFile.isEmpty())
        process.setStandardOutputFile(launch.OutputFile);
    if (launch.InChild)
        process.setChildProcessModifier(launch.InChild);
    if (!launch.WorkingFolder.isEmpty())
        process.setWorkingDirectory(launch.WorkingFolder);
    process.start(launch.Program, launch.Arguments);
    if (!process.waitForStarted())
        throw std::runtime_error(launch.Program.toStdString() +
                                 ": cannot start: " + process.errorString().toStdString());
}

TProgramEnd WaitForEnd(QProcess& process, int timeoutMs) {
    if (!process.waitForFinished(timeoutMs)) {
        // Killed and then waited for, so that no process is left behind when the exception leaves.
        process.kill();
        process.waitForFinished();
        throw std::runtime_error(process.program().toStdString() + " did not end within " +
                                 std::to_string(timeoutMs) + " ms");
    }
    return {process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

TProgramEnd Run(const TProgramLaunch& launch) {
    QProcess process;
    Start(process, launch);
    return WaitForEnd(process, launch.TimeoutMs);
}

TProgramText AsUtf8(const TProgramEnd& end) {
    // A crash gives the defaults even if the program had written something before it.
    if (end.Status != QProcess::NormalExit)
        return {};
    return {end.ExitCode, QString::fromUtf8(end.Output), QString::fromUtf8(end.Errors)};
}

} // namespace ProgramRun
