/*
 * Checks the measures, the drawings and the turning of the two jumper pictures, without any
 * window. The measures are compared with worked numbers, and the drawings with boxes and single
 * pixels taken from the same numbers. Drawing happens on a work raster that lies along the pins,
 * and TurnRaster then copies it into one of four orientations. Boxes are half-open, with X2 and Y2
 * just outside. Colours are compared exactly, so the drawings must not be smoothed at their edges.
 */
#include "SetupCtrls/JumperPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace JumperPictures;

// Found by argument-dependent lookup, so it lives beside TBox.
static void PrintTo(const TBox& box, std::ostream* os) {
    *os << "(" << box.X1 << ", " << box.Y1 << ", " << box.X2 << ", " << box.Y2 << ")";
}

namespace {

// A TColor holds red in its lowest byte and blue in its third, the reverse of QRgb, so 0x00664422
// is red 0x22, green 0x44 and blue 0x66.
constexpr TColor PanelColor = 0x00664422;
const QRgb Panel = qRgb(0x22, 0x44, 0x66);
const QRgb Black = qRgb(0, 0, 0);
// Grey, yellow and maroon are what the default colours give for the base, the pins and the cap.
// They differ from each other and from the panel, so a colour alone tells which part a pixel
// belongs to.
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Maroon = qRgb(128, 0, 0);

// The right and lower bounds are excluded: the box {8, 6, 14, 12} holds x 8 to 13 and y 6 to 11.
bool InBox(const TBox& box, int x, int y) {
    return x >= box.X1 && x < box.X2 && y >= box.Y1 && y < box.Y2;
}

// The smallest box that holds every pixel of `color` inside `region`.
TBox BoundsOf(const QImage& image, QRgb color, const TBox& region) {
    // Starting inside out lets the first match set all four sides. If the colour does not occur,
    // the inverted box comes back, which equals no real box, so the caller's comparison fails. The
    // 1 added to x and y below keeps the result half-open.
    TBox bounds{region.X2, region.Y2, region.X1, region.Y1};
    for (int y = region.Y1; y < region.Y2; ++y)
        for (int x = region.X1; x < region.X2; ++x)
            if (image.pixel(x, y) == color)
                bounds = {std::min(bounds.X1, x), std::min(bounds.Y1, y), std::max(bounds.X2, x + 1),
                          std::max(bounds.Y2, y + 1)};
    return bounds;
}

TBox Whole(const QImage& image) {
    return {0, 0, image.width(), image.height()};
}

int Count(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color;
    return count;
}

// Each pin is a disc of the pin colour touching all four sides of its box,
// and no pin colour lies outside the pin boxes.
void ExpectPinsExactlyIn(const QImage& image, const std::vector<TBox>& pins) {
    // The search stays inside one pin box, so a disc that is too small gives a smaller box and
    // fails. A disc that is too large is caught by the loop below, which looks at every pixel
    // outside the boxes.
    for (const TBox& pin : pins)
        EXPECT_EQ(BoundsOf(image, Yellow, pin), pin);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inPin =
                std::any_of(pins.begin(), pins.end(), [&](const TBox& b) { return InBox(b, x, y); });
            if (!inPin) {
                // A fatal failure ends only this helper, which keeps the log to one stray pixel;
                // the calling test goes on.
                ASSERT_NE(image.pixel(x, y), Yellow) << x << ", " << y;
            }
        }
}

// Every pixel of `box` that is not a pin takes `color`, except its outermost
// ring, which takes `outline`.
void ExpectOutlinedRectangle(const QImage& image, const TBox& box, QRgb outline, QRgb fill,
                             const std::vector<TBox>& pins) {
    for (int y = box.Y1; y < box.Y2; ++y)
        for (int x = box.X1; x < box.X2; ++x) {
            // Pins lie on top of the cap, and the cut corners of their boxes show what is beneath.
            // The whole box is skipped here, as ExpectPinsExactlyIn has already checked it.
            if (std::any_of(pins.begin(), pins.end(), [&](const TBox& b) { return InBox(b, x, y); }))
                continue;
            // For the box {0, 0, 34, 18} the ring is x = 0, x = 33, y = 0 and y = 17.
            const bool edge = x == box.X1 || x == box.X2 - 1 || y == box.Y1 || y == box.Y2 - 1;
            ASSERT_EQ(image.pixel(x, y), edge ? outline : fill) << x << ", " << y;
        }
}

