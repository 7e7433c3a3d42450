/*
 * Checks ring blending pixel by pixel against values worked by hand. Flat or pseudo-random
 * backgrounds go through PrepareRingLooks, which gives a rest, a hover and an active picture, or a
 * bitmap goes straight into DrawRing. Radius computes in double which zone a pixel lies in: the
 * inner disc up to 0.77, the ring with its peak at 0.875, or the untouched area from 1 outwards.
 * Colours are compared with QImage::pixel, which reports the fourth byte as opaque, and with Raw
 * where that byte matters. Each test builds its own images, so the order of the tests does not
 * matter.
 */
#include "SetupCtrls/RingBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

using RingBlend::DrawRing;
using RingBlend::PrepareRingLooks;
using RingBlend::RingStyleFor;

namespace {

// Each channel is 100 (0x64). The fourth byte is opaque so that the constant can be compared
// directly with what QImage::pixel returns.
constexpr QRgb Grey100 = 0xFF646464;

// Written raw, since QImage::fill would make the fourth byte opaque.
QImage Flat(int width, int height, QRgb color) {
    // This constructor leaves the pixels uninitialised, so each row has to be filled before the
    // image is used.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), width, color);
    return image;
}

// A fixed pseudo-random photograph, including random fourth bytes.
QImage Noise(int width, int height, unsigned seed = 7) {
    QImage image(width, height, QImage::Format_RGB32);
    // The C++ standard fixes the output of mt19937, so a given size and seed yield the same
    // picture on every platform and a failure can be repeated.
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = static_cast<QRgb>(random());
    }
    return image;
}

