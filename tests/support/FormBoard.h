#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include "BoardGeometry.h"

// The main window's board image as the program's embedded form description
// lays it out, read as the photograph generator reads the description: the
// one source of the board's size and the rings' places for the tests and the
// benchmarks.
namespace FormBoard {

const BoardPhoto::TBoardGeometry& Geometry();

QSize Size();

// Where the highlight of that name lies on the board image; throws
// std::runtime_error for a name that is no highlight's.
QRect Ring(const QString& highlightName);

} // namespace FormBoard
