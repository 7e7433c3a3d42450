// Draws the photograph of the serial card that the main window shows, and the program's icon.
//
// No photograph of the card exists, so this program paints one: the card seen from above, with its bracket
// and connector, chips, crystal oscillator, passives, copper and edge fingers, and the jumper blocks exactly
// where the highlights of the main window lie. It paints at four times the final size and scales down
// smoothly, adds a little light fall-off and sensor noise, and encodes the result with libjpeg at the quality
// whose stream comes closest to the size the form description declares.
//
// Usage: MakeBoardPhoto <source directory>
// Writes src/template/board.jpg, src/template/Settings.png and
// packaging/icons/hicolor/<N>x<N>/apps/settings-card.png.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int PhotoWidth = 375;
constexpr int PhotoHeight = 339;
// The main window stretches the photograph to this size; the highlight rectangles are given in these pixels.
constexpr double BoardViewWidth = 600;
constexpr double BoardViewHeight = 542;
constexpr int Supersampling = 4;
constexpr int JpegDotsPerInch = 150;
constexpr long TargetJpegSize = 27891;

const QColor MaskColour(26, 96, 52);
const QColor CopperUnderMask(56, 138, 72);
const QColor HoleShadow(12, 44, 24);
const QColor SilkColour(232, 236, 226);
const QColor GoldDark(190, 146, 64);
const QColor GoldLight(248, 216, 136);
const QColor TinColour(200, 202, 200);
const QColor LaminateColour(118, 124, 72);
const QColor ChipColour(34, 34, 37);
const QColor ChipMarkColour(172, 172, 166);
const QColor SteelLight(226, 229, 232);
const QColor SteelDark(128, 132, 138);
const QColor HeaderBlack(22, 22, 24);

QColor shade(const QColor& colour, int factor) {
    return factor >= 100 ? colour.lighter(factor) : colour.darker(10000 / factor);
}

// ---------------------------------------------------------------------------------------------------------
// Jumper positions

struct JumperSite {
    QRectF highlight; // in the pixels of the stretched 600 x 542 board view
    int pins;
    bool vertical;
    QString label;
    bool capOn;     // a two-pin jumper: the cap closes the pair
    bool capOnLeft; // the three-pin jumper: the cap closes the left pair
};

QPointF photoPoint(double boardX, double boardY) {
    return {boardX * PhotoWidth / BoardViewWidth, boardY * PhotoHeight / BoardViewHeight};
}

QPointF siteCentre(const JumperSite& site) {
    return photoPoint(site.highlight.center().x(), site.highlight.center().y());
}

// The jumpers in the state the program starts with: RS-485 selected (its jumper closed, the RS-422 jumper,
// the one nearer the connector, open), both terminations on, clock 1X.
const std::vector<JumperSite>& jumperSites() {
    static const std::vector<JumperSite> sites = {
        {QRectF(232, 337, 14, 22), 2, true, QStringLiteral("485"), false, false},
        {QRectF(521, 110, 14, 22), 2, true, QStringLiteral("485"), true, false},
        {QRectF(125, 326, 14, 22), 2, true, QStringLiteral("TERMOUT"), true, false},
        {QRectF(125, 350, 14, 22), 2, true, QStringLiteral("TERMIN"), true, false},
        {QRectF(404, 152, 22, 14), 3, false, QString(), false, true},
    };
    return sites;
}

constexpr double PinPitch = 4.1;
constexpr double PinSize = 2.4;
constexpr double HeaderBreadth = 4.4;

QPointF pinPosition(const JumperSite& site, int pin) {
    const double offset = (pin - (site.pins - 1) / 2.0) * PinPitch;
    const QPointF centre = siteCentre(site);
    return site.vertical ? QPointF(centre.x(), centre.y() + offset)
                         : QPointF(centre.x() + offset, centre.y());
}

// ---------------------------------------------------------------------------------------------------------
// Drawing helpers. All coordinates are photograph pixels; the painter scales them to the supersampled canvas.

enum class Align { Left, Centre, Right };