// A half goes to the even neighbour: 4.5 gives 4, 5.5 gives 6 and -1.5 gives -2. The quotients are
// ordinary values from the measures below: 34 / 3.5 = 9.71 gives 10, 41 / 4.5 = 9.11 gives 9 and
// 94 / 4.5 = 20.89 gives 21. std::round would fail on 4.5, 6.5 and 0.5.
TEST(JumperPicturesTest, NearestRoundsHalvesToEven) {
    const std::vector<std::pair<double, int>> cases = {{4.5, 4},       {5.5, 6},  {6.5, 6},  {0.5, 0},
                                                       {34 / 3.5, 10}, {6.49, 6}, {6.51, 7}, {41 / 4.5, 9},
                                                       {94 / 4.5, 21}, {-0.5, 0}, {-1.5, -2}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Nearest(value), expected) << value;
}

// Left and right exchange the control's sides, so an upright 18 x 34 jumper is drawn at 34 x 18
// like the others. Two orientations cross axes only if exactly one of them is left or right; a
// half turn never does.
TEST(JumperPicturesTest, WorkRasterRunsAlongThePins) {
    EXPECT_EQ(WorkSize(34, 18, otUp), QSize(34, 18));
    EXPECT_EQ(WorkSize(34, 18, otDown), QSize(34, 18));
    EXPECT_EQ(WorkSize(18, 34, otLeft), QSize(34, 18));
    EXPECT_EQ(WorkSize(18, 34, otRight), QSize(34, 18));
    EXPECT_FALSE(CrossesAxis(otUp, otDown));
    EXPECT_FALSE(CrossesAxis(otRight, otLeft));
    EXPECT_TRUE(CrossesAxis(otUp, otLeft));
    EXPECT_TRUE(CrossesAxis(otRight, otDown));
}

struct TTwoMeasuresCase {
    std::string name;
    int Ww, Hw;
    TTwoJumperMeasures expected;
};

void PrintTo(const TTwoMeasuresCase& c, std::ostream* os) {
    *os << c.name;
}

class TwoJumperMeasuresTest : public ::testing::TestWithParam<TTwoMeasuresCase> {};

// Each measure has its own check, so a failure names the one that is off. The drawings are built
// on the same numbers, so when this test and a drawing test both fail, look here first.
TEST_P(TwoJumperMeasuresTest, MatchWorkedValues) {
    const TTwoMeasuresCase& c = GetParam();
    const TTwoJumperMeasures m = TwoJumperMeasures(c.Ww, c.Hw);
    EXPECT_EQ(m.a, c.expected.a);
    EXPECT_EQ(m.x1, c.expected.x1);
    EXPECT_EQ(m.x2, c.expected.x2);
    EXPECT_EQ(m.cy, c.expected.cy);
    EXPECT_EQ(m.r, c.expected.r);
    EXPECT_EQ(m.Body, c.expected.Body);
    EXPECT_EQ(m.Corner, c.expected.Corner);
    EXPECT_EQ(m.LeftPin, c.expected.LeftPin);
    EXPECT_EQ(m.RightPin, c.expected.RightPin);
}