// Pixel (x, y) goes to (y, x), so a 14 x 22 image becomes 22 x 14. Whole 32-bit values are copied,
// which keeps the fourth byte comparable through Raw.
QImage Transposed(const QImage& image) {
    QImage result(image.height(), image.width(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reinterpret_cast<QRgb*>(result.scanLine(x))[y] =
                reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    return result;
}

// The raw 32-bit value, fourth byte included (QImage::pixel would report it as opaque).
QRgb Raw(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

bool SameRaw(const QImage& a, const QImage& b) {
    // Sizes must match first, because the loops use the coordinates of a to read b. Two null
    // images are both 0 x 0 and count as the same.
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Raw(a, x, y) != Raw(b, x, y))
                return false;
    return true;
}

// The pointers lead into the caller's looks, which must outlive the returned list. The order is
// rest, active, hover.
std::vector<const QImage*> AllLooks(const TRingLooks& looks) {
    return {&looks.RestBitmap, &looks.ActiveBitmap, &looks.HoverBitmap};
}
// Without this deleted overload, a call such as AllLooks(PrepareRingLooks(...)) would bind to the
// const reference and return pointers into a temporary that is already gone. Now it does not
// compile, so callers keep the looks in a named variable.
std::vector<const QImage*> AllLooks(TRingLooks&&) = delete;

// Normalised elliptical radius of a pixel of a width x height highlight.
double Radius(int x, int y, int width, int height) {
    // Maps column 0 to -1 and the last column to 1. With width 65, column 32 gives 0 and column 60
    // gives 0.875. The width and height must be above 1, or the division is by zero.
    const double nx = x * 2.0 / (width - 1) - 1.0;
    const double ny = y * 2.0 / (height - 1) - 1.0;
    return std::sqrt(nx * nx + ny * ny);
}

struct TInnerDiscCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and underscores
    // and must be unique within the suite.
    std::string name;
    THighlightType type;
    QRgb rest;
    QRgb hover;
    QRgb active;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the case name instead of raw bytes.
void PrintTo(const TInnerDiscCase& c, std::ostream* os) {
    *os << c.name;
}

class InnerDiscTest : public ::testing::TestWithParam<TInnerDiscCase> {};

// Over grey 100 the inner disc takes weight 0.16 times the look's intensity.
TEST_P(InnerDiscTest, BlendsRingColourWithInnerWeight) {
    const TInnerDiscCase& c = GetParam();
    const TRingLooks looks = PrepareRingLooks(Flat(65, 65, Grey100), c.type);
    int inside = 0;
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x) {
            // The limit stays a little inside 0.77, so that a rounding difference between this
            // double and the blend's own arithmetic cannot put an edge pixel in the wrong zone.
            if (Radius(x, y, 65, 65) >= 0.7699)
                continue;
            ++inside;
            ASSERT_EQ(looks.RestBitmap.pixel(x, y), c.rest) << x << ", " << y;
            ASSERT_EQ(looks.HoverBitmap.pixel(x, y), c.hover) << x << ", " << y;
            ASSERT_EQ(looks.ActiveBitmap.pixel(x, y), c.active) << x << ", " << y;
        }
    // Guards against a loop that skips everything and passes. The disc has a radius of about 0.77
    // * 32 = 24.6 pixels, so some 1900 pixels are expected.
    EXPECT_GT(inside, 1500);
}

// Rest, hover and active weights: settings and calibration 0.08, 0.12, 0.16;
// options 0.04, 0.08, 0.16. Grey 100 blended with 255 at 0.04 gives 106.2.
INSTANTIATE_TEST_SUITE_P(Types, InnerDiscTest,
                         ::testing::Values(TInnerDiscCase{"SettingsYellow", htSettings, qRgb(112, 112, 92),
                                                          qRgb(119, 119, 88), qRgb(125, 125, 84)},
                                           TInnerDiscCase{"OptionsBlue", htOptions, qRgb(96, 96, 106),
                                                          qRgb(92, 92, 112), qRgb(84, 84, 125)},
                                           TInnerDiscCase{"CalibrationRed", htCalibration, qRgb(112, 92, 92),
                                                          qRgb(119, 88, 88), qRgb(125, 84, 84)}),
                         [](const ::testing::TestParamInfo<TInnerDiscCase>& info) {
                             return info.param.name;
                         });

struct TProfileCase {
    std::string name;
    int x; // on the middle row of a 65 x 65 highlight: d = |x / 32 - 1|
    QRgb rest;
    QRgb hover;
    QRgb active;
};

void PrintTo(const TProfileCase& c, std::ostream* os) {
    *os << c.name;
}

class RingProfileTest : public ::testing::TestWithParam<TProfileCase> {};

// Yellow over grey 100 where the tent weight is an exact binary fraction, so
// each value is worked by hand, halves going to the even integer.
TEST_P(RingProfileTest, FollowsTheTentAroundTheCentreLine) {
    const TProfileCase& c = GetParam();
    const TRingLooks looks = PrepareRingLooks(Flat(65, 65, Grey100), htSettings);
    // The mirrored column has the same distance from the centre: 57 and 7 both give d = 0.78125.
    for (const int x : {c.x, 64 - c.x}) {
        EXPECT_EQ(looks.RestBitmap.pixel(x, 32), c.rest) << x;
        EXPECT_EQ(looks.HoverBitmap.pixel(x, 32), c.hover) << x;
        EXPECT_EQ(looks.ActiveBitmap.pixel(x, 32), c.active) << x;
        // With the coordinates swapped, the same distance is measured along the vertical axis, so
        // the profile must hold there too.
        EXPECT_EQ(looks.RestBitmap.pixel(32, x), c.rest) << x;
    }
}

// The weight is 1 at d = 0.875 and falls evenly to 0 at a distance of 0.125 on either side. Column
// 57 gives d = 0.78125, which is 0.09375 from the peak, so the weight is 1 - 0.75 = 0.25. Columns
// 58 and 62, and 57 and 63, lie equally far from column 60 and so share their values.
INSTANTIATE_TEST_SUITE_P(
    Radii, RingProfileTest,
    ::testing::Values(
        // Weight 0.25: rest 0.125 (87.5 + 31.875), hover 0.1875, active doubled 0.5.
        TProfileCase{"D0_78125", 57, qRgb(119, 119, 88), qRgb(129, 129, 81), qRgb(178, 178, 50)},
        // Weight 0.5: hover blue 62.5 goes to 62; active doubled to exactly 1, the colour alone.
        TProfileCase{"D0_8125", 58, qRgb(139, 139, 75), qRgb(158, 158, 62), qRgb(255, 255, 0)},
        // Weight 1: rest 177.5 goes to 178, hover 216.25; active white.
        TProfileCase{"D0_875", 60, qRgb(178, 178, 50), qRgb(216, 216, 25), qRgb(255, 255, 255)},
        TProfileCase{"D0_9375", 62, qRgb(139, 139, 75), qRgb(158, 158, 62), qRgb(255, 255, 0)},
        TProfileCase{"D0_96875", 63, qRgb(119, 119, 88), qRgb(129, 129, 81), qRgb(178, 178, 50)}),
    [](const ::testing::TestParamInfo<TProfileCase>& info) { return info.param.name; });

// Just outside r = 0.77 the active look doubles the weight: 0.16 steps to 0.32.
TEST(RingBlendTest, ActiveLookStepsUpJustOutsideTheInnerDisc) {
    const QImage active = PrepareRingLooks(Flat(65, 65, Grey100), htSettings).ActiveBitmap;
    int stepped = 0;
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x) {
            const double r = Radius(x, y, 65, 65);
            // Keeps a thin band just beyond the disc. The lower limit leaves out pixels that
            // rounding could still count as part of the disc.
            if (r <= 0.7701 || r >= 0.78)
                continue;
            ++stepped;
            // At least 0.32: 100 * 0.68 + 255 * 0.32 = 149.6.
            EXPECT_GE(qRed(active.pixel(x, y)), 149) << x << ", " << y;
            // Yellow has no blue, so at weight 0.32 the grey's blue falls to 100 * 0.68 = 68, and
            // further out in the band it only gets lower.
            EXPECT_LE(qBlue(active.pixel(x, y)), 68) << x << ", " << y;
        }
    EXPECT_GT(stepped, 0);
}

