#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <stdexcept>

// Raised for picture data that cannot be shown.
class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JPEG picture, decoded once at its full size in 24-bit colour and drawn
// scaled by taking the nearest source pixel.
class TJPEGImage {
public:
    // Decodes stream; a corrupt, truncated or non-JPEG stream raises EInvalidGraphic.
    explicit TJPEGImage(const QByteArray& stream);

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& Image() const { return m_image; }
    const QByteArray& Stream() const { return m_stream; }

    // Draws the picture stretched onto place in target, a 32-bit RGB image,
    // but only the pixels inside clip. Nothing in between is kept: a paint
    // writes straight into its surface.
    void DrawStretched(QImage& target, const QRect& place, const QRect& clip) const;
    // The picture scaled to size, as a new image.
    QImage Scaled(const QSize& size) const;

private:
    QByteArray m_stream;
    QImage m_image;
};