// In the default case the body leaves one pixel free on every side of 34 x 18, and both pins are 6
// x 6. In the large case the pins are 12 x 12, twice the 6 that 6.5 rounds to.
INSTANTIATE_TEST_SUITE_P(Jumpers, TwoJumperMeasuresTest,
                         ::testing::Values(TTwoMeasuresCase{"Default34x18",
                                                            34,
                                                            18,
                                                            {.a = 10,
                                                             .x1 = 11,
                                                             .x2 = 23,
                                                             .cy = 9,
                                                             .r = 3,
                                                             .Body = {1, 1, 33, 17},
                                                             .Corner = 9,
                                                             .LeftPin = {8, 6, 14, 12},
                                                             .RightPin = {20, 6, 26, 12}}},
                                           // nearest(26 / 4 = 6.5) is 6, not 7.
                                           TTwoMeasuresCase{"Large80x26",
                                                            80,
                                                            26,
                                                            {.a = 23,
                                                             .x1 = 24,
                                                             .x2 = 56,
                                                             .cy = 13,
                                                             .r = 6,
                                                             .Body = {1, 1, 79, 25},
                                                             .Corner = 13,
                                                             .LeftPin = {18, 7, 30, 19},
                                                             .RightPin = {50, 7, 62, 19}}}),
                         [](const ::testing::TestParamInfo<TTwoMeasuresCase>& info) {
                             return info.param.name;
                         });

struct TThreeMeasuresCase {
    std::string name;
    int Ww, Hw;
    TThreeJumperMeasures expected;
};

void PrintTo(const TThreeMeasuresCase& c, std::ostream* os) {
    *os << c.name;
}

class ThreeJumperMeasuresTest : public ::testing::TestWithParam<TThreeMeasuresCase> {};

// The caps are part of the measures for every jumper, whether or not one is drawn, so both are
// checked here regardless of a state.
TEST_P(ThreeJumperMeasuresTest, MatchWorkedValues) {
    const TThreeMeasuresCase& c = GetParam();
    const TThreeJumperMeasures m = ThreeJumperMeasures(c.Ww, c.Hw);
    EXPECT_EQ(m.a, c.expected.a);
    EXPECT_EQ(m.p, c.expected.p);
    EXPECT_EQ(m.g, c.expected.g);
    EXPECT_EQ(m.cy, c.expected.cy);
    EXPECT_EQ(m.r, c.expected.r);
    EXPECT_EQ(m.q, c.expected.q);
    EXPECT_EQ(m.Base, c.expected.Base);
    EXPECT_EQ(m.Corner, c.expected.Corner);
    EXPECT_EQ(m.LeftCap, c.expected.LeftCap);
    EXPECT_EQ(m.RightCap, c.expected.RightCap);
    EXPECT_EQ(m.LeftPin, c.expected.LeftPin);
    EXPECT_EQ(m.MiddlePin, c.expected.MiddlePin);
    EXPECT_EQ(m.RightPin, c.expected.RightPin);
}

// Each cap spans the middle pin and one outer pin. At 43 x 18 the left cap ends at 27, past the
// middle pin and short of the right pin at 30. The odd width has no exact middle, so the left cap
// is 27 wide and the right one 28. At 96 x 28 both are 62 wide.
INSTANTIATE_TEST_SUITE_P(Jumpers, ThreeJumperMeasuresTest,
                         ::testing::Values(TThreeMeasuresCase{"Default43x18",
                                                              43,
                                                              18,
                                                              {.a = 9,
                                                               .p = 10,
                                                               .g = 21,
                                                               .cy = 9,
                                                               .r = 3,
                                                               .q = 13,
                                                               .Base = {1, 1, 42, 17},
                                                               .Corner = 9,
                                                               .LeftCap = {0, 0, 27, 18},
                                                               .RightCap = {15, 0, 43, 18},
                                                               .LeftPin = {7, 6, 13, 12},
                                                               .MiddlePin = {18, 6, 24, 12},
                                                               .RightPin = {30, 6, 36, 12}}},
                                           // nearest(26 / 4 = 6.5) is 6, not 7.
                                           TThreeMeasuresCase{"Large96x28",
                                                              96,
                                                              28,
                                                              {.a = 21,
                                                               .p = 22,
                                                               .g = 48,
                                                               .cy = 14,
                                                               .r = 6,
                                                               .q = 28,
                                                               .Base = {1, 1, 95, 27},
                                                               .Corner = 14,
                                                               .LeftCap = {0, 0, 62, 28},
                                                               .RightCap = {34, 0, 96, 28},
                                                               .LeftPin = {16, 8, 28, 20},
                                                               .MiddlePin = {42, 8, 54, 20},
                                                               .RightPin = {68, 8, 80, 20}}}),
                         [](const ::testing::TestParamInfo<TThreeMeasuresCase>& info) {
                             return info.param.name;
                         });

