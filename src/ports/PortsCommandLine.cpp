#include "ports/PortsCommandLine.h"

#include "platform/ConsoleMessages.h"
#include "platform/SystemReason.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
#include "sheet/OffscreenSettings.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

namespace PortsCommandLine {

namespace {

// The baud base that the chosen clock setting needs.
std::optional<int> NeededBaudBase(const OffscreenSettings::TDescribedSettings& chosen) {
    for (std::size_t i = 0; i < chosen.Options.size(); ++i)
        if (chosen.Options[i].BoxName == QLatin1String("ClockBox"))
            return PortVerdict::NeededBaudBase(chosen.Options[i].Items.value(chosen.Items[i]));
    return std::nullopt;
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
        return List(program, NeededBaudBase(chosen));
    } catch (const std::exception& error) {
        ConsoleMessages::PrintError(program, QString::fromUtf8(error.what()));
        return TExitCode::Failure;
    }
}

} // namespace PortsCommandLine
