#include "settings/OffscreenSettings.h"

#include "platform/ConsoleMessages.h"
#include "platform/TApplication.h"
#include "settings/CardOptions.h"
#include "settings/OptionChoice.h"
#include "template/TMainForm.h"

#include <exception>
#include <vector>

namespace OffscreenSettings {

namespace {

// Chooses every setting; returns what is wrong with the first bad one.
QString ChooseAll(const TMainForm& form, const QStringList& settings) {
    const std::vector<OptionChoice::TOptionItems> options = CardOptions::Items(form);
    for (const QString& setting : settings) {
        const OptionChoice::TChoice choice = OptionChoice::FindSetting(options, setting);
        if (!choice.Failure.isEmpty())
            return choice.Failure;
        CardOptions::Choose(form, choice);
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

TDescribedSettings ChooseDescribed(const QStringList& settings) {
    TDescribedSettings chosen;
    chosen.Options = DescribedOptions::Read();
    std::vector<OptionChoice::TOptionItems> options;
    for (const DescribedOptions::TOption& option : chosen.Options)
        options.push_back({option.Caption, option.Items});
    chosen.Items.assign(options.size(), 0);
    for (const QString& setting : settings) {
        const OptionChoice::TChoice choice = OptionChoice::FindSetting(options, setting);
        if (!choice.Failure.isEmpty()) {
            chosen.Failure = choice.Failure;
            return chosen;
        }
        chosen.Items[std::size_t(choice.Option)] = choice.Item;
    }
    return chosen;
}

} // namespace OffscreenSettings
