#pragma once

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// What every part of the photograph is drawn with: its size, the colours of the card and a few painting
// helpers. All coordinates are photograph pixels; the painter scales them to the supersampled canvas.
namespace BoardPhoto {

inline constexpr int PhotoWidth = 375;
inline constexpr int PhotoHeight = 339;
inline constexpr int Supersampling = 4;

inline const QColor MaskColor(26, 96, 52);
inline const QColor CopperUnderMask(56, 138, 72);
inline const QColor HoleShadow(12, 44, 24);
inline const QColor SilkColor(232, 236, 226);
inline const QColor GoldDark(190, 146, 64);
inline const QColor GoldLight(248, 216, 136);
inline const QColor TinColor(200, 202, 200);
inline const QColor LaminateColor(118, 124, 72);
inline const QColor ChipColor(34, 34, 37);
inline const QColor ChipMarkColor(172, 172, 166);
inline const QColor SteelLight(226, 229, 232);
inline const QColor SteelDark(128, 132, 138);
inline const QColor HeaderBlack(22, 22, 24);

// The colour made lighter (factor above 100) or darker (below), in percent.
QColor Shade(const QColor& color, int factor);

enum class TAlign { Left, Center, Right };

QFont LabelFont(bool bold);
// Whether the machine has the label font itself: a substitute draws other letters, and the encoder's
// search for the photograph's size then settles on another grain and quality, so every pixel changes.
bool HasLabelFont();

// Text whose capital letters are capHeight pixels high, vertically centred on at.
void DrawText(QPainter& p, const QString& text, QPointF at, double capHeight, const QColor& color,
              TAlign align = TAlign::Center, double angle = 0, bool bold = true);

// The light comes from the upper left, so a part throws its shadow to the lower right, the farther and softer
// the higher it stands above the board.
void CastShadow(QPainter& p, const QPainterPath& outline, double standHeight);

QPainterPath RoundedRect(const QRectF& rect, double radius);
QLinearGradient VerticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom);
QLinearGradient DiagonalGradient(const QRectF& rect, const QColor& from, const QColor& to);

// A moulded plastic body seen from above: a flat top with a faint sheen and slightly lit edges.
void DrawMouldedBody(QPainter& p, const QRectF& body, const QColor& color, double radius = 0.6);

void DrawTinPad(QPainter& p, const QRectF& pad);

} // namespace BoardPhoto
