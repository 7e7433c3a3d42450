/*
 * Builds JPEG streams in memory through QBuffer and reads single pixels back with alpha forced to
 * 255.
 */
#include "TestImages.h"

#include <QBuffer>
#include <QPainter>

QByteArray JpegOf(const QImage& image, int quality) {
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return stream;
}

QByteArray QuadrantJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    // Right and lower quadrants take the remainder of an odd size, so no pixel of the
    // uninitialised image stays unpainted: width 5 splits into 2 and 3.
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return JpegOf(image);
}

QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

QRgb Rgb(const QImage& image, QPoint at) {
    return Rgb(image, at.x(), at.y());
}
