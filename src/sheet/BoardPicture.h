#pragma once

#include <QImage>
#include <QRect>

class TBoardImage;

namespace BoardPicture {

// The board image with its rings lit, so that they stand out on paper: the
// photograph stretched as the board draws it, with every visible
// highlight's ring blended in as the pointer over it shows it, in the
// board's order of highlights. Nothing on the board changes.
QImage Lit(const TBoardImage& board);

// How much detail picture shows within area, such as the printed labels
// beside a jumper: the mean distance of its pixels' grey from their average
// grey, from 0 for a plain area; 0 for an area outside the picture.
double Detail(const QImage& picture, const QRect& area);

} // namespace BoardPicture
