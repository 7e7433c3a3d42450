/*
 * Paints text, shadows, plastic bodies and tin pads through a caller's painter, with colours and
 * gradients built by small helpers. Text becomes a path taken from one fixed-size font, so any
 * height is a matter of scaling. DrawText and CastShadow restore the painter's state;
 * DrawMouldedBody and DrawTinPad leave it without a pen and with their gradient as brush.
 */
#include "PhotoDrawing.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTransform>

namespace BoardPhoto {

QColor Shade(const QColor& color, int factor) {
    // darker() divides by its percentage, so the factor is inverted: 80 becomes darker(125), which
    // gives 80 % brightness. The factor must be positive, as zero would divide by zero.
    return factor >= 100 ? color.lighter(factor) : color.darker(10000 / factor);
}

QFont LabelFont(bool bold) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(100);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

bool HasLabelFont() {
    return QFontInfo(LabelFont(false)).exactMatch() && QFontInfo(LabelFont(true)).exactMatch();
}

void DrawText(QPainter& p, const QString& text, QPointF at, double capHeight, const QColor& color,
              TAlign align, double angle, bool bold) {
    const QFont font = LabelFont(bold);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const double scale = capHeight / QFontMetricsF(font).capHeight();
    // Alignment uses the bounds of the drawn glyphs, not their advance widths, so side bearings
    // don't shift the text.
    const QRectF bounds = path.boundingRect();
    const double anchorX = align == TAlign::Left    ? bounds.left()
                           : align == TAlign::Right ? bounds.right()
                                                    : bounds.center().x();
    // The last call acts on the path first: anchor to the origin, then scale, rotate and move to
    // at. The baseline lies at y = 0 with capitals above it, so half a cap height down centres
    // them.
    QTransform transform;
    transform.translate(at.x(), at.y());
    transform.rotate(angle);
    transform.scale(scale, scale);
    transform.translate(-anchorX, QFontMetricsF(font).capHeight() / 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(transform.map(path));
    p.restore();
}

void CastShadow(QPainter& p, const QPainterPath& outline, double standHeight) {
    const QPainterPath shadow = outline.translated(0.3 * standHeight, 0.45 * standHeight);
    const double blur = 0.5 + 0.22 * standHeight;
    constexpr int Layers = 6;
    p.save();
    // Strokes overlap most near the outline, which makes the edge fade outwards. At standHeight 5
    // blur is 1.6, so the pens narrow from 3.2 to about 0.53.
    for (int layer = Layers; layer >= 1; --layer) {
        p.strokePath(shadow, QPen(QColor(0, 0, 0, 16), 2 * blur * layer / Layers, Qt::SolidLine, Qt::RoundCap,
                                  Qt::RoundJoin));
    }
    p.fillPath(shadow, QColor(0, 0, 0, 90));
    p.restore();
}

QPainterPath RoundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QLinearGradient VerticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QLinearGradient DiagonalGradient(const QRectF& rect, const QColor& from, const QColor& to) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

void DrawMouldedBody(QPainter& p, const QRectF& body, const QColor& color, double radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(DiagonalGradient(body, Shade(color, 135), Shade(color, 80)));
    p.drawRoundedRect(body, radius, radius);
    // The half-pixel inset leaves the stronger gradient beneath visible as a rim.
    const QRectF top = body.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(DiagonalGradient(top, Shade(color, 112), Shade(color, 92)));
    p.drawRoundedRect(top, radius, radius);
}

void DrawTinPad(QPainter& p, const QRectF& pad) {
    p.setPen(Qt::NoPen);
    p.setBrush(DiagonalGradient(pad, TinColor.lighter(112), TinColor.darker(125)));
    p.drawRoundedRect(pad, 0.25, 0.25);
}

} // namespace BoardPhoto
