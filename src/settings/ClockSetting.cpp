/*
 * Turns a clock setting's text into a baud base. The overloads for the combo box and for the
 * described settings only fetch the chosen item's text; the text overload does the parsing for
 * both.
 */
#include "settings/ClockSetting.h"

#include "platform/TComboBox.h"
#include "settings/OffscreenSettings.h"

#include <QRegularExpression>

namespace ClockSetting {

std::optional<int> NeededBaudBase(const QString& clockSetting) {
    static const QRegularExpression multiple(QStringLiteral("^\\s*(\\d{1,2})\\s*[xX]\\s*$"));
    const QRegularExpressionMatch match = multiple.match(clockSetting);
    // Zero is refused although it matches. Two digits at most keep the product within an int: " 8
    // x" gives 8 * 115200 = 921600.
    if (!match.hasMatch() || match.captured(1).toInt() == 0)
        return std::nullopt;
    return match.captured(1).toInt() * StandardBaudBase;
}

std::optional<int> NeededBaudBase(const TComboBox& clockBox) {
    if (clockBox.NamesNoItem())
        return std::nullopt;
    return NeededBaudBase(clockBox.itemText(clockBox.ChosenItem()));
}

std::optional<int> NeededBaudBase(const OffscreenSettings::TDescribedSettings& chosen) {
    // Options and Items run in parallel, so one index serves both.
    for (std::size_t i = 0; i < chosen.Options.size(); ++i)
        if (chosen.Options[i].BoxName == QLatin1String("ClockBox"))
            return NeededBaudBase(chosen.Options[i].Items.value(chosen.Items[i]));
    return std::nullopt;
}

} // namespace ClockSetting
