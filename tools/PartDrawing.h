#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

// The parts on the card: chips, passives, the oscillator, the converter, the regulator and the serial label.
namespace BoardPhoto {

struct TPackage {
    QRectF Body;
    int PinsPerSide;
    double Pitch;
    double LeadLength; // how far a lead reaches beyond the body
    double LeadWidth;
    bool FourSides;
    bool RowsVertical; // two-sided packages: the rows of leads run along the left and right sides

    // Side 0 = left, 1 = bottom, 2 = right, 3 = top; leads are counted left to right or top to bottom.
    QPointF LeadTip(int side, int index) const {
        const double offset = (index - (PinsPerSide - 1) / 2.0) * Pitch;
        const QPointF c = Body.center();
        switch (side) {
        case 0:
            return {Body.left() - LeadLength, c.y() + offset};
        case 1:
            return {c.x() + offset, Body.bottom() + LeadLength};
        case 2:
            return {Body.right() + LeadLength, c.y() + offset};
        default:
            return {c.x() + offset, Body.top() - LeadLength};
        }
    }

    std::vector<int> Sides() const {
        if (FourSides)
            return {0, 1, 2, 3};
        return RowsVertical ? std::vector<int>{0, 2} : std::vector<int>{1, 3};
    }
};

// A chip with leads on two or four sides, its marking centred on the body.
void DrawPackage(QPainter& p, const TPackage& pkg, const QStringList& marking, double markHeight,
                 bool markingVertical = false);
// A plastic leaded chip carrier: J-leads folded under the body, seen as short stubs along its edges.
void DrawPlcc(QPainter& p, const QRectF& body, int pinsPerSide, double pitch, const QStringList& marking);

// A surface-mounted part with a metal cap at each end.
void DrawChipComponent(QPainter& p, QPointF center, bool vertical, const QColor& bodyColor,
                       double length = 5.0, double breadth = 2.9);
void DrawDesignator(QPainter& p, const QString& name, QPointF center, bool vertical);
void DrawCeramicCap(QPainter& p, QPointF center, bool vertical, const QString& name);
void DrawResistor(QPainter& p, QPointF center, bool vertical, const QString& name);
void DrawTransistor(QPainter& p, QPointF center, const QString& name);
void DrawDiode(QPainter& p, QPointF center, bool vertical, const QString& name);
void DrawTantalum(QPainter& p, QPointF center, bool vertical);
void DrawElectrolytic(QPainter& p, QPointF center, double radius, double stripeAngle);
void DrawResistorPack(QPainter& p, QPointF firstPin, int pins, bool vertical, const QString& marking);

void DrawOscillator(QPainter& p, const QRectF& can);
void DrawConverter(QPainter& p, const QRectF& body);
void DrawRegulator(QPainter& p, const QRectF& body);
void DrawSerialLabel(QPainter& p, const QRectF& label);

} // namespace BoardPhoto
