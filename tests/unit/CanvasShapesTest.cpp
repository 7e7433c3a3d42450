/*
 * Draws rectangles, rounded rectangles and discs through TCanvas on small flat-coloured images and
 * checks the pixels that result. The parameterised tests paint a TShapeCase with Draw on a fresh
 * BlankImage and scan it through Drawn, which takes a pixel as part of the shape once it differs
 * from the background. Boxes are half-open: X2 and Y2 name the first column and row outside the
 * shape. The single tests after the case table cover exact pixels, empty boxes, clipping, very
 * large coordinates and another image format.
 */
#include "platform/TCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Found by argument-dependent lookup, so it lives beside TBox.
static void PrintTo(const TBox& box, std::ostream* os) {
    *os << "(" << box.X1 << ", " << box.Y1 << ", " << box.X2 << ", " << box.Y2 << ")";
}

namespace {

// The three colours must differ, because the tests tell background, outline and fill apart by
// value alone. Their alpha is 0xFF since QImage::pixel returns opaque values for Format_RGB32.
constexpr QRgb Background = 0xFF204060;
constexpr QRgb Outline = 0xFF000000;
constexpr QRgb Fill = 0xFFFFFF00;

enum class TShape { Rectangle, RoundRect, Disc };

struct TShapeCase {
    std::string name;
    TShape shape;
    TBox box;
    // Passed on to RoundRect alone; cases of the other shapes hold 0.
    int corner;
};

void PrintTo(const TShapeCase& c, std::ostream* os) {
    *os << c.name;
}

QImage BlankImage(int width = 80, int height = 48) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Background);
    return image;
}

void Draw(QImage& image, const TShapeCase& c) {
    TCanvas canvas(image);
    switch (c.shape) {
    case TShape::Rectangle:
        canvas.Rectangle(c.box, Outline, Fill);
        break;
    case TShape::RoundRect:
        canvas.RoundRect(c.box, c.corner, Outline, Fill);
        break;
    case TShape::Disc:
        canvas.Disc(c.box, Fill);
        break;
    }
}

bool Drawn(const QImage& image, int x, int y) {
    return image.pixel(x, y) != Background;
}

// The smallest box that holds every drawn pixel.
TBox DrawnBounds(const QImage& image) {
    // Starts inside out, so the first drawn pixel sets all four sides: pixel (5, 5) alone turns
    // {80, 48, 0, 0} into {5, 5, 6, 6}. With nothing drawn the inside-out box is returned.
    TBox bounds{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Drawn(image, x, y))
                bounds = {std::min(bounds.X1, x), std::min(bounds.Y1, y), std::max(bounds.X2, x + 1),
                          std::max(bounds.Y2, y + 1)};
    return bounds;
}

bool DrawnOrOutside(const QImage& image, const TBox& box, int x, int y) {
    // A pixel outside the box gives true without being read, so a caller may ask for a neighbour
    // one step past the border.
    const bool inBox = x >= box.X1 && x < box.X2 && y >= box.Y1 && y < box.Y2;
    return !inBox || Drawn(image, x, y);
}

// Every row and every column of the shape is one unbroken run of pixels.
void ExpectRunsUnbroken(const QImage& image, const TBox& box) {
    // A run is counted at its first pixel, the one whose left neighbour is not drawn or lies
    // outside the box. A row like OO..OO gives 2 and an empty row 0, and both fail.
    for (int y = box.Y1; y < box.Y2; ++y) {
        int runs = 0;
        for (int x = box.X1; x < box.X2; ++x)
            runs += Drawn(image, x, y) && (x == box.X1 || !Drawn(image, x - 1, y));
        EXPECT_EQ(runs, 1) << "row " << y;
    }
    for (int x = box.X1; x < box.X2; ++x) {
        int runs = 0;
        for (int y = box.Y1; y < box.Y2; ++y)
            runs += Drawn(image, x, y) && (y == box.Y1 || !Drawn(image, x, y - 1));
        EXPECT_EQ(runs, 1) << "column " << x;
    }
}

class ShapeBoundsTest : public ::testing::TestWithParam<TShapeCase> {};

TEST_P(ShapeBoundsTest, FillsExactlyItsBox) {
    const TShapeCase& c = GetParam();
    QImage image = BlankImage();
    Draw(image, c);
    EXPECT_EQ(DrawnBounds(image), c.box);
    // The bounds alone would also match a shape with holes, so the runs are checked too.
    ExpectRunsUnbroken(image, c.box);
}

