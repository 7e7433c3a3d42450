/*
 * Runs the real program on the display and compares a screenshot of its main window with the board
 * photograph, pixel by pixel. Outside the highlights the screen has to equal the photograph;
 * inside each highlight's bounds it has to equal the resting look computed over the same piece of
 * the photograph. Ring bounds are in photograph coordinates, so the board's position, found first,
 * is added before the screen is read.
 */
#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"
#include "TestImages.h"

#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using ProgramOnScreen::BoardPhoto;
using ProgramOnScreen::RestLookOver;
using ProgramOnScreen::RingPlaces;
using ProgramOnScreen::TRingPlace;

// Takes photograph coordinates; a point counts as inside anywhere in a ring's bounding rectangle,
// its corners included.
bool InsideAHighlight(int x, int y) {
    for (const TRingPlace& ring : RingPlaces())
        if (ring.Bounds.contains(x, y))
            return true;
    return false;
}

// Whether the screen shows the photograph, outside the highlights, with its
// top-left corner at origin; checks every step-th pixel.
bool ShowsPhotoAt(const QImage& screen, const QImage& photo, QPoint origin, int step) {
    // Keeps the pixel reads below within the screenshot when the photograph would stick out of it.
    if (!screen.rect().contains(QRect(origin, photo.size())))
        return false;
    for (int y = 0; y < photo.height(); y += step)
        for (int x = 0; x < photo.width(); x += step)
            if (!InsideAHighlight(x, y) && Rgb(screen, origin.x() + x, origin.y() + y) != Rgb(photo, x, y))
                return false;
    return true;
}

TEST(HighlightDisplay, FiveRingsStandOnThePhotograph) {
    const QImage photo = BoardPhoto();
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString window = ProgramOnScreen::MainWindowWithHelpClosed(program);

    // The board paints some time after the window is mapped, and again where the help window was.
    const std::optional<QPoint> board = ProgramOnScreen::FindBoard(window);
    ASSERT_TRUE(board) << "the photograph is not where the board image belongs";
    QImage screen;
    // The screenshot is taken at least once; the loop compares every 7th pixel in each direction,
    // about one in 49, to keep polling cheap.
    const QDeadlineTimer deadline(15000);
    do
        screen = RealDisplay::Screenshot();
    while (!ShowsPhotoAt(screen, photo, *board, 7) && !deadline.hasExpired());
    // The last screenshot, matched or timed out, now gets the full comparison.
    EXPECT_TRUE(ShowsPhotoAt(screen, photo, *board, 1));

    for (const TRingPlace& ring : RingPlaces()) {
        SCOPED_TRACE(ring.Name);
        const QRect bounds = ring.Bounds;
        const QImage background = photo.copy(bounds);
        const QImage expected = RestLookOver(background);
        const QImage shown = screen.copy(bounds.translated(*board));
        EXPECT_EQ(shown, expected);
        // The inner disc is tinted yellow: red and green up, blue down (unless already at the limits).
        const QPoint center(bounds.width() / 2, bounds.height() / 2);
        const QRgb before = Rgb(background, center.x(), center.y());
        const QRgb after = Rgb(shown, center.x(), center.y());
        // The sum must rise strictly, so one channel may stay at 255 if the other grows.
        EXPECT_GT(qRed(after) + qGreen(after), qRed(before) + qGreen(before));
        EXPECT_GE(qRed(after), qRed(before));
        EXPECT_GE(qGreen(after), qGreen(before));
        EXPECT_LE(qBlue(after), qBlue(before));
        for (const QPoint corner : {QPoint(0, 0), QPoint(bounds.width() - 1, bounds.height() - 1)})
            EXPECT_EQ(Rgb(shown, corner.x(), corner.y()), Rgb(background, corner.x(), corner.y()));
    }

    RealDisplay::CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

} // namespace
