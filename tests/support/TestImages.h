#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRgb>

// A JPEG stream of image, for tests that need a picture of known size.
QByteArray JpegOf(const QImage& image, int quality = 95);
// A JPEG stream of a width x height image in four coloured quadrants.
QByteArray QuadrantJpeg(int width, int height);

// The colour of a pixel, opaque: screenshots and decoded photographs are
// compared by colour alone, whatever their formats say of alpha.
QRgb Rgb(const QImage& image, int x, int y);
QRgb Rgb(const QImage& image, QPoint at);
