#include "sheet/SheetCommandLine.h"

#include "platform/ConsoleMessages.h"
#include "platform/TApplication.h"
#include "sheet/SheetFile.h"
#include "sheet/SheetOptions.h"
#include "sheet/TSettingsSheet.h"
#include "template/TMainForm.h"

#include <exception>
#include <vector>

namespace SheetCommandLine {

namespace {

// Chooses every setting; returns what is wrong with the first bad one.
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

} // namespace

TExitCode Run(int argc, char** argv, const QString& program, const QByteArray& path,
              const QStringList& settings) {
    // The sheet needs fonts and a painter, not a screen. Qt takes the last
    // -platform it is given, so one chosen on the command line cannot send
    // the sheet to a display.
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
        const TSettingsSheet sheet = TSettingsSheet::FromForm(form);
        const QString failure =
            path == "-" ? SheetFile::WriteToStandardOutput(sheet) : SheetFile::WriteNative(sheet, path);
        if (!failure.isEmpty()) {
            ConsoleMessages::PrintError(program, failure);
            return TExitCode::Failure;
        }
    } catch (const std::exception& error) {
        ConsoleMessages::PrintError(program, QString::fromUtf8(error.what()));
        return TExitCode::Failure;
    }
    return TExitCode::Success;
}

} // namespace SheetCommandLine
