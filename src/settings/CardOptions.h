#pragma once

#include "settings/OptionChoice.h"

#include <QString>
#include <optional>
#include <vector>

class TComboBox;
class TMainForm;
class TRadioPanel;

// The options of the card as the main window holds them: one per highlight
// group of the Settings menu that has an option panel, read and chosen
// through the panel's combo box.
namespace CardOptions {

// An option's caption and the controls that hold its setting.
struct TOptionControls {
    QString Title; // of its highlight group
    QString Caption;
    TRadioPanel* Panel = nullptr;
    TComboBox* Box = nullptr;
};

// The options in the order of the Settings menu. Before the menu is built
// (the window has not painted yet), that is the board's order of highlights,
// in which they add their items to the menu.
std::vector<TOptionControls> Controls(const TMainForm& form);

// The first option whose box holds typed text that names none of its items,
// so that no setting is chosen; nothing when every option has one.
std::optional<TOptionControls> Unchosen(const TMainForm& form);

// Each option's caption and its box's items, in the order of Controls().
std::vector<OptionChoice::TOptionItems> Items(const TMainForm& form);
// Chooses the item found for a setting, as a user's pick in its combo box
// does, jumpers included.
void Choose(const TMainForm& form, const OptionChoice::TChoice& choice);

// Chooses value among the items of the option captioned option, both matched
// ignoring case, as a user's pick in its combo box does, jumpers included.
// Returns an empty string, or what is wrong, naming what would be valid.
QString Choose(const TMainForm& form, const QString& option, const QString& value);

} // namespace CardOptions
