/*
 * Renders the board into an image for the sheet and measures how busy a region of a picture is.
 * Lit paints in layers on one surface: button-face background, stretched photograph, then the
 * highlights' rings.
 */
#include "sheet/BoardPicture.h"

#include "SetupCtrls/RingBlend.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"

#include <QPainter>
#include <cmath>
#include <numeric>
#include <vector>

namespace BoardPicture {

QImage Lit(const TBoardImage& board) {
    QImage surface(board.size(), QImage::Format_RGB32);
    surface.fill(QColor::fromRgb(ColorToRgb(clBtnFace)));
    const QRect place = board.PictureRect();
    if (const TJPEGImage* graphic = board.Picture().Graphic())
        graphic->DrawStretched(surface, place, place & surface.rect());
    QPainter painter(&surface);
    for (const TGraphicControl* control : board.GraphicControls()) {
        if (!control->IsClass("TBoardHighlight") || !control->Visible())
            continue;
        const auto* highlight = static_cast<const TBoardHighlight*>(control);
        // Clipped to the surface, because QImage::copy fills whatever lies outside the image with
        // blank pixels, which would then be blended into the ring.
        const QRect bounds = highlight->BoundsRect() & surface.rect();
        if (bounds.isEmpty())
            continue;
        // The look a ring has under the mouse pointer, the one the sheet points with.
        const QImage lit =
            RingBlend::PrepareRingLooks(surface.copy(bounds), highlight->HighlightType()).HoverBitmap;
        // Drawn onto the surface at once, so a later ring that overlaps this one is blended over
        // it rather than over the bare photograph.
        painter.drawImage(bounds.topLeft(), lit);
    }
    return surface;
}

double Detail(const QImage& picture, const QRect& area) {
    const QRect inside = area & picture.rect();
    if (inside.isEmpty())
        return 0;
    std::vector<int> greys;
    greys.reserve(std::size_t(inside.width() * inside.height()));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            greys.push_back(qGray(picture.pixel(x, y)));
    // Greys 10, 10, 40 and 40 have the mean 25 and give 15.
    const double mean = std::accumulate(greys.begin(), greys.end(), 0.0) / double(greys.size());
    double spread = 0;
    for (const int grey : greys)
        spread += std::abs(grey - mean);
    return spread / double(greys.size());
}

} // namespace BoardPicture
