#pragma once

#include "platform/TExitCode.h"

#include <QString>
#include <QStringList>

#include <functional>

class TMainForm;

// The command line's way to the card's settings without a window or a
// display: the main window is built off screen and each "OPTION=VALUE" of
// the --set options is chosen as a user's pick would choose it; every option
// not named keeps its first item.
namespace OffscreenSettings {

// Builds the main window off screen, whatever platform the command line
// names, chooses settings on it and runs work with it. Messages go to
// standard error, headed by program. Returns work's exit code; UsageError
// when a setting names an unknown option or value (work does not run);
// Failure when building the window throws.
TExitCode Run(int argc, char** argv, const QString& program, const QStringList& settings,
              const std::function<TExitCode(const TMainForm&)>& work);

} // namespace OffscreenSettings