QFont labelFont(bool bold) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(100);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Text whose capital letters are capHeight pixels high, vertically centred on at.
void drawText(QPainter& p, const QString& text, QPointF at, double capHeight, const QColor& colour,
              Align align = Align::Centre, double angle = 0, bool bold = true) {
    const QFont font = labelFont(bold);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const double scale = capHeight / QFontMetricsF(font).capHeight();
    const QRectF bounds = path.boundingRect();
    const double anchorX = align == Align::Left    ? bounds.left()
                           : align == Align::Right ? bounds.right()
                                                   : bounds.center().x();
    QTransform transform;
    transform.translate(at.x(), at.y());
    transform.rotate(angle);
    transform.scale(scale, scale);
    transform.translate(-anchorX, QFontMetricsF(font).capHeight() / 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(transform.map(path));
    p.restore();
}

// The light comes from the upper left, so a part throws its shadow to the lower right, the farther and softer
// the higher it stands above the board.
void castShadow(QPainter& p, const QPainterPath& outline, double standHeight) {
    const QPainterPath shadow = outline.translated(0.3 * standHeight, 0.45 * standHeight);
    const double blur = 0.5 + 0.22 * standHeight;
    constexpr int Layers = 6;
    p.save();
    for (int layer = Layers; layer >= 1; --layer) {
        p.strokePath(shadow, QPen(QColor(0, 0, 0, 16), 2 * blur * layer / Layers, Qt::SolidLine, Qt::RoundCap,
                                  Qt::RoundJoin));
    }
    p.fillPath(shadow, QColor(0, 0, 0, 90));
    p.restore();
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QLinearGradient verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QLinearGradient diagonalGradient(const QRectF& rect, const QColor& from, const QColor& to) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// A moulded plastic body seen from above: a flat top with a faint sheen and slightly lit edges.
void drawMouldedBody(QPainter& p, const QRectF& body, const QColor& colour, double radius = 0.6) {
    p.setPen(Qt::NoPen);
    p.setBrush(diagonalGradient(body, shade(colour, 135), shade(colour, 80)));
    p.drawRoundedRect(body, radius, radius);
    const QRectF top = body.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(diagonalGradient(top, shade(colour, 112), shade(colour, 92)));
    p.drawRoundedRect(top, radius, radius);
}

void drawTinPad(QPainter& p, const QRectF& pad) {
    p.setPen(Qt::NoPen);
    p.setBrush(diagonalGradient(pad, TinColour.lighter(112), TinColour.darker(125)));
    p.drawRoundedRect(pad, 0.25, 0.25);
}

// ---------------------------------------------------------------------------------------------------------
// Copper

// Joins the points with runs along the axes and 45-degree corners, the way board layout tools route tracks:
// between two points the track first runs straight along the larger offset, then diagonally.
QPolygonF track(std::initializer_list<QPointF> points) {
    QPolygonF line;
    for (const QPointF point : points) {
        if (!line.isEmpty()) {
            const QPointF from = line.last();
            const double dx = point.x() - from.x();
            const double dy = point.y() - from.y();
            const double straight = std::abs(std::abs(dx) - std::abs(dy));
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

struct Track {
    QPolygonF line;
    double width;
};

class Copper {
public:
    void add(QPolygonF line, double width = 0.6) { m_tracks.push_back({std::move(line), width}); }
    void via(QPointF centre, double radius = 0.85) { m_vias.push_back({centre, radius}); }

    void paint(QPainter& p) const {
        // The mask lies thinner on the edges of the copper, which catch the light.
        for (const Track& t : m_tracks) {
            p.setPen(
                QPen(CopperUnderMask.darker(112), t.width + 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(t.line);
        }
        for (const Track& t : m_tracks) {
            p.setPen(QPen(CopperUnderMask, t.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(t.line);
        }
        p.setPen(Qt::NoPen);
        for (const auto& [centre, radius] : m_vias) {
            p.setBrush(CopperUnderMask.lighter(112));
            p.drawEllipse(centre, radius, radius);
            p.setBrush(HoleShadow);
            p.drawEllipse(centre, radius * 0.42, radius * 0.42);
        }
    }

private:
    std::vector<Track> m_tracks;
    std::vector<std::pair<QPointF, double>> m_vias;
};

// ---------------------------------------------------------------------------------------------------------
// Packages with leads on two or four sides

struct Package {
    QRectF body;
    int pinsPerSide;
    double pitch;
    double leadLength; // how far a lead reaches beyond the body
    double leadWidth;
    bool fourSides;
    bool rowsVertical; // two-sided packages: the rows of leads run along the left and right sides

    // Side 0 = left, 1 = bottom, 2 = right, 3 = top; leads are counted left to right or top to bottom.
    QPointF leadTip(int side, int index) const {
        const double offset = (index - (pinsPerSide - 1) / 2.0) * pitch;
        const QPointF c = body.center();
        switch (side) {
        case 0:
            return {body.left() - leadLength, c.y() + offset};
        case 1:
            return {c.x() + offset, body.bottom() + leadLength};
        case 2:
            return {body.right() + leadLength, c.y() + offset};
        default:
            return {c.x() + offset, body.top() - leadLength};
        }
    }

    std::vector<int> sides() const {
        if (fourSides) {
            return {0, 1, 2, 3};
        }
        return rowsVertical ? std::vector<int>{0, 2} : std::vector<int>{1, 3};
    }
};

QRectF leadRect(const Package& pkg, int side, int index, double extraLength, double extraWidth) {
    const QPointF tip = pkg.leadTip(side, index);
    const double length = pkg.leadLength + extraLength;
    const double width = pkg.leadWidth + extraWidth;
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

void drawPackage(QPainter& p, const Package& pkg, const QStringList& marking, double markHeight,
                 bool markingVertical = false) {
    for (int side : pkg.sides()) {
        for (int i = 0; i < pkg.pinsPerSide; ++i) {
            drawTinPad(p, leadRect(pkg, side, i, 0.9, 0.35));
        }
    }
    castShadow(p, roundedRect(pkg.body, 0.8), 2.2);
    for (int side : pkg.sides()) {
        for (int i = 0; i < pkg.pinsPerSide; ++i) {
            const QRectF lead = leadRect(pkg, side, i, 0.0, 0.0);
            p.setBrush(diagonalGradient(lead, SteelLight, SteelDark));
            p.drawRect(lead);
        }
    }
    drawMouldedBody(p, pkg.body, ChipColour);
    // Pin 1 is marked by a round dimple in its corner.
    const double dimple = std::min(pkg.body.width(), pkg.body.height()) * 0.07 + 0.5;
    const QPointF dimpleCentre = pkg.body.topLeft() + QPointF(dimple * 2.0, dimple * 2.0);
    QRadialGradient hollow(dimpleCentre, dimple);
    hollow.setColorAt(0, ChipColour.darker(140));
    hollow.setColorAt(0.8, ChipColour.darker(115));
    hollow.setColorAt(1, ChipColour.lighter(150));
    p.setBrush(hollow);
    p.drawEllipse(dimpleCentre, dimple, dimple);
    const double lineGap = markHeight * 1.75;
    const double firstLine = -(marking.size() - 1) * lineGap / 2;
    for (int i = 0; i < marking.size(); ++i) {
        const QPointF offset =
            markingVertical ? QPointF(-(firstLine + i * lineGap), 0) : QPointF(0, firstLine + i * lineGap);
        drawText(p, marking[i], pkg.body.center() + offset + QPointF(0, 0.6), markHeight, ChipMarkColour,
                 Align::Centre, markingVertical ? -90 : 0, false);
    }
}

// A plastic leaded chip carrier: J-leads folded under the body, seen as short stubs along its edges.
void drawPlcc(QPainter& p, const QRectF& body, int pinsPerSide, double pitch, const QStringList& marking) {
    const Package pkg{body, pinsPerSide, pitch, 1.2, 1.1, true, false};
    for (int side : pkg.sides()) {
        for (int i = 0; i < pinsPerSide; ++i) {
            drawTinPad(p, leadRect(pkg, side, i, 2.0, 0.5));
        }
    }
    castShadow(p, roundedRect(body, 0.8), 3.0);
    for (int side : pkg.sides()) {
        for (int i = 0; i < pinsPerSide; ++i) {
            const QRectF lead = leadRect(pkg, side, i, 0.0, 0.0);
            p.setBrush(diagonalGradient(lead, SteelLight, SteelDark));
            p.drawRect(lead);
        }
    }
    // The body tapers: a lit bevel around a smaller top face with one bevelled corner.
    QPainterPath outer;
    const double c = 2.8;
    outer.moveTo(body.left() + c, body.top());
    outer.lineTo(body.right(), body.top());
    outer.lineTo(body.right(), body.bottom());
    outer.lineTo(body.left(), body.bottom());
    outer.lineTo(body.left(), body.top() + c);
    outer.closeSubpath();
    p.setBrush(diagonalGradient(body, ChipColour.lighter(190), ChipColour.darker(130)));
    p.drawPath(outer);
    const QRectF top = body.adjusted(1.6, 1.6, -1.6, -1.6);
    QPainterPath face;
    face.moveTo(top.left() + c, top.top());
    face.lineTo(top.right(), top.top());
    face.lineTo(top.right(), top.bottom());
    face.lineTo(top.left(), top.bottom());
    face.lineTo(top.left(), top.top() + c);
    face.closeSubpath();
    p.setBrush(diagonalGradient(top, ChipColour.lighter(125), ChipColour.darker(105)));
    p.drawPath(face);
    p.setBrush(ChipColour.darker(125));
    p.drawEllipse(QPointF(body.center().x(), body.top() + 5.0), 1.1, 1.1);
    for (int i = 0; i < marking.size(); ++i) {
        drawText(p, marking[i], body.center() + QPointF(0, -3.5 + i * 5.0), 2.9, ChipMarkColour,
                 Align::Centre, 0, i == 0);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Passive parts

void drawChipComponent(QPainter& p, QPointF centre, bool vertical, const QColor& bodyColour,
                       double length = 5.0, double breadth = 2.9) {
    const QSizeF size = vertical ? QSizeF(breadth, length) : QSizeF(length, breadth);
    const QRectF body(centre - QPointF(size.width() / 2, size.height() / 2), size);
    const double end = length * 0.22;
    const QRectF padA = vertical ? QRectF(body.left() - 0.4, body.top() - 0.6, breadth + 0.8, end + 0.9)
                                 : QRectF(body.left() - 0.6, body.top() - 0.4, end + 0.9, breadth + 0.8);
    const QRectF padB =
        vertical ? padA.translated(0, length - end + 0.3) : padA.translated(length - end + 0.3, 0);
    drawTinPad(p, padA);
    drawTinPad(p, padB);
    castShadow(p, roundedRect(body, 0.3), 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(diagonalGradient(body, bodyColour.lighter(125), bodyColour.darker(115)));
    p.drawRoundedRect(body, 0.3, 0.3);
    const QRectF endA = vertical ? QRectF(body.left(), body.top(), breadth, end)
                                 : QRectF(body.left(), body.top(), end, breadth);
    const QRectF endB = vertical ? endA.translated(0, length - end) : endA.translated(length - end, 0);
    for (const QRectF& e : {endA, endB}) {
        p.setBrush(diagonalGradient(e, SteelLight, SteelDark));
        p.drawRoundedRect(e, 0.25, 0.25);
    }
}

// The reference designator beside a small part: above a lying part, to the right of an upright one.
void drawDesignator(QPainter& p, const QString& name, QPointF centre, bool vertical) {
    if (vertical) {
        drawText(p, name, centre + QPointF(3.0, 0), 2.0, SilkColour, Align::Left, 0, false);
    } else {
        drawText(p, name, centre + QPointF(0, -3.9), 2.0, SilkColour, Align::Centre, 0, false);
    }
}

void drawCeramicCap(QPainter& p, QPointF centre, bool vertical, const QString& name) {
    drawChipComponent(p, centre, vertical, QColor(170, 128, 88));
    drawDesignator(p, name, centre, vertical);
}

void drawResistor(QPainter& p, QPointF centre, bool vertical, const QString& name) {
    drawChipComponent(p, centre, vertical, QColor(30, 30, 30));
    drawDesignator(p, name, centre, vertical);
}

// A small transistor: three leads, one on one side and two on the other.
void drawTransistor(QPainter& p, QPointF centre, const QString& name) {
    const QRectF body(centre - QPointF(3.6, 1.8), QSizeF(7.2, 3.6));
    const QRectF leads[] = {QRectF(centre.x() - 0.7, body.top() - 2.0, 1.4, 2.2),
                            QRectF(centre.x() - 3.1, body.bottom() - 0.2, 1.4, 2.2),
                            QRectF(centre.x() + 1.7, body.bottom() - 0.2, 1.4, 2.2)};
    for (const QRectF& lead : leads) {
        drawTinPad(p, lead.adjusted(-0.5, -0.4, 0.5, 0.4));
    }
    castShadow(p, roundedRect(body, 0.3), 1.6);
    for (const QRectF& lead : leads) {
        p.setBrush(diagonalGradient(lead, SteelLight, SteelDark));
        p.drawRect(lead);
    }
    drawMouldedBody(p, body, ChipColour, 0.3);
    drawText(p, name, centre + QPointF(5.0, 0), 2.0, SilkColour, Align::Left, 0, false);
}

// A surge suppressor in a moulded package, its cathode marked by a grey band.
void drawDiode(QPainter& p, QPointF centre, bool vertical, const QString& name) {
    constexpr double Length = 10.0;
    constexpr double Breadth = 5.6;
    drawChipComponent(p, centre, vertical, QColor(44, 44, 46), Length, Breadth);
    const QRectF body = vertical ? QRectF(centre.x() - Breadth / 2, centre.y() - Length / 2, Breadth, Length)
                                 : QRectF(centre.x() - Length / 2, centre.y() - Breadth / 2, Length, Breadth);
    drawMouldedBody(p, body.adjusted(Length * 0.12, 0, -Length * 0.12, 0), QColor(44, 44, 46), 0.3);
    p.setBrush(QColor(150, 150, 146));
    p.drawRect(vertical ? QRectF(body.left() + 0.5, body.top() + 2.2, Breadth - 1, 1.1)
                        : QRectF(body.left() + 2.2, body.top() + 0.5, 1.1, Breadth - 1));
    drawText(p, name, centre + (vertical ? QPointF(4.4, 0) : QPointF(0, -4.8)), 2.0, SilkColour,
             vertical ? Align::Left : Align::Centre, 0, false);
}

void drawTantalum(QPainter& p, QPointF centre, bool vertical) {
    constexpr double Length = 8.0;
    constexpr double Breadth = 4.6;
    drawChipComponent(p, centre, vertical, QColor(222, 176, 42), Length, Breadth);
    const QRectF band = vertical
                            ? QRectF(centre.x() - Breadth / 2, centre.y() - Length / 2 + 1.8, Breadth, 1.2)
                            : QRectF(centre.x() - Length / 2 + 1.8, centre.y() - Breadth / 2, 1.2, Breadth);
    p.setBrush(QColor(120, 72, 22));
    p.drawRect(band);
}

// An aluminium electrolytic capacitor seen from above: the sleeve rolled over the rim of the can, with a
// light stripe on the negative side, around the bare top with its scored vent.
void drawElectrolytic(QPainter& p, QPointF centre, double radius, double stripeAngle) {
    QPainterPath can;
    can.addEllipse(centre, radius, radius);
    castShadow(p, can, 9.0);
    p.setPen(Qt::NoPen);
    QRadialGradient sleeve(centre - QPointF(radius * 0.45, radius * 0.45), radius * 1.7);
    sleeve.setColorAt(0, QColor(74, 84, 140));
    sleeve.setColorAt(0.5, QColor(34, 40, 86));
    sleeve.setColorAt(1, QColor(10, 12, 30));
    p.setBrush(sleeve);
    p.drawEllipse(centre, radius, radius);
    const QRectF bounds(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    QRadialGradient stripe(centre - QPointF(radius * 0.45, radius * 0.45), radius * 1.7);
    stripe.setColorAt(0, QColor(200, 206, 226));
    stripe.setColorAt(1, QColor(90, 96, 120));
    p.setBrush(stripe);
    p.drawPie(bounds, int(stripeAngle * 16), 46 * 16);
    const double top = radius * 0.72;
    p.setBrush(QColor(16, 18, 36));
    p.drawEllipse(centre, top + 0.5, top + 0.5);
    QRadialGradient metal(centre - QPointF(top * 0.4, top * 0.4), top * 1.5);
    metal.setColorAt(0, QColor(214, 216, 220));
    metal.setColorAt(0.55, QColor(168, 172, 178));
    metal.setColorAt(1, QColor(112, 116, 124));
    p.setBrush(metal);
    p.drawEllipse(centre, top, top);
    // The vent is scored as a K: three grooves meeting at the middle.
    p.setPen(QPen(QColor(96, 100, 108), 0.5, Qt::SolidLine, Qt::RoundCap));
    for (double angle : {90.0, 210.0, 330.0}) {
        const double radians = qDegreesToRadians(angle);
        p.drawLine(centre, centre + QPointF(std::cos(radians), -std::sin(radians)) * top * 0.75);
    }
    p.setPen(Qt::NoPen);
}

// A single-in-line resistor network lying over its row of pins.
void drawResistorPack(QPainter& p, QPointF firstPin, int pins, bool vertical, const QString& marking) {
    constexpr double Pitch = 6.4;
    const QPointF step = vertical ? QPointF(0, Pitch) : QPointF(Pitch, 0);
    for (int i = 0; i < pins; ++i) {
        const QPointF pin = firstPin + step * i;
        p.setBrush(TinColour.darker(110));
        p.drawEllipse(pin, 1.6, 1.6);
    }
    const double length = (pins - 1) * Pitch + 4.4;
    const double breadth = 3.6;
    const QPointF middle = firstPin + step * ((pins - 1) / 2.0);
    const QRectF body = vertical ? QRectF(middle.x() - breadth / 2, middle.y() - length / 2, breadth, length)
                                 : QRectF(middle.x() - length / 2, middle.y() - breadth / 2, length, breadth);
    castShadow(p, roundedRect(body, 1.2), 7.0);
    drawMouldedBody(p, body, QColor(206, 170, 70), 1.3);
    const QPointF dot =
        vertical ? QPointF(middle.x(), body.top() + 1.6) : QPointF(body.left() + 1.6, middle.y());
    p.setBrush(QColor(60, 40, 10));
    p.drawEllipse(dot, 0.55, 0.55);
    drawText(p, marking, middle, 1.9, QColor(50, 36, 12), Align::Centre, vertical ? 90 : 0, false);
}

// ---------------------------------------------------------------------------------------------------------
// Board, bracket and connector

constexpr double BoardLeft = 23;
constexpr double BoardTop = 3;
constexpr double BoardRight = 372;
constexpr double BoardBottom = 312;
constexpr double TabLeft = 108;
constexpr double TabRight = 326;
constexpr double TabBottom = 335;
constexpr double FingerPitch = 3.2;
constexpr int FingerPositions = 62;
constexpr double FirstFingerX = TabLeft + 5.3;
constexpr double FingerTop = 316.5;

bool isKeyPosition(int position) {
    return position == 10 || position == 11 || position == 48 || position == 49;
}

double fingerX(int position) {
    return FirstFingerX + position * FingerPitch;
}

QPainterPath boardOutline() {
    QPainterPath body;
    body.addRoundedRect(QRectF(BoardLeft, BoardTop, BoardRight - BoardLeft, BoardBottom - BoardTop), 1.2,
                        1.2);
    QPolygonF tab;
    tab << QPointF(TabLeft, BoardBottom - 1) << QPointF(TabRight, BoardBottom - 1)
        << QPointF(TabRight, TabBottom - 1.6) << QPointF(TabRight - 1.6, TabBottom)
        << QPointF(TabLeft + 1.6, TabBottom) << QPointF(TabLeft, TabBottom - 1.6);
    QPainterPath tabPath;
    tabPath.addPolygon(tab);
    QPainterPath outline = body.united(tabPath);
    for (int keyStart : {10, 48}) {
        const double middle = (fingerX(keyStart) + fingerX(keyStart + 1)) / 2;
        QPainterPath notch;
        notch.addRoundedRect(QRectF(middle - 2.3, 323.5, 4.6, 20), 2.3, 2.3);
        outline = outline.subtracted(notch);
    }
    return outline;
}

void drawBackground(QPainter& p) {
    const QRectF frame(0, 0, PhotoWidth, PhotoHeight);
    QRadialGradient paper(QPointF(110, 60), 460);
    paper.setColorAt(0, QColor(246, 246, 243));
    paper.setColorAt(1, QColor(214, 215, 212));
    p.fillRect(frame, paper);
}

void drawBoard(QPainter& p) {
    const QPainterPath outline = boardOutline();
    castShadow(p, outline, 5.0);
    p.setPen(Qt::NoPen);
    // The cut edge of the laminate shows as a pale rim around the mask.
    p.setBrush(QColor(150, 170, 110));
    p.drawPath(outline);
    p.setBrush(MaskColour);
    p.drawPath(outline.translated(0.3, 0.3).intersected(outline.translated(-0.3, -0.3)));
}

void drawEdgeFingers(QPainter& p) {
    // The connector area is free of solder mask.
    p.setPen(Qt::NoPen);
    p.setBrush(LaminateColour);
    const QPainterPath bare = boardOutline().intersected([] {
        QPainterPath band;
        band.addRect(QRectF(TabLeft, BoardBottom + 2.5, TabRight - TabLeft, 30));
        return band;
    }());
    p.drawPath(bare);
    for (int position = 0; position < FingerPositions; ++position) {
        if (isKeyPosition(position)) {
            continue;
        }
        const QRectF finger(fingerX(position) - 1.1, FingerTop, 2.2, TabBottom - FingerTop - 1.2);
        QLinearGradient gold(finger.topLeft(), finger.topRight());
        gold.setColorAt(0, GoldDark);
        gold.setColorAt(0.45, GoldLight);
        gold.setColorAt(1, GoldDark.darker(108));
        p.setBrush(gold);
        p.drawRoundedRect(finger, 0.9, 0.9);
    }
    // A soft reflection of the lamp across the fingers.
    QLinearGradient sheen(QPointF(0, FingerTop), QPointF(0, TabBottom));
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.4, QColor(255, 250, 220, 70));
    sheen.setColorAt(0.75, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawPath(bare);
}

// The bracket stands upright at the card's end and is seen almost edge-on; its top is folded over toward the
// outside of the computer, and the connector's shell and screw posts pass through it.
void drawBracket(QPainter& p) {
    QPainterPath bracket;
    bracket.moveTo(2, 0);
    bracket.lineTo(24, 0);
    bracket.lineTo(24, 318);
    bracket.lineTo(22, 326);
    bracket.lineTo(21.5, 339);
    bracket.lineTo(18.5, 339);
    bracket.lineTo(18, 326);
    bracket.lineTo(17.5, 12);
    bracket.lineTo(4, 12);
    bracket.lineTo(2, 10);
    bracket.closeSubpath();
    castShadow(p, bracket, 6.0);
    QLinearGradient steel(QPointF(17.5, 0), QPointF(24, 0));
    steel.setColorAt(0, SteelDark);
    steel.setColorAt(0.35, SteelLight);
    steel.setColorAt(0.7, QColor(196, 200, 204));
    steel.setColorAt(1, SteelDark.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawPath(bracket);
    // The folded tab at the top, lit from above, with its screw slot.
    const QRectF tab(2, 0, 22, 11.5);
    p.setBrush(verticalGradient(tab, SteelLight, SteelDark));
    p.drawRoundedRect(tab, 1.2, 1.2);
    p.setBrush(QColor(70, 72, 76));
    p.drawRoundedRect(QRectF(6, 3.5, 8, 4.2), 2.1, 2.1);
}

struct DbConnector {
    double top;
    double bottom;
    // The solder tails behind the moulding: five pins in the outer row, four in the inner one.
    QPointF pin(int number) const {
        const double middle = (top + bottom) / 2;
        constexpr double Step = 7.1;
        if (number < 5) {
            return {48.5, middle + (number - 2) * Step};
        }
        return {53.0, middle + (number - 6.5) * Step};
    }
};

void drawDbConnector(QPainter& p, const DbConnector& db) {
    const double middle = (db.top + db.bottom) / 2;
    for (int pin = 0; pin < 9; ++pin) {
        p.setBrush(TinColour.darker(105));
        p.drawEllipse(db.pin(pin), 1.9, 1.9);
    }
    // The shell and the screw posts stand out of the bracket.
    const QRectF shell(8, middle - 17, 10, 34);
    const QRectF postA(5, db.top + 3, 13, 7.5);
    const QRectF postB(5, db.bottom - 10.5, 13, 7.5);
    QPainterPath outside;
    outside.addRect(shell);
    outside.addRect(postA);
    outside.addRect(postB);
    castShadow(p, outside, 7.0);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(shell, SteelLight, SteelDark));
    p.drawRect(shell);
    for (const QRectF& post : {postA, postB}) {
        QLinearGradient hex(post.topLeft(), post.bottomLeft());
        hex.setColorAt(0, QColor(210, 212, 205));
        hex.setColorAt(0.32, QColor(236, 236, 228));
        hex.setColorAt(0.34, QColor(170, 172, 168));
        hex.setColorAt(0.66, QColor(150, 152, 148));
        hex.setColorAt(0.68, QColor(110, 112, 108));
        hex.setColorAt(1, QColor(96, 98, 96));
        p.setBrush(hex);
        p.drawRect(post);
    }
    // The flange behind the bracket and the moulded body on the board.
    const QRectF flange(24, db.top, 3.2, db.bottom - db.top);
    const QRectF body(27.2, db.top + 7, 17.5, db.bottom - db.top - 14);
    QPainterPath inside;
    inside.addRect(flange);
    inside.addRect(body);
    castShadow(p, inside, 9.0);
    QLinearGradient flangeSteel(flange.topLeft(), flange.topRight());
    flangeSteel.setColorAt(0, SteelLight);
    flangeSteel.setColorAt(1, SteelDark);
    p.setBrush(flangeSteel);
    p.drawRect(flange);
    drawMouldedBody(p, body, QColor(40, 40, 44), 1.2);
    for (double y : {db.top + 3.5, db.bottom - 3.5}) {
        const QRectF ear(27.2, y - 3.2, 9.5, 6.4);
        p.setBrush(diagonalGradient(ear, SteelLight, SteelDark));
        p.drawRect(ear);
        QRadialGradient rivet(QPointF(31.4, y - 0.6), 2.6);
        rivet.setColorAt(0, QColor(244, 244, 240));
        rivet.setColorAt(1, QColor(120, 122, 126));
        p.setBrush(rivet);
        p.drawEllipse(QPointF(32, y), 2.1, 2.1);
    }
    drawText(p, QStringLiteral("J1"), QPointF(48, db.bottom + 6), 3.0, SilkColour);
}

// ---------------------------------------------------------------------------------------------------------
// Jumper blocks

void drawHeaderPin(QPainter& p, QPointF centre) {
    const QRectF post(centre - QPointF(PinSize / 2, PinSize / 2), QSizeF(PinSize, PinSize));
    p.setBrush(diagonalGradient(post, GoldLight, GoldDark.darker(115)));
    p.drawRect(post);
    // The chamfered tip of the square post.
    const QRectF tip = post.adjusted(0.6, 0.6, -0.6, -0.6);
    p.setBrush(diagonalGradient(tip, GoldLight.lighter(112), GoldDark));
    p.drawRect(tip);
}

QRectF spanRect(QPointF first, QPointF last, double breadth, double endMargin) {
    const QRectF span = QRectF(first, last).normalized();
    const bool vertical = span.width() < span.height();
    return vertical ? QRectF(span.center().x() - breadth / 2, span.top() - endMargin, breadth,
                             span.height() + 2 * endMargin)
                    : QRectF(span.left() - endMargin, span.center().y() - breadth / 2,
                             span.width() + 2 * endMargin, breadth);
}

void drawShunt(QPainter& p, QPointF first, QPointF second) {
    const QRectF cap = spanRect(first, second, HeaderBreadth + 0.5, PinSize / 2 + 1.1);
    castShadow(p, roundedRect(cap, 0.7), 6.0);
    p.setBrush(diagonalGradient(cap, QColor(92, 92, 98), QColor(10, 10, 12)));
    p.drawRoundedRect(cap, 0.7, 0.7);
    const QRectF top = cap.adjusted(0.55, 0.55, -0.55, -0.55);
    p.setBrush(diagonalGradient(top, QColor(54, 54, 58), QColor(18, 18, 20)));
    p.drawRoundedRect(top, 0.5, 0.5);
    // The opening in the top of the cap over each pin.
    for (QPointF pin : {first, second}) {
        p.setBrush(QColor(6, 6, 8));
        p.drawRect(QRectF(pin - QPointF(0.65, 0.65), QSizeF(1.3, 1.3)));
    }
}

void drawJumperBlock(QPainter& p, const JumperSite& site) {
    std::vector<QPointF> pins;
    for (int i = 0; i < site.pins; ++i) {
        pins.push_back(pinPosition(site, i));
    }
    const QRectF base = spanRect(pins.front(), pins.back(), HeaderBreadth, HeaderBreadth / 2);
    p.setPen(QPen(SilkColour, 0.45));
    p.setBrush(Qt::NoBrush);
    p.drawRect(base.adjusted(-0.9, -0.9, 0.9, 0.9));
    p.setPen(Qt::NoPen);
    castShadow(p, roundedRect(base, 0.3), 3.0);
    drawMouldedBody(p, base, HeaderBlack, 0.3);
    // Notches between the pin positions of the moulded strip.
    for (std::size_t i = 1; i < pins.size(); ++i) {
        const QPointF between = (pins[i - 1] + pins[i]) / 2;
        p.setBrush(QColor(0, 0, 0));
        p.drawEllipse(between, 0.35, 0.35);
    }
    for (QPointF pin : pins) {
        drawHeaderPin(p, pin);
    }
    if (site.pins == 2 && site.capOn) {
        drawShunt(p, pins[0], pins[1]);
    } else if (site.pins == 3) {
        drawShunt(p, site.capOnLeft ? pins[0] : pins[1], site.capOnLeft ? pins[1] : pins[2]);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The card

struct Layout {
    Package bridge{QRectF(186, 196, 48, 48), 25, 1.8, 2.3, 0.85, true, false};
    Package uart{QRectF(196, 118, 42, 42), 11, 3.3, 2.2, 1.1, true, false};
    Package driverOut{QRectF(62, 176, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    Package driverIn{QRectF(62, 242, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    Package isolatorA{QRectF(112, 100, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    Package isolatorB{QRectF(112, 120, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    Package isolatorC{QRectF(98, 255, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    Package eeprom{QRectF(257, 216, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    Package logic{QRectF(346, 88, 10, 22.5), 7, 3.3, 2.6, 1.0, false, true};
    Package buffer{QRectF(222, 52, 22.5, 10), 7, 3.3, 2.6, 1.0, false, false};
    QRectF oscillator{276, 116, 34, 34};
    QRectF converter{60, 26, 54, 19};
    QRectF regulator{343, 206, 17, 9.5};
    DbConnector db{160, 240};
    QPointF networkNearIsolators{120, 70};
    QPointF networkBesideUart{258, 122};
    QPointF networkNearProtocol{290, 40};
    static constexpr double NetworkPitch = 6.4;
};

void routeEdgeConnector(Copper& copper, const Layout& layout) {
    const Package& bridge = layout.bridge;
    std::vector<double> signalFingers;
    for (int position = 0; position < FingerPositions; ++position) {
        const double x = fingerX(position);
        if (isKeyPosition(position)) {
            continue;
        }
        if (std::abs(x - bridge.body.center().x()) < 58 && position % 2 == 0) {
            signalFingers.push_back(x);
        } else {
            // Supply and ground fingers drop straight to the inner planes.
            const double viaY = BoardBottom - 4.0 - (position % 2) * 3.2;
            copper.add(track({{x, FingerTop}, {x, viaY}}), 0.9);
            copper.via({x, viaY});
        }
    }
    // The signal fingers fan in to the bottom row of the bridge; runs start diagonal so that they never
    // cross.
    const int count = int(signalFingers.size());
    for (int i = 0; i < count; ++i) {
        const double x = signalFingers[std::size_t(i)];
        const int lead = int(std::lround(i * (bridge.pinsPerSide - 1) / double(count - 1)));
        const QPointF tip = bridge.leadTip(1, lead);
        const double turn = BoardBottom - 2.0;
        copper.add(track({{x, FingerTop}, {x, turn}, {tip.x(), turn - std::abs(tip.x() - x)}, tip}));
    }
}

void routeBridge(Copper& copper, const Layout& layout) {
    const Package& bridge = layout.bridge;
    // The controller's bus to the top row of the bridge.
    for (int i = 0; i < layout.uart.pinsPerSide; ++i) {
        const QPointF from = layout.uart.leadTip(1, i);
        const QPointF to = bridge.leadTip(3, 3 + i * 2);
        const double bend = from.y() + 6;
        copper.add(track({from, {from.x(), bend}, {to.x(), bend + std::abs(to.x() - from.x())}, to}));
    }
    for (int i = 0; i < 4; ++i) {
        const QPointF from = bridge.leadTip(2, 8 + i * 2);
        const QPointF to = layout.eeprom.leadTip(0, i);
        copper.add(track({from, {from.x() + 6, from.y()}, {to.x() - 4, to.y()}, to}));
    }
    for (int i = 0; i < 6; ++i) {
        const QPointF from = bridge.leadTip(2, 1 + i);
        const QPointF corner(from.x() + 10 + i * 2.2, from.y());
        const QPointF via(corner.x(), 176.0 - i * 2.2);
        copper.add(track({from, corner, via}));
        copper.via(via, 0.75);
    }
    for (int i = 0; i < 4; ++i) {
        const QPointF from = bridge.leadTip(2, 16 + i * 2);
        const QPointF via(from.x() + 16 + i * 3.0, from.y() + 14 + i * 1.0);
        copper.add(track({from, {from.x() + 6 + i * 1.5, from.y()}, via}));
        copper.via(via, 0.75);
    }
    for (int i = 0; i < 9; ++i) {
        const QPointF from = bridge.leadTip(0, 2 + i);
        const QPointF via(from.x() - 8 - (i % 2) * 3.6, from.y());
        copper.add(track({from, via}));
        copper.via(via, 0.75);
    }
}

// The controller talks to the line drivers through the isolators; the drivers' line side goes to the
// connector.
void routeSerialPort(Copper& copper, const Layout& layout) {
    const Package& uart = layout.uart;
    for (int i = 0; i < 4; ++i) {
        copper.add(track({layout.isolatorB.leadTip(2, i),
                          {150.0, layout.isolatorB.leadTip(2, i).y()},
                          uart.leadTip(0, i)}));
        const QPointF from = layout.isolatorA.leadTip(2, i);
        const QPointF to = uart.leadTip(3, 3 - i);
        copper.add(track({from, {to.x(), to.y() - 4}, to}));
    }
    // Transmit lines: the top line keeps to the outside so that no two runs cross.
    const QPointF isolatorLeads[] = {layout.isolatorA.leadTip(0, 0), layout.isolatorA.leadTip(0, 1),
                                     layout.isolatorB.leadTip(0, 0), layout.isolatorB.leadTip(0, 1)};
    for (int i = 0; i < 4; ++i) {
        const QPointF from = isolatorLeads[i];
        const QPointF to = layout.driverOut.leadTip(2, i);
        const double column = 84.0 + i * 2.4;
        copper.add(track({from, {column, from.y()}, {column, to.y() - 3}, {to.x() + 3, to.y()}, to}));
    }
    // Receive lines: down the lane between the termination jumpers and the protocol jumper.
    for (int i = 0; i < 4; ++i) {
        const QPointF from = uart.leadTip(0, 7 + i);
        const QPointF to = layout.isolatorC.leadTip(2, i);
        const double column = 133.6 + i * 2.2;
        copper.add(track({from,
                          {column + 8, from.y()},
                          {column, from.y() + 8},
                          {column, to.y() - 6},
                          {column - 6, to.y()},
                          to}));
        const QPointF out = layout.isolatorC.leadTip(0, i);
        const QPointF driver = layout.driverIn.leadTip(2, i);
        const double back = 90.0 - i * 2.4;
        copper.add(
            track({out, {back, out.y()}, {back, driver.y() + 2}, {driver.x() + 2, driver.y()}, driver}));
    }
    const int outerRow[] = {0, 1, 2, 3, 4};
    const int innerRow[] = {5, 6, 7, 8};
    for (int i = 0; i < 4; ++i) {
        const QPointF fromOut = layout.driverOut.leadTip(0, i);
        const QPointF pinOut = layout.db.pin(i % 2 == 0 ? outerRow[i / 2] : innerRow[i / 2]);
        copper.add(track({fromOut, {fromOut.x() - 2, fromOut.y()}, pinOut}), 0.8);
        const QPointF fromIn = layout.driverIn.leadTip(0, 3 - i);
        const QPointF pinIn = layout.db.pin(i % 2 == 0 ? outerRow[4 - i / 2] : innerRow[3 - i / 2]);
        copper.add(track({fromIn, {fromIn.x() - 2, fromIn.y()}, pinIn}), 0.8);
    }
}

void routeJumpers(Copper& copper, const Layout& layout) {
    const auto& sites = jumperSites();
    const JumperSite& protocolNear = sites[0];
    const JumperSite& protocolFar = sites[1];
    const JumperSite& termOut = sites[2];
    const JumperSite& termIn = sites[3];
    const JumperSite& clock = sites[4];

    // Each termination jumper connects a line of the connector, through a via, to its resistor.
    const QPointF outTop = pinPosition(termOut, 0);
    const QPointF inBottom = pinPosition(termIn, 1);
    copper.add(track({outTop, {outTop.x(), outTop.y() - 8}}), 0.8);
    copper.via({outTop.x(), outTop.y() - 8});
    copper.add(track({inBottom, {inBottom.x(), inBottom.y() + 8}}), 0.8);
    copper.via({inBottom.x(), inBottom.y() + 8});
    for (const QPointF& pin : {pinPosition(termOut, 1), pinPosition(termIn, 0)}) {
        copper.add(track({pin, {121.5, pin.y()}}), 0.8);
    }

    const QPointF near0 = pinPosition(protocolNear, 0);
    const QPointF near1 = pinPosition(protocolNear, 1);
    copper.add(track({near0, {near0.x(), near0.y() - 10}}));
    copper.via({near0.x(), near0.y() - 10}, 0.75);
    const QPointF bridgeLead = layout.bridge.leadTip(0, 20);
    copper.add(
        track({near1, {near1.x(), bridgeLead.y() - 5.4}, {near1.x() + 5.4, bridgeLead.y()}, bridgeLead}));

    const QPointF far0 = pinPosition(protocolFar, 0);
    const QPointF far1 = pinPosition(protocolFar, 1);
    const QPointF lastNetworkPin = layout.networkNearProtocol + QPointF(5 * Layout::NetworkPitch, 0);
    copper.add(track({far0, {far0.x(), lastNetworkPin.y() + 8}, lastNetworkPin}));
    const QPointF logicEnable = layout.logic.leadTip(0, 0);
    copper.add(
        track({far1, {far1.x(), far1.y() + 4}, {logicEnable.x() - 5.4, logicEnable.y()}, logicEnable}));

    // Clock: the oscillator feeds the right pin, the divided clock the left; the middle pin feeds the UART.
    const QPointF left = pinPosition(clock, 0);
    const QPointF middle = pinPosition(clock, 1);
    const QPointF right = pinPosition(clock, 2);
    copper.add(track({right, {right.x() + 6, right.y()}, layout.oscillator.topLeft() + QPointF(3, 3)}), 0.8);
    copper.add(track({middle, {middle.x(), middle.y() + 8}, layout.uart.leadTip(3, 9)}), 0.8);
    const QPointF divider = layout.logic.leadTip(0, 1);
    copper.add(track({left, {left.x() - 4, left.y()}, {left.x() - 4, divider.y()}, divider}));
    for (int i = 2; i < 7; ++i) {
        const QPointF from = layout.logic.leadTip(0, i);
        const QPointF via(322.0, from.y() + 14.0);
        copper.add(track({from, {from.x() - 10, from.y()}, via}));
        copper.via(via, 0.75);
    }
}

void routeBuffer(Copper& copper, const Layout& layout) {
    for (int i = 0; i < 5; ++i) {
        const QPointF from = layout.buffer.leadTip(1, i);
        const QPointF to = layout.uart.leadTip(3, 4 + i);
        const double bend = 80.0;
        copper.add(track({from, {from.x(), bend}, {to.x(), bend + std::abs(to.x() - from.x())}, to}));
    }
    for (int i = 0; i < 7; ++i) {
        const QPointF from = layout.buffer.leadTip(3, i);
        const QPointF via(from.x() + (i % 2) * 1.2, from.y() - 5 - (i % 2) * 3.2);
        copper.add(track({from, via}));
        copper.via(via, 0.75);
    }
}

void routeNetworksAndSupplies(Copper& copper, const Layout& layout) {
    for (int i = 0; i < 6; ++i) {
        const QPointF pin = layout.networkBesideUart + QPointF(0, i * Layout::NetworkPitch);
        copper.add(track({layout.uart.leadTip(2, i * 2), pin}));
    }
    for (int i = 0; i < 8; ++i) {
        const QPointF pin = layout.networkNearIsolators + QPointF(i * Layout::NetworkPitch, 0);
        const QPointF via(pin.x() + 2.2, pin.y() - 8 - (i % 2) * 3);
        copper.add(track({pin, via}));
        copper.via(via, 0.75);
    }
    // The supply from the right-hand fingers through the regulator.
    const QPointF input(layout.regulator.center().x(), layout.regulator.bottom() + 4);
    copper.add(track({{fingerX(58), FingerTop},
                      {fingerX(58), 292.0},
                      {input.x(), 292.0 - (input.x() - fingerX(58))},
                      input}),
               1.8);
    const QPointF output(layout.regulator.center().x(), layout.regulator.top() - 5);
    copper.add(track({output, {output.x(), 160.0}, {364.0, 150.0}, {364.0, 64.0}}), 1.6);
    copper.add(track({{350.0, 150.0}, layout.oscillator.bottomRight() + QPointF(-3, -3)}), 1.0);
    // The isolated converter's outputs.
    const QRectF& converter = layout.converter;
    copper.add(track({{converter.left() + 4, converter.bottom() + 2},
                      {converter.left() + 4, 58.0},
                      {40.0, 82.0},
                      {40.0, 150.0}}),
               1.4);
    copper.via({40.0, 150.0}, 1.0);
    for (int i = 1; i < 7; ++i) {
        const QPointF pin(converter.left() + 4 + i * 7.6, converter.bottom() + 2);
        copper.add(track({pin, {pin.x(), pin.y() + 8 + (i % 2) * 3}}), i > 4 ? 1.4 : 0.9);
        copper.via({pin.x(), pin.y() + 8 + (i % 2) * 3}, 1.0);
    }
    // Ground stitching along the board's edges and beside the big chips.
    for (double x = 40; x < 366; x += 11) {
        copper.via({x, BoardTop + 5});
    }
    for (double y = 16; y < 300; y += 11) {
        copper.via({BoardRight - 5, y});
    }
    for (const QPointF& point : {QPointF(190, 186), QPointF(244, 190), QPointF(186, 168), QPointF(246, 116),
                                 QPointF(182, 252), QPointF(240, 254), QPointF(270, 166), QPointF(78, 170),
                                 QPointF(80, 276), QPointF(130, 92), QPointF(340, 126), QPointF(300, 208)}) {
        copper.via(point);
    }
}

void drawCopper(QPainter& p, const Layout& layout) {
    Copper copper;
    routeEdgeConnector(copper, layout);
    routeBridge(copper, layout);
    routeSerialPort(copper, layout);
    routeJumpers(copper, layout);
    routeBuffer(copper, layout);
    routeNetworksAndSupplies(copper, layout);
    copper.paint(p);
}

void drawSilkOutline(QPainter& p, const QRectF& outline) {
    p.setPen(QPen(SilkColour, 0.45));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outline);
    p.setPen(Qt::NoPen);
}

void drawSilkscreen(QPainter& p, const Layout& layout) {
    drawSilkOutline(p, layout.bridge.body.adjusted(-4.4, -4.4, 4.4, 4.4));
    drawSilkOutline(p, layout.uart.body.adjusted(-3.6, -3.6, 3.6, 3.6));
    drawSilkOutline(p, layout.oscillator.adjusted(-1.5, -1.5, 1.5, 1.5));
    drawSilkOutline(p, layout.converter.adjusted(-1.2, -1.2, 1.2, 5));
    drawText(p, QStringLiteral("U1"), layout.bridge.body.bottomLeft() + QPointF(-8, 4), 3.0, SilkColour);
    drawText(p, QStringLiteral("U2"), layout.uart.body.topLeft() + QPointF(-7, -2), 3.0, SilkColour);
    drawText(p, QStringLiteral("U3"), layout.driverOut.body.topRight() + QPointF(6, -4), 3.0, SilkColour);
    drawText(p, QStringLiteral("U4"), layout.driverIn.body.bottomLeft() + QPointF(-2, 6), 3.0, SilkColour);
    drawText(p, QStringLiteral("U5"), layout.eeprom.body.topLeft() + QPointF(5, -6), 3.0, SilkColour);
    drawText(p, QStringLiteral("U6"), layout.logic.body.bottomLeft() + QPointF(5, 6), 3.0, SilkColour);
    drawText(p, QStringLiteral("U7"), layout.isolatorA.body.topRight() + QPointF(6, -1), 3.0, SilkColour);
    drawText(p, QStringLiteral("U8"), layout.isolatorB.body.bottomRight() + QPointF(6, 3), 3.0, SilkColour);
    drawText(p, QStringLiteral("U9"), layout.isolatorC.body.bottomLeft() + QPointF(5, 6), 3.0, SilkColour);
    drawText(p, QStringLiteral("U10"), layout.buffer.body.topLeft() + QPointF(-6, 5), 3.0, SilkColour);
    drawText(p, QStringLiteral("X1"), layout.oscillator.bottomRight() + QPointF(-4, 5), 3.0, SilkColour);
    drawText(p, QStringLiteral("PS1"), layout.converter.topRight() + QPointF(-6, -4), 3.0, SilkColour);
    drawText(p, QStringLiteral("VR1"), layout.regulator.topLeft() + QPointF(-6, 2), 3.0, SilkColour);

    drawText(p, QStringLiteral("TALIRO"), QPointF(186, 22), 6.5, SilkColour);
    drawText(p, QStringLiteral("PCI-VRX2T"), QPointF(186, 32), 4.0, SilkColour);
    drawText(p, QStringLiteral("REV B"), QPointF(300, 300), 3.2, SilkColour);
    drawText(p, QStringLiteral("94V-0  0214"), QPointF(300, 306), 2.4, SilkColour, Align::Centre, 0, false);
    // The isolation barrier between the logic and the line side is marked on the board.
    p.setPen(QPen(SilkColour, 0.5, Qt::DashLine));
    p.drawPolyline(QPolygonF{QPointF(96, BoardTop + 10), QPointF(96, 52), QPointF(106, 62), QPointF(106, 152),
                             QPointF(104, 154), QPointF(104, 248), QPointF(94, 252), QPointF(94, 304)});
    p.setPen(Qt::NoPen);

    // Jumper markings: the two protocol jumpers both read 485.
    const auto& sites = jumperSites();
    constexpr double LabelHeight = 3.2;
    drawText(p, sites[0].label, siteCentre(sites[0]) + QPointF(5.2, 0), LabelHeight, SilkColour, Align::Left);
    drawText(p, sites[1].label, siteCentre(sites[1]) + QPointF(-5.2, 0), LabelHeight, SilkColour,
             Align::Right);
    drawText(p, sites[2].label, siteCentre(sites[2]) + QPointF(5.2, -1.6), LabelHeight, SilkColour,
             Align::Left);
    drawText(p, sites[3].label, siteCentre(sites[3]) + QPointF(5.2, 1.6), LabelHeight, SilkColour,
             Align::Left);
    const QPointF clock = siteCentre(sites[4]);
    drawText(p, QStringLiteral("1X"), clock + QPointF(-8.4, 0), LabelHeight, SilkColour, Align::Right);
    drawText(p, QStringLiteral("4X"), clock + QPointF(8.4, 0), LabelHeight, SilkColour, Align::Left);

    // Fiducials for the assembly machines: bare copper dots in a clearing of the mask.
    for (const QPointF& fiducial : {QPointF(34, 18), QPointF(362, 296)}) {
        p.setBrush(MaskColour.darker(125));
        p.drawEllipse(fiducial, 2.2, 2.2);
        p.setBrush(diagonalGradient(QRectF(fiducial - QPointF(1, 1), QSizeF(2, 2)), TinColour.lighter(115),
                                    TinColour));
        p.drawEllipse(fiducial, 1.0, 1.0);
    }
}

void drawOscillator(QPainter& p, const QRectF& can) {
    for (const QPointF& corner : {can.topLeft() + QPointF(3, 3), can.topRight() + QPointF(-3, 3),
                                  can.bottomLeft() + QPointF(3, -3), can.bottomRight() + QPointF(-3, -3)}) {
        p.setBrush(TinColour);
        p.drawEllipse(corner, 2.4, 2.4);
    }
    castShadow(p, roundedRect(can, 3), 6.0);
    p.setBrush(diagonalGradient(can, QColor(238, 240, 242), QColor(120, 124, 130)));
    p.drawRoundedRect(can, 3, 3);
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
    drawText(p, QStringLiteral("KXO-7"), can.center() + QPointF(0, -6), 3.0, ink);
    drawText(p, QStringLiteral("14.7456"), can.center(), 3.4, ink);
    drawText(p, QStringLiteral("MHz 0212"), can.center() + QPointF(0, 6), 2.6, ink, Align::Centre, 0, false);
}

void drawConverter(QPainter& p, const QRectF& body) {
    for (int i = 0; i < 7; ++i) {
        p.setBrush(TinColour.darker(110));
        p.drawEllipse(QPointF(body.left() + 4 + i * 7.6, body.bottom() + 2), 1.5, 1.5);
    }
    castShadow(p, roundedRect(body, 1), 10.0);
    drawMouldedBody(p, body, QColor(26, 26, 28), 1.0);
    drawText(p, QStringLiteral("DC/DC  ISO"), body.center() + QPointF(0, -3.3), 3.4, QColor(226, 226, 218));
    drawText(p, QStringLiteral("5V / 5V  1W"), body.center() + QPointF(0, 3.3), 2.8, QColor(226, 226, 218),
             Align::Centre, 0, false);
}

// A regulator in a three-lead package with its wide tab soldered to a copper area.
void drawRegulator(QPainter& p, const QRectF& body) {
    const QRectF tabPad(body.left() + 2, body.top() - 6.5, body.width() - 4, 5.5);
    drawTinPad(p, tabPad);
    for (int i = 0; i < 3; ++i) {
        drawTinPad(p, QRectF(body.left() + 2.2 + i * 5.2, body.bottom() + 0.4, 2.2, 4.2));
    }
    castShadow(p, roundedRect(body, 0.4), 2.5);
    p.setBrush(diagonalGradient(tabPad, SteelLight, SteelDark));
    p.drawRect(tabPad.adjusted(1, 0.5, -1, 2));
    for (int i = 0; i < 3; ++i) {
        const QRectF lead(body.left() + 2.5 + i * 5.2, body.bottom(), 1.6, 3.2);
        p.setBrush(diagonalGradient(lead, SteelLight, SteelDark));
        p.drawRect(lead);
    }
    drawMouldedBody(p, body, ChipColour, 0.4);
    drawText(p, QStringLiteral("LR33"), body.center(), 2.2, ChipMarkColour, Align::Centre, 0, false);
}

void drawSerialLabel(QPainter& p, const QRectF& label) {
    castShadow(p, roundedRect(label, 0.6), 0.8);
    p.setBrush(QColor(240, 240, 232));
    p.drawRoundedRect(label, 0.6, 0.6);
    std::mt19937 bars(42);
    double x = label.left() + 3;
    p.setBrush(QColor(24, 24, 24));
    while (x < label.right() - 3) {
        const double width = 0.35 + (bars() % 3) * 0.35;
        p.drawRect(QRectF(x, label.top() + 2, width, label.height() - 7));
        x += width + 0.35 + (bars() % 3) * 0.3;
    }
    drawText(p, QStringLiteral("S/N 0214-03177"), QPointF(label.center().x(), label.bottom() - 2.4), 2.0,
             QColor(24, 24, 24), Align::Centre, 0, false);
}

void drawPassives(QPainter& p, const Layout& layout) {
    struct Part {
        QPointF at;
        bool vertical;
        const char* name;
    };
    const Part ceramics[] = {
        {{190, 180}, false, "C5"},  {{242, 184}, false, "C6"},  {{246, 258}, false, "C7"},
        {{176, 258}, false, "C8"},  {{188, 164}, true, "C9"},   {{246, 142}, true, "C10"},
        {{272, 160}, false, "C11"}, {{80, 172}, false, "C12"},  {{82, 270}, false, "C13"},
        {{354, 124}, false, "C14"}, {{50, 264}, true, "C15"},   {{58, 140}, true, "C16"},
        {{130, 86}, false, "C17"},  {{318, 168}, true, "C18"},  {{128, 142}, true, "C19"},
        {{356, 232}, false, "C20"}, {{300, 222}, false, "C21"}, {{224, 286}, false, "C22"},
        {{196, 286}, false, "C23"}, {{252, 56}, true, "C24"},   {{112, 290}, false, "C25"},
        {{120, 282}, true, "C26"},  {{318, 188}, false, "C27"},
    };
    for (const Part& part : ceramics) {
        drawCeramicCap(p, part.at, part.vertical, QString::fromLatin1(part.name));
    }
    const Part resistors[] = {
        {{124, 211}, true, "R1"},  {{124, 226}, true, "R2"},  {{304, 60}, false, "R3"},
        {{304, 68}, false, "R4"},  {{160, 201}, true, "R5"},  {{282, 196}, false, "R6"},
        {{282, 204}, false, "R7"}, {{150, 282}, false, "R8"}, {{150, 290}, false, "R9"},
        {{330, 140}, true, "R10"},
    };
    for (const Part& part : resistors) {
        drawResistor(p, part.at, part.vertical, QString::fromLatin1(part.name));
    }
    const Part suppressors[] = {{{34, 258}, false, "D1"},
                                {{34, 272}, false, "D2"},
                                {{36, 138}, false, "D3"},
                                {{36, 150}, false, "D4"}};
    for (const Part& part : suppressors) {
        drawDiode(p, part.at, part.vertical, QString::fromLatin1(part.name));
    }
    drawTransistor(p, QPointF(342, 158), QStringLiteral("Q1"));
    drawTransistor(p, QPointF(342, 176), QStringLiteral("Q2"));
    drawChipComponent(p, QPointF(128, 56), false, QColor(52, 54, 56), 8.0, 5.2);
    drawDesignator(p, QStringLiteral("L1"), QPointF(128, 55), false);
    drawTantalum(p, QPointF(136, 40), false);
    drawTantalum(p, QPointF(52, 124), true);
    drawTantalum(p, QPointF(268, 282), false);
    drawElectrolytic(p, QPointF(44, 46), 11, 200);
    drawElectrolytic(p, QPointF(66, 290), 9.5, 120);
    drawElectrolytic(p, QPointF(346, 284), 10, 320);
    drawResistorPack(p, layout.networkNearIsolators, 8, false, QStringLiteral("A103J"));
    drawResistorPack(p, layout.networkBesideUart, 6, true, QStringLiteral("A472J"));
    drawResistorPack(p, layout.networkNearProtocol, 6, false, QStringLiteral("A102J"));
}

void drawChips(QPainter& p, const Layout& layout) {
    drawPackage(p, layout.bridge,
                {QStringLiteral("NB32P-Q"), QStringLiteral("PCI TARGET"), QStringLiteral("0213 A2")}, 3.2);
    drawPlcc(p, layout.uart.body, layout.uart.pinsPerSide, layout.uart.pitch,
             {QStringLiteral("KV16C554"), QStringLiteral("0211-3C")});
    const QStringList driver = {QStringLiteral("LD485"), QStringLiteral("C07")};
    drawPackage(p, layout.driverOut, driver, 1.8);
    drawPackage(p, layout.driverIn, driver, 1.8);
    const QStringList isolator = {QStringLiteral("IS10"), QStringLiteral("210")};
    drawPackage(p, layout.isolatorA, isolator, 1.8);
    drawPackage(p, layout.isolatorB, isolator, 1.8);
    drawPackage(p, layout.isolatorC, isolator, 1.8);
    drawPackage(p, layout.eeprom, {QStringLiteral("EE46"), QStringLiteral("D12")}, 1.8);
    drawPackage(p, layout.logic, {QStringLiteral("LG86"), QStringLiteral("0209")}, 1.8, true);
    drawPackage(p, layout.buffer, {QStringLiteral("LG244"), QStringLiteral("0209")}, 1.8);
    drawRegulator(p, layout.regulator);
    drawOscillator(p, layout.oscillator);
    drawConverter(p, layout.converter);
    drawDbConnector(p, layout.db);
}

// Solder mask is never perfectly even: it shows a faint mottling and, being glossy, a broad reflection of the
// lamp.
void drawMaskFinish(QPainter& p) {
    std::mt19937 random(7);
    QImage mottle(110, 100, QImage::Format_ARGB32);
    for (int y = 0; y < mottle.height(); ++y) {
        for (int x = 0; x < mottle.width(); ++x) {
            const int level = random() % 2 == 0 ? 255 : 0;
            mottle.setPixel(x, y, qRgba(level, level, level, int(random() % 9)));
        }
    }
    p.save();
    p.setClipPath(boardOutline());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(BoardLeft, BoardTop, BoardRight - BoardLeft, TabBottom - BoardTop), mottle);
    QLinearGradient reflection(QPointF(40, 0), QPointF(330, 339));
    reflection.setColorAt(0.18, QColor(255, 255, 255, 0));
    reflection.setColorAt(0.32, QColor(240, 255, 240, 30));
    reflection.setColorAt(0.46, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, PhotoWidth, PhotoHeight), reflection);
    p.restore();
}

// A lamp above and to the left: the board is brighter there and falls off toward the far corner.
void applyLighting(QPainter& p) {
    QRadialGradient light(QPointF(90, 50), 420);
    light.setColorAt(0, QColor(255, 252, 240, 34));
    light.setColorAt(0.45, QColor(255, 255, 255, 0));
    light.setColorAt(0.8, QColor(0, 0, 0, 26));
    light.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(QRectF(0, 0, PhotoWidth, PhotoHeight), light);
}

QImage paintCardSupersampled() {
    QImage canvas(PhotoWidth * Supersampling, PhotoHeight * Supersampling,
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Supersampling, Supersampling);
    p.setPen(Qt::NoPen);
    const Layout layout;
    drawBackground(p);
    drawBoard(p);
    drawCopper(p, layout);
    drawSilkscreen(p, layout);
    drawMaskFinish(p);
    drawEdgeFingers(p);
    drawSerialLabel(p, QRectF(286, 236, 52, 18));
    drawPassives(p, layout);
    drawChips(p, layout);
    for (const JumperSite& site : jumperSites()) {
        drawJumperBlock(p, site);
    }
    drawBracket(p);
    applyLighting(p);
    return canvas;
}

// A camera's sensor adds a little grain, mostly in brightness.
void addSensorNoise(QImage& image, double strength) {
    std::mt19937 random(1186);
    const auto uniform = [&random] { return double(random()) / double(std::mt19937::max()); };
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const double grain = (uniform() + uniform() + uniform() - 1.5) * strength;
            for (int c = 0; c < 3; ++c) {
                const double tint = (uniform() - 0.5) * 2.0;
                row[x * 3 + c] = uchar(std::clamp(std::lround(row[x * 3 + c] + grain + tint), 0L, 255L));
            }
        }
    }
}

QImage paintCardPhoto() {
    return paintCardSupersampled()
        .scaled(PhotoWidth, PhotoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

// ---------------------------------------------------------------------------------------------------------
// JPEG

std::vector<unsigned char> encodeJpeg(const QImage& rgb, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.density_unit = 1;
    cinfo.X_density = JpegDotsPerInch;
    cinfo.Y_density = JpegDotsPerInch;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(buffer, &std::free);
    return {buffer, buffer + size};
}

struct Encoding {
    double grain = 0;
    int quality = 0;
    std::vector<unsigned char> stream;
};

// The stream whose size comes closest to the target. The quality alone moves the size in steps of some
// hundreds of bytes, so the strength of the grain, which hardly changes the look, is searched as well.
Encoding encodeNearTargetSize(const QImage& photo) {
    constexpr double GrainSteps[] = {4.0, 4.25, 4.5, 4.75, 5.0, 5.25, 5.5, 5.75, 6.0};
    Encoding best;
    long bestDistance = -1;
    for (double grain : GrainSteps) {
        QImage grainy = photo.copy();
        addSensorNoise(grainy, grain);
        for (int quality = 60; quality <= 100; ++quality) {
            std::vector<unsigned char> stream = encodeJpeg(grainy, quality);
            const long distance = std::abs(long(stream.size()) - TargetJpegSize);
            if (bestDistance < 0 || distance < bestDistance) {
                best = {grain, quality, std::move(stream)};
                bestDistance = distance;
            }
        }
    }
    return best;
}

bool writeFile(const QString& path, const std::vector<unsigned char>& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char*>(bytes.data()),
                                                         qint64(bytes.size())) == qint64(bytes.size());
}

// ---------------------------------------------------------------------------------------------------------
// Icon: the card in the photograph's colours, with one capped jumper inside a highlight ring. It is designed
// on a 32 x 32 grid; at 32 pixels it is drawn without antialiasing from a palette of sixteen colours.

const QList<QRgb>& iconPalette() {
    static const QList<QRgb> palette = {
        qRgba(0, 0, 0, 0),   qRgb(24, 94, 50),    qRgb(46, 124, 64),   qRgb(12, 52, 28),
        qRgb(214, 172, 82),  qRgb(248, 216, 136), qRgb(22, 22, 24),    qRgb(70, 70, 76),
        qRgb(226, 229, 232), qRgb(128, 132, 138), qRgb(232, 236, 226), qRgb(255, 255, 0),
        qRgb(190, 146, 64),  qRgb(118, 124, 72),  qRgb(200, 202, 200), qRgb(150, 170, 110),
    };
    return palette;
}

QColor iconColour(int index) {
    return QColor::fromRgba(iconPalette()[index]);
}

void paintIcon(QPainter& p, double ringWidth) {
    p.setPen(Qt::NoPen);
    // Bracket with its folded top and the connector through it.
    p.fillRect(QRectF(1, 2, 6, 2), iconColour(8));
    p.fillRect(QRectF(4, 2, 2, 28), iconColour(8));
    p.fillRect(QRectF(5, 4, 1, 26), iconColour(9));
    p.fillRect(QRectF(1, 11, 3, 9), iconColour(9));
    p.fillRect(QRectF(2, 12, 1, 7), iconColour(6));
    // Board with its edge connector.
    p.fillRect(QRectF(6, 5, 25, 19), iconColour(3));
    p.fillRect(QRectF(7, 6, 23, 17), iconColour(1));
    p.fillRect(QRectF(11, 23, 17, 5), iconColour(13));
    for (int x = 12; x < 27; x += 2) {
        p.fillRect(QRectF(x, 24, 1, 4), iconColour(4));
    }
    // Tracks.
    p.fillRect(QRectF(17, 17, 1, 6), iconColour(2));
    p.fillRect(QRectF(20, 17, 1, 6), iconColour(2));
    p.fillRect(QRectF(23, 17, 1, 6), iconColour(2));
    p.fillRect(QRectF(8, 9, 7, 1), iconColour(2));
    // Controller chip with its leads.
    p.fillRect(QRectF(16, 8, 10, 1), iconColour(14));
    p.fillRect(QRectF(16, 17, 10, 1), iconColour(14));
    p.fillRect(QRectF(15, 9, 12, 8), iconColour(6));
    p.fillRect(QRectF(16, 10, 10, 6), iconColour(7));
    // The jumper: a capped pair of pins inside a yellow ring.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(iconColour(11), ringWidth));
    p.drawEllipse(QRectF(7.5, 9.5, 7, 11));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(9, 11, 4, 8), iconColour(6));
    p.fillRect(QRectF(10, 12, 2, 2), iconColour(7));
    p.fillRect(QRectF(10, 16, 2, 2), iconColour(7));
}

QImage paintIconImage(int size, bool palette16) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, !palette16);
    p.scale(size / 32.0, size / 32.0);
    // Small antialiased sizes need a heavier ring to keep it visible.
    paintIcon(p, palette16 ? 1.0 : std::max(1.0, 24.0 / size));
    p.end();
    if (palette16) {
        return image.convertToFormat(QImage::Format_Indexed8, iconPalette(),
                                     Qt::ThresholdDither | Qt::AvoidDither);
    }
    return image;
}

bool writeIcons(const QDir& root) {
    bool ok =
        paintIconImage(32, true).save(root.filePath(QStringLiteral("src/template/Settings.png")), "PNG");
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("packaging/icons/hicolor/%1x%1/apps").arg(size);
        ok = ok && root.mkpath(dir) &&
             paintIconImage(size, false)
                 .save(root.filePath(dir + QStringLiteral("/settings-card.png")), "PNG");
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: MakeBoardPhoto <source directory>\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const Encoding jpeg = encodeNearTargetSize(paintCardPhoto());
    if (!root.mkpath(QStringLiteral("src/template")) ||
        !writeFile(root.filePath(QStringLiteral("src/template/board.jpg")), jpeg.stream) ||
        !writeIcons(root)) {
        std::cerr << "MakeBoardPhoto: cannot write below " << argv[1] << '\n';
        return 1;
    }
    std::cout << "board.jpg: quality " << jpeg.quality << ", grain " << jpeg.grain << ", "
              << jpeg.stream.size() << " bytes\n";
    return 0;
}
