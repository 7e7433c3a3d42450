/*
 * Takes the program from its command line to the end of the event loop. Run first serves the
 * actions that need no window, each of which returns its exit code before an application object
 * exists. Only for a plain start does it check for a display, apply the platform choice, make the
 * application object, and then build the main form, install its commands and show it. The hooks
 * can replace the application object and see the finished form before it is shown.
 */
#include "program/ProgramEntry.h"

#include "config/SettingsConfig.h"
#include "platform/AccessibleFactory.h"
#include "platform/ConsoleMessages.h"
#include "platform/PlatformChoice.h"
#include "platform/TApplication.h"
#include "platform/TExitCode.h"
#include "platform/TStartFailureGuard.h"
#include "ports/PortsCommandLine.h"
#include "ports/TCardChoice.h"
#include "porttest/PortTestCommandLine.h"
#include "program/SerialPortsCommand.h"
#include "program/TCommandLine.h"
#include "sheet/SheetCommandLine.h"
#include "sheet/SheetCommands.h"
#include "template/ProgramIcon.h"
#include "template/TMainForm.h"

namespace ProgramEntry {

namespace {

using PlatformChoice::TDisplayEnvironment;

// The environment's display settings, with a platform chosen on the command
// line in place of QT_QPA_PLATFORM, as Qt itself ranks them.
TDisplayEnvironment DisplayEnvironment(const TCommandLine& commandLine) {
    TDisplayEnvironment environment = PlatformChoice::CurrentEnvironment();
    if (!commandLine.QtPlatform().isEmpty())
        environment.QtPlatform = commandLine.QtPlatform();
    return environment;
}

// One of the three is enough. Checked before the application object is made, since Qt ends the
// process itself when it can load no platform.
bool DisplayAvailable(const TDisplayEnvironment& environment) {
    return !environment.QtPlatform.isEmpty() || !environment.Display.isEmpty() ||
           !environment.WaylandDisplay.isEmpty();
}

int Exit(TExitCode code) {
    return static_cast<int>(code);
}

std::unique_ptr<TApplication> MakeApplication(int& argc, char** argv, const TEntryHooks& hooks) {
    if (hooks.MakeApplication)
        return hooks.MakeApplication(argc, argv);
    return std::make_unique<TApplication>(argc, argv);
}

} // namespace

int Run(int& argc, char** argv, const TEntryHooks& hooks) {
    // Read before the application object exists, because Qt removes the options it knows from argc
    // and argv.
    const TCommandLine commandLine(TCommandLine::Arguments(argc, argv),
                                   TCommandLine::NativeArguments(argc, argv));
    // Done ahead of the branches, as the slot serves the sheet, the port list and the window
    // alike.
    TCardChoice::Remember(commandLine.CardSlot());
    if (commandLine.Action() == TCommandLine::TAction::WriteSheet)
        return Exit(SheetCommandLine::Run(argc, argv, commandLine.Program(), commandLine.SheetNativePath(),
                                          commandLine.SheetSettings()));
    if (commandLine.Action() == TCommandLine::TAction::ListPorts)
        return Exit(PortsCommandLine::Run(argc, argv, commandLine.Program(), commandLine.SheetSettings()));
    if (commandLine.Action() == TCommandLine::TAction::TestPort)
        return Exit(PortTestCommandLine::Run(commandLine.Program(), commandLine.TestPortDevice(),
                                             commandLine.Plug()));
    // Left here are help, version and a refused command line, whose text Answer prints.
    if (commandLine.Action() != TCommandLine::TAction::Run)
        return Exit(commandLine.Answer());
    const TDisplayEnvironment environment = DisplayEnvironment(commandLine);
    if (!DisplayAvailable(environment)) {
        ConsoleMessages::PrintError(
            commandLine.Program(),
            QStringLiteral("no display found; start it from a desktop session, or under a "
                           "virtual display with: xvfb-run -a %1")
                .arg(commandLine.Program()));
        return Exit(TExitCode::Failure);
    }
    PlatformChoice::ApplyPlatformChoice();
    // Held only while the application object is being made, the step at which Qt may end the
    // process.
    auto startGuard = std::make_unique<TStartFailureGuard>(
        PlatformChoice::StartFailureMessage(commandLine.Program(), environment));
    const std::unique_ptr<TApplication> app = MakeApplication(argc, argv, hooks);
    startGuard.reset();
    // The factory describes classes of the whole platform layer, so it is
    // installed from here, above them, rather than by the application object.
    AccessibleFactory::Install();
    app->SetDesktopEntryName(QString::fromUtf8(SettingsConfig::AppId));
    TApplication::setWindowIcon(ProgramIcon());
    try {
        // Declared inside the try and after app, so the form is destroyed before the application
        // object on each way out.
        TMainForm mainForm;
        SheetCommands::Install(mainForm);
        SerialPortsCommand::Install(mainForm);
        if (hooks.MainFormReady)
            hooks.MainFormReady(*app, mainForm);
        mainForm.ShowMaximized();
        return TApplication::exec();
    } catch (const std::exception& error) {
        // The form is already unwound here, while app, declared outside the try, still exists to
        // show the message.
        app->ShowException(error);
        return Exit(TExitCode::Failure);
    }
}

} // namespace ProgramEntry
