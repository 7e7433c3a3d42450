/*
 * Lays out a parent's controls again whenever it resizes, through an event filter on the parent.
 * Positions are computed from the geometry recorded by Anchor, not from the current one, so
 * rounding does not add up over many resizes.
 */
#include "platform/TAnchorKeeper.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

struct Span {
    int Start;
    int Length;
};

// One axis of an anchor rule: start edge, length and end edge distance as
// designed, laid out again for a parent of extent newExtent.
Span PlaceSpan(int start, int length, int extent, bool nearAnchor, bool farAnchor, int newExtent) {
    // With start 10, length 80 and extent 100 the far distance is 10. A new extent of 150
    // stretches the length to 130, and one of 15 would give -5, so it becomes 0.
    const int farDistance = extent - (start + length);
    if (nearAnchor && farAnchor)
        return {start, std::max(0, newExtent - start - farDistance)};
    if (nearAnchor)
        return {start, length};
    if (farAnchor)
        return {newExtent - farDistance - length, length};
    // Keeps the recorded position, as the division below needs a positive extent.
    if (extent <= 0)
        return {start, length};
    // Unanchored on this axis: the centre stays at the same fraction; halves
    // go to the even neighbour.
    const double center = (start + length / 2.0) * newExtent / extent;
    return {static_cast<int>(std::nearbyint(center - length / 2.0)), length};
}

} // namespace

TAnchorKeeper::TAnchorKeeper(QWidget* parent) : QObject(parent), m_parent(parent) {
    parent->installEventFilter(this);
}

TAnchorKeeper* TAnchorKeeper::Of(QWidget* parent) {
    // Direct children only, so that a keeper belonging to a nested widget is not taken for this
    // parent's.
    if (auto* keeper = parent->findChild<TAnchorKeeper*>(QString(), Qt::FindDirectChildrenOnly))
        return keeper;
    return new TAnchorKeeper(parent);
}

void TAnchorKeeper::Anchor(QWidget* control, TAnchors anchors, QSize parentSize) {
    // Also drops rules whose control has been destroyed, which the QPointer shows as null.
    std::erase_if(m_rules, [control](const Rule& rule) { return !rule.Control || rule.Control == control; });
    m_rules.push_back({control, anchors, control->geometry(), parentSize});
}

void TAnchorKeeper::Anchor(QWidget* control, TAnchors anchors) {
    Anchor(control, anchors, m_parent->size());
}

QRect TAnchorKeeper::Place(const QRect& origin, QSize originParent, TAnchors anchors, QSize parentSize) {
    const Span x = PlaceSpan(origin.x(), origin.width(), originParent.width(), anchors.testFlag(akLeft),
                             anchors.testFlag(akRight), parentSize.width());
    const Span y = PlaceSpan(origin.y(), origin.height(), originParent.height(), anchors.testFlag(akTop),
                             anchors.testFlag(akBottom), parentSize.height());
    return QRect(x.Start, y.Start, x.Length, y.Length);
}

void TAnchorKeeper::Realign(QSize parentSize) {
    for (const Rule& rule : m_rules)
        if (rule.Control)
            rule.Control->setGeometry(Place(rule.Origin, rule.OriginParent, rule.Anchors, parentSize));
}

// The parent already has its new size when the event arrives. The event is passed on, so the
// parent still handles it.
bool TAnchorKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_parent && event->type() == QEvent::Resize)
        Realign(m_parent->size());
    return QObject::eventFilter(watched, event);
}
