/*
 * Paints the card without its small parts: paper, laminate, gold fingers, steel bracket, serial
 * connector, mask finish and lamp light. Shapes are given in photograph pixels, many of them built
 * from the constants in the header, and BoardOutline is the one shape that the board, the bare
 * connector area and the mask finish share. The functions keep no state but the painter's, whose
 * pen and brush may stay changed after a call, and the caller's order of calls decides what covers
 * what.
 */
#include "BoardDrawing.h"

#include "PhotoDrawing.h"

#include <QImage>
#include <QLinearGradient>
#include <QRadialGradient>

#include <random>

namespace BoardPhoto {

// The pairs start at 10 and 48, the same numbers from which BoardOutline cuts its notches, so both
// places must change together. Of the 62 positions, 58 are left for fingers.
bool IsKeyPosition(int position) {
    return position == 10 || position == 11 || position == 48 || position == 49;
}

// Returns the centre of a finger, not its left edge: position 0 lies at 113.3, position 10 at
// 113.3 + 32 = 145.3.
double FingerX(int position) {
    return FirstFingerX + position * FingerPitch;
}

QPainterPath BoardOutline() {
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
        // Positions 10 and 11 lie at 145.3 and 148.5, so the first notch is centred at 146.9. It
        // reaches down to 343.5, past the tab's end at 335, which leaves it open at the bottom and
        // rounded at the top.
        const double middle = (FingerX(keyStart) + FingerX(keyStart + 1)) / 2;
        QPainterPath notch;
        notch.addRoundedRect(QRectF(middle - 2.3, 323.5, 4.6, 20), 2.3, 2.3);
        outline = outline.subtracted(notch);
    }
    return outline;
}

void DrawBackground(QPainter& p) {
    const QRectF frame(0, 0, PhotoWidth, PhotoHeight);
    QRadialGradient paper(QPointF(110, 60), 460);
    paper.setColorAt(0, QColor(246, 246, 243));
    paper.setColorAt(1, QColor(214, 215, 212));
    p.fillRect(frame, paper);
}

void DrawBoard(QPainter& p) {
    const QPainterPath outline = BoardOutline();
    CastShadow(p, outline, 5.0);
    p.setPen(Qt::NoPen);
    // The cut edge of the laminate shows as a pale rim around the mask.
    p.setBrush(QColor(150, 170, 110));
    p.drawPath(outline);
    p.setBrush(MaskColor);
    // Shifting the outline both ways and keeping the overlap shrinks it by 0.3 pixels at each
    // side: the left edge moves from 23 to 23.3, the right from 372 to 371.7. The pale colour
    // below stays visible there.
    p.drawPath(outline.translated(0.3, 0.3).intersected(outline.translated(-0.3, -0.3)));
}

