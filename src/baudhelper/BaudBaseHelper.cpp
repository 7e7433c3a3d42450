// The baud base helper: sets the baud base of the serial ports of a
// PCI serial card, and keeps or forgets it in the program's udev rule file.
// It runs with administrator rights through pkexec, so it checks everything
// it is handed and takes nothing from its environment: the rule file's
// folder, the card's IDs and the path its rules run (the installed helper's)
// are compiled in.

#include "config/SettingsConfig.h"

#include "THelperError.h"
#include "TRequest.h"
#include "TRootOnlyPath.h"
#include "TRuleFile.h"
#include "TSerialPort.h"

#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

void Keep(const TRequest& request, TRuleFile& rules) {
    TRootOnlyPath::CheckProgram(SettingsConfig::BaudHelperInstalledPath);
    TSerialPort port(request.Device(), request.Slot(), SettingsConfig::CardPciIds);
    rules.SetCard(port.Card(), request.BaudBase(), SettingsConfig::BaudHelperInstalledPath);
    port.SetBaudBase(request.BaudBase());
    try {
        rules.Save();
    } catch (const THelperError&) {
        // The port goes back to what it was: a failure changes nothing.
        port.Restore();
        throw;
    }
}

void Run(const TRequest& request) {
    TRuleFile rules(SettingsConfig::UdevRulesDir, SettingsConfig::UdevRulesFile,
                    SettingsConfig::BaudHelperLockDir, SettingsConfig::BaudHelperLockFile);
    switch (request.Verb()) {
    case TRequest::TVerb::Now:
        TSerialPort(request.Device(), request.Slot(), SettingsConfig::CardPciIds)
            .SetBaudBase(request.BaudBase());
        return;
    case TRequest::TVerb::Keep:
        // A foreign or unsafe rule file is refused before the port is touched.
        rules.Load();
        Keep(request, rules);
        return;
    case TRequest::TVerb::Forget:
        // By the slot alone: the card may be gone.
        rules.Load();
        if (rules.RemoveSlot(request.Slot()))
            rules.Save();
        return;
    }
}

} // namespace

int main(int argc, char** argv) {
    umask(022);
    try {
        Run(TRequest::Parse(std::vector<std::string>(argv + 1, argv + argc)));
        return 0;
    } catch (const THelperError& error) {
        std::cerr << SettingsConfig::BaudHelperName << ": " << error.what() << '\n';
        return error.ExitCode();
    } catch (const std::exception& error) {
        std::cerr << SettingsConfig::BaudHelperName << ": " << error.what() << '\n';
        return 1;
    }
}