TEST(TwoJumperWorkTest, DefaultOpenJumperHasEveryPixelInItsPlace) {
    const QImage work = TwoJumperWork(34, 18, false, {}, bsSingle, PanelColor);
    ASSERT_EQ(work.size(), QSize(34, 18));
    const std::vector<TBox> pins = {{8, 6, 14, 12}, {20, 6, 26, 12}};
    ExpectPinsExactlyIn(work, pins);
    // A one-pixel ring of background around the body.
    for (int x = 0; x < 34; ++x) {
        EXPECT_EQ(work.pixel(x, 0), Panel) << x;
        EXPECT_EQ(work.pixel(x, 17), Panel) << x;
    }
    for (int y = 0; y < 18; ++y) {
        EXPECT_EQ(work.pixel(0, y), Panel) << y;
        EXPECT_EQ(work.pixel(33, y), Panel) << y;
    }
    // The body fills its box, outlined in black, its corners rounded.
    const TBox body{1, 1, 33, 17};
    // The straight parts of the outline still reach all four sides of the body, so the black box
    // equals the body although its corners are rounded. Grey starts one pixel further in.
    EXPECT_EQ(BoundsOf(work, Black, Whole(work)), body);
    EXPECT_EQ(BoundsOf(work, Grey, Whole(work)), (TBox{2, 2, 32, 16}));
    // The corner pixels of the body's box fall outside the rounding and keep the background.
    for (const auto& [x, y] : {std::pair{1, 1}, {32, 1}, {1, 16}, {32, 16}})
        EXPECT_EQ(work.pixel(x, y), Panel) << x << ", " << y;
    // These points lie on the straight parts of the left, right, upper and lower outline, in that
    // order.
    for (const auto& [x, y] : {std::pair{1, 8}, {32, 9}, {16, 1}, {17, 16}})
        EXPECT_EQ(work.pixel(x, y), Black) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{2, 8}, {16, 9}, {16, 2}, {31, 9}, {5, 14}})
        EXPECT_EQ(work.pixel(x, y), Grey) << x << ", " << y;
    // Grey never touches the background: the outline closes the body.
    for (int y = 1; y < 17; ++y)
        for (int x = 1; x < 33; ++x) {
            if (work.pixel(x, y) != Grey)
                continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                ASSERT_NE(work.pixel(x + dx, y + dy), Panel) << x << ", " << y;
        }
}

TEST(TwoJumperWorkTest, DefaultClosedJumperIsAFramedCapUnderThePins) {
    const QImage work = TwoJumperWork(34, 18, true, {}, bsSingle, PanelColor);
    const std::vector<TBox> pins = {{8, 6, 14, 12}, {20, 6, 26, 12}};
    ExpectPinsExactlyIn(work, pins);
    // The closed cap takes the whole raster and has square corners, so no background is left,
    // unlike the open body with its free ring.
    ExpectOutlinedRectangle(work, {0, 0, 34, 18}, Black, Maroon, pins);
    EXPECT_EQ(Count(work, Panel), 0);
    // The pins' cut corners show the cap.
    EXPECT_EQ(work.pixel(8, 6), Maroon);
}

TEST(TwoJumperWorkTest, LargeJumperRoundsPinSizeToEven) {
    const QImage work = TwoJumperWork(80, 26, false, {}, bsSingle, PanelColor);
    // Pins 12 pixels wide come from nearest(6.5) = 6. Rounding the half up would make them 14 wide
    // and fail both boxes.
    ExpectPinsExactlyIn(work, {{18, 7, 30, 19}, {50, 7, 62, 19}});
    EXPECT_EQ(BoundsOf(work, Black, Whole(work)), (TBox{1, 1, 79, 25}));
}

