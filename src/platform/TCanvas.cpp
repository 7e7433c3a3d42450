#include "platform/TCanvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The curved part of a shape along one axis: the pixels within `count` of an
// edge belong to a quarter ellipse. An odd corner size shares its middle pixel
// between both halves, an even one has two middle pixels; both give the
// quarter ceil(size / 2) pixels, whose centres reach out to (2 * count - 1) / 2.
struct TCurveAxis {
    int count = 0;

    explicit TCurveAxis(int cornerSize) : count((cornerSize + 1) / 2) {}

    // Distance of a pixel from the middle of the quarter ellipse, in pixels;
    // 0 on the straight part. `edgeDistance` counts from the nearest box edge.
    int Index(int edgeDistance) const { return std::max(0, count - 1 - edgeDistance); }
    std::int64_t Diameter() const { return 2 * count - 1; }
};

// Whether the pixel at indices (i, j) of a quarter lies in the ellipse whose
// semi-axes reach the centres of the outermost pixels: (i / ax)^2 + (j / ay)^2 <= 1
// with ax = Diameter / 2, in integers so that the test is exact.
bool InsideQuarter(const TCurveAxis& h, const TCurveAxis& v, int i, int j) {
    const std::int64_t dh = h.Diameter();
    const std::int64_t dv = v.Diameter();
    const std::int64_t twoI = 2 * static_cast<std::int64_t>(i);
    const std::int64_t twoJ = 2 * static_cast<std::int64_t>(j);
    return twoI * twoI * dv * dv + twoJ * twoJ * dh * dh <= dh * dh * dv * dv;
}

// Pixels cut from each end of every row of the shape, top to bottom. The rows
// are mirror images of each other about the middle of the box.
std::vector<int> RowInsets(int height, const TCurveAxis& h, const TCurveAxis& v) {
    std::vector<int> insets(static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const int j = v.Index(std::min(row, height - 1 - row));
        int inset = 0;
        while (inset < h.count && !InsideQuarter(h, v, h.Index(inset), j))
            ++inset;
        insets[static_cast<std::size_t>(row)] = inset;
    }
    return insets;
}

} // namespace

TCanvas::TCanvas(QImage& image) : m_image(image) {
    // The pixel writes below address 32-bit rows.
    if (!m_image.isNull() && m_image.depth() != 32)
        m_image.convertTo(QImage::Format_RGB32);
}

void TCanvas::Rectangle(const TBox& box, QRgb outline, QRgb fill) {
    FillShape(box, 0, 0, outline, fill);
}

void TCanvas::RoundRect(const TBox& box, int corner, QRgb outline, QRgb fill) {
    FillShape(box, std::min(corner, box.Width()), std::min(corner, box.Height()), outline, fill);
}

void TCanvas::Disc(const TBox& box, QRgb fill) {
    FillShape(box, box.Width(), box.Height(), fill, fill);
}

// Every pixel of the shape that has a side neighbour outside the shape belongs
// to the outline, the others to the fill.
void TCanvas::FillShape(const TBox& box, int cornerWidth, int cornerHeight, QRgb outline, QRgb fill) {
    const int width = box.Width();
    const int height = box.Height();
    if (width <= 0 || height <= 0)
        return;
    const std::vector<int> insets = RowInsets(height, TCurveAxis(cornerWidth), TCurveAxis(cornerHeight));
    for (int row = 0; row < height; ++row) {
        const int inset = insets[static_cast<std::size_t>(row)];
        const bool edgeRow = row == 0 || row == height - 1;
        const int outerNeighbourInset = edgeRow ? width
                                                : std::max(insets[static_cast<std::size_t>(row - 1)],
                                                           insets[static_cast<std::size_t>(row + 1)]);
        for (int column = inset; column < width - inset; ++column) {
            const int edgeDistance = std::min(column, width - 1 - column);
            const bool onOutline = edgeDistance == inset || edgeDistance < outerNeighbourInset;
            SetPixel(box.X1 + column, box.Y1 + row, onOutline ? outline : fill);
        }
    }
}

void TCanvas::SetPixel(int x, int y, QRgb color) {
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = 0xFF000000u | color;
}
