#pragma once

#include "JumperDrawing.h"

#include <QImage>

namespace BoardPhoto {

// The card seen from above, with its jumper blocks at the given sites: painted at several times the
// photograph's size and scaled down smoothly, in 24-bit colour.
QImage PaintCardPhoto(const TJumperSites& jumpers);

} // namespace BoardPhoto
