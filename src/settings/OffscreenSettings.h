#pragma once

#include "platform/TExitCode.h"
#include "template/DescribedOptions.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TMainForm;

// The command line's ways to the card's settings without a window or a
// display: each "OPTION=VALUE" of the --set options is chosen as a user's
// pick would choose it, on a main window built off screen or, where only the
// chosen items count, among the options of the form description; every
// option not named keeps its first item.
namespace OffscreenSettings {

// Builds the main window off screen, whatever platform the command line
// names, chooses settings on it and runs work with it. Messages go to
// standard error, headed by program. Returns work's exit code; UsageError
// when a setting names an unknown option or value (work does not run);
// Failure when building the window throws.
TExitCode Run(int argc, char** argv, const QString& program, const QStringList& settings,
              const std::function<TExitCode(const TMainForm&)>& work);

// The settings checked against the options of the form description alone,
// for a command that needs only the chosen items: no application object, no
// window, no picture. Each option's item is its first unless a setting names
// another; a later setting of an option replaces an earlier one.
struct TDescribedSettings {
    std::vector<DescribedOptions::TOption> Options;
    std::vector<int> Items; // the chosen item of each option, in Options' order
    QString Failure;        // what is wrong with the first bad setting
};
// Throws EFormError when the program's own description is missing.
TDescribedSettings ChooseDescribed(const QStringList& settings);

} // namespace OffscreenSettings