TEST_P(ShapeBoundsTest, IsMirrorSymmetricInBothDirections) {
    const TShapeCase& c = GetParam();
    QImage image = BlankImage();
    Draw(image, c);
    for (int y = c.box.Y1; y < c.box.Y2; ++y)
        for (int x = c.box.X1; x < c.box.X2; ++x) {
            // X2 is exclusive, hence the - 1: in a box from 5 to 7, column 5 maps to 5 + 7 - 1 - 5
            // = 6, and 6 back to 5.
            const int mirrorX = c.box.X1 + c.box.X2 - 1 - x;
            const int mirrorY = c.box.Y1 + c.box.Y2 - 1 - y;
            ASSERT_EQ(image.pixel(x, y), image.pixel(mirrorX, y)) << x << ", " << y;
            ASSERT_EQ(image.pixel(x, y), image.pixel(x, mirrorY)) << x << ", " << y;
        }
}

// One pixel wide: an outline pixel has a side neighbour outside the shape, a
// fill pixel has none. Discs have no outline at all.
TEST_P(ShapeBoundsTest, OutlineIsOnePixelWide) {
    const TShapeCase& c = GetParam();
    const QRgb edge = c.shape == TShape::Disc ? Fill : Outline;
    QImage image = BlankImage();
    Draw(image, c);
    for (int y = c.box.Y1; y < c.box.Y2; ++y)
        for (int x = c.box.X1; x < c.box.X2; ++x) {
            if (!Drawn(image, x, y))
                continue;
            // DrawnOrOutside is true past the border, so the comparisons beside it make a pixel on
            // the box's border an edge. In Rectangle2x2 no pixel is enclosed and all four must be
            // Outline; in Rectangle34x18 pixel (4, 5) is enclosed and must be Fill.
            const bool enclosed = DrawnOrOutside(image, c.box, x - 1, y) && x > c.box.X1 &&
                                  DrawnOrOutside(image, c.box, x + 1, y) && x + 1 < c.box.X2 &&
                                  DrawnOrOutside(image, c.box, x, y - 1) && y > c.box.Y1 &&
                                  DrawnOrOutside(image, c.box, x, y + 1) && y + 1 < c.box.Y2;
            ASSERT_EQ(image.pixel(x, y), enclosed ? Fill : edge) << x << ", " << y;
        }
}

// Every box has to lie within the default 80 by 48 image, or DrawnBounds would see a cut shape.
// The sizes mix odd sides, which have a middle pixel, with even ones, which have none, and one
// corner of 30 exceeds its 10 by 6 box.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeBoundsTest,
    ::testing::Values(TShapeCase{"Rectangle1x1", TShape::Rectangle, {5, 5, 6, 6}, 0},
                      TShapeCase{"Rectangle2x2", TShape::Rectangle, {5, 5, 7, 7}, 0},
                      TShapeCase{"Rectangle34x18", TShape::Rectangle, {3, 4, 37, 22}, 0},
                      TShapeCase{"RoundRect32x16Corner9", TShape::RoundRect, {1, 1, 33, 17}, 9},
                      TShapeCase{"RoundRect41x16Corner9", TShape::RoundRect, {1, 1, 42, 17}, 9},
                      TShapeCase{"RoundRect78x24Corner13", TShape::RoundRect, {1, 1, 79, 25}, 13},
                      TShapeCase{"RoundRect16x32Corner8", TShape::RoundRect, {7, 2, 23, 34}, 8},
                      TShapeCase{"RoundRectCornerLargerThanBox", TShape::RoundRect, {4, 4, 14, 10}, 30},
                      TShapeCase{"RoundRectCorner0", TShape::RoundRect, {4, 4, 14, 10}, 0},
                      TShapeCase{"Disc1x1", TShape::Disc, {9, 9, 10, 10}, 0},
                      TShapeCase{"Disc2x2", TShape::Disc, {9, 9, 11, 11}, 0},
                      TShapeCase{"Disc5x5", TShape::Disc, {9, 9, 14, 14}, 0},
                      TShapeCase{"Disc6x6", TShape::Disc, {8, 6, 14, 12}, 0},
                      TShapeCase{"Disc7x7", TShape::Disc, {2, 3, 9, 10}, 0},
                      TShapeCase{"Disc12x12", TShape::Disc, {18, 7, 30, 19}, 0},
                      TShapeCase{"Disc12x2", TShape::Disc, {3, 3, 15, 5}, 0},
                      TShapeCase{"Disc2x40", TShape::Disc, {3, 3, 5, 43}, 0},
                      TShapeCase{"Disc7x5", TShape::Disc, {3, 3, 10, 8}, 0},
                      TShapeCase{"Disc40x9", TShape::Disc, {2, 20, 42, 29}, 0}),
    [](const ::testing::TestParamInfo<TShapeCase>& info) { return info.param.name; });

