#pragma once

#include <QString>

#include <optional>

class TComboBox;
namespace OffscreenSettings {
struct TDescribedSettings;
}

// The card's clock setting and the baud base Linux must assume for the
// card's ports at that clock: Linux cannot see the jumper, it divides the
// clock it assumes, its baud base, by the rate asked for.
namespace ClockSetting {

// The baud base of the card's standard crystal, the 1X setting.
constexpr int StandardBaudBase = 115200;

// The baud base a clock setting needs: "1X" 115,200, "4X" 460,800, "nX" n
// times the standard one; nothing for text that names no multiple.
std::optional<int> NeededBaudBase(const QString& clockSetting);

// The baud base the setting of the main window's clock box needs; nothing
// while the box holds typed text that names none of its items.
std::optional<int> NeededBaudBase(const TComboBox& clockBox);

// The baud base the clock setting among settings chosen from the form
// description needs; nothing where the description has no clock option.
std::optional<int> NeededBaudBase(const OffscreenSettings::TDescribedSettings& chosen);

} // namespace ClockSetting
