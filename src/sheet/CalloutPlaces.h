#pragma once

#include "sheet/TSheetRing.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

// Where the numbered discs that tie each ring on the sheet's photograph to
// its row of the table go.
namespace CalloutPlaces {

// How much of what lies under a disc's square it would hide; lower is better.
using TClutter = std::function<double(const QRect& square)>;

// The centre of a disc of the diameter for each ring, in the rings' order.
// Each disc stands gap away from its own ring, inside area, over no ring and
// no other disc, and nearer to its own ring than to any ring of another
// number. Of the places around a ring that keep all of this, the one that
// hides the least clutter is taken; on a tie, the first in the order right,
// left, above, below and then the corners. Where none keeps it all, the disc
// goes to the right of its ring.
QList<QPoint> Place(const std::vector<TSheetRing>& rings, const QRect& area, int diameter, int gap,
                    const TClutter& clutter = {});

// The distance from point to the nearest point of rect; 0 inside it.
double Distance(const QPoint& point, const QRect& rect);

} // namespace CalloutPlaces
