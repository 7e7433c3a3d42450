/*
 * Computes where the parts of a jumper lie and paints them into an image. The measure functions
 * turn a raster size into boxes, and the Work functions draw those boxes with the pins last, so
 * that a cap never hides them. Drawing assumes a horizontal row of pins; TurnRaster then rotates
 * the finished picture, and WorkSize gives the raster size that has the wanted width and height
 * after that turn.
 */
#include "SetupCtrls/JumperPictures.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace JumperPictures {
namespace {

bool IsVertical(TOrientationType orientation) {
    return orientation == otLeft || orientation == otRight;
}

TBox PinBox(int centerX, int centerY, int r) {
    return {centerX - r, centerY - r, centerX + r, centerY + r};
}

QRgb OutlineColor(TBorderStyle borderStyle, TColor fill) {
    // Without a single border the outline takes the fill colour, so it disappears while the shape
    // keeps its size.
    return ColorToRgb(borderStyle == bsSingle ? clBlack : fill);
}

QImage BackgroundRaster(int Ww, int Hw, TColor background) {
    // Negative sizes become 0, which gives a null image that fill leaves alone.
    QImage work(std::max(Ww, 0), std::max(Hw, 0), QImage::Format_RGB32);
    work.fill(ColorToRgb(background));
    return work;
}

} // namespace

int Nearest(double value) {
    // Relies on the default floating-point rounding mode for its ties: 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int>(std::nearbyint(value));
}

QSize WorkSize(int width, int height, TOrientationType orientation) {
    // Quarter turns swap the sides, so a jumper 40 wide and 90 high at otLeft is drawn as 90 x 40.
    return IsVertical(orientation) ? QSize(height, width) : QSize(width, height);
}

bool CrossesAxis(TOrientationType from, TOrientationType to) {
    return IsVertical(from) != IsVertical(to);
}

TTwoJumperMeasures TwoJumperMeasures(int Ww, int Hw) {
    TTwoJumperMeasures m;
    // For a 65 x 20 raster, a is 19, the pin centres are at 20 and 45, and r is min(6, 5) = 5, so
    // the left pin's box is 15, 5, 25, 15.
    m.a = Nearest(Ww / 3.5);
    m.x1 = m.a + 1;
    m.x2 = Ww - m.x1;
    m.cy = Hw / 2;
    m.r = std::min(m.a / 3, Nearest(Hw / 4.0));
    m.Body = {1, 1, Ww - 1, Hw - 1};
    m.Corner = Hw / 2;
    m.LeftPin = PinBox(m.x1, m.cy, m.r);
    m.RightPin = PinBox(m.x2, m.cy, m.r);
    return m;
}

TThreeJumperMeasures ThreeJumperMeasures(int Ww, int Hw) {
    TThreeJumperMeasures m;
    m.a = Nearest((Ww - 2) / 4.5);
    m.p = m.a + 1;
    m.g = Ww / 2;
    m.cy = Hw / 2;
    m.r = std::min(m.a / 3, Nearest((Hw - 2) / 4.0));
    // Each cap reaches half of q past the middle pin's centre, so it spans two pins and leaves the
    // third bare. At 92 x 22, p is 21, g is 46 and q is 27: the left cap runs from 0 to 59, the
    // right one from 33 to 92.
    m.q = m.g - m.p + 2;
    m.Base = {1, 1, Ww - 1, Hw - 1};
    m.Corner = Hw / 2;
    m.LeftCap = {0, 0, m.g + m.q / 2, Hw};
    m.RightCap = {m.g - m.q / 2, 0, Ww, Hw};
    m.LeftPin = PinBox(m.p, m.cy, m.r);
    m.MiddlePin = PinBox(m.g, m.cy, m.r);
    m.RightPin = PinBox(Ww - m.p, m.cy, m.r);
    return m;
}

QImage TwoJumperWork(int Ww, int Hw, bool closed, const TJumperColors& colors, TBorderStyle borderStyle,
                     TColor background) {
    const TTwoJumperMeasures m = TwoJumperMeasures(Ww, Hw);
    QImage work = BackgroundRaster(Ww, Hw, background);
    TCanvas canvas(work);
    if (closed) {
        // The closed cap fills the whole raster, so the base isn't drawn at all.
        canvas.Rectangle({0, 0, Ww, Hw}, OutlineColor(borderStyle, colors.JumperColor),
                         ColorToRgb(colors.JumperColor));
    } else {
        canvas.RoundRect(m.Body, m.Corner, OutlineColor(borderStyle, colors.BaseColor),
                         ColorToRgb(colors.BaseColor));
    }
    const QRgb pin = ColorToRgb(colors.PinColor);
    canvas.Disc(m.LeftPin, pin);
    canvas.Disc(m.RightPin, pin);
    return work;
}

QImage ThreeJumperWork(int Ww, int Hw, TJumperState state, const TJumperColors& colors,
                       TBorderStyle borderStyle, TColor background) {
    const TThreeJumperMeasures m = ThreeJumperMeasures(Ww, Hw);
    QImage work = BackgroundRaster(Ww, Hw, background);
    TCanvas canvas(work);
    canvas.RoundRect(m.Base, m.Corner, OutlineColor(borderStyle, colors.BaseColor),
                     ColorToRgb(colors.BaseColor));
    // The cap keeps its black outline whatever the border style.
    const QRgb capOutline = ColorToRgb(clBlack);
    const QRgb capFill = ColorToRgb(colors.JumperColor);
    // A state other than jsLeft or jsRight draws no cap and leaves the base showing.
    if (state == jsLeft)
        canvas.Rectangle(m.LeftCap, capOutline, capFill);
    else if (state == jsRight)
        canvas.Rectangle(m.RightCap, capOutline, capFill);
    const QRgb pin = ColorToRgb(colors.PinColor);
    canvas.Disc(m.LeftPin, pin);
    canvas.Disc(m.MiddlePin, pin);
    canvas.Disc(m.RightPin, pin);
    return work;
}

QImage TurnRaster(const QImage& work, TOrientationType orientation) {
    // Qt turns images by exact multiples of 90 degrees with plain pixel copies.
    switch (orientation) {
    case otDown:
        // Mirroring along both axes equals a half turn and keeps the raster's size.
        return work.mirrored(true, true);
    case otLeft:
        return work.transformed(QTransform().rotate(-90));
    case otRight:
        return work.transformed(QTransform().rotate(90));
    case otUp:
        break;
    }
    return work;
}

} // namespace JumperPictures
