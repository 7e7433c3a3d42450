#include "sheet/OffscreenSettings.h"

#include "platform/ConsoleMessages.h"
#include "platform/TApplication.h"
#include "sheet/SheetOptions.h"
#include "template/TMainForm.h"

#include <exception>
#include <vector>

namespace OffscreenSettings {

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

TExitCode Run(int argc, char** argv, const QString& program, const QStringList& settings,
              const std::function<TExitCode(const TMainForm&)>& work) {
    // The settings need fonts and a painter, not a screen. Qt takes the last
    // -platform it is given, so one chosen on the command line cannot send
    // the window to a display.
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
        return work(form);
    } catch (const std::exception& error) {
        ConsoleMessages::PrintError(program, QString::fromUtf8(error.what()));
        return TExitCode::Failure;
    }
}

} // namespace OffscreenSettings
