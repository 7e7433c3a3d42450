#include "ports/PortsCommandLine.h"

#include "platform/ConsoleMessages.h"
#include "platform/TApplication.h"
#include "platform/TComboBox.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
#include "sheet/SheetOptions.h"
#include "template/TMainForm.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

namespace PortsCommandLine {

namespace {

QString ChooseAll(const TMainForm& form, const QStringList& settings) {
    for (const QString& setting : settings) {
        const qsizetype equals = setting.indexOf(u'=');
        if (equals < 0)
            return QStringLiteral("--set takes OPTION=VALUE, not \"%1\"").arg(setting);
        if (QString failure = SheetOptions::Choose(form, setting.left(equals), setting.mid(equals + 1));
            !failure.isEmpty())
            return failure;
    }
    return {};
}

// The clock setting's baud base when the settings name the clock option.
std::optional<int> NeededBaudBase(const TMainForm& form, const QStringList& settings) {
    if (settings.isEmpty())
        return std::nullopt;
    return PortVerdict::NeededBaudBase(form.ClockBox->itemText(std::max(0, form.ClockBox->ItemIndex())));
}

TExitCode List(const QString& program, std::optional<int> needed) {
    const std::vector<TCardPort> ports = PortReader::Read();
    if (ports.empty()) {
        ConsoleMessages::PrintError(program, PortsText::NoneFound(PortReader::CardIds()));
        return TExitCode::NoPorts;
    }
    if (!ConsoleMessages::PrintLine(PortsText::Table(ports, needed), stdout)) {
        ConsoleMessages::PrintError(program, QStringLiteral("write error: ") +
                                                 QString::fromLocal8Bit(std::strerror(errno)));
        return TExitCode::Failure;
    }
    return needed && !PortsText::AllMatch(ports, *needed) ? TExitCode::PortsDiffer : TExitCode::Success;
}

} // namespace

TExitCode Run(int argc, char** argv, const QString& program, const QStringList& settings) {
    // The settings are chosen on the main window, built off screen as the
    // sheet's command line builds it.
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.end(), {platformOption, offscreen, nullptr});
    int count = argc + 2;
    TApplication app(count, arguments.data());
    try {
        TMainForm form;
        if (const QString failure = ChooseAll(form, settings); !failure.isEmpty()) {
            ConsoleMessages::PrintError(program, failure);
            return TExitCode::UsageError;
        }
        return List(program, NeededBaudBase(form, settings));
    } catch (const std::exception& error) {
        ConsoleMessages::PrintError(program, QString::fromUtf8(error.what()));
        return TExitCode::Failure;
    }
}

} // namespace PortsCommandLine
