#pragma once

#include <QImage>

class TBoardImage;

namespace BoardPicture {

// The board image as it looks at rest: the photograph stretched as the board
// draws it, with every visible highlight's resting ring blended in, in the
// board's order of highlights. Nothing on the board changes.
QImage AtRest(const TBoardImage& board);

} // namespace BoardPicture
