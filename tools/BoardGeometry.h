#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace BoardPhoto {

// The board image of the main window as its form description lays it out: its size, to which the program
// stretches the photograph, and where each highlight lies on it, in the board image's own pixels.
class TBoardGeometry {
public:
    struct THighlightPlace {
        QString Name;
        QRectF Bounds;
    };

    // Reads the form description at formFile; throws std::runtime_error when it cannot be read or has no
    // board image.
    static TBoardGeometry Read(const QString& formFile);

    QSizeF ViewSize() const { return m_viewSize; }
    // The rectangle of the highlight of that name; throws std::runtime_error when the board has none.
    QRectF Highlight(const QString& name) const;
    // Every highlight of the board image, in the order of the form description.
    const std::vector<THighlightPlace>& Highlights() const { return m_highlights; }

private:
    QSizeF m_viewSize;
    std::vector<THighlightPlace> m_highlights;
};

} // namespace BoardPhoto