TEST(CanvasShapesTest, RectangleHasOutlineRingAndFilledInside) {
    QImage image = BlankImage(10, 8);
    TCanvas(image).Rectangle({1, 2, 9, 7}, Outline, Fill);
    // Indexed [y][x], so the rows and their length must match the 10 by 8 image. The box covers
    // columns 1 to 8 and rows 2 to 6.
    const char* expected[] = {
        "..........", //
        "..........", //
        ".OOOOOOOO.", //
        ".OFFFFFFO.", //
        ".OFFFFFFO.", //
        ".OFFFFFFO.", //
        ".OOOOOOOO.", //
        "..........", //
    };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = expected[y][x];
            EXPECT_EQ(image.pixel(x, y), c == 'O' ? Outline : c == 'F' ? Fill : Background) << x << ", " << y;
        }
}

TEST(CanvasShapesTest, RoundRectCutsItsCornersAndKeepsStraightEdges) {
    QImage image = BlankImage(34, 18);
    TCanvas(image).RoundRect({1, 1, 33, 17}, 9, Outline, Fill);
    for (const auto& [x, y] : {std::pair{1, 1}, {32, 1}, {1, 16}, {32, 16}})
        EXPECT_EQ(image.pixel(x, y), Background) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{1, 8}, {32, 8}, {16, 1}, {16, 16}})
        EXPECT_EQ(image.pixel(x, y), Outline) << x << ", " << y;
    EXPECT_EQ(image.pixel(16, 8), Fill);
}

TEST(CanvasShapesTest, SquareDiscIsSymmetricAboutItsDiagonal) {
    for (int size : {5, 6, 9, 12, 17}) {
        QImage image = BlankImage(size, size);
        TCanvas(image).Disc({0, 0, size, size}, Fill);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(image.pixel(x, y), image.pixel(y, x)) << size << ": " << x << ", " << y;
        // A full square would be symmetric as well; the empty corner rules it out.
        EXPECT_EQ(image.pixel(0, 0), Background) << size;
    }
}

TEST(CanvasShapesTest, SmallDiscLosesOnlyItsCornerPixels) {
    QImage image = BlankImage(6, 6);
    TCanvas(image).Disc({0, 0, 6, 6}, Fill);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Four of the 36 pixels stay background, leaving rows of 4, 6, 6, 6, 6 and 4.
            const bool corner = (x == 0 || x == 5) && (y == 0 || y == 5);
            EXPECT_EQ(image.pixel(x, y), corner ? Background : Fill) << x << ", " << y;
        }
}

TEST(CanvasShapesTest, EmptyOrInvertedBoxDrawsNothing) {
    QImage image = BlankImage(12, 12);
    TCanvas canvas(image);
    canvas.Rectangle({5, 5, 5, 9}, Outline, Fill);
    canvas.RoundRect({5, 5, 9, 5}, 4, Outline, Fill);
    canvas.Disc({8, 8, 3, 3}, Fill);
    EXPECT_EQ(image, BlankImage(12, 12));
}

TEST(CanvasShapesTest, ShapeReachingBeyondTheImageIsClipped) {
    QImage image = BlankImage(10, 10);
    TCanvas(image).Rectangle({-3, -3, 5, 20}, Outline, Fill);
    // The left and top outlines lie at -3 and the bottom one at row 19, all off the image. Were
    // the box itself cut to the image before drawing, (0, 0) would be Outline.
    EXPECT_EQ(image.pixel(0, 0), Fill);
    EXPECT_EQ(image.pixel(4, 0), Outline);
    EXPECT_EQ(image.pixel(5, 0), Background);
    EXPECT_EQ(image.pixel(3, 9), Fill);
}

TEST(CanvasShapesTest, ShapeFarLargerThanTheImageFillsItWithoutOverflow) {
    QImage image = BlankImage(10, 10);
    TCanvas canvas(image);
    // The box is 80000 wide, and that squared is beyond a 32-bit int. The image lies at the disc's
    // centre, so it must be covered.
    canvas.Disc({-40000, -40000, 40000, 40000}, Fill);
    EXPECT_EQ(image.pixel(0, 0), Fill);
    EXPECT_EQ(image.pixel(9, 9), Fill);
    // Centred on x = 5 with its top edge on row 2, where the outline must replace the disc's fill.
    // The corner exceeds both the width of 40010 and the height of 40000.
    canvas.RoundRect({-20000, 2, 20010, 40002}, 60000, Outline, Fill);
    EXPECT_EQ(image.pixel(5, 2), Outline);
    EXPECT_EQ(image.pixel(5, 3), Fill);
}

TEST(CanvasShapesTest, DrawsOnImagesOfOtherFormats) {
    QImage image(8, 8, QImage::Format_RGB888);
    image.fill(Background);
    TCanvas(image).Disc({0, 0, 8, 8}, Fill);
    // Format_RGB888 has 24 bits per pixel, so a depth of 32 shows that the caller's own image was
    // converted.
    EXPECT_EQ(image.depth(), 32);
    EXPECT_EQ(image.pixel(4, 4), Fill);
    EXPECT_EQ(image.pixel(0, 0), Background);
}

} // namespace
