/*
 * Paints the photograph of the card enlarged and scales it down to smooth the edges. TCardLayout
 * holds the places of the chips, and the Route functions ask it for lead and pin positions, so
 * that copper, lettering and packages meet. Tracks and vias gather in one TCopper, while the Draw
 * functions paint back to front. The jumper sites are the one input; other places are fixed
 * numbers. Coordinates are photograph pixels throughout, since the painter's scale does the
 * enlarging.
 */
#include "CardDrawing.h"

#include "BoardDrawing.h"
#include "PartDrawing.h"
#include "PhotoDrawing.h"
#include "TCopper.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <vector>

namespace BoardPhoto {
namespace {

// Where the parts lie on the card, in photograph pixels.
struct TCardLayout {
    explicit TCardLayout(const TJumperSites& jumpers) : Jumpers(jumpers) {}

    // Routes name a side of a package by number: 0 is left, 1 bottom, 2 right and 3 top. Moving a
    // rectangle here takes along the track ends and the label, but not the fixed via columns and
    // bends in the routes, nor the small parts in DrawPassives, so these need checking too.
    TPackage Bridge{QRectF(186, 196, 48, 48), 25, 1.8, 2.3, 0.85, true, false};
    TPackage Uart{QRectF(196, 118, 42, 42), 11, 3.3, 2.2, 1.1, true, false};
    TPackage DriverOut{QRectF(62, 176, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    TPackage DriverIn{QRectF(62, 242, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    TPackage IsolatorA{QRectF(112, 100, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    TPackage IsolatorB{QRectF(112, 120, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    TPackage IsolatorC{QRectF(98, 255, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    TPackage Eeprom{QRectF(257, 216, 10, 13), 4, 3.3, 2.6, 1.0, false, true};
    TPackage Logic{QRectF(346, 88, 10, 22.5), 7, 3.3, 2.6, 1.0, false, true};
    TPackage Buffer{QRectF(222, 52, 22.5, 10), 7, 3.3, 2.6, 1.0, false, false};
    QRectF Oscillator{276, 116, 34, 34};
    QRectF Converter{60, 26, 54, 19};
    QRectF Regulator{343, 206, 17, 9.5};
    TDbConnector Db{160, 240};
    QPointF NetworkNearIsolators{120, 70};
    QPointF NetworkBesideUart{258, 122};
    QPointF NetworkNearProtocol{290, 40};
    static constexpr double NetworkPitch = 6.4;
    TJumperSites Jumpers;
};

// Sorts the fingers by position: the even ones less than 58 pixels from the bridge's centre at x
// 210 carry signals, here positions 14 to 46, which makes 17. The others, apart from the keys, get
// a short track to a via.
void RouteEdgeConnector(TCopper& copper, const TCardLayout& layout) {
    const TPackage& bridge = layout.Bridge;
    std::vector<double> signalFingers;
    for (int position = 0; position < FingerPositions; ++position) {
        const double x = FingerX(position);
        if (IsKeyPosition(position))
            continue;
        if (std::abs(x - bridge.Body.center().x()) < 58 && position % 2 == 0) {
            signalFingers.push_back(x);
        } else {
            // Supply and ground fingers drop straight to the inner planes.
            const double viaY = BoardBottom - 4.0 - (position % 2) * 3.2;
            // Even positions get their via at y 308 and odd ones at 304.8, so that neighbours 3.2
            // pixels apart do not crowd each other.
            copper.Add(TrackThrough({{x, FingerTop}, {x, viaY}}), 0.9);
            copper.Via({x, viaY});
        }
    }
    // The signal fingers fan in to the bottom row of the bridge; runs start diagonal so that they never
    // cross.
    const int count = int(signalFingers.size());
    for (int i = 0; i < count; ++i) {
        const double x = signalFingers[std::size_t(i)];
        // Spreads the signals over the whole row: with 17 fingers and 25 leads, finger 1 gets 24 /
        // 16 = 1.5, rounded to lead 2, and finger 16 gets lead 24. Dividing by count - 1 needs at
        // least two signal fingers.
        const int lead = int(std::lround(i * (bridge.PinsPerSide - 1) / double(count - 1)));
        const QPointF tip = bridge.LeadTip(1, lead);
        const double turn = BoardBottom - 2.0;
        // Going up by as much as the run goes sideways gives a diagonal of 45 degrees: a lead 30
        // pixels aside is reached at y 310 - 30 = 280, and from there the track runs straight up
        // to it.
        copper.Add(TrackThrough({{x, FingerTop}, {x, turn}, {tip.x(), turn - std::abs(tip.x() - x)}, tip}));
    }
}

void RouteBridge(TCopper& copper, const TCardLayout& layout) {
    const TPackage& bridge = layout.Bridge;
    // The controller's bus to the top row of the bridge.
    for (int i = 0; i < layout.Uart.PinsPerSide; ++i) {
        const QPointF from = layout.Uart.LeadTip(1, i);
        // The eleven controller leads take every second bridge lead from 3 to 23; a twelfth would
        // ask for lead 25, past the last one, 24.
        const QPointF to = bridge.LeadTip(3, 3 + i * 2);
        const double bend = from.y() + 6;
        copper.Add(TrackThrough({from, {from.x(), bend}, {to.x(), bend + std::abs(to.x() - from.x())}, to}));
    }
    // The right side of the bridge is shared out by lead number: 1 to 6 go up to vias, 8 to 14 in
    // steps of two go to the Eeprom package, and 16 to 22 in steps of two go down to vias. A new
    // run must take a lead outside these.
    for (int i = 0; i < 4; ++i) {
        const QPointF from = bridge.LeadTip(2, 8 + i * 2);
        const QPointF to = layout.Eeprom.LeadTip(0, i);
        copper.Add(TrackThrough({from, {from.x() + 6, from.y()}, {to.x() - 4, to.y()}, to}));
    }
    for (int i = 0; i < 6; ++i) {
        const QPointF from = bridge.LeadTip(2, 1 + i);
        // Each run turns up 2.2 pixels further right than the one before and stops 2.2 higher,
        // from y 176 to 165, so the six lie side by side like nested corners.
        const QPointF corner(from.x() + 10 + i * 2.2, from.y());
        const QPointF via(corner.x(), 176.0 - i * 2.2);
        copper.Add(TrackThrough({from, corner, via}));
        copper.Via(via, 0.75);
    }
    for (int i = 0; i < 4; ++i) {
        const QPointF from = bridge.LeadTip(2, 16 + i * 2);
        const QPointF via(from.x() + 16 + i * 3.0, from.y() + 14 + i * 1.0);
        copper.Add(TrackThrough({from, {from.x() + 6 + i * 1.5, from.y()}, via}));
        copper.Via(via, 0.75);
    }
    for (int i = 0; i < 9; ++i) {
        const QPointF from = bridge.LeadTip(0, 2 + i);
        const QPointF via(from.x() - 8 - (i % 2) * 3.6, from.y());
        copper.Add(TrackThrough({from, via}));
        copper.Via(via, 0.75);
    }
}

// The controller talks to the line drivers through the isolators; the drivers' line side goes to the
// connector.
void RouteSerialPort(TCopper& copper, const TCardLayout& layout) {
    const TPackage& uart = layout.Uart;
    for (int i = 0; i < 4; ++i) {
        copper.Add(TrackThrough({layout.IsolatorB.LeadTip(2, i),
                                 {150.0, layout.IsolatorB.LeadTip(2, i).y()},
                                 uart.LeadTip(0, i)}));
        const QPointF from = layout.IsolatorA.LeadTip(2, i);
        // The order is reversed, isolator lead 0 to controller lead 3: the highest run goes
        // furthest right and passes over the others without crossing them.
        const QPointF to = uart.LeadTip(3, 3 - i);
        copper.Add(TrackThrough({from, {to.x(), to.y() - 4}, to}));
    }
    // Transmit lines: the top line keeps to the outside so that no two runs cross.
    const QPointF isolatorLeads[] = {layout.IsolatorA.LeadTip(0, 0), layout.IsolatorA.LeadTip(0, 1),
                                     layout.IsolatorB.LeadTip(0, 0), layout.IsolatorB.LeadTip(0, 1)};
    for (int i = 0; i < 4; ++i) {
        const QPointF from = isolatorLeads[i];
        const QPointF to = layout.DriverOut.LeadTip(2, i);
        const double column = 84.0 + i * 2.4;
        copper.Add(TrackThrough({from, {column, from.y()}, {column, to.y() - 3}, {to.x() + 3, to.y()}, to}));
    }
    // Receive lines: down the lane between the termination jumpers and the protocol jumper.
    for (int i = 0; i < 4; ++i) {
        // Takes controller leads 7 to 10 to columns from 133.6 to 140.2. Both bends move equally
        // far sideways and down, 8 pixels at the top and 6 at the bottom, and so are diagonals of
        // 45 degrees.
        const QPointF from = uart.LeadTip(0, 7 + i);
        const QPointF to = layout.IsolatorC.LeadTip(2, i);
        const double column = 133.6 + i * 2.2;
        copper.Add(TrackThrough({from,
                                 {column + 8, from.y()},
                                 {column, from.y() + 8},
                                 {column, to.y() - 6},
                                 {column - 6, to.y()},
                                 to}));
        const QPointF out = layout.IsolatorC.LeadTip(0, i);
        const QPointF driver = layout.DriverIn.LeadTip(2, i);
        // Here the columns count down from 90 to 82.8, because the runs climb from the isolator to
        // a driver that lies higher, and the lowest run must turn furthest out.
        const double back = 90.0 - i * 2.4;
        copper.Add(TrackThrough(
            {out, {back, out.y()}, {back, driver.y() + 2}, {driver.x() + 2, driver.y()}, driver}));
    }
    // Pin numbers of TDbConnector: 0 to 4 form its outer row, 5 to 8 the inner one.
    const int outerRow[] = {0, 1, 2, 3, 4};
    const int innerRow[] = {5, 6, 7, 8};
    for (int i = 0; i < 4; ++i) {
        const QPointF fromOut = layout.DriverOut.LeadTip(0, i);
        // The output driver takes pins from the top, 0, 5, 1, 6, and the input driver from the
        // bottom, 4, 8, 3, 7, switching rows at each step. Pin 2, in the middle of the outer row,
        // stays without a track.
        const QPointF pinOut = layout.Db.Pin(i % 2 == 0 ? outerRow[i / 2] : innerRow[i / 2]);
        copper.Add(TrackThrough({fromOut, {fromOut.x() - 2, fromOut.y()}, pinOut}), 0.8);
        const QPointF fromIn = layout.DriverIn.LeadTip(0, 3 - i);
        const QPointF pinIn = layout.Db.Pin(i % 2 == 0 ? outerRow[4 - i / 2] : innerRow[3 - i / 2]);
        copper.Add(TrackThrough({fromIn, {fromIn.x() - 2, fromIn.y()}, pinIn}), 0.8);
    }
}

void RouteJumpers(TCopper& copper, const TCardLayout& layout) {
    const TJumperSite& protocolNear = layout.Jumpers.ProtocolNear;
    const TJumperSite& protocolFar = layout.Jumpers.ProtocolFar;
    const TJumperSite& termOut = layout.Jumpers.OutputTermination;
    const TJumperSite& termIn = layout.Jumpers.InputTermination;
    const TJumperSite& clock = layout.Jumpers.Clock;

    // Each termination jumper connects a line of the connector, through a via, to its resistor.
    const QPointF outTop = PinPosition(termOut, 0);
    const QPointF inBottom = PinPosition(termIn, 1);
    copper.Add(TrackThrough({outTop, {outTop.x(), outTop.y() - 8}}), 0.8);
    copper.Via({outTop.x(), outTop.y() - 8});
    copper.Add(TrackThrough({inBottom, {inBottom.x(), inBottom.y() + 8}}), 0.8);
    copper.Via({inBottom.x(), inBottom.y() + 8});
    // The inner pins of the two jumpers run to x 121.5, 2.5 pixels left of the centres of R1 and
    // R2 in DrawPassives; moving those resistors means changing this number.
    for (const QPointF& pin : {PinPosition(termOut, 1), PinPosition(termIn, 0)})
        copper.Add(TrackThrough({pin, {121.5, pin.y()}}), 0.8);

    const QPointF near0 = PinPosition(protocolNear, 0);
    const QPointF near1 = PinPosition(protocolNear, 1);
    copper.Add(TrackThrough({near0, {near0.x(), near0.y() - 10}}));
    copper.Via({near0.x(), near0.y() - 10}, 0.75);
    // Lead 20 of the left side is clear of leads 2 to 10, which RouteBridge takes to vias.
    const QPointF bridgeLead = layout.Bridge.LeadTip(0, 20);
    copper.Add(TrackThrough(
        {near1, {near1.x(), bridgeLead.y() - 5.4}, {near1.x() + 5.4, bridgeLead.y()}, bridgeLead}));

    const QPointF far0 = PinPosition(protocolFar, 0);
    const QPointF far1 = PinPosition(protocolFar, 1);
    // The pack has six pins, so the last lies five pitches on: 290 + 5 * 6.4 = 322.
    const QPointF lastNetworkPin = layout.NetworkNearProtocol + QPointF(5 * TCardLayout::NetworkPitch, 0);
    copper.Add(TrackThrough({far0, {far0.x(), lastNetworkPin.y() + 8}, lastNetworkPin}));
    const QPointF logicEnable = layout.Logic.LeadTip(0, 0);
    copper.Add(TrackThrough(
        {far1, {far1.x(), far1.y() + 4}, {logicEnable.x() - 5.4, logicEnable.y()}, logicEnable}));

    // Clock: the oscillator feeds the right pin, the divided clock the left; the middle pin feeds the UART.
    const QPointF left = PinPosition(clock, 0);
    const QPointF middle = PinPosition(clock, 1);
    const QPointF right = PinPosition(clock, 2);
    copper.Add(TrackThrough({right, {right.x() + 6, right.y()}, layout.Oscillator.topLeft() + QPointF(3, 3)}),
               0.8);
    // The controller's top side is shared: isolator A takes leads 0 to 3, the buffer 4 to 8 and
    // the clock lead 9.
    copper.Add(TrackThrough({middle, {middle.x(), middle.y() + 8}, layout.Uart.LeadTip(3, 9)}), 0.8);
    const QPointF divider = layout.Logic.LeadTip(0, 1);
    copper.Add(TrackThrough({left, {left.x() - 4, left.y()}, {left.x() - 4, divider.y()}, divider}));
    for (int i = 2; i < 7; ++i) {
        const QPointF from = layout.Logic.LeadTip(0, i);
        const QPointF via(322.0, from.y() + 14.0);
        copper.Add(TrackThrough({from, {from.x() - 10, from.y()}, via}));
        copper.Via(via, 0.75);
    }
}

void RouteBuffer(TCopper& copper, const TCardLayout& layout) {
    for (int i = 0; i < 5; ++i) {
        const QPointF from = layout.Buffer.LeadTip(1, i);
        // Five buffer leads go to controller leads 4 to 8. They run down to y 80 and then slant at
        // 45 degrees, so a lead 20 pixels aside is reached at y 100, still above the controller's
        // body at 118.
        const QPointF to = layout.Uart.LeadTip(3, 4 + i);
        const double bend = 80.0;
        copper.Add(TrackThrough({from, {from.x(), bend}, {to.x(), bend + std::abs(to.x() - from.x())}, to}));
    }
    for (int i = 0; i < 7; ++i) {
        const QPointF from = layout.Buffer.LeadTip(3, i);
        const QPointF via(from.x() + (i % 2) * 1.2, from.y() - 5 - (i % 2) * 3.2);
        copper.Add(TrackThrough({from, via}));
        copper.Via(via, 0.75);
    }
}

void RouteNetworksAndSupplies(TCopper& copper, const TCardLayout& layout) {
    for (int i = 0; i < 6; ++i) {
        const QPointF pin = layout.NetworkBesideUart + QPointF(0, i * TCardLayout::NetworkPitch);
        copper.Add(TrackThrough({layout.Uart.LeadTip(2, i * 2), pin}));
    }
    for (int i = 0; i < 8; ++i) {
        const QPointF pin = layout.NetworkNearIsolators + QPointF(i * TCardLayout::NetworkPitch, 0);
        const QPointF via(pin.x() + 2.2, pin.y() - 8 - (i % 2) * 3);
        copper.Add(TrackThrough({pin, via}));
        copper.Via(via, 0.75);
    }
    // The supply from the right-hand fingers through the regulator.
    const QPointF input(layout.Regulator.center().x(), layout.Regulator.bottom() + 4);
    // The rise equals the sideways distance, which makes the bend a diagonal: finger 58 lies at
    // 298.9 and the regulator's input at 351.5, so the track climbs 52.6 pixels, from 292 to
    // 239.4, before it goes straight up.
    copper.Add(TrackThrough({{FingerX(58), FingerTop},
                             {FingerX(58), 292.0},
                             {input.x(), 292.0 - (input.x() - FingerX(58))},
                             input}),
               1.8);
    const QPointF output(layout.Regulator.center().x(), layout.Regulator.top() - 5);
    copper.Add(TrackThrough({output, {output.x(), 160.0}, {364.0, 150.0}, {364.0, 64.0}}), 1.6);
    copper.Add(TrackThrough({{350.0, 150.0}, layout.Oscillator.bottomRight() + QPointF(-3, -3)}), 1.0);
    // The isolated converter's outputs.
    const QRectF& converter = layout.Converter;
    copper.Add(TrackThrough({{converter.left() + 4, converter.bottom() + 2},
                             {converter.left() + 4, 58.0},
                             {40.0, 82.0},
                             {40.0, 150.0}}),
               1.4);
    copper.Via({40.0, 150.0}, 1.0);
    for (int i = 1; i < 7; ++i) {
        // The loop starts at 1 because the pin at 0 has the long track above. Pins are 7.6 pixels
        // apart, and the last two, 5 and 6, get the wider track of 1.4.
        const QPointF pin(converter.left() + 4 + i * 7.6, converter.bottom() + 2);
        copper.Add(TrackThrough({pin, {pin.x(), pin.y() + 8 + (i % 2) * 3}}), i > 4 ? 1.4 : 0.9);
        copper.Via({pin.x(), pin.y() + 8 + (i % 2) * 3}, 1.0);
    }
    // Ground stitching along the board's edges and beside the big chips.
    for (double x = 40; x < 366; x += 11)
        copper.Via({x, BoardTop + 5});
    // Just the top and right edges get rows, with a via every 11 pixels; here they run from y 16
    // to 291.
    for (double y = 16; y < 300; y += 11)
        copper.Via({BoardRight - 5, y});
    for (const QPointF& point : {QPointF(190, 186), QPointF(244, 190), QPointF(186, 168), QPointF(246, 116),
                                 QPointF(182, 252), QPointF(240, 254), QPointF(270, 166), QPointF(78, 170),
                                 QPointF(80, 276), QPointF(130, 92), QPointF(340, 126), QPointF(300, 208)})
        copper.Via(point);
}

void DrawCopper(QPainter& p, const TCardLayout& layout) {
    TCopper copper;
    RouteEdgeConnector(copper, layout);
    RouteBridge(copper, layout);
    RouteSerialPort(copper, layout);
    RouteJumpers(copper, layout);
    RouteBuffer(copper, layout);
    RouteNetworksAndSupplies(copper, layout);
    copper.Paint(p);
}

// Leaves the painter without pen or brush, as the fills that follow expect no outline.
void DrawSilkOutline(QPainter& p, const QRectF& outline) {
    p.setPen(QPen(SilkColor, 0.45));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outline);
    p.setPen(Qt::NoPen);
}

void DrawSilkscreen(QPainter& p, const TCardLayout& layout) {
    DrawSilkOutline(p, layout.Bridge.Body.adjusted(-4.4, -4.4, 4.4, 4.4));
    DrawSilkOutline(p, layout.Uart.Body.adjusted(-3.6, -3.6, 3.6, 3.6));
    DrawSilkOutline(p, layout.Oscillator.adjusted(-1.5, -1.5, 1.5, 1.5));
    // The lower side is moved out by 5 pixels instead of 1.2 to take in the converter's pins,
    // which lie 2 pixels below its body.
    DrawSilkOutline(p, layout.Converter.adjusted(-1.2, -1.2, 1.2, 5));
    DrawText(p, QStringLiteral("U1"), layout.Bridge.Body.bottomLeft() + QPointF(-8, 4), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U2"), layout.Uart.Body.topLeft() + QPointF(-7, -2), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U3"), layout.DriverOut.Body.topRight() + QPointF(6, -4), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U4"), layout.DriverIn.Body.bottomLeft() + QPointF(-2, 6), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U5"), layout.Eeprom.Body.topLeft() + QPointF(5, -6), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U6"), layout.Logic.Body.bottomLeft() + QPointF(5, 6), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U7"), layout.IsolatorA.Body.topRight() + QPointF(6, -1), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U8"), layout.IsolatorB.Body.bottomRight() + QPointF(6, 3), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U9"), layout.IsolatorC.Body.bottomLeft() + QPointF(5, 6), 3.0, SilkColor);
    DrawText(p, QStringLiteral("U10"), layout.Buffer.Body.topLeft() + QPointF(-6, 5), 3.0, SilkColor);
    DrawText(p, QStringLiteral("X1"), layout.Oscillator.bottomRight() + QPointF(-4, 5), 3.0, SilkColor);
    DrawText(p, QStringLiteral("PS1"), layout.Converter.topRight() + QPointF(-6, -4), 3.0, SilkColor);
    DrawText(p, QStringLiteral("VR1"), layout.Regulator.topLeft() + QPointF(-6, 2), 3.0, SilkColor);

    DrawText(p, QStringLiteral("TALIRO"), QPointF(186, 22), 6.5, SilkColor);
    DrawText(p, QStringLiteral("PCI-VRX2T"), QPointF(186, 32), 4.0, SilkColor);
    DrawText(p, QStringLiteral("REV B"), QPointF(300, 300), 3.2, SilkColor);
    DrawText(p, QStringLiteral("94V-0  0214"), QPointF(300, 306), 2.4, SilkColor, TAlign::Center, 0, false);
    // The isolation barrier between the logic and the line side is marked on the board.
    p.setPen(QPen(SilkColor, 0.5, Qt::DashLine));
    // The line keeps left of the isolators: at x 106 beside A and B, whose bodies start at 112,
    // and at x 94 beside C, whose body starts at 98.
    p.drawPolyline(QPolygonF{QPointF(96, BoardTop + 10), QPointF(96, 52), QPointF(106, 62), QPointF(106, 152),
                             QPointF(104, 154), QPointF(104, 248), QPointF(94, 252), QPointF(94, 304)});
    p.setPen(Qt::NoPen);

    // Jumper markings: the two protocol jumpers both read 485.
    const TJumperSites& jumpers = layout.Jumpers;
    constexpr double LabelHeight = 3.2;
    DrawText(p, jumpers.ProtocolNear.Label, jumpers.ProtocolNear.Center + QPointF(5.2, 0), LabelHeight,
             SilkColor, TAlign::Left);
    DrawText(p, jumpers.ProtocolFar.Label, jumpers.ProtocolFar.Center + QPointF(-5.2, 0), LabelHeight,
             SilkColor, TAlign::Right);
    DrawText(p, jumpers.OutputTermination.Label, jumpers.OutputTermination.Center + QPointF(5.2, -1.6),
             LabelHeight, SilkColor, TAlign::Left);
    DrawText(p, jumpers.InputTermination.Label, jumpers.InputTermination.Center + QPointF(5.2, 1.6),
             LabelHeight, SilkColor, TAlign::Left);
    const QPointF clock = jumpers.Clock.Center;
    DrawText(p, QStringLiteral("1X"), clock + QPointF(-8.4, 0), LabelHeight, SilkColor, TAlign::Right);
    DrawText(p, QStringLiteral("4X"), clock + QPointF(8.4, 0), LabelHeight, SilkColor, TAlign::Left);

    // Fiducials for the assembly machines: bare copper dots in a clearing of the mask.
    for (const QPointF& fiducial : {QPointF(34, 18), QPointF(362, 296)}) {
        // These ellipses rely on the pen having been cleared above; the dark one of radius 2.2 is
        // the clearing, the bright one of radius 1 the copper.
        p.setBrush(MaskColor.darker(125));
        p.drawEllipse(fiducial, 2.2, 2.2);
        p.setBrush(DiagonalGradient(QRectF(fiducial - QPointF(1, 1), QSizeF(2, 2)), TinColor.lighter(115),
                                    TinColor));
        p.drawEllipse(fiducial, 1.0, 1.0);
    }
}

// Places here are fixed numbers, apart from the resistor packs, which stand where the layout has
// them because tracks lead to their pins.
void DrawPassives(QPainter& p, const TCardLayout& layout) {
    struct TPart {
        QPointF at;
        bool vertical;
        const char* name;
    };
    const TPart ceramics[] = {
        {{190, 180}, false, "C5"},  {{242, 184}, false, "C6"},  {{246, 258}, false, "C7"},
        {{176, 258}, false, "C8"},  {{188, 164}, true, "C9"},   {{246, 142}, true, "C10"},
        {{272, 160}, false, "C11"}, {{80, 172}, false, "C12"},  {{82, 270}, false, "C13"},
        {{354, 124}, false, "C14"}, {{50, 264}, true, "C15"},   {{58, 140}, true, "C16"},
        {{130, 86}, false, "C17"},  {{318, 168}, true, "C18"},  {{128, 142}, true, "C19"},
        {{356, 232}, false, "C20"}, {{300, 222}, false, "C21"}, {{224, 286}, false, "C22"},
        {{196, 286}, false, "C23"}, {{252, 56}, true, "C24"},   {{112, 290}, false, "C25"},
        {{120, 282}, true, "C26"},  {{318, 188}, false, "C27"},
    };
    for (const TPart& part : ceramics)
        DrawCeramicCap(p, part.at, part.vertical, QString::fromLatin1(part.name));
    const TPart resistors[] = {
        {{124, 211}, true, "R1"},  {{124, 226}, true, "R2"},  {{304, 60}, false, "R3"},
        {{304, 68}, false, "R4"},  {{160, 201}, true, "R5"},  {{282, 196}, false, "R6"},
        {{282, 204}, false, "R7"}, {{150, 282}, false, "R8"}, {{150, 290}, false, "R9"},
        {{330, 140}, true, "R10"},
    };
    for (const TPart& part : resistors)
        DrawResistor(p, part.at, part.vertical, QString::fromLatin1(part.name));
    const TPart suppressors[] = {{{34, 258}, false, "D1"},
                                 {{34, 272}, false, "D2"},
                                 {{36, 138}, false, "D3"},
                                 {{36, 150}, false, "D4"}};
    for (const TPart& part : suppressors)
        DrawDiode(p, part.at, part.vertical, QString::fromLatin1(part.name));
    DrawTransistor(p, QPointF(342, 158), QStringLiteral("Q1"));
    DrawTransistor(p, QPointF(342, 176), QStringLiteral("Q2"));
    DrawChipComponent(p, QPointF(128, 56), false, QColor(52, 54, 56), 8.0, 5.2);
    DrawDesignator(p, QStringLiteral("L1"), QPointF(128, 55), false);
    DrawTantalum(p, QPointF(136, 40), false);
    DrawTantalum(p, QPointF(52, 124), true);
    DrawTantalum(p, QPointF(268, 282), false);
    DrawElectrolytic(p, QPointF(44, 46), 11, 200);
    DrawElectrolytic(p, QPointF(66, 290), 9.5, 120);
    DrawElectrolytic(p, QPointF(346, 284), 10, 320);
    // The pin counts 8, 6 and 6 must match the loops and the last pin that the routes use, and the
    // flag is true for the pack that runs downward.
    DrawResistorPack(p, layout.NetworkNearIsolators, 8, false, QStringLiteral("A103J"));
    DrawResistorPack(p, layout.NetworkBesideUart, 6, true, QStringLiteral("A472J"));
    DrawResistorPack(p, layout.NetworkNearProtocol, 6, false, QStringLiteral("A102J"));
}

// Runs after the copper and the lettering, so that packages cover the track ends beneath them. The
// UART goes through DrawPlcc, which is handed the body, pin count and pitch from the layout one by
// one.
void DrawChips(QPainter& p, const TCardLayout& layout) {
    DrawPackage(p, layout.Bridge,
                {QStringLiteral("NB32P-Q"), QStringLiteral("PCI TARGET"), QStringLiteral("0213 A2")}, 3.2);
    DrawPlcc(p, layout.Uart.Body, layout.Uart.PinsPerSide, layout.Uart.Pitch,
             {QStringLiteral("KV16C554"), QStringLiteral("0211-3C")});
    const QStringList driver = {QStringLiteral("LD485"), QStringLiteral("C07")};
    DrawPackage(p, layout.DriverOut, driver, 1.8);
    DrawPackage(p, layout.DriverIn, driver, 1.8);
    const QStringList isolator = {QStringLiteral("IS10"), QStringLiteral("210")};
    DrawPackage(p, layout.IsolatorA, isolator, 1.8);
    DrawPackage(p, layout.IsolatorB, isolator, 1.8);
    DrawPackage(p, layout.IsolatorC, isolator, 1.8);
    DrawPackage(p, layout.Eeprom, {QStringLiteral("EE46"), QStringLiteral("D12")}, 1.8);
    DrawPackage(p, layout.Logic, {QStringLiteral("LG86"), QStringLiteral("0209")}, 1.8, true);
    DrawPackage(p, layout.Buffer, {QStringLiteral("LG244"), QStringLiteral("0209")}, 1.8);
    DrawRegulator(p, layout.Regulator);
    DrawOscillator(p, layout.Oscillator);
    DrawConverter(p, layout.Converter);
    DrawDbConnector(p, layout.Db);
}

// The order of calls is the order of layers. Copper and lettering come before DrawMaskFinish,
// which lays its mottling and reflection over them; the edge fingers come after it, since that
// area has no mask. The bracket follows DrawChips so that it overlaps the connector's shell, which
// then seems to pass through it. The lighting comes last because it has to tint the parts too.
QImage PaintCardSupersampled(const TJumperSites& jumpers) {
    QImage canvas(PhotoWidth * Supersampling, PhotoHeight * Supersampling,
                  QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before anything is blended onto it.
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Supersampling, Supersampling);
    // QPainter starts with a black pen that would outline each filled shape.
    p.setPen(Qt::NoPen);
    const TCardLayout layout(jumpers);
    DrawBackground(p);
    DrawBoard(p);
    DrawCopper(p, layout);
    DrawSilkscreen(p, layout);
    DrawMaskFinish(p);
    DrawEdgeFingers(p);
    DrawSerialLabel(p, QRectF(286, 236, 52, 18));
    DrawPassives(p, layout);
    DrawChips(p, layout);
    for (const TJumperSite* site : jumpers.All())
        DrawJumperBlock(p, *site);
    DrawBracket(p);
    ApplyLighting(p);
    return canvas;
}

} // namespace

// The smooth transformation averages the enlarged pixels, which softens edges beyond what
// antialiasing gives. The conversion to RGB888 drops the alpha channel, which the opaque white
// ground has made needless.
QImage PaintCardPhoto(const TJumperSites& jumpers) {
    return PaintCardSupersampled(jumpers)
        .scaled(PhotoWidth, PhotoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

} // namespace BoardPhoto
