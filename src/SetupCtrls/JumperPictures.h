#pragma once

#include "SetupCtrls/SetupTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/TCanvas.h"

#include <QImage>
#include <QSize>

// Fill colours of a jumper drawing.
struct TJumperColors {
    TColor BaseColor = clGray;
    TColor PinColor = clYellow;
    TColor JumperColor = clMaroon;
};

// Where the parts of a two-pin jumper lie on a work raster of Ww x Hw.
struct TTwoJumperMeasures {
    int a = 0;
    int x1 = 0; // centre of the left pin
    int x2 = 0; // centre of the right pin
    int cy = 0;
    int r = 0; // half the pin size
    TBox Body;
    int Corner = 0;
    TBox LeftPin;
    TBox RightPin;
};

// Where the parts of a three-pin jumper lie on a work raster of Ww x Hw.
struct TThreeJumperMeasures {
    int a = 0;
    int p = 0; // centre of the left pin; the right one is at Ww - p
    int g = 0; // centre of the middle pin
    int cy = 0;
    int r = 0; // half the pin size
    int q = 0; // width of a cap
    TBox Base;
    int Corner = 0;
    TBox LeftCap;
    TBox RightCap;
    TBox LeftPin;
    TBox MiddlePin;
    TBox RightPin;
};

// Jumpers are drawn unturned on a work raster whose width runs along the row
// of pins, then turned into their orientation.
namespace JumperPictures {

// The integer nearest to `value`; a value halfway between two goes to the even one.
int Nearest(double value);

// Ww x Hw of the work raster of a jumper `width` x `height` in `orientation`.
QSize WorkSize(int width, int height, TOrientationType orientation);
// Whether a change between the two orientations moves the pins to the other axis.
bool CrossesAxis(TOrientationType from, TOrientationType to);

TTwoJumperMeasures TwoJumperMeasures(int Ww, int Hw);
TThreeJumperMeasures ThreeJumperMeasures(int Ww, int Hw);

// The unturned picture of a two-pin jumper, bare or with its cap on.
QImage TwoJumperWork(int Ww, int Hw, bool closed, const TJumperColors& colors, TBorderStyle borderStyle,
                     TColor background);
// The unturned picture of a three-pin jumper with its cap at `state`.
QImage ThreeJumperWork(int Ww, int Hw, TJumperState state, const TJumperColors& colors,
                       TBorderStyle borderStyle, TColor background);

// The work raster turned so that its top edge faces `orientation`; pixels are
// copied unchanged.
QImage TurnRaster(const QImage& work, TOrientationType orientation);

} // namespace JumperPictures
