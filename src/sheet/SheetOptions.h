#pragma once

#include "sheet/OptionChoice.h"
#include "sheet/TSheetOption.h"
#include "sheet/TSheetRing.h"

#include <QString>
#include <optional>
#include <vector>

class TBoardHighlight;
class TComboBox;
class TMainForm;
class TRadioPanel;

// The options of the card as the main window holds them: one per highlight
// group of the Settings menu that has an option panel, read through the
// panel's combo box and jumper drawings.
namespace SheetOptions {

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

// What the sheet shows of each option. A box without a selection shows its
// first item, which is what its jumpers show until the user changes them.
std::vector<TSheetOption> Read(const TMainForm& form);

// Every visible ring of an option on the board, in the board's order of
// highlights, numbered by its option's place in the Settings menu from 1.
std::vector<TSheetRing> Rings(const TMainForm& form);

// The first option whose box holds typed text that names none of its items,
// so that no setting is chosen; nothing when every option has one.
std::optional<TOptionControls> Unchosen(const TMainForm& form);
// Whether box holds typed text that names none of its items.
bool NamesNoItem(const TComboBox& box);
// The place among box's items of the setting it stands for: the chosen item,
// or the first, which is what its jumpers show until the user changes them.
int ChosenItem(const TComboBox& box);

// Each option's caption and its box's items, in the order of Controls().
std::vector<OptionChoice::TOptionItems> Items(const TMainForm& form);
// Chooses the item found for a setting, as a user's pick in its combo box
// does, jumpers included.
void Choose(const TMainForm& form, const OptionChoice::TChoice& choice);

// Chooses value among the items of the option captioned option, both matched
// ignoring case, as a user's pick in its combo box does, jumpers included.
// Returns an empty string, or what is wrong, naming what would be valid.
QString Choose(const TMainForm& form, const QString& option, const QString& value);

} // namespace SheetOptions