TEST(RingStyleTest, IntensitiesAreExactQuartersAndHalves) {
    // The static_asserts make a wrong colour or intensity a compile error. Colours are written
    // blue, green, red: 0xFF0000 is the blue of the options ring and 0x00FFFF is yellow.
    constexpr TRingStyle options = RingStyleFor(htOptions);
    static_assert(options.RingColor == 0xFF0000 && options.RestIntensity == 0.25f &&
                  options.HoverIntensity == 0.5f && options.ActiveIntensity == 1.0f);
    constexpr TRingStyle settings = RingStyleFor(htSettings);
    static_assert(settings.RingColor == 0x00FFFF && settings.RestIntensity == 0.5f &&
                  settings.HoverIntensity == 0.75f && settings.ActiveIntensity == 1.0f);
    constexpr TRingStyle calibration = RingStyleFor(htCalibration);
    static_assert(calibration.RingColor == 0x0000FF && calibration.RestIntensity == 0.5f &&
                  calibration.HoverIntensity == 0.75f && calibration.ActiveIntensity == 1.0f);
    // This is the bit pattern of the float nearest to 0.16, so even a change in its last bit
    // fails.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(RingBlend::InnerAlpha), 0x3E23D70Au);
}

// The points all lie at a radius above 1, where the weight is 0. The closest is (9, 55): both axes
// give 0.71875, so the radius is about 1.016.
TEST(RingBlendTest, CornersKeepTheBackgroundInEveryLook) {
    const TRingLooks looks = PrepareRingLooks(Flat(65, 65, Grey100), htSettings);
    for (const QImage* look : AllLooks(looks))
        for (const auto& [x, y] : {std::pair{0, 0}, {64, 0}, {0, 64}, {64, 64}, {8, 8}, {56, 9}, {9, 55}})
            EXPECT_EQ(look->pixel(x, y), Grey100) << x << ", " << y;
}

struct TBackgroundCase {
    std::string name;
    QImage image;
};

std::vector<TBackgroundCase> Backgrounds(int width, int height) {
    return {{"black", Flat(width, height, 0xFF000000)},
            {"grey", Flat(width, height, Grey100)},
            {"white", Flat(width, height, 0xFFFFFFFF)},
            {"noise", Noise(width, height)}};
}

// Where the normalised radius is exactly 0.875 the doubled weight is 2: the
// pixel becomes pure white with a zero fourth byte.
TEST(RingBlendTest, ActiveCentreLineIsWhiteOverAnyBackground) {
    for (const TBackgroundCase& background : Backgrounds(65, 65)) {
        const QImage active = PrepareRingLooks(background.image, htSettings).ActiveBitmap;
        for (const auto& [x, y] : {std::pair{60, 32}, {4, 32}, {32, 4}, {32, 60}})
            EXPECT_EQ(Raw(active, x, y), 0x00FFFFFFu) << background.name << " " << x << ", " << y;
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 65; ++x) {
                // Within 1/256 of the peak the weight is at least 1 - 8/256 = 0.96875, which
                // doubles to 1.9375.
                if (std::fabs(Radius(x, y, 65, 65) - 0.875) > 1.0 / 256)
                    continue;
                const QRgb pixel = active.pixel(x, y);
                EXPECT_EQ(qRed(pixel), 255) << background.name << " " << x << ", " << y;
                EXPECT_EQ(qGreen(pixel), 255) << background.name << " " << x << ", " << y;
                // Blue comes only from the part of the doubled weight above 1: 0.9375 * 255 =
                // 239.06, so 239 is the lowest value in this band.
                EXPECT_GE(qBlue(pixel), 239) << background.name << " " << x << ", " << y;
            }
    }
}

