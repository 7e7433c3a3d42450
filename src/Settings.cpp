#include "TCommandLine.h"
#include "platform/PlatformChoice.h"
#include "platform/TApplication.h"
#include "sheet/SheetCommandLine.h"
#include "template/TMainForm.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool DisplayAvailable(const TCommandLine& commandLine) {
    if (!commandLine.QtPlatform().isEmpty())
        return true;
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    const TCommandLine commandLine(TCommandLine::Arguments(argc, argv));
    if (commandLine.Action() == TCommandLine::TAction::WriteSheet)
        return SheetCommandLine::Run(argc, argv, commandLine.Program(), commandLine.SheetPath(),
                                     commandLine.SheetSettings());
    if (commandLine.Action() != TCommandLine::TAction::Run)
        return commandLine.Answer();
    if (!DisplayAvailable(commandLine)) {
        std::fputs("Settings: no display found; start it from a desktop session, or under a virtual display "
                   "with: xvfb-run -a Settings\n",
                   stderr);
        return 1;
    }
    PlatformChoice::ApplyPlatformChoice();
    TApplication app(argc, argv);
    try {
        TMainForm mainForm;
        mainForm.ShowMaximized();
        return TApplication::exec();
    } catch (const std::exception& error) {
        app.ShowException(error);
        return 1;
    }
}