void DrawEdgeFingers(QPainter& p) {
    // The connector area is free of solder mask.
    p.setPen(Qt::NoPen);
    p.setBrush(LaminateColor);
    // Intersecting the band with the outline, rather than filling the band itself, keeps the
    // notches and cut corners of the tab. The band starts at 312 + 2.5 = 314.5, two pixels above
    // the fingers.
    const QPainterPath bare = BoardOutline().intersected([] {
        QPainterPath band;
        band.addRect(QRectF(TabLeft, BoardBottom + 2.5, TabRight - TabLeft, 30));
        return band;
    }());
    p.drawPath(bare);
    for (int position = 0; position < FingerPositions; ++position) {
        if (IsKeyPosition(position))
            continue;
        // Fingers are 2.2 wide at a pitch of 3.2, which leaves a gap of 1 pixel, and end 1.2 short
        // of the tab's edge, at 333.8.
        const QRectF finger(FingerX(position) - 1.1, FingerTop, 2.2, TabBottom - FingerTop - 1.2);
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

void DrawBracket(QPainter& p) {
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
    CastShadow(p, bracket, 6.0);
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
    p.setBrush(VerticalGradient(tab, SteelLight, SteelDark));
    p.drawRoundedRect(tab, 1.2, 1.2);
    p.setBrush(QColor(70, 72, 76));
    p.drawRoundedRect(QRectF(6, 3.5, 8, 4.2), 2.1, 2.1);
}

void DrawDbConnector(QPainter& p, const TDbConnector& db) {
    const double middle = (db.Top + db.Bottom) / 2;
    for (int pin = 0; pin < 9; ++pin) {
        // The tails come before any setPen of this function, so the painter must arrive without a
        // pen. Drawn first, they lie beneath whatever the shadow and the body cover.
        p.setBrush(TinColor.darker(105));
        p.drawEllipse(db.Pin(pin), 1.9, 1.9);
    }
    // The shell and the screw posts stand out of the bracket.
    const QRectF shell(8, middle - 17, 10, 34);
    const QRectF postA(5, db.Top + 3, 13, 7.5);
    const QRectF postB(5, db.Bottom - 10.5, 13, 7.5);
    QPainterPath outside;
    outside.addRect(shell);
    outside.addRect(postA);
    outside.addRect(postB);
    CastShadow(p, outside, 7.0);
    p.setPen(Qt::NoPen);
    p.setBrush(VerticalGradient(shell, SteelLight, SteelDark));
    p.drawRect(shell);
    for (const QRectF& post : {postA, postB}) {
        QLinearGradient hex(post.topLeft(), post.bottomLeft());
        hex.setColorAt(0, QColor(210, 212, 205));
        hex.setColorAt(0.32, QColor(236, 236, 228));
        // Stops just 0.02 apart make nearly hard edges, so that the post looks like three facets
        // of a hexagon.
        hex.setColorAt(0.34, QColor(170, 172, 168));
        hex.setColorAt(0.66, QColor(150, 152, 148));
        hex.setColorAt(0.68, QColor(110, 112, 108));
        hex.setColorAt(1, QColor(96, 98, 96));
        p.setBrush(hex);
        p.drawRect(post);
    }
    // The flange behind the bracket and the moulded body on the board.
    const QRectF flange(24, db.Top, 3.2, db.Bottom - db.Top);
    const QRectF body(27.2, db.Top + 7, 17.5, db.Bottom - db.Top - 14);
    QPainterPath inside;
    inside.addRect(flange);
    inside.addRect(body);
    CastShadow(p, inside, 9.0);
    QLinearGradient flangeSteel(flange.topLeft(), flange.topRight());
    flangeSteel.setColorAt(0, SteelLight);
    flangeSteel.setColorAt(1, SteelDark);
    p.setBrush(flangeSteel);
    p.drawRect(flange);
    DrawMouldedBody(p, body, QColor(40, 40, 44), 1.2);
    for (double y : {db.Top + 3.5, db.Bottom - 3.5}) {
        const QRectF ear(27.2, y - 3.2, 9.5, 6.4);
        p.setBrush(DiagonalGradient(ear, SteelLight, SteelDark));
        p.drawRect(ear);
        QRadialGradient rivet(QPointF(31.4, y - 0.6), 2.6);
        rivet.setColorAt(0, QColor(244, 244, 240));
        rivet.setColorAt(1, QColor(120, 122, 126));
        p.setBrush(rivet);
        p.drawEllipse(QPointF(32, y), 2.1, 2.1);
    }
    DrawText(p, QStringLiteral("J1"), QPointF(48, db.Bottom + 6), 3.0, SilkColor);
}

void DrawMaskFinish(QPainter& p) {
    // The fixed seed makes the mottling the same on each run.
    std::mt19937 random(7);
    QImage mottle(110, 100, QImage::Format_ARGB32);
    for (int y = 0; y < mottle.height(); ++y) {
        for (int x = 0; x < mottle.width(); ++x) {
            const int level = random() % 2 == 0 ? 255 : 0;
            mottle.setPixel(x, y, qRgba(level, level, level, int(random() % 9)));
        }
    }
    p.save();
    p.setClipPath(BoardOutline());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 110 by 100 cells are stretched over 349 by 332 pixels, a little over 3 pixels a cell,
    // and smoothing blurs them into soft patches.
    p.drawImage(QRectF(BoardLeft, BoardTop, BoardRight - BoardLeft, TabBottom - BoardTop), mottle);
    QLinearGradient reflection(QPointF(40, 0), QPointF(330, 339));
    reflection.setColorAt(0.18, QColor(255, 255, 255, 0));
    reflection.setColorAt(0.32, QColor(240, 255, 240, 30));
    reflection.setColorAt(0.46, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, PhotoWidth, PhotoHeight), reflection);
    p.restore();
}

void ApplyLighting(QPainter& p) {
    QRadialGradient light(QPointF(90, 50), 420);
    light.setColorAt(0, QColor(255, 252, 240, 34));
    light.setColorAt(0.45, QColor(255, 255, 255, 0));
    // Light fades to nothing at 0.45 of the radius, 189 pixels from the centre, and turns to shade
    // beyond; past 420 pixels the darkest shade goes on.
    light.setColorAt(0.8, QColor(0, 0, 0, 26));
    light.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(QRectF(0, 0, PhotoWidth, PhotoHeight), light);
}

} // namespace BoardPhoto
