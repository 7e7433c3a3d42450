#include "ports/PortsCommandLine.h"

#include "platform/ConsoleMessages.h"
#include "platform/SystemReason.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
#include "ports/SetserialBoot.h"
#include "ports/TCardChoice.h"
#include "settings/ClockSetting.h"
#include "settings/OffscreenSettings.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

namespace PortsCommandLine {

namespace {

bool Print(const QString& program, const QString& text) {
    if (ConsoleMessages::PrintLine(text, stdout))
        return true;
    ConsoleMessages::PrintError(program, QStringLiteral("write error: ") + SystemReason(errno));
    return false;
}

TExitCode List(const QString& program, std::optional<int> needed) {
    const TCardChoice choice = TCardChoice::Read();
    if (choice.Devices().empty() || (!choice.ChosenSlot().isEmpty() && !choice.Card())) {
        ConsoleMessages::PrintError(program, choice.ChosenSlot().isEmpty()
                                                 ? PortsText::NoneFound(choice.Ids())
                                                 : PortsText::NoDeviceAt(choice.ChosenSlot()));
        return TExitCode::NoPorts;
    }
    // A verdict on the ports of a device that may not be the card would
    // mislead a check: the devices are listed for the user to name one.
    if (needed && !choice.Card()) {
        if (!Print(program, PortsText::DeviceTable(choice.Devices())))
            return TExitCode::Failure;
        ConsoleMessages::PrintError(program, PortsText::ChooseCard(choice.Devices().size()));
        return TExitCode::CardNotChosen;
    }
    const std::vector<TCardPort> ports = choice.Ports();
    if (!Print(program, PortsText::Table(ports, needed)))
        return TExitCode::Failure;
    // What would undo the setting at the next start, where the card is known.
    if (needed && choice.Card())
        for (const QString& conflict :
             SetserialBoot::Conflicts(ports, SetserialBoot::Read(), *needed, SetserialBoot::ConfigFile()))
            ConsoleMessages::PrintError(program, QStringLiteral("note: ") + conflict);
    return needed && !PortsText::AllMatch(ports, *needed) ? TExitCode::PortsDiffer : TExitCode::Success;
}

} // namespace

// The ports need only the clock's chosen item, and only when settings are
// given: no window, no display, no picture is made for them.
TExitCode Run(int, char**, const QString& program, const QStringList& settings) {
    if (settings.isEmpty())
        return List(program, std::nullopt);
    try {
        const OffscreenSettings::TDescribedSettings chosen = OffscreenSettings::ChooseDescribed(settings);
        if (!chosen.Failure.isEmpty()) {
            ConsoleMessages::PrintError(program, chosen.Failure);
            return TExitCode::UsageError;
        }
        return List(program, ClockSetting::NeededBaudBase(chosen));
    } catch (const std::exception& error) {
        ConsoleMessages::PrintError(program, QString::fromUtf8(error.what()));
        return TExitCode::Failure;
    }
}

} // namespace PortsCommandLine