TEST(RingBlendTest, RestAndHoverLooksPeakAtTheCentreLine) {
    const TRingLooks looks = PrepareRingLooks(Flat(65, 65, 0xFF000000), htSettings);
    // Over black only the ring colour counts: 255 * 0.5 = 127.5 goes to the even 128, and for
    // hover 255 * 0.75 = 191.25 goes to 191.
    EXPECT_EQ(looks.RestBitmap.pixel(60, 32), qRgb(128, 128, 0));
    EXPECT_EQ(looks.HoverBitmap.pixel(60, 32), qRgb(191, 191, 0));
}

TEST(RingBlendTest, OutermostRowsAndColumnsKeepTheBackground) {
    // On an outermost row or column one normalised coordinate is exactly -1 or 1, so the radius is
    // at least 1 and the weight 0, whatever the size. The sizes mix odd and even, square and
    // oblong.
    for (const QSize size : {QSize(65, 65), QSize(14, 22), QSize(22, 14), QSize(3, 3), QSize(40, 7)}) {
        for (TBackgroundCase& background : Backgrounds(size.width(), size.height())) {
            const TRingLooks looks = PrepareRingLooks(background.image, htCalibration);
            const int right = size.width() - 1;
            const int bottom = size.height() - 1;
            for (const QImage* look : AllLooks(looks)) {
                for (int x = 0; x <= right; ++x) {
                    EXPECT_EQ(Raw(*look, x, 0), Raw(background.image, x, 0)) << background.name << x;
                    EXPECT_EQ(Raw(*look, x, bottom), Raw(background.image, x, bottom))
                        << background.name << x;
                }
                for (int y = 0; y <= bottom; ++y) {
                    EXPECT_EQ(Raw(*look, 0, y), Raw(background.image, 0, y)) << background.name << y;
                    EXPECT_EQ(Raw(*look, right, y), Raw(background.image, right, y)) << background.name << y;
                }
            }
        }
    }
}

TEST(RingBlendTest, TallHighlightGetsUprightRingAndWideOneTheSameRingOnItsSide) {
    const QImage tall = Noise(14, 22);
    const TRingLooks tallLooks = PrepareRingLooks(tall, htSettings);
    const TRingLooks wideLooks = PrepareRingLooks(Transposed(tall), htSettings);
    const auto tallAll = AllLooks(tallLooks);
    const auto wideAll = AllLooks(wideLooks);
    for (std::size_t look = 0; look < tallAll.size(); ++look) {
        ASSERT_EQ(wideAll[look]->size(), QSize(22, 14));
        // Pixel (x, y) of the tall highlight must equal (y, x) of the wide one, fourth byte
        // included.
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 14; ++x)
                ASSERT_EQ(Raw(*tallAll[look], x, y), Raw(*wideAll[look], y, x))
                    << look << ": " << x << ", " << y;
    }
    // Upright: over black, the white core (a blue channel above 0 under a
    // yellow ring) lies one pixel inside all four edges, so the ring's axes
    // are the width and the height.
    const QImage active = PrepareRingLooks(Flat(14, 22, 0xFF000000), htSettings).ActiveBitmap;
    for (const auto& [x, y] : {std::pair{6, 1}, {7, 20}, {1, 10}, {12, 11}}) {
        const QRgb pixel = active.pixel(x, y);
        EXPECT_TRUE(qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) > 0) << x << ", " << y;
    }
    // Close to the centre only the inner disc counts: 255 * 0.16 = 40.8, which rounds to 41.
    EXPECT_EQ(active.pixel(6, 10), qRgb(41, 41, 0));
}

// With two pixels along an axis, both lie at -1 or 1, so no pixel has a radius below 1 and the
// ring has nothing to cover.
TEST(RingBlendTest, TwoPixelHighlightsChangeNothing) {
    for (const QSize size : {QSize(2, 2), QSize(2, 30), QSize(30, 2)}) {
        const QImage background = Noise(size.width(), size.height());
        for (const THighlightType type : {htOptions, htSettings, htCalibration}) {
            const TRingLooks looks = PrepareRingLooks(background, type);
            for (const QImage* look : AllLooks(looks))
                EXPECT_TRUE(SameRaw(*look, background)) << size.width() << "x" << size.height();
        }
    }
}