TEST(TwoJumperWorkTest, BorderlessJumperHasNoBlackPixel) {
    for (const bool closed : {false, true}) {
        const QImage work = TwoJumperWork(34, 18, closed, {}, bsNone, PanelColor);
        EXPECT_EQ(Count(work, Black), 0) << closed;
        ExpectPinsExactlyIn(work, {{8, 6, 14, 12}, {20, 6, 26, 12}});
    }
    const QImage closed = TwoJumperWork(34, 18, true, {}, bsNone, PanelColor);
    // Cap and pins together account for all 612 pixels, so neither an outline nor any background
    // is left.
    EXPECT_EQ(Count(closed, Maroon) + Count(closed, Yellow), 34 * 18);
    const QImage open = TwoJumperWork(34, 18, false, {}, bsNone, PanelColor);
    // Where the outline would run the base goes on in grey, so the body keeps its size without a
    // border. Its corners stay rounded, as the next check shows.
    EXPECT_EQ(open.pixel(1, 8), Grey);
    EXPECT_EQ(open.pixel(1, 1), Panel);
}

TEST(TwoJumperWorkTest, ColoursComeFromTheCaller) {
    // Three different values show which part takes which colour. With the bytes reversed,
    // 0x00102030 appears as red 0x30, green 0x20, blue 0x10 between the pins, the second colour
    // inside the left pin, and the third on the cap.
    const TJumperColors colors{0x00102030, 0x00405060, 0x00708090};
    const QImage open = TwoJumperWork(34, 18, false, colors, bsSingle, clBtnFace);
    // The button face is a system colour, so the expected value is looked up at run time instead
    // of being written out.
    EXPECT_EQ(open.pixel(0, 0), ColorToRgb(clBtnFace));
    EXPECT_EQ(open.pixel(16, 9), qRgb(0x30, 0x20, 0x10));
    EXPECT_EQ(open.pixel(11, 9), qRgb(0x60, 0x50, 0x40));
    const QImage closed = TwoJumperWork(34, 18, true, colors, bsSingle, clBtnFace);
    EXPECT_EQ(closed.pixel(16, 9), qRgb(0x90, 0x80, 0x70));
}

TEST(ThreeJumperWorkTest, DefaultOpenJumperHasBaseAndThreePins) {
    const QImage work = ThreeJumperWork(43, 18, jsOpen, {}, bsSingle, PanelColor);
    ASSERT_EQ(work.size(), QSize(43, 18));
    ExpectPinsExactlyIn(work, {{7, 6, 13, 12}, {18, 6, 24, 12}, {30, 6, 36, 12}});
    // Black touches only the base's own box, one pixel inside the raster. A cap would push it out
    // to the raster's edge, so this also shows that no cap frame is drawn.
    EXPECT_EQ(BoundsOf(work, Black, Whole(work)), (TBox{1, 1, 42, 17}));
    EXPECT_EQ(Count(work, Maroon), 0);
    EXPECT_EQ(work.pixel(0, 9), Panel);
    EXPECT_EQ(work.pixel(42, 9), Panel);
    EXPECT_EQ(work.pixel(1, 1), Panel);
}

struct TCapCase {
    std::string name;
    int Ww, Hw;
    TJumperState state;
    TBorderStyle borderStyle;
    TBox cap;
    std::vector<TBox> pins;
    std::pair<int, int> baseOutsideCap; // a pixel on the base's outline beyond the cap
};

void PrintTo(const TCapCase& c, std::ostream* os) {
    *os << c.name;
}

class ThreeJumperCapTest : public ::testing::TestWithParam<TCapCase> {};

