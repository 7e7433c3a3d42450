#pragma once

#include <QByteArray>
#include <QImage>

// A JPEG stream of image, for tests that need a picture of known size.
QByteArray JpegOf(const QImage& image, int quality = 95);
// A JPEG stream of a width x height image in four coloured quadrants.
QByteArray QuadrantJpeg(int width, int height);
