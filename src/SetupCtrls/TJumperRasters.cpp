#include "SetupCtrls/TJumperRasters.h"

#include "SetupCtrls/JumperPictures.h"
#include "platform/TControlCanvas.h"
#include "platform/TGraphicControl.h"

#include <utility>

void TJumperRasters::OrientationChanged(TOrientationType from, TOrientationType to) {
    // A second change of axis before the next paint brings the drawing back
    // to the axis its size was made for: the two exchanges cancel.
    if (JumperPictures::CrossesAxis(from, to))
        m_pendingExchange = !m_pendingExchange;
}

void TJumperRasters::Show(TGraphicControl& control, TControlCanvas& canvas, QImage work, QImage output) {
    m_work = std::move(work);
    m_output = std::move(output);
    if (std::exchange(m_pendingExchange, false) && m_paintedOnce) {
        // The new bounds invalidate the jumper, so it is painted again at its new size.
        control.SetBounds(control.Left(), control.Top(), control.Height(), control.Width());
    }
    canvas.Draw(m_output);
    m_paintedOnce = true;
}
