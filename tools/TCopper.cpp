/*
 * Collects tracks and vias and paints them in layers. TrackThrough turns a few points into a bent
 * line, which can be stored with Add; Paint then draws the stored items without changing them.
 */
#include "TCopper.h"

#include "PhotoDrawing.h"

#include <QPen>

#include <cmath>

namespace BoardPhoto {

QPolygonF TrackThrough(std::initializer_list<QPointF> points) {
    QPolygonF line;
    for (const QPointF point : points) {
        if (!line.isEmpty()) {
            const QPointF from = line.last();
            const double dx = point.x() - from.x();
            const double dy = point.y() - from.y();
            const double straight = std::abs(std::abs(dx) - std::abs(dy));
            // A corner is needed only if the run is neither along an axis nor already diagonal.
            // From (0,0) to (10,4) the straight part is 6, so the corner is (6,0) and the rest is
            // diagonal.
            if (straight > 0.01 && std::abs(dx) > 0.01 && std::abs(dy) > 0.01) {
                line << (std::abs(dx) > std::abs(dy)
                             ? QPointF(from.x() + std::copysign(straight, dx), from.y())
                             : QPointF(from.x(), from.y() + std::copysign(straight, dy)));
            }
        }
        line << point;
    }
    return line;
}

void TCopper::Paint(QPainter& p) const {
    // The mask lies thinner on the edges of the copper, which catch the light.
    for (const TTrack& t : m_tracks) {
        p.setPen(
            QPen(CopperUnderMask.darker(112), t.Width + 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(t.Line);
    }
    // A second pass over the tracks keeps the darker edge of one from cutting across another where
    // they meet.
    for (const TTrack& t : m_tracks) {
        p.setPen(QPen(CopperUnderMask, t.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(t.Line);
    }
    p.setPen(Qt::NoPen);
    // Vias come last so that tracks do not cover their holes.
    for (const auto& [center, radius] : m_vias) {
        p.setBrush(CopperUnderMask.lighter(112));
        p.drawEllipse(center, radius, radius);
        p.setBrush(HoleShadow);
        p.drawEllipse(center, radius * 0.42, radius * 0.42);
    }
}

} // namespace BoardPhoto
