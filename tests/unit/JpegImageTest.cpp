/*
 * Decodes JPEG streams and checks the resulting pixels, then checks how a picture holder reacts to
 * good and bad streams. The input is either the board photograph from the compiled-in resources or
 * a small generated picture. Drawing is checked against the image's own scaled copy, so those
 * tests rely on the scaling test for the scaling rule itself. The last tests go through TPicture,
 * which must throw EInvalidGraphic for a broken stream, keep its old content, and report its
 * changes through OnChange.
 */
#include "TestImages.h"
#include "platform/TJPEGImage.h"
#include "platform/TPicture.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A function that returns a value cannot use ASSERT_TRUE. If the resource does not open, the
// failure is recorded here and the caller goes on with an empty array.
QByteArray BoardPhotograph() {
    QFile file(QStringLiteral(":/template/board.jpg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(JpegImage, DecodesTheBoardPhotographAtFullSize) {
    const TJPEGImage image(BoardPhotograph());
    EXPECT_EQ(image.Width(), 375);
    EXPECT_EQ(image.Height(), 339);
    EXPECT_EQ(image.Image().format(), QImage::Format_RGB32);
}

// JPEG is lossy, so each channel has a margin of 25 instead of an exact value. The two pixels lie
// 8 in from opposite corners of the 64 x 48 picture, away from the middle, where neighbouring
// colours can bleed into each other.
TEST(JpegImage, DecodesColoursCloseToTheEncodedOnes) {
    const TJPEGImage image(QuadrantJpeg(64, 48));
    const QRgb red = image.Image().pixel(8, 8);
    EXPECT_GT(qRed(red), 230);
    EXPECT_LT(qGreen(red), 25);
    EXPECT_LT(qBlue(red), 25);
    const QRgb yellow = image.Image().pixel(56, 40);
    EXPECT_GT(qRed(yellow), 230);
    EXPECT_GT(qGreen(yellow), 230);
    EXPECT_LT(qBlue(yellow), 25);
}

// The centre of a target pixel picks the source pixel: (2x + 1) * source / (2 * target), rounded
// down. For x = 5 that is 11 * 4 / 16 = 2. For y = 1 the centre falls exactly between two rows, 3
// * 2 / 6 = 1, and the lower row wins.
TEST(JpegImage, ScalesByTheNearestSourcePixel) {
    const TJPEGImage image(QuadrantJpeg(4, 2));
    const QImage& scaled = image.Scaled(QSize(8, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(scaled.pixel(x, y), image.Image().pixel((2 * x + 1) * 4 / 16, (2 * y + 1) * 2 / 6));
}

struct TStretchCase {
    const char* name;
    QRect place; // where the picture is stretched to on a 40 x 30 target
    QRect clip;
};

void PrintTo(const TStretchCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawStretched : public ::testing::TestWithParam<TStretchCase> {};

// Inside the clip the target shows the picture scaled to the place's size,
// moved to the place; every other pixel stays as it was.
TEST_P(DrawStretched, DrawsThePlacedScaledPictureInsideTheClipOnly) {
    const TJPEGImage image(QuadrantJpeg(16, 12));
    const QRect place = GetParam().place;
    const QImage scaled = image.Scaled(place.size());
    const QRgb untouched = qRgb(1, 2, 3);
    QImage target(40, 30, QImage::Format_RGB32);
    target.fill(untouched);

    image.DrawStretched(target, place, GetParam().clip);

    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            // For ShrunkAndClipped the place covers x 3 to 13 and y 4 to 10, and the clip starts
            // at x 5 and ends at y 8. Only x 5 to 13 and y 4 to 8 may change.
            const bool drawn = place.contains(x, y) && GetParam().clip.contains(x, y);
            const QRgb expected = drawn ? scaled.pixel(x - place.left(), y - place.top()) : untouched;
            ASSERT_EQ(target.pixel(x, y), expected) << "at " << x << ", " << y;
        }
}

// PlaceBeyondTheTarget starts at x = -10 and ends below the target, so target pixel (0, 20) has to
// show scaled pixel (10, 0) and nothing may be written outside the raster.
INSTANTIATE_TEST_SUITE_P(
    Places, DrawStretched,
    ::testing::Values(TStretchCase{"WholeTarget", QRect(0, 0, 40, 30), QRect(0, 0, 40, 30)},
                      TStretchCase{"EnlargedPartOfIt", QRect(0, 0, 40, 30), QRect(7, 5, 9, 6)},
                      TStretchCase{"NaturalSizeMoved", QRect(10, 8, 16, 12), QRect(0, 0, 40, 30)},
                      TStretchCase{"ShrunkAndClipped", QRect(3, 4, 11, 7), QRect(5, 0, 40, 9)},
                      TStretchCase{"PlaceBeyondTheTarget", QRect(-10, 20, 60, 20), QRect(0, 0, 40, 30)},
                      TStretchCase{"ClipOutsideThePlace", QRect(0, 0, 10, 10), QRect(20, 20, 5, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

// The stream is made by a function, so the photograph is read while the test runs and not while
// the cases are being listed.
struct BadStream {
    const char* name;
    QByteArray (*make)();
};

class BrokenStreams : public ::testing::TestWithParam<BadStream> {};

TEST_P(BrokenStreams, AreAClearErrorAndNoPicture) {
    TPicture picture;
    // A good 16 x 16 picture comes first, so that the width check at the end can tell a kept
    // picture from a cleared one.
    picture.LoadFromJpeg(QuadrantJpeg(16, 16));
    try {
        picture.LoadFromJpeg(GetParam().make());
        // Reached only when the load did not throw; FAIL then leaves the test at once.
        FAIL() << "no error for " << GetParam().name;
    } catch (const EInvalidGraphic& error) {
        EXPECT_TRUE(
            QString::fromUtf8(error.what()).startsWith(QLatin1String("The picture cannot be shown: ")))
            << error.what();
    }
    EXPECT_EQ(picture.Width(), 16) << "the old picture must stay";
}

INSTANTIATE_TEST_SUITE_P(
    Streams, BrokenStreams,
    ::testing::Values(BadStream{"empty", [] { return QByteArray(); }},
                      BadStream{"text", [] { return QByteArray("This is not a picture at all."); }},
                      BadStream{"png",
                                [] {
                                    // An intact picture in another format is also an error, so the
                                    // loader may not fall back on whatever format Qt recognises.
                                    QImage image(8, 8, QImage::Format_RGB32);
                                    image.fill(Qt::red);
                                    QByteArray png;
                                    QBuffer buffer(&png);
                                    buffer.open(QIODevice::WriteOnly);
                                    image.save(&buffer, "PNG");
                                    return png;
                                }},
                      BadStream{"truncated", [] { return BoardPhotograph().left(9000); }},
                      BadStream{"header only", [] { return BoardPhotograph().left(600); }},
                      BadStream{"corrupt marker",
                                [] {
                                    QByteArray stream = BoardPhotograph();
                                    // Overwriting 200 bytes from offset 200 leaves the start of
                                    // the stream and its length as they were.
                                    for (int i = 200; i < 400; ++i)
                                        stream[i] = char(0xFF);
                                    return stream;
                                }}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter name, so "header
        // only" becomes "header_only".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// Both pictures share one counter: loading the first adds one and assigning to the second adds
// one. The second handler is set before Assign, or its call would be missed.
TEST(Picture, ReportsEveryChange) {
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    picture.LoadFromJpeg(QuadrantJpeg(8, 8));
    TPicture copy;
    copy.OnChange = [&] { ++changes; };
    copy.Assign(picture);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(copy.Width(), 8);
}

} // namespace
