#include "IconDrawing.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace BoardPhoto {
namespace {

// The icon is designed on a 32 x 32 grid; at 32 pixels it is drawn without antialiasing from a palette of
// sixteen colours.
const QList<QRgb>& IconPalette() {
    static const QList<QRgb> palette = {
        qRgba(0, 0, 0, 0),   qRgb(24, 94, 50),    qRgb(46, 124, 64),   qRgb(12, 52, 28),
        qRgb(214, 172, 82),  qRgb(248, 216, 136), qRgb(22, 22, 24),    qRgb(70, 70, 76),
        qRgb(226, 229, 232), qRgb(128, 132, 138), qRgb(232, 236, 226), qRgb(255, 255, 0),
        qRgb(190, 146, 64),  qRgb(118, 124, 72),  qRgb(200, 202, 200), qRgb(150, 170, 110),
    };
    return palette;
}

QColor IconColor(int index) {
    return QColor::fromRgba(IconPalette()[index]);
}

void PaintIcon(QPainter& p, double ringWidth) {
    p.setPen(Qt::NoPen);
    // Bracket with its folded top and the connector through it.
    p.fillRect(QRectF(1, 2, 6, 2), IconColor(8));
    p.fillRect(QRectF(4, 2, 2, 28), IconColor(8));
    p.fillRect(QRectF(5, 4, 1, 26), IconColor(9));
    p.fillRect(QRectF(1, 11, 3, 9), IconColor(9));
    p.fillRect(QRectF(2, 12, 1, 7), IconColor(6));
    // Board with its edge connector.
    p.fillRect(QRectF(6, 5, 25, 19), IconColor(3));
    p.fillRect(QRectF(7, 6, 23, 17), IconColor(1));
    p.fillRect(QRectF(11, 23, 17, 5), IconColor(13));
    for (int x = 12; x < 27; x += 2)
        p.fillRect(QRectF(x, 24, 1, 4), IconColor(4));
    // Tracks.
    p.fillRect(QRectF(17, 17, 1, 6), IconColor(2));
    p.fillRect(QRectF(20, 17, 1, 6), IconColor(2));
    p.fillRect(QRectF(23, 17, 1, 6), IconColor(2));
    p.fillRect(QRectF(8, 9, 7, 1), IconColor(2));
    // Controller chip with its leads.
    p.fillRect(QRectF(16, 8, 10, 1), IconColor(14));
    p.fillRect(QRectF(16, 17, 10, 1), IconColor(14));
    p.fillRect(QRectF(15, 9, 12, 8), IconColor(6));
    p.fillRect(QRectF(16, 10, 10, 6), IconColor(7));
    // The jumper: a capped pair of pins inside a yellow ring.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(IconColor(11), ringWidth));
    p.drawEllipse(QRectF(7.5, 9.5, 7, 11));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(9, 11, 4, 8), IconColor(6));
    p.fillRect(QRectF(10, 12, 2, 2), IconColor(7));
    p.fillRect(QRectF(10, 16, 2, 2), IconColor(7));
}

QImage PaintIconImage(int size, bool palette16) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, !palette16);
    p.scale(size / 32.0, size / 32.0);
    // Small antialiased sizes need a heavier ring to keep it visible.
    PaintIcon(p, palette16 ? 1.0 : std::max(1.0, 24.0 / size));
    p.end();
    if (palette16) {
        return image.convertToFormat(QImage::Format_Indexed8, IconPalette(),
                                     Qt::ThresholdDither | Qt::AvoidDither);
    }
    return image;
}

} // namespace

bool WriteIcons(const QDir& root) {
    bool ok =
        PaintIconImage(32, true).save(root.filePath(QStringLiteral("src/template/Settings.png")), "PNG");
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("packaging/icons/hicolor/%1x%1/apps").arg(size);
        ok = ok && root.mkpath(dir) &&
             PaintIconImage(size, false)
                 .save(root.filePath(dir + QStringLiteral("/settings-card.png")), "PNG");
    }
    return ok;
}

} // namespace BoardPhoto
