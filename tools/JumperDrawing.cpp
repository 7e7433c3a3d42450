/*
 * Places the card's jumper blocks and paints them. Sites are derived from the board geometry's
 * highlight rectangles, scaled into photograph coordinates, and each one carries its pin count,
 * direction and cap state. Painting turns a site into pin centres, and the header, the pins and
 * the cap are all laid out from those centres, so they stay aligned. Layers go from the board
 * upwards, since later shapes cover earlier ones.
 */
#include "JumperDrawing.h"

#include "PhotoDrawing.h"

#include <QPen>
#include <QRectF>

#include <vector>

namespace BoardPhoto {
namespace {

constexpr double PinPitch = 4.1;
constexpr double PinSize = 2.4;
constexpr double HeaderBreadth = 4.4;

TJumperSite SiteUnder(const TBoardGeometry& board, const QString& highlight, int pins, const QString& label,
                      bool capOn, bool capOnLeft) {
    const QRectF bounds = board.Highlight(highlight);
    // Scales each axis on its own from view units to photograph units, so the site follows the
    // highlight if the view size changes.
    const QPointF center(bounds.center().x() * PhotoWidth / board.ViewSize().width(),
                         bounds.center().y() * PhotoHeight / board.ViewSize().height());
    // A highlight taller than it is wide gives a vertical block; a square one counts as
    // horizontal.
    return {center, pins, bounds.height() > bounds.width(), label, capOn, capOnLeft};
}

// Sets only the brush, so the caller must have cleared the pen or both squares would be outlined.
void DrawHeaderPin(QPainter& p, QPointF center) {
    const QRectF post(center - QPointF(PinSize / 2, PinSize / 2), QSizeF(PinSize, PinSize));
    p.setBrush(DiagonalGradient(post, GoldLight, GoldDark.darker(115)));
    p.drawRect(post);
    // The chamfered tip of the square post.
    const QRectF tip = post.adjusted(0.6, 0.6, -0.6, -0.6);
    p.setBrush(DiagonalGradient(tip, GoldLight.lighter(112), GoldDark));
    p.drawRect(tip);
}

// Builds a rectangle around the line between two pin centres, with breadth across it and endMargin
// added at both ends. Pins 4.1 apart in a row, with breadth 4.4 and margin 2.2, give 8.5 by 4.4.
// The pins may come in either order because the span is normalized.
QRectF SpanRect(QPointF first, QPointF last, double breadth, double endMargin) {
    const QRectF span = QRectF(first, last).normalized();
    const bool vertical = span.width() < span.height();
    return vertical ? QRectF(span.center().x() - breadth / 2, span.top() - endMargin, breadth,
                             span.height() + 2 * endMargin)
                    : QRectF(span.left() - endMargin, span.center().y() - breadth / 2,
                             span.width() + 2 * endMargin, breadth);
}

void DrawShunt(QPainter& p, QPointF first, QPointF second) {
    // Slightly larger than the header, so it overhangs: over two pins it is 8.7 by 4.9 against 8.5
    // by 4.4.
    const QRectF cap = SpanRect(first, second, HeaderBreadth + 0.5, PinSize / 2 + 1.1);
    CastShadow(p, RoundedRect(cap, 0.7), 6.0);
    p.setBrush(DiagonalGradient(cap, QColor(92, 92, 98), QColor(10, 10, 12)));
    p.drawRoundedRect(cap, 0.7, 0.7);
    const QRectF top = cap.adjusted(0.55, 0.55, -0.55, -0.55);
    p.setBrush(DiagonalGradient(top, QColor(54, 54, 58), QColor(18, 18, 20)));
    p.drawRoundedRect(top, 0.5, 0.5);
    // The opening in the top of the cap over each pin.
    for (QPointF pin : {first, second}) {
        p.setBrush(QColor(6, 6, 8));
        p.drawRect(QRectF(pin - QPointF(0.65, 0.65), QSizeF(1.3, 1.3)));
    }
}

} // namespace

// The two sites labelled 485 differ in their cap: only the second has one. The three-pin clock
// site passes false for CapOn, yet it is still drawn with a cap, because DrawJumperBlock looks
// only at CapOnLeft there.
TJumperSites TJumperSites::OnBoard(const TBoardGeometry& board) {
    const QString protocol = QStringLiteral("485");
    return {SiteUnder(board, QStringLiteral("ProtocolHighlight1"), 2, protocol, false, false),
            SiteUnder(board, QStringLiteral("ProtocolHighlight2"), 2, protocol, true, false),
            SiteUnder(board, QStringLiteral("TermoutHighlight"), 2, QStringLiteral("TERMOUT"), true, false),
            SiteUnder(board, QStringLiteral("TerminHighlight"), 2, QStringLiteral("TERMIN"), true, false),
            SiteUnder(board, QStringLiteral("ClockHighlight"), 3, QString(), false, true)};
}

// Pins count from 0, left to right or top to bottom, and are centred on the site. Three pins get
// offsets of -4.1, 0 and 4.1; two get -2.05 and 2.05.
QPointF PinPosition(const TJumperSite& site, int pin) {
    const double offset = (pin - (site.Pins - 1) / 2.0) * PinPitch;
    return site.Vertical ? QPointF(site.Center.x(), site.Center.y() + offset)
                         : QPointF(site.Center.x() + offset, site.Center.y());
}

// Needs at least one pin, since front() and back() are taken from the list. The painter's pen and
// brush are changed and not restored.
void DrawJumperBlock(QPainter& p, const TJumperSite& site) {
    std::vector<QPointF> pins;
    for (int i = 0; i < site.Pins; ++i)
        pins.push_back(PinPosition(site, i));
    const QRectF base = SpanRect(pins.front(), pins.back(), HeaderBreadth, HeaderBreadth / 2);
    p.setPen(QPen(SilkColor, 0.45));
    p.setBrush(Qt::NoBrush);
    p.drawRect(base.adjusted(-0.9, -0.9, 0.9, 0.9));
    // The pen served only the printed outline; the filled shapes that follow are meant to have no
    // stroke.
    p.setPen(Qt::NoPen);
    CastShadow(p, RoundedRect(base, 0.3), 3.0);
    DrawMouldedBody(p, base, HeaderBlack, 0.3);
    // Notches between the pin positions of the moulded strip.
    for (std::size_t i = 1; i < pins.size(); ++i) {
        const QPointF between = (pins[i - 1] + pins[i]) / 2;
        p.setBrush(QColor(0, 0, 0));
        p.drawEllipse(between, 0.35, 0.35);
    }
    for (QPointF pin : pins)
        DrawHeaderPin(p, pin);
    // Two pins are bridged only when CapOn is set. Three pins always get a cap, over pins 0 and 1
    // or over 1 and 2; on a vertical block "left" means the upper pair. Other pin counts stay
    // bare.
    if (site.Pins == 2 && site.CapOn)
        DrawShunt(p, pins[0], pins[1]);
    else if (site.Pins == 3)
        DrawShunt(p, site.CapOnLeft ? pins[0] : pins[1], site.CapOnLeft ? pins[1] : pins[2]);
}

} // namespace BoardPhoto
