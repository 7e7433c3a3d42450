#pragma once

#include <QPainter>
#include <QPointF>
#include <QPolygonF>

#include <initializer_list>
#include <utility>
#include <vector>

namespace BoardPhoto {

// Joins the points with runs along the axes and 45-degree corners, the way board layout tools route tracks:
// between two points the track first runs straight along the larger offset, then diagonally.
QPolygonF TrackThrough(std::initializer_list<QPointF> points);

struct TTrack {
    QPolygonF Line;
    double Width;
};

// The tracks and vias of the card, painted under the solder mask.
class TCopper {
public:
    void Add(QPolygonF line, double width = 0.6) { m_tracks.push_back({std::move(line), width}); }
    void Via(QPointF center, double radius = 0.85) { m_vias.push_back({center, radius}); }

    void Paint(QPainter& p) const;

private:
    std::vector<TTrack> m_tracks;
    std::vector<std::pair<QPointF, double>> m_vias;
};

} // namespace BoardPhoto