// The frame of a three-pin cap is expected in black in the borderless cases too; there the border
// style changes only the base's outline. The two-pin cap differs: without a border it has no black
// at all.
TEST_P(ThreeJumperCapTest, CapIsAFramedRectangleUnderItsPins) {
    const TCapCase& c = GetParam();
    const QImage work = ThreeJumperWork(c.Ww, c.Hw, c.state, {}, c.borderStyle, PanelColor);
    ExpectPinsExactlyIn(work, c.pins);
    ExpectOutlinedRectangle(work, c.cap, Black, Maroon, c.pins);
    // Searching the whole raster proves that the cap colour occurs nowhere else. For DefaultLeft
    // the box is {1, 1, 26, 17}, the cap without its frame.
    EXPECT_EQ(BoundsOf(work, Maroon, Whole(work)), (TBox{c.cap.X1 + 1, 1, c.cap.X2 - 1, c.Hw - 1}));
    const auto [x, y] = c.baseOutsideCap;
    // This pixel lies on the outermost column of the base, on the side the cap leaves free, such
    // as x = 41 when the left cap ends at 27.
    EXPECT_EQ(work.pixel(x, y), c.borderStyle == bsSingle ? Black : Grey);
}

// The pins stay where they are when the cap moves, so one list serves the left, right and open
// states of a size.
const std::vector<TBox> DefaultPins = {{7, 6, 13, 12}, {18, 6, 24, 12}, {30, 6, 36, 12}};
const std::vector<TBox> LargePins = {{16, 8, 28, 20}, {42, 8, 54, 20}, {68, 8, 80, 20}};

INSTANTIATE_TEST_SUITE_P(
    Caps, ThreeJumperCapTest,
    ::testing::Values(
        TCapCase{"DefaultLeft", 43, 18, jsLeft, bsSingle, {0, 0, 27, 18}, DefaultPins, {41, 9}},
        TCapCase{"DefaultRight", 43, 18, jsRight, bsSingle, {15, 0, 43, 18}, DefaultPins, {1, 9}},
        TCapCase{"BorderlessLeft", 43, 18, jsLeft, bsNone, {0, 0, 27, 18}, DefaultPins, {41, 9}},
        TCapCase{"BorderlessRight", 43, 18, jsRight, bsNone, {15, 0, 43, 18}, DefaultPins, {1, 9}},
        TCapCase{"LargeLeft", 96, 28, jsLeft, bsSingle, {0, 0, 62, 28}, LargePins, {94, 14}},
        TCapCase{"LargeRight", 96, 28, jsRight, bsSingle, {34, 0, 96, 28}, LargePins, {1, 14}}),
    [](const ::testing::TestParamInfo<TCapCase>& info) { return info.param.name; });

TEST(ThreeJumperWorkTest, BorderlessOpenJumperHasNoBlackPixel) {
    const QImage work = ThreeJumperWork(43, 18, jsOpen, {}, bsNone, PanelColor);
    // This holds only for the open state, since a cap would bring its black frame with it.
    EXPECT_EQ(Count(work, Black), 0);
    EXPECT_EQ(work.pixel(1, 9), Grey);
}

TEST(ThreeJumperWorkTest, LargeJumperRoundsPinSizeToEven) {
    const QImage work = ThreeJumperWork(96, 28, jsOpen, {}, bsSingle, PanelColor);
    ExpectPinsExactlyIn(work, LargePins);
    EXPECT_EQ(BoundsOf(work, Black, Whole(work)), (TBox{1, 1, 95, 27}));
}

// The pixels are almost all different, so a copy from the wrong place shows up, which it might not
// in the large plain areas of a jumper. The fixed seed repeats the same raster in every run. The
// mask sets the alpha byte, because pixel() returns opaque colours for this format.
QImage Noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | static_cast<QRgb>(random()));
    return image;
}

struct TTurnCase {
    std::string name;
    TOrientationType orientation;
    bool exchangesSize;
    // Goes from an output pixel back to the work pixel it must show, given the size of the work
    // raster. Working backwards covers every output pixel exactly once.
    std::function<QPoint(int x, int y, int Ww, int Hw)> source;
};

