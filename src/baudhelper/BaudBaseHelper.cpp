// pci-card-settings-baud-base: sets the baud base of a PCI card's serial
// port, and keeps or forgets it in the program's udev rule file. It runs
// with administrator rights through pkexec, so it checks everything it is
// handed and takes nothing from its environment: the rule file's folder is
// compiled in, and the path its rules run is its own, as the kernel tells it.

#include "THelperError.h"
#include "TRequest.h"
#include "TRuleFile.h"
#include "TSerialPort.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char ProgramName[] = "pci-card-settings-baud-base";

// The path of this very program, from the kernel. It goes into the rules
// between quotes and is split at spaces by udev, so only plain path
// characters are taken.
std::string OwnPath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        throw THelperError::Failed("finding the helper's own path", length < 0 ? errno : ENAMETOOLONG);
    const std::string own(path, static_cast<std::size_t>(length));
    if (own.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._+-") !=
        std::string::npos)
        throw THelperError(THelperError::TKind::Failed,
                           "the helper's own path \"" + own + "\" cannot be written into a udev rule");
    return own;
}

void Keep(const TRequest& request, TRuleFile& rules, const std::string& helper) {
    TSerialPort port(request.Device());
    rules.SetSlot(port.Slot(), request.BaudBase(), helper);
    port.SetBaudBase(request.BaudBase());
    try {
        rules.Save();
    } catch (const THelperError&) {
        // The port goes back to what it was: a failure changes nothing.
        port.Restore();
        throw;
    }
}

void Forget(const TRequest& request, TRuleFile& rules) {
    const TSerialPort port(request.Device());
    if (rules.RemoveSlot(port.Slot()))
        rules.Save();
}

void Run(const TRequest& request) {
    TRuleFile rules(BAUD_HELPER_RULES_DIR, BAUD_HELPER_RULES_FILE);
    switch (request.Verb()) {
    case TRequest::TVerb::Now:
        TSerialPort(request.Device()).SetBaudBase(request.BaudBase());
        return;
    case TRequest::TVerb::Keep:
        // A foreign rule file is refused before the port is touched.
        rules.Load();
        Keep(request, rules, OwnPath());
        return;
    case TRequest::TVerb::Forget:
        rules.Load();
        Forget(request, rules);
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
        std::cerr << ProgramName << ": " << error.what() << '\n';
        return error.ExitCode();
    } catch (const std::exception& error) {
        std::cerr << ProgramName << ": " << error.what() << '\n';
        return 1;
    }
}
