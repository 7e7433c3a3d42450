#include "SetupCtrls/RingBlend.h"

#include <algorithm>
#include <cmath>

namespace RingBlend {
namespace {

// Squared normalised radius below which the ring has its flat inner weight (0.77^2).
constexpr double InnerDiscLimit = 0.5929;
constexpr double CenterLine = 0.875;
constexpr QRgb WhiteBase = 0x00FFFFFFu; // white, fourth byte 0

struct TRingWeights {
    float alpha = 0.0f;
    float beta = 0.0f;
    bool whiteBase = false;
};

float Stored(double value) {
    return static_cast<float>(value);
}

// The colour weight at squared radius r2 (< 1): flat in the inner disc, then a
// tent that peaks at the centre line. With a white core the tent is doubled and
// its part above 1 folds back over a white base.
TRingWeights WeightsAt(float r2, float intensity, bool whiteCore) {
    TRingWeights weights;
    if (static_cast<double>(r2) < InnerDiscLimit) {
        weights.alpha = InnerAlpha;
    } else {
        const float d = Stored(std::sqrt(static_cast<double>(r2)));
        weights.alpha = Stored(1.0 - std::fabs(static_cast<double>(d) - CenterLine) * 8.0);
        if (whiteCore) {
            weights.alpha = Stored(static_cast<double>(weights.alpha) * 2.0);
            if (weights.alpha > 1.0f) {
                weights.whiteBase = true;
                weights.alpha = Stored(2.0 - static_cast<double>(weights.alpha));
            }
        }
    }
    weights.alpha = Stored(static_cast<double>(weights.alpha) * static_cast<double>(intensity));
    weights.beta = Stored(1.0 - static_cast<double>(weights.alpha));
    return weights;
}

int BlendChannel(int base, int color, const TRingWeights& weights) {
    const double blended =
        base * static_cast<double>(weights.beta) + color * static_cast<double>(weights.alpha);
    return static_cast<int>(std::nearbyint(blended)) & 0xFF;
}

QRgb BlendPixel(QRgb pixel, QRgb ringColor, const TRingWeights& weights) {
    const QRgb base = weights.whiteBase ? WhiteBase : pixel;
    return qRgba(BlendChannel(qRed(base), qRed(ringColor), weights),
                 BlendChannel(qGreen(base), qGreen(ringColor), weights),
                 BlendChannel(qBlue(base), qBlue(ringColor), weights), qAlpha(base));
}

// nx or ny of a column or row: -1 at the first, +1 at the last.
float Normalised(int index, float scale) {
    return Stored(index * static_cast<double>(scale) - 1.0);
}

} // namespace

void DrawRing(QImage& bitmap, int A, int B, float intensity, TColor color, bool whiteCore) {
    if (bitmap.isNull())
        return;
    // A ring one pixel wide or high would normalise by zero; it has no pixels inside anyway.
    if (A < 1 || B < 1)
        return;
    if (bitmap.depth() != 32)
        bitmap.convertTo(QImage::Format_RGB32);
    const QRgb ringColor = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    const float sx = Stored(2.0 / A);
    const float sy = Stored(2.0 / B);
    const int lastColumn = std::min(A, bitmap.width() - 1);
    const int lastRow = std::min(B, bitmap.height() - 1);
    for (int y = 0; y <= lastRow; ++y) {
        const float ny = Normalised(y, sy);
        QRgb* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x <= lastColumn; ++x) {
            const float nx = Normalised(x, sx);
            const float r2 = Stored(static_cast<double>(nx) * nx + static_cast<double>(ny) * ny);
            if (r2 >= 1.0f)
                continue;
            line[x] = BlendPixel(line[x], ringColor, WeightsAt(r2, intensity, whiteCore));
        }
    }
}

TRingLooks PrepareRingLooks(const QImage& background, THighlightType type) {
    const TRingStyle style = RingStyleFor(type);
    const int A = background.width() - 1;
    const int B = background.height() - 1;
    const QImage base =
        background.depth() == 32 ? background : background.convertToFormat(QImage::Format_RGB32);
    TRingLooks looks{base, base, base};
    DrawRing(looks.RestBitmap, A, B, style.RestIntensity, style.RingColor, false);
    DrawRing(looks.ActiveBitmap, A, B, style.ActiveIntensity, style.RingColor, true);
    DrawRing(looks.HoverBitmap, A, B, style.HoverIntensity, style.RingColor, false);
    return looks;
}

} // namespace RingBlend
