/*
 * Paints the card's parts in photograph pixels, using the colours and shading helpers of
 * PhotoDrawing. A part is typically built from the bottom up: tin pads or pins, a cast shadow over
 * them, bare leads, the body that hides their inner ends, and last the marks. What is drawn later
 * covers what came before, so the order of the calls decides what stays visible. The functions
 * share only the painter's state. Several fill shapes without setting a pen and rely on finding
 * Qt::NoPen, while the brush is overwritten and not restored.
 */
#include "PartDrawing.h"

#include "PhotoDrawing.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <random>

namespace BoardPhoto {
namespace {

// LeadTip gives the outer end of a lead, and the box runs from there back to the body's edge. The
// extra length is split between both ends and the extra width between both sides, so an enlarged
// box stays centred on its lead. With the body's left edge at 10, LeadLength 1.2 and extraLength
// 2, side 0 spans x from 7.8 to 11, while the bare lead spans 8.8 to 10.
QRectF LeadRect(const TPackage& pkg, int side, int index, double extraLength, double extraWidth) {
    const QPointF tip = pkg.LeadTip(side, index);
    const double length = pkg.LeadLength + extraLength;
    const double width = pkg.LeadWidth + extraWidth;
    switch (side) {
    case 0:
        return {tip.x() - extraLength / 2, tip.y() - width / 2, length, width};
    case 2:
        return {tip.x() - length + extraLength / 2, tip.y() - width / 2, length, width};
    case 1:
        return {tip.x() - width / 2, tip.y() - length + extraLength / 2, width, length};
    default:
        return {tip.x() - width / 2, tip.y() - extraLength / 2, width, length};
    }
}

// The rectangle with its top left corner cut off at 45 degrees.
QPainterPath WithBevelledCorner(const QRectF& rect, double corner) {
    // The path starts on the top edge just after the cut and ends on the left edge just below it,
    // so closing it draws the slanted side. The corner must not exceed the width or height, or the
    // cut runs past the opposite edge.
    QPainterPath path;
    path.moveTo(rect.left() + corner, rect.top());
    path.lineTo(rect.right(), rect.top());
    path.lineTo(rect.right(), rect.bottom());
    path.lineTo(rect.left(), rect.bottom());
    path.lineTo(rect.left(), rect.top() + corner);
    path.closeSubpath();
    return path;
}

} // namespace

// Two-sided and four-sided packages take the same path, because pkg.Sides() decides which rows
// exist. LeadRect serves twice, first enlarged for the solder pads and then without extras for the
// leads themselves.
void DrawPackage(QPainter& p, const TPackage& pkg, const QStringList& marking, double markHeight,
                 bool markingVertical) {
    // The pads must be finished before the shadow is cast, so that the shadow darkens them. The
    // leads follow it and stay bright.
    for (int side : pkg.Sides())
        for (int i = 0; i < pkg.PinsPerSide; ++i)
            DrawTinPad(p, LeadRect(pkg, side, i, 0.9, 0.35));
    CastShadow(p, RoundedRect(pkg.Body, 0.8), 2.2);
    for (int side : pkg.Sides()) {
        for (int i = 0; i < pkg.PinsPerSide; ++i) {
            const QRectF lead = LeadRect(pkg, side, i, 0.0, 0.0);
            p.setBrush(DiagonalGradient(lead, SteelLight, SteelDark));
            p.drawRect(lead);
        }
    }
    // The body comes after the leads; it also switches the pen off, which the dimple and later
    // shapes depend on.
    DrawMouldedBody(p, pkg.Body, ChipColor);
    // Pin 1 is marked by a round dimple in its corner.
    const double dimple = std::min(pkg.Body.width(), pkg.Body.height()) * 0.07 + 0.5;
    // The centre lies two radii in from both edges, which leaves one radius of plain body around
    // the dimple. A body of 10 by 20 gives a radius of 1.2 and a centre 2.4 from the left and top
    // edges.
    const QPointF dimpleCenter = pkg.Body.topLeft() + QPointF(dimple * 2.0, dimple * 2.0);
    QRadialGradient hollow(dimpleCenter, dimple);
    hollow.setColorAt(0, ChipColor.darker(140));
    hollow.setColorAt(0.8, ChipColor.darker(115));
    hollow.setColorAt(1, ChipColor.lighter(150));
    p.setBrush(hollow);
    p.drawEllipse(dimpleCenter, dimple, dimple);
    // Lines are spaced by 1.75 times the capital height and the block is centred on the body. Two
    // lines of height 2 are 3.5 apart and sit 1.75 to either side of the centre; an empty list
    // draws nothing.
    const double lineGap = markHeight * 1.75;
    const double firstLine = -(marking.size() - 1) * lineGap / 2;
    for (int i = 0; i < marking.size(); ++i) {
        const QPointF offset =
            markingVertical ? QPointF(-(firstLine + i * lineGap), 0) : QPointF(0, firstLine + i * lineGap);
        DrawText(p, marking[i], pkg.Body.center() + offset + QPointF(0, 0.6), markHeight, ChipMarkColor,
                 TAlign::Center, markingVertical ? -90 : 0, false);
    }
}

// Reuses TPackage only for the lead positions, with leads 1.2 long and 1.1 wide on four sides. The
// body is drawn here rather than by DrawMouldedBody because of its cut corner.
void DrawPlcc(QPainter& p, const QRectF& body, int pinsPerSide, double pitch, const QStringList& marking) {
    const TPackage pkg{body, pinsPerSide, pitch, 1.2, 1.1, true, false};
    // The extras make each pad 3.2 by 1.6, reaching 1.0 beyond the lead's tip and 1.0 under the
    // body.
    for (int side : pkg.Sides())
        for (int i = 0; i < pinsPerSide; ++i)
            DrawTinPad(p, LeadRect(pkg, side, i, 2.0, 0.5));
    CastShadow(p, RoundedRect(body, 0.8), 3.0);
    for (int side : pkg.Sides()) {
        for (int i = 0; i < pinsPerSide; ++i) {
            const QRectF lead = LeadRect(pkg, side, i, 0.0, 0.0);
            p.setBrush(DiagonalGradient(lead, SteelLight, SteelDark));
            p.drawRect(lead);
        }
    }
    // The body tapers: a lit bevel around a smaller top face with one bevelled corner.
    const double corner = 2.8;
    // The outer shape has a strong contrast from light to dark and the inset face a weak one, so
    // the 1.6 wide border between them reads as a slope.
    p.setBrush(DiagonalGradient(body, ChipColor.lighter(190), ChipColor.darker(130)));
    p.drawPath(WithBevelledCorner(body, corner));
    const QRectF top = body.adjusted(1.6, 1.6, -1.6, -1.6);
    p.setBrush(DiagonalGradient(top, ChipColor.lighter(125), ChipColor.darker(105)));
    // The face uses the same cut as the body, so the slanted edges run parallel.
    p.drawPath(WithBevelledCorner(top, corner));
    p.setBrush(ChipColor.darker(125));
    // The pin 1 dot sits at the middle of the top edge, where this kind of carrier has its first
    // pin, not in a corner.
    p.drawEllipse(QPointF(body.center().x(), body.top() + 5.0), 1.1, 1.1);
    // The lines start at a fixed height and step down by 5, at -3.5, 1.5, 6.5 and so on, so the
    // block is not recentred for the number of lines. Only the first is bold.
    for (int i = 0; i < marking.size(); ++i) {
        DrawText(p, marking[i], body.center() + QPointF(0, -3.5 + i * 5.0), 2.9, ChipMarkColor,
                 TAlign::Center, 0, i == 0);
    }
}

// The common base of the two-ended parts. length runs along the axis between the metal ends and
// breadth across it, whichever way the part is turned.
void DrawChipComponent(QPainter& p, QPointF center, bool vertical, const QColor& bodyColor, double length,
                       double breadth) {
    const QSizeF size = vertical ? QSizeF(breadth, length) : QSizeF(length, breadth);
    const QRectF body(center - QPointF(size.width() / 2, size.height() / 2), size);
    // Each metal end takes 22 percent of the length, which is 1.1 for the default length of 5.
    const double end = length * 0.22;
    const QRectF padA = vertical ? QRectF(body.left() - 0.4, body.top() - 0.6, breadth + 0.8, end + 0.9)
                                 : QRectF(body.left() - 0.6, body.top() - 0.4, end + 0.9, breadth + 0.8);
    // The shift makes the second pad mirror the first. For a lying part of length 5 the first pad
    // runs from -0.6 to 1.4 along the body and the second, moved by 4.2, from 3.6 to 5.6, so both
    // stick out by 0.6.
    const QRectF padB =
        vertical ? padA.translated(0, length - end + 0.3) : padA.translated(length - end + 0.3, 0);
    DrawTinPad(p, padA);
    DrawTinPad(p, padB);
    CastShadow(p, RoundedRect(body, 0.3), 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(DiagonalGradient(body, bodyColor.lighter(125), bodyColor.darker(115)));
    p.drawRoundedRect(body, 0.3, 0.3);
    // The metal ends are painted over the finished body, so the body colour remains only between
    // them.
    const QRectF endA = vertical ? QRectF(body.left(), body.top(), breadth, end)
                                 : QRectF(body.left(), body.top(), end, breadth);
    const QRectF endB = vertical ? endA.translated(0, length - end) : endA.translated(length - end, 0);
    for (const QRectF& e : {endA, endB}) {
        p.setBrush(DiagonalGradient(e, SteelLight, SteelDark));
        p.drawRoundedRect(e, 0.25, 0.25);
    }
}

// The reference designator beside a small part: above a lying part, to the right of an upright one.
void DrawDesignator(QPainter& p, const QString& name, QPointF center, bool vertical) {
    // The offsets suit the default chip size. Half the breadth plus the pad margin is 1.85, so a
    // name starting at 3.0, or one 2 high centred 3.9 above, clears the pads by about 1. Larger
    // parts place their own names.
    if (vertical)
        DrawText(p, name, center + QPointF(3.0, 0), 2.0, SilkColor, TAlign::Left, 0, false);
    else
        DrawText(p, name, center + QPointF(0, -3.9), 2.0, SilkColor, TAlign::Center, 0, false);
}

// Differs from a resistor only in the body colour; both keep the default size that DrawDesignator
// expects.
void DrawCeramicCap(QPainter& p, QPointF center, bool vertical, const QString& name) {
    DrawChipComponent(p, center, vertical, QColor(170, 128, 88));
    DrawDesignator(p, name, center, vertical);
}

void DrawResistor(QPainter& p, QPointF center, bool vertical, const QString& name) {
    DrawChipComponent(p, center, vertical, QColor(30, 30, 30));
    DrawDesignator(p, name, center, vertical);
}

// A small transistor: three leads, one on one side and two on the other.
void DrawTransistor(QPainter& p, QPointF center, const QString& name) {
    const QRectF body(center - QPointF(3.6, 1.8), QSizeF(7.2, 3.6));
    // Each lead is 2.2 long but shows only 2.0, because 0.2 reaches under the body, which is
    // painted later and so leaves no gap at the joint.
    const QRectF leads[] = {QRectF(center.x() - 0.7, body.top() - 2.0, 1.4, 2.2),
                            QRectF(center.x() - 3.1, body.bottom() - 0.2, 1.4, 2.2),
                            QRectF(center.x() + 1.7, body.bottom() - 0.2, 1.4, 2.2)};
    for (const QRectF& lead : leads)
        DrawTinPad(p, lead.adjusted(-0.5, -0.4, 0.5, 0.4));
    CastShadow(p, RoundedRect(body, 0.3), 1.6);
    for (const QRectF& lead : leads) {
        p.setBrush(DiagonalGradient(lead, SteelLight, SteelDark));
        p.drawRect(lead);
    }
    DrawMouldedBody(p, body, ChipColor, 0.3);
    DrawText(p, name, center + QPointF(5.0, 0), 2.0, SilkColor, TAlign::Left, 0, false);
}

// A surge suppressor in a moulded package, its cathode marked by a grey band.
void DrawDiode(QPainter& p, QPointF center, bool vertical, const QString& name) {
    // These sizes go to DrawChipComponent and are used again below for the body, so both must be
    // computed from the same constants.
    constexpr double Length = 10.0;
    constexpr double Breadth = 5.6;
    DrawChipComponent(p, center, vertical, QColor(44, 44, 46), Length, Breadth);
    const QRectF body = vertical ? QRectF(center.x() - Breadth / 2, center.y() - Length / 2, Breadth, Length)
                                 : QRectF(center.x() - Length / 2, center.y() - Breadth / 2, Length, Breadth);
    DrawMouldedBody(p, body.adjusted(Length * 0.12, 0, -Length * 0.12, 0), QColor(44, 44, 46), 0.3);
    // The band lies 2.2 from the left end of a lying part or from the top end of an upright one,
    // so the cathode faces left or up.
    p.setBrush(QColor(150, 150, 146));
    p.drawRect(vertical ? QRectF(body.left() + 0.5, body.top() + 2.2, Breadth - 1, 1.1)
                        : QRectF(body.left() + 2.2, body.top() + 0.5, 1.1, Breadth - 1));
    DrawText(p, name, center + (vertical ? QPointF(4.4, 0) : QPointF(0, -4.8)), 2.0, SilkColor,
             vertical ? TAlign::Left : TAlign::Center, 0, false);
}

void DrawTantalum(QPainter& p, QPointF center, bool vertical) {
    constexpr double Length = 8.0;
    constexpr double Breadth = 4.6;
    DrawChipComponent(p, center, vertical, QColor(222, 176, 42), Length, Breadth);
    // The metal end is 0.22 * 8 = 1.76 long, so a band starting at 1.8 follows directly after it
    // on the left or top end.
    const QRectF band = vertical
                            ? QRectF(center.x() - Breadth / 2, center.y() - Length / 2 + 1.8, Breadth, 1.2)
                            : QRectF(center.x() - Length / 2 + 1.8, center.y() - Breadth / 2, 1.2, Breadth);
    p.setBrush(QColor(120, 72, 22));
    p.drawRect(band);
}

// An aluminium electrolytic capacitor seen from above: the sleeve rolled over the rim of the can, with a
// light stripe on the negative side, around the bare top with its scored vent.
void DrawElectrolytic(QPainter& p, QPointF center, double radius, double stripeAngle) {
    // Built as stacked discs: the sleeve, the stripe as a pie slice, a dark ring and the metal
    // top. Each smaller disc hides the middle of what lies below.
    QPainterPath can;
    can.addEllipse(center, radius, radius);
    CastShadow(p, can, 9.0);
    p.setPen(Qt::NoPen);
    // The highlight is moved to the upper left. The farthest rim point is then about 1.64 radii
    // away, so the 1.7 gradient radius still shades the whole disc.
    QRadialGradient sleeve(center - QPointF(radius * 0.45, radius * 0.45), radius * 1.7);
    sleeve.setColorAt(0, QColor(74, 84, 140));
    sleeve.setColorAt(0.5, QColor(34, 40, 86));
    sleeve.setColorAt(1, QColor(10, 12, 30));
    p.setBrush(sleeve);
    p.drawEllipse(center, radius, radius);
    const QRectF bounds(center - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    // The stripe repeats the sleeve's gradient geometry with lighter colours, so the light falls
    // on both from the same side.
    QRadialGradient stripe(center - QPointF(radius * 0.45, radius * 0.45), radius * 1.7);
    stripe.setColorAt(0, QColor(200, 206, 226));
    stripe.setColorAt(1, QColor(90, 96, 120));
    p.setBrush(stripe);
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // stripe therefore begins at stripeAngle and spans 46 degrees, with its middle at stripeAngle
    // + 23.
    p.drawPie(bounds, int(stripeAngle * 16), 46 * 16);
    // The slice reaches the centre, but the discs above leave only its outer part visible. With a
    // radius of 10 the top is 7.2 and the dark ring ends at 7.7, so the stripe shows from 7.7 to
    // 10.
    const double top = radius * 0.72;
    p.setBrush(QColor(16, 18, 36));
    p.drawEllipse(center, top + 0.5, top + 0.5);
    QRadialGradient metal(center - QPointF(top * 0.4, top * 0.4), top * 1.5);
    metal.setColorAt(0, QColor(214, 216, 220));
    metal.setColorAt(0.55, QColor(168, 172, 178));
    metal.setColorAt(1, QColor(112, 116, 124));
    p.setBrush(metal);
    p.drawEllipse(center, top, top);
    // The vent is scored as a K: three grooves meeting at the middle.
    p.setPen(QPen(QColor(96, 100, 108), 0.5, Qt::SolidLine, Qt::RoundCap));
    // The sine is negated because y grows downwards: 90 degrees points up, 210 to the lower left
    // and 330 to the lower right.
    for (double angle : {90.0, 210.0, 330.0}) {
        const double radians = qDegreesToRadians(angle);
        p.drawLine(center, center + QPointF(std::cos(radians), -std::sin(radians)) * top * 0.75);
    }
    // The grooves needed a visible pen; left on, it would outline the shapes of parts drawn next.
    p.setPen(Qt::NoPen);
}

// A single-in-line resistor network lying over its row of pins.
void DrawResistorPack(QPainter& p, QPointF firstPin, int pins, bool vertical, const QString& marking) {
    constexpr double Pitch = 6.4;
    const QPointF step = vertical ? QPointF(0, Pitch) : QPointF(Pitch, 0);
    for (int i = 0; i < pins; ++i) {
        const QPointF pin = firstPin + step * i;
        p.setBrush(TinColor.darker(110));
        p.drawEllipse(pin, 1.6, 1.6);
    }
    // The body reaches 2.2 beyond the centres of the first and last pins. Eight pins give 7 * 6.4
    // + 4.4 = 49.2. At least one pin is needed, since zero would make the length negative.
    const double length = (pins - 1) * Pitch + 4.4;
    const double breadth = 3.6;
    // Dividing by 2.0 keeps the half step of an even pin count: eight pins put the middle 3.5
    // steps, or 22.4, from the first.
    const QPointF middle = firstPin + step * ((pins - 1) / 2.0);
    const QRectF body = vertical ? QRectF(middle.x() - breadth / 2, middle.y() - length / 2, breadth, length)
                                 : QRectF(middle.x() - length / 2, middle.y() - breadth / 2, length, breadth);
    CastShadow(p, RoundedRect(body, 1.2), 7.0);
    DrawMouldedBody(p, body, QColor(206, 170, 70), 1.3);
    // The dot marks the end of the first pin, left or top.
    const QPointF dot =
        vertical ? QPointF(middle.x(), body.top() + 1.6) : QPointF(body.left() + 1.6, middle.y());
    p.setBrush(QColor(60, 40, 10));
    p.drawEllipse(dot, 0.55, 0.55);
    // On an upright pack the text reads downwards, starting from the end with the dot.
    DrawText(p, marking, middle, 1.9, QColor(50, 36, 12), TAlign::Center, vertical ? 90 : 0, false);
}

// Does not set the pen itself, so the painter must arrive with Qt::NoPen or the can gets an
// outline.
void DrawOscillator(QPainter& p, const QRectF& can) {
    for (const QPointF& corner : {can.topLeft() + QPointF(3, 3), can.topRight() + QPointF(-3, 3),
                                  can.bottomLeft() + QPointF(3, -3), can.bottomRight() + QPointF(-3, -3)}) {
        p.setBrush(TinColor);
        p.drawEllipse(corner, 2.4, 2.4);
    }
    CastShadow(p, RoundedRect(can, 3), 6.0);
    p.setBrush(DiagonalGradient(can, QColor(238, 240, 242), QColor(120, 124, 130)));
    p.drawRoundedRect(can, 3, 3);
    // The inset of 1.4 leaves the stronger gradient of the can visible as a bright and dark rim
    // around the flatter face.
    const QRectF face = can.adjusted(1.4, 1.4, -1.4, -1.4);
    QLinearGradient brushed(face.topLeft(), face.bottomRight());
    brushed.setColorAt(0, QColor(212, 215, 218));
    brushed.setColorAt(0.5, QColor(192, 195, 199));
    brushed.setColorAt(1, QColor(164, 167, 172));
    p.setBrush(brushed);
    p.drawRoundedRect(face, 2.2, 2.2);
    p.setBrush(QColor(90, 92, 96));
    p.drawEllipse(can.bottomLeft() + QPointF(4.2, -4.2), 0.9, 0.9);
    const QColor ink(64, 66, 72);
    DrawText(p, QStringLiteral("KXO-7"), can.center() + QPointF(0, -6), 3.0, ink);
    DrawText(p, QStringLiteral("14.7456"), can.center(), 3.4, ink);
    DrawText(p, QStringLiteral("MHz 0212"), can.center() + QPointF(0, 6), 2.6, ink, TAlign::Center, 0, false);
}

void DrawConverter(QPainter& p, const QRectF& body) {
    // Seven pins at a fixed pitch of 7.6 begin 4 from the left, so the last is at 49.6 and the
    // body must be wider than that. Their centres lie 2 below the body, which leaves them visible.
    for (int i = 0; i < 7; ++i) {
        p.setBrush(TinColor.darker(110));
        p.drawEllipse(QPointF(body.left() + 4 + i * 7.6, body.bottom() + 2), 1.5, 1.5);
    }
    // The large height moves the shadow 3 right and 4.5 down, across the row of pins, so it has to
    // come after them.
    CastShadow(p, RoundedRect(body, 1), 10.0);
    DrawMouldedBody(p, body, QColor(26, 26, 28), 1.0);
    DrawText(p, QStringLiteral("DC/DC  ISO"), body.center() + QPointF(0, -3.3), 3.4, QColor(226, 226, 218));
    DrawText(p, QStringLiteral("5V / 5V  1W"), body.center() + QPointF(0, 3.3), 2.8, QColor(226, 226, 218),
             TAlign::Center, 0, false);
}

// A regulator in a three-lead package with its wide tab soldered to a copper area.
void DrawRegulator(QPainter& p, const QRectF& body) {
    const QRectF tabPad(body.left() + 2, body.top() - 6.5, body.width() - 4, 5.5);
    DrawTinPad(p, tabPad);
    // Each pad is 0.3 wider than its lead on both sides and reaches 1.4 past the lead's end.
    for (int i = 0; i < 3; ++i)
        DrawTinPad(p, QRectF(body.left() + 2.2 + i * 5.2, body.bottom() + 0.4, 2.2, 4.2));
    CastShadow(p, RoundedRect(body, 0.4), 2.5);
    p.setBrush(DiagonalGradient(tabPad, SteelLight, SteelDark));
    // The pad ends 1 above the body, but the tab is extended by 2 at the bottom and so runs 1
    // under it. The body painted later covers that overlap and the tab appears to come out of it.
    p.drawRect(tabPad.adjusted(1, 0.5, -1, 2));
    for (int i = 0; i < 3; ++i) {
        const QRectF lead(body.left() + 2.5 + i * 5.2, body.bottom(), 1.6, 3.2);
        p.setBrush(DiagonalGradient(lead, SteelLight, SteelDark));
        p.drawRect(lead);
    }
    DrawMouldedBody(p, body, ChipColor, 0.4);
    DrawText(p, QStringLiteral("LR33"), body.center(), 2.2, ChipMarkColor, TAlign::Center, 0, false);
}

void DrawSerialLabel(QPainter& p, const QRectF& label) {
    CastShadow(p, RoundedRect(label, 0.6), 0.8);
    p.setBrush(QColor(240, 240, 232));
    p.drawRoundedRect(label, 0.6, 0.6);
    // The bars are decoration and do not encode the printed number. The fixed seed repeats the
    // same pattern on each run, and taking remainders avoids the library distributions, whose
    // results may differ between implementations.
    std::mt19937 bars(42);
    double x = label.left() + 3;
    p.setBrush(QColor(24, 24, 24));
    // Bars are 0.35, 0.7 or 1.05 wide and gaps 0.35, 0.65 or 0.95, so x advances by at least 0.7
    // and the loop ends. A bar may begin just before the limit and run up to 1.05 past it, still
    // inside the 3 wide margin.
    while (x < label.right() - 3) {
        const double width = 0.35 + (bars() % 3) * 0.35;
        // Bars end 5 above the lower edge, which leaves room for the number. The label must be
        // higher than 7.
        p.drawRect(QRectF(x, label.top() + 2, width, label.height() - 7));
        x += width + 0.35 + (bars() % 3) * 0.3;
    }
    DrawText(p, QStringLiteral("S/N 0214-03177"), QPointF(label.center().x(), label.bottom() - 2.4), 2.0,
             QColor(24, 24, 24), TAlign::Center, 0, false);
}

} // namespace BoardPhoto