void PrintTo(const TTurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnRasterTest : public ::testing::TestWithParam<TTurnCase> {};

TEST_P(TurnRasterTest, EveryOutputPixelCopiesItsWorkPixel) {
    const TTurnCase& c = GetParam();
    // The sizes are the two default jumpers and a tiny raster. Their sides differ, so mixing up
    // width and height fails, and the odd sizes include a middle row or column that a half turn
    // maps onto itself.
    for (const QSize size : {QSize(34, 18), QSize(43, 18), QSize(5, 3)}) {
        const QImage work = Noise(size.width(), size.height());
        const QImage output = TurnRaster(work, c.orientation);
        ASSERT_EQ(output.size(), c.exchangesSize ? size.transposed() : size);
        ASSERT_EQ(output.format(), QImage::Format_RGB32);
        for (int y = 0; y < output.height(); ++y)
            for (int x = 0; x < output.width(); ++x) {
                const QPoint from = c.source(x, y, size.width(), size.height());
                ASSERT_EQ(output.pixel(x, y), work.pixel(from)) << x << ", " << y;
            }
    }
}

// On a 34 x 18 raster, output pixel (0, 0) comes from (0, 0) for Up, (33, 17) for Down, (33, 0)
// for Left and (0, 17) for Right. A left turn thus brings the work raster's right end to the top,
// and a right turn brings its left end there.
INSTANTIATE_TEST_SUITE_P(
    Orientations, TurnRasterTest,
    ::testing::Values(
        TTurnCase{"Up", otUp, false, [](int x, int y, int, int) { return QPoint(x, y); }},
        TTurnCase{"Down", otDown, false,
                  [](int x, int y, int Ww, int Hw) { return QPoint(Ww - 1 - x, Hw - 1 - y); }},
        TTurnCase{"Left", otLeft, true, [](int x, int y, int Ww, int) { return QPoint(Ww - 1 - y, x); }},
        TTurnCase{"Right", otRight, true, [](int x, int y, int, int Hw) { return QPoint(y, Hw - 1 - x); }}),
    [](const ::testing::TestParamInfo<TTurnCase>& info) { return info.param.name; });

TEST(TurnRasterTest, UprightJumperTurnedLeftStacksItsPins) {
    const QSize work = WorkSize(18, 34, otLeft);
    const QImage output =
        TurnRaster(TwoJumperWork(work.width(), work.height(), false, {}, bsSingle, PanelColor), otLeft);
    ASSERT_EQ(output.size(), QSize(18, 34));
    // With x and y from work pixel (33 - y, x), the left pin at x 8 to 13 lands on rows 20 to 25
    // and the right pin at 20 to 25 on rows 8 to 13. The left pin is therefore the lower one.
    ExpectPinsExactlyIn(output, {{6, 20, 12, 26}, {6, 8, 12, 14}});
}

// The left cap makes the drawing lopsided, so a turn in the wrong direction cannot pass by
// symmetry.
TEST(TurnRasterTest, RightTurnShowsWorkPixelAcrossTheRows) {
    const QImage work = ThreeJumperWork(34, 18, jsLeft, {}, bsSingle, PanelColor);
    const QImage output = TurnRaster(work, otRight);
    ASSERT_EQ(output.size(), QSize(18, 34));
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 18; ++x)
            ASSERT_EQ(output.pixel(x, y), work.pixel(y, 17 - x)) << x << ", " << y;
}

TEST(TurnRasterTest, HalfTurnPutsTheLeftCapOnTheRight) {
    const QImage output = TurnRaster(ThreeJumperWork(43, 18, jsLeft, {}, bsSingle, PanelColor), otDown);
    ASSERT_EQ(output.size(), QSize(43, 18));
    // The left cap covers x 0 to 26, which a half turn moves to 16 to 42. Without its frame that
    // leaves 17 to 41 for the cap colour. Pixel (42, 0) is then the cap's former top left corner.
    EXPECT_EQ(BoundsOf(output, Maroon, Whole(output)), (TBox{17, 1, 42, 17}));
    EXPECT_EQ(output.pixel(42, 0), Black);
    EXPECT_EQ(output.pixel(0, 9), Panel);
}

// A null image has no pixels to copy and must come back null in every orientation, including the
// two that exchange width and height.
TEST(TurnRasterTest, EmptyRasterStaysEmpty) {
    for (const TOrientationType orientation : {otUp, otDown, otLeft, otRight})
        EXPECT_TRUE(TurnRaster(QImage(), orientation).isNull());
}

} // namespace
