#pragma once

#include "sheet/TSheetOption.h"
#include "sheet/TSheetRing.h"

#include <vector>

class TMainForm;

// What the settings sheet shows of the card's options as the main window
// holds them, in the order of the Settings menu.
namespace SheetOptions {

// What the sheet shows of each option. A box without a selection shows its
// first item, which is what its jumpers show until the user changes them.
std::vector<TSheetOption> Read(const TMainForm& form);

// Every visible ring of an option on the board, in the board's order of
// highlights, numbered by its option's place in the Settings menu from 1.
std::vector<TSheetRing> Rings(const TMainForm& form);

} // namespace SheetOptions
