#pragma once

#include <QImage>

// A box (X1, Y1, X2, Y2) covers the pixels with X1 <= x < X2 and Y1 <= y < Y2:
// the right and bottom edges lie outside.
struct TBox {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;

    int Width() const { return X2 - X1; }
    int Height() const { return Y2 - Y1; }
    bool operator==(const TBox&) const = default;
};

// Shapes drawn on a 32-bit image with the program's pixel rules: every shape
// stays inside its box, outlines are one pixel wide, curves are not
// antialiased. Curved edges come from one exact integer test, so a shape is
// mirror-symmetric in both directions and its widest row and column touch the
// box. Pixels outside the image are never touched.
class TCanvas {
public:
    explicit TCanvas(QImage& image);

    // The outermost ring of the box in the outline colour, the rest in the fill.
    void Rectangle(const TBox& box, QRgb outline, QRgb fill);
    // As Rectangle, with each corner cut by a quarter of a corner x corner ellipse.
    void RoundRect(const TBox& box, int corner, QRgb outline, QRgb fill);
    // The filled ellipse inscribed in the box, without an outline.
    void Disc(const TBox& box, QRgb fill);

private:
    void FillShape(const TBox& box, int cornerWidth, int cornerHeight, QRgb outline, QRgb fill);

    QImage& m_image;
};
