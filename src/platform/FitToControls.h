#pragma once

#include <QSize>

class QWidget;

// Fits a client area to its controls: moves every control that shows with it
// by the top-left corner of their bounding box, so that the box starts at the
// client area's origin, and returns the box's size, which the caller gives the
// client area.
QSize FitToControls(QWidget* clientArea);
