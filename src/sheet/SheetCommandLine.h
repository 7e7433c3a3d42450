#pragma once

#include "platform/TExitCode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SheetCommandLine {

// Writes the settings sheet to path, in the system's own bytes, or to
// standard output where path is "-", from the command line, with no window
// and no display: the main window is built off screen, each "OPTION=VALUE"
// of settings is chosen as a user's pick would choose it, and every option
// not named keeps its first item, whatever platform the command line
// names. Messages go to standard error, headed by
// program. Returns the exit code: Success when the file is written,
// UsageError when a setting names an unknown option or value (no file is
// touched), Failure when the file cannot be written (none is left behind).
TExitCode Run(int argc, char** argv, const QString& program, const QByteArray& path,
              const QStringList& settings);

} // namespace SheetCommandLine
