#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QPointF>

// The bare card: the background it lies on, the board with its edge connector, the bracket with the serial
// connector, the finish of the solder mask and the light over all.
namespace BoardPhoto {

inline constexpr double BoardLeft = 23;
inline constexpr double BoardTop = 3;
inline constexpr double BoardRight = 372;
inline constexpr double BoardBottom = 312;
inline constexpr double TabLeft = 108;
inline constexpr double TabRight = 326;
inline constexpr double TabBottom = 335;
inline constexpr double FingerPitch = 3.2;
inline constexpr int FingerPositions = 62;
inline constexpr double FirstFingerX = TabLeft + 5.3;
inline constexpr double FingerTop = 316.5;

// The positions of the edge connector that carry no finger: the two keys of the slot.
bool IsKeyPosition(int position);
double FingerX(int position);
QPainterPath BoardOutline();

void DrawBackground(QPainter& p);
void DrawBoard(QPainter& p);
void DrawEdgeFingers(QPainter& p);
// The bracket stands upright at the card's end and is seen almost edge-on; its top is folded over toward the
// outside of the computer, and the connector's shell and screw posts pass through it.
void DrawBracket(QPainter& p);

// The nine-pin serial connector, which spans Top to Bottom along the bracket.
struct TDbConnector {
    double Top;
    double Bottom;
    // The solder tails behind the moulding: five pins in the outer row, four in the inner one.
    QPointF Pin(int number) const {
        const double middle = (Top + Bottom) / 2;
        constexpr double Step = 7.1;
        if (number < 5)
            return {48.5, middle + (number - 2) * Step};
        return {53.0, middle + (number - 6.5) * Step};
    }
};

void DrawDbConnector(QPainter& p, const TDbConnector& db);

// Solder mask is never perfectly even: it shows a faint mottling and, being glossy, a broad reflection of the
// lamp.
void DrawMaskFinish(QPainter& p);
// A lamp above and to the left: the board is brighter there and falls off toward the far corner.
void ApplyLighting(QPainter& p);

} // namespace BoardPhoto
