#pragma once

#include "SetupCtrls/SetupTypes.h"
#include "platform/PlatformTypes.h"

#include <QImage>
#include <QSize>

class TControlCanvas;
class TGraphicControl;

// How a jumper shows its picture: the work raster that holds the unturned
// drawing, the output raster that holds it in its orientation, and the
// exchange of width and height that follows a change of axis. A jumper keeps
// the size it was declared with until it has painted once; after that, a
// change of axis swaps its width and height at the next paint, so the drawing
// keeps its proportions.
class TJumperRasters {
public:
    // Notes a change of orientation; one across axes exchanges the size at
    // the next paint, and a second one before that paint undoes the first.
    void OrientationChanged(TOrientationType from, TOrientationType to);
    // Takes the unturned drawing and the same drawing turned into the
    // control's orientation, exchanges the control's size if a change of axis
    // is pending, and copies the turned drawing onto canvas.
    void Show(TGraphicControl& control, TControlCanvas& canvas, QImage work, QImage output);

    bool PendingExchange() const { return m_pendingExchange; }
    bool PaintedOnce() const { return m_paintedOnce; }
    const QImage& Work() const { return m_work; }
    const QImage& Output() const { return m_output; }

private:
    QImage m_work;
    QImage m_output;
    bool m_pendingExchange = false;
    bool m_paintedOnce = false;
};
