/*
 * Chooses a centre for each ring's disc in a single pass over the rings. Each ring offers eight
 * candidate places, Fits() drops those that break a spacing rule, and the caller's clutter measure
 * picks among the rest. Discs already placed are never moved, so the order of the rings affects
 * the result: later ones must work around earlier ones.
 */
#include "sheet/CalloutPlaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CalloutPlaces {

namespace {

// The places tried around a ring, by preference: beside it first, where a
// reader's eye goes along the row of jumpers, then above and below, then
// the corners.
QList<QPoint> Candidates(const QRect& ring, int radius, int gap) {
    // Measured from the ring's edge to the disc's centre: radius 10 and gap 4 give 14.
    const int away = radius + gap;
    // A corner disc touches the ring's corner region at the same gap.
    const int diagonal = int(std::lround(away / std::sqrt(2.0)));
    // The order of this list matters: Place() settles ties by it and falls back on its first
    // entry.
    const QPoint centre = ring.center();
    return {
        {ring.right() + away, centre.y()},
        {ring.left() - away, centre.y()},
        {centre.x(), ring.top() - away},
        {centre.x(), ring.bottom() + away},
        {ring.right() + diagonal, ring.top() - diagonal},
        {ring.left() - diagonal, ring.top() - diagonal},
        {ring.right() + diagonal, ring.bottom() + diagonal},
        {ring.left() - diagonal, ring.bottom() + diagonal},
    };
}

bool InsideArea(const QPoint& centre, int radius, const QRect& area) {
    // Shrinking the area by the radius on each side lets a test of the centre alone stand for the
    // whole disc.
    return area.adjusted(radius, radius, -radius, -radius).contains(centre);
}

bool Fits(const QPoint& centre, std::size_t own, const std::vector<TSheetRing>& rings,
          const QList<QPoint>& placed, const QRect& area, int radius, int gap) {
    if (!InsideArea(centre, radius, area))
        return false;
    const double ownDistance = Distance(centre, rings[own].Bounds);
    // The ring's own bounds are tested too. With radius 10 and gap 4 the limit is 12, which leaves
    // room for the rounding of the corner places, nominally 14 away.
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const double distance = Distance(centre, rings[i].Bounds);
        // Clear of every ring by at least half the gap.
        if (distance < radius + gap / 2.0)
            return false;
        // An equal distance is refused as well, since the disc could then belong to either ring.
        // Rings sharing a number are exempt, as confusing them does no harm.
        if (rings[i].Number != rings[own].Number && distance <= ownDistance)
            return false;
    }
    // Centres must be two radii and half a gap apart: 22 for radius 10 and gap 4.
    for (const QPoint& other : placed)
        if (std::hypot(centre.x() - other.x(), centre.y() - other.y()) < 2 * radius + gap / 2.0)
            return false;
    return true;
}

} // namespace

double Distance(const QPoint& point, const QRect& rect) {
    // Zero while the point lies within the rectangle's span on this axis. For left 10 and right
    // 19, x = 25 gives max(-15, 0, 6) = 6.
    const int dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const int dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

QList<QPoint> Place(const std::vector<TSheetRing>& rings, const QRect& area, int diameter, int gap,
                    const TClutter& clutter) {
    const int radius = diameter / 2;
    QList<QPoint> placed;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const QList<QPoint> candidates = Candidates(rings[i].Bounds, radius, gap);
        // Stays in force when no candidate fits, so this place may break the spacing rules.
        QPoint best = candidates.first();
        double leastClutter = std::numeric_limits<double>::infinity();
        for (const QPoint& centre : candidates) {
            if (!Fits(centre, i, rings, placed, area, radius, gap))
                continue;
            const double hidden =
                clutter ? clutter(QRect(centre - QPoint(radius, radius), QSize(diameter, diameter))) : 0;
            // Strictly less, so the earlier candidate keeps a tie; without a clutter function
            // every place counts 0 and the first that fits wins.
            if (hidden < leastClutter) {
                leastClutter = hidden;
                best = centre;
            }
        }
        // One entry for each ring, fallback included, keeps the result's indices in step with
        // rings.
        placed << best;
    }
    return placed;
}

} // namespace CalloutPlaces
