#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

// A PDF file as poppler's tools read it. Every function throws
// std::runtime_error when a tool fails.
namespace PdfFile {

// The text, laid out as on the page.
QString Text(const QString& path);

int Pages(const QString& path);

// The first page's size in points, as it is shown: a landscape page is wider
// than high.
QSizeF PageSize(const QString& path);

// One word of the first page and where it stands, in points from the page's
// top left corner.
struct TWord {
    QString Text;
    QRectF Box;
};
QList<TWord> Words(const QString& path);

// An image that the file embeds, as pdfimages lists it: its size in its own
// pixels and its encoding ("image" for Flate, "jpeg" for DCT, ...).
struct TImage {
    QSize Size;
    QString Encoding;
};
QList<TImage> Images(const QString& path);

// The first page rendered at dpi, in 32-bit colour; folder takes the file.
QImage Rendered(const QString& path, int dpi, const QString& folder);

} // namespace PdfFile
