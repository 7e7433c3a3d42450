#include "ports/PortsCommandLine.h"

#include "platform/ConsoleMessages.h"
#include "platform/SystemReason.h"
#include "platform/TComboBox.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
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

TExitCode List(const QString& program, std::optional<int> needed) {
    const std::vector<TCardPort> ports = PortReader::Read();
    if (ports.empty()) {
        ConsoleMessages::PrintError(program, PortsText::NoneFound(PortReader::CardIds()));
        return TExitCode::NoPorts;
    }
    if (!ConsoleMessages::PrintLine(PortsText::Table(ports, needed), stdout)) {
        ConsoleMessages::PrintError(program, QStringLiteral("write error: ") + SystemReason(errno));
        return TExitCode::Failure;
    }
    return needed && !PortsText::AllMatch(ports, *needed) ? TExitCode::PortsDiffer : TExitCode::Success;
}

} // namespace

TExitCode Run(int argc, char** argv, const QString& program, const QStringList& settings) {
    return OffscreenSettings::Run(argc, argv, program, settings, [&](const TMainForm& form) {
        return List(program, NeededBaudBase(form, settings));
    });
}

} // namespace PortsCommandLine
