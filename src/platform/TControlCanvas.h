#pragma once

#include <QImage>
#include <QRect>

// The part of a host's off-screen surface that one windowless control may
// paint: its own rectangle. The control can read back what lies beneath it
// and copy its pixels there; both are clipped to the surface.
class TControlCanvas {
public:
    TControlCanvas(QImage& surface, const QRect& bounds);

    QRect Bounds() const { return m_bounds; }
    // A copy of the surface under the control; pixels outside the surface read as black.
    QImage Grab() const;
    // Copies image unchanged onto the control's rectangle, its pixel (0, 0) at the top left.
    void Draw(const QImage& image);

private:
    QImage& m_surface;
    QRect m_bounds;
};
