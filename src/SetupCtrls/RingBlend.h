#pragma once

#include "SetupCtrls/SetupTypes.h"
#include "platform/PlatformTypes.h"

#include <QImage>

// Colour and strengths of the three looks of a highlight ring.
struct TRingStyle {
    TColor RingColor = 0;
    float RestIntensity = 0.0f;
    float HoverIntensity = 0.0f;
    float ActiveIntensity = 0.0f;
};

// The three looks of a highlight: its background with a ring blended in.
struct TRingLooks {
    QImage RestBitmap;
    QImage ActiveBitmap;
    QImage HoverBitmap;
};

namespace RingBlend {

// Colour weight of the ring's inner disc: the float nearest to 0.16.
inline constexpr float InnerAlpha = 0.16f;

constexpr TRingStyle RingStyleFor(THighlightType type) {
    switch (type) {
    case htOptions:
        return {0xFF0000, 0.25f, 0.5f, 1.0f};
    case htCalibration:
        return {0x0000FF, 0.5f, 0.75f, 1.0f};
    case htSettings:
        break;
    }
    return {0x00FFFF, 0.5f, 0.75f, 1.0f};
}

// Blends an elliptical ring in `color` into every pixel of a 32-bit bitmap
// that lies inside the ellipse inscribed in columns 0..A and rows 0..B.
// Each intermediate quantity is kept as a float, as the looks were designed
// with; the blend itself rounds once, halves to even. With `whiteCore` the
// ring's centre line turns white. A or B below 1 leaves the bitmap unchanged.
void DrawRing(QImage& bitmap, int A, int B, float intensity, TColor color, bool whiteCore);

// The resting, active and hover looks of a highlight of `type` over `background`.
TRingLooks PrepareRingLooks(const QImage& background, THighlightType type);

} // namespace RingBlend
