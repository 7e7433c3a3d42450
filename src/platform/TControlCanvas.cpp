/*
 * Copies pixels between a shared surface and one control's rectangle, row by row as 32-bit values.
 * Grab reads the rectangle into a new image and Draw writes an image over it. Both first cut the
 * rectangle to the surface, since the raw row pointers check no bounds.
 */
#include "platform/TControlCanvas.h"

#include <cstring>

TControlCanvas::TControlCanvas(QImage& surface, const QRect& bounds) : m_surface(surface), m_bounds(bounds) {}

QImage TControlCanvas::Grab() const {
    QImage block(m_bounds.size(), QImage::Format_RGB32);
    block.fill(0xFF000000);
    const QRect visible = m_bounds & m_surface.rect();
    if (visible.isEmpty())
        return block;
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(m_surface.constScanLine(y)) + visible.left();
        // With bounds starting at x = -3, visible starts at 0 and the copy lands at column 3 of
        // the block.
        auto* target =
            reinterpret_cast<QRgb*>(block.scanLine(y - m_bounds.top())) + (visible.left() - m_bounds.left());
        std::memcpy(target, source, sizeof(QRgb) * visible.width());
    }
    return block;
}

void TControlCanvas::Draw(const QImage& image) {
    const QRect placed(m_bounds.topLeft(), image.size());
    // A larger image is cut at the control's bounds; a smaller one leaves the rest of the surface
    // as it was.
    const QRect visible = placed & m_bounds & m_surface.rect();
    if (visible.isEmpty())
        return;
    const QImage source =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype surfaceStride = m_surface.bytesPerLine();
    const uchar* sourceRow = source.constBits() + (visible.top() - placed.top()) * sourceStride +
                             (visible.left() - placed.left()) * qsizetype(sizeof(QRgb));
    // If source shares its pixels with the surface, bits() gives the surface its own copy first,
    // so the rows cannot overlap, as __restrict promises below.
    uchar* surfaceRow =
        m_surface.bits() + visible.top() * surfaceStride + visible.left() * qsizetype(sizeof(QRgb));
    for (int rows = visible.height(); rows > 0;
         --rows, sourceRow += sourceStride, surfaceRow += surfaceStride) {
        const auto* __restrict from = reinterpret_cast<const QRgb*>(sourceRow);
        auto* __restrict to = reinterpret_cast<QRgb*>(surfaceRow);
        // The fourth byte of a control's pixels means nothing; the surface keeps it opaque.
        for (int x = 0; x < visible.width(); ++x)
            to[x] = from[x] | 0xFF000000u;
    }
}
