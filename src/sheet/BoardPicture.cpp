#include "sheet/BoardPicture.h"

#include "SetupCtrls/RingBlend.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"

#include <QPainter>

namespace BoardPicture {

QImage AtRest(const TBoardImage& board) {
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
        const QRect bounds = highlight->BoundsRect() & surface.rect();
        if (bounds.isEmpty())
            continue;
        QImage ring = surface.copy(bounds);
        RingBlend::DrawRing(ring, ring.width() - 1, ring.height() - 1, highlight->RestIntensity(),
                            highlight->RingColor(), false);
        painter.drawImage(bounds.topLeft(), ring);
    }
    return surface;
}

} // namespace BoardPicture
