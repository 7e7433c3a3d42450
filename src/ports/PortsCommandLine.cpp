#include "ports/PortsCommandLine.h"

#include "platform/ConsoleMessages.h"
#include "platform/SystemReason.h"
#include "platform/TComboBox.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
#include "ports/SetserialBoot.h"
#include "ports/TCardChoice.h"
#include "sheet/OffscreenSettings.h"
#include "sheet/SheetOptions.h"
#include "template/TMainForm.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace PortsCommandLine {

namespace {

// The clock setting's baud base when the settings name the clock option.
std::optional<int> NeededBaudBase(const TMainForm& form, const QStringList& settings) {
    if (settings.isEmpty())
        return std::nullopt;
    return PortVerdict::NeededBaudBase(form.ClockBox->itemText(SheetOptions::ChosenItem(*form.ClockBox)));
}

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

TExitCode Run(int argc, char** argv, const QString& program, const QStringList& settings) {
    return OffscreenSettings::Run(argc, argv, program, settings, [&](const TMainForm& form) {
        return List(program, NeededBaudBase(form, settings));
    });
}

} // namespace PortsCommandLine
