#pragma once

#include <QRect>

// A highlight ring on the sheet's photograph and the number of the option it
// marks, 1 for the first option of the Settings menu; the rings of one
// option share its number.
struct TSheetRing {
    QRect Bounds;
    int Number = 0;
};
