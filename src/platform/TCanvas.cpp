#include "platform/TCanvas.h"

#include <algorithm>
#include <cstdint>

namespace {

// The curved part of a shape along one axis: the pixels within `count` of an
// edge belong to a quarter ellipse. An odd corner size shares its middle pixel
// between both halves, an even one has two middle pixels; both give the
// quarter ceil(size / 2) pixels, whose centres reach out to (2 * count - 1) / 2.
struct TCurveAxis {
    // Keeps the exact test below within 64 bits; no corner is ever near as large.
    static constexpr int MaxCount = 1 << 14;

    int count = 0;

    explicit TCurveAxis(int cornerSize) : count(std::clamp((cornerSize + 1) / 2, 0, MaxCount)) {}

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

// Pixels cut from each end of a row of the shape; rows mirror each other
// about the middle of the box.
int RowInset(int row, int height, const TCurveAxis& h, const TCurveAxis& v) {
    const int j = v.Index(std::min(row, height - 1 - row));
    int inset = 0;
    while (inset < h.count && !InsideQuarter(h, v, h.Index(inset), j))
        ++inset;
    return inset;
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
// to the outline, the others to the fill. Only the rows and columns that lie
// on the image are visited.
void TCanvas::FillShape(const TBox& box, int cornerWidth, int cornerHeight, QRgb outline, QRgb fill) {
    const int width = box.Width();
    const int height = box.Height();
    const TCurveAxis h(cornerWidth);
    const TCurveAxis v(cornerHeight);
    const int firstRow = std::max(0, -box.Y1);
    const int endRow = std::min(height, m_image.height() - box.Y1);
    const int firstColumn = std::max(0, -box.X1);
    const int endColumn = std::min(width, m_image.width() - box.X1);
    for (int row = firstRow; row < endRow; ++row) {
        const int inset = RowInset(row, height, h, v);
        const bool edgeRow = row == 0 || row == height - 1;
        const int neighbourInset =
            edgeRow ? width : std::max(RowInset(row - 1, height, h, v), RowInset(row + 1, height, h, v));
        QRgb* line = reinterpret_cast<QRgb*>(m_image.scanLine(box.Y1 + row));
        for (int column = std::max(inset, firstColumn); column < std::min(width - inset, endColumn);
             ++column) {
            const int edgeDistance = std::min(column, width - 1 - column);
            const bool onOutline = edgeDistance == inset || edgeDistance < neighbourInset;
            line[box.X1 + column] = 0xFF000000u | (onOutline ? outline : fill);
        }
    }
}
