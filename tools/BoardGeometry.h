#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>

namespace BoardPhoto {

// The board image of the main window as its form description lays it out: its size, to which the program
// stretches the photograph, and where each highlight lies on it, in the board image's own pixels.
class TBoardGeometry {
public:
    // Reads the form description at formFile; throws std::runtime_error when it cannot be read or has no
    // board image.
    static TBoardGeometry Read(const QString& formFile);

    QSizeF ViewSize() const { return m_viewSize; }
    // The rectangle of the highlight of that name; throws std::runtime_error when the board has none.
    QRectF Highlight(const QString& name) const;

private:
    QSizeF m_viewSize;
    std::map<QString, QRectF> m_highlights;
};

} // namespace BoardPhoto