TEST(RingBlendTest, OnePixelAndEmptyHighlightsDrawNothing) {
    // With one pixel along an axis the last index is 0, which cannot serve as the divisor that
    // normalises the radius. The background has to come back unchanged.
    for (const QSize size : {QSize(1, 1), QSize(1, 30), QSize(30, 1)}) {
        const QImage background = Noise(size.width(), size.height());
        const TRingLooks looks = PrepareRingLooks(background, htSettings);
        for (const QImage* look : AllLooks(looks))
            EXPECT_TRUE(SameRaw(*look, background)) << size.width() << "x" << size.height();
        QImage bitmap = background;
        // DrawRing takes the last column and row, not the width and height, hence the subtraction.
        DrawRing(bitmap, size.width() - 1, size.height() - 1, 1.0f, 0x00FFFF, true);
        EXPECT_TRUE(SameRaw(bitmap, background));
    }
    QImage empty;
    // A null image has width and height 0, so its last indices are -1.
    DrawRing(empty, -1, -1, 1.0f, 0x00FFFF, true);
    EXPECT_TRUE(empty.isNull());
    const TRingLooks looks = PrepareRingLooks(QImage(), htSettings);
    EXPECT_TRUE(looks.RestBitmap.isNull() && looks.ActiveBitmap.isNull() && looks.HoverBitmap.isNull());
}

TEST(RingBlendTest, FourthByteIsKeptExceptUnderTheWhiteCore) {
    const QImage background = Noise(65, 65);
    const TRingLooks looks = PrepareRingLooks(background, htOptions);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x) {
            const int fourth = qAlpha(Raw(background, x, y));
            ASSERT_EQ(qAlpha(Raw(looks.RestBitmap, x, y)), fourth) << x << ", " << y;
            ASSERT_EQ(qAlpha(Raw(looks.HoverBitmap, x, y)), fourth) << x << ", " << y;
            const QRgb active = Raw(looks.ActiveBitmap, x, y);
            const double r = Radius(x, y, 65, 65);
            // The white core needs a doubled weight above 1, that is a radius between 0.8125 and
            // 0.9375. Both checks stop short of these limits, and the pixels in between are left
            // unchecked because rounding could decide them.
            if (r < 0.8 || r > 0.95) {
                ASSERT_EQ(qAlpha(active), fourth) << x << ", " << y;
            } else if (std::fabs(r - 0.875) < 0.05) {
                ASSERT_EQ(qAlpha(active), 0) << x << ", " << y;
            }
        }
}

// On a 33 x 3 bitmap, pixel (29, 1) lies at nx = 13/16, ny = 0, so d = 0.8125
// and the weight is exactly 0.5: each channel lands on an exact half.
TEST(RingBlendTest, BlendRoundsExactHalvesToEven) {
    QImage bitmap = Flat(33, 3, Grey100);
    const QRgb base = qRgba(100, 103, 101, 0x5A);
    // Column 3 mirrors column 29: 3 / 16 - 1 = -0.8125.
    for (const int x : {29, 3})
        reinterpret_cast<QRgb*>(bitmap.scanLine(1))[x] = base;
    DrawRing(bitmap, 32, 2, 1.0f, 0x0000FF, false);
    // (100 + 255) / 2 = 177.5, 103 / 2 = 51.5, 101 / 2 = 50.5.
    EXPECT_EQ(Raw(bitmap, 29, 1), qRgba(178, 52, 50, 0x5A));
    EXPECT_EQ(Raw(bitmap, 3, 1), qRgba(178, 52, 50, 0x5A));
}

// The doubled weight there is exactly 1, which is not above 1: the colour
// replaces the pixel without the white base.
TEST(RingBlendTest, WhiteCoreStartsOnlyAboveDoubledWeightOne) {
    QImage bitmap = Flat(33, 3, qRgba(100, 103, 101, 0x5A));
    DrawRing(bitmap, 32, 2, 1.0f, 0x0000FF, true);
    EXPECT_EQ(Raw(bitmap, 29, 1), qRgba(255, 0, 0, 0x5A));
    // One column further, nx is 0.875 and the doubled weight is 2, so the pixel is pure white and
    // its fourth byte is zero.
    EXPECT_EQ(Raw(bitmap, 30, 1), 0x00FFFFFFu);
}

// The ring is laid out for a 41 x 41 highlight, and only its upper left 10 x 10 pixels exist in
// the bitmap. Pixel (0, 0) lies outside the ring. Pixel (9, 9) has 9 / 20 - 1 = -0.55 on both
// axes, a radius of about 0.778, so it is tinted.
TEST(RingBlendTest, SizeArgumentsBeyondTheBitmapStayInside) {
    QImage bitmap = Flat(10, 10, Grey100);
    DrawRing(bitmap, 40, 40, 1.0f, 0x00FFFF, true);
    EXPECT_EQ(bitmap.size(), QSize(10, 10));
    EXPECT_EQ(bitmap.pixel(0, 0), Grey100);
    EXPECT_NE(bitmap.pixel(9, 9), Grey100);
}

} // namespace
