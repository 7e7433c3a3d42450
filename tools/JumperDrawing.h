#pragma once

#include "BoardGeometry.h"

#include <QPainter>
#include <QPointF>
#include <QString>

#include <array>

// The jumper blocks of the card, each under its highlight of the main window.
namespace BoardPhoto {

struct TJumperSite {
    QPointF Center; // in photograph pixels
    int Pins;
    bool Vertical;
    QString Label;
    bool CapOn;     // a two-pin jumper: the cap closes the pair
    bool CapOnLeft; // the three-pin jumper: the cap closes the left pair
};

// The jumpers in the state the program starts with: RS-485 selected (its jumper closed, the RS-422 jumper,
// the one nearer the connector, open), both terminations on, clock 1X.
struct TJumperSites {
    TJumperSite ProtocolNear;
    TJumperSite ProtocolFar;
    TJumperSite OutputTermination;
    TJumperSite InputTermination;
    TJumperSite Clock;

    // Where the highlights of the board lie, scaled from the board image to the photograph.
    static TJumperSites OnBoard(const TBoardGeometry& board);

    std::array<const TJumperSite*, 5> All() const {
        return {&ProtocolNear, &ProtocolFar, &OutputTermination, &InputTermination, &Clock};
    }
};

QPointF PinPosition(const TJumperSite& site, int pin);
void DrawJumperBlock(QPainter& p, const TJumperSite& site);

} // namespace BoardPhoto
