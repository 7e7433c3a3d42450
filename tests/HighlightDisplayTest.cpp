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
using ProgramOnScreen::BoardSize;
using ProgramOnScreen::RestLookOver;
using ProgramOnScreen::RingPlaces;
using ProgramOnScreen::TRingPlace;

// Takes photograph coordinates, not screen ones. Whole bounding rectangles are left out, so the
// corners around a ring need their own check in the test.
bool InsideAHighlight(int x, int y) {
    for (const TRingPlace& ring : RingPlaces())
        if (ring.Bounds.contains(x, y))
            return true;
    return false;
}

// Whether the screen shows the photograph, outside the highlights, with its
// top-left corner at origin; checks every step-th pixel.
bool ShowsPhotoAt(const QImage& screen, const QImage& photo, QPoint origin, int step) {
    // A photograph partly off the screen counts as not shown, which also keeps the pixel reads
    // below inside the screenshot.
    if (!screen.rect().contains(QRect(origin, photo.size())))
        return false;
    for (int y = 0; y < photo.height(); y += step)
        for (int x = 0; x < photo.width(); x += step)
            if (!InsideAHighlight(x, y) && Rgb(screen, origin.x() + x, origin.y() + y) != Rgb(photo, x, y))
                return false;
    return true;
}

// The board image stands centred on the main window's outer size, in the
// coordinates of the client area below the menu bar, whose height is the
// one unknown: the photograph is looked for on the rows below the top.
std::optional<QPoint> FindBoard(const QImage& screen, const QImage& photo,
                                const RealDisplay::TWindowPlace& window) {
    const QRect outer = window.Outer();
    const QPoint centeredWithoutMenuBar =
        window.Client.topLeft() +
        QPoint((outer.width() - BoardSize.width()) / 2, (outer.height() - BoardSize.height()) / 2);
    for (int menuBar = 0; menuBar <= 100; ++menuBar) {
        const QPoint origin = centeredWithoutMenuBar + QPoint(0, menuBar);
        if (ShowsPhotoAt(screen, photo, origin, 7))
            return origin;
    }
    return std::nullopt;
}

TEST(HighlightDisplay, FiveRingsStandOnThePhotograph) {
    const QImage photo = BoardPhoto();
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString window = ProgramOnScreen::MainWindowWithHelpClosed(program);

    // The board paints some time after the window is mapped, and again where the help window was.
    std::optional<QPoint> board;
    QImage screen;
    const QDeadlineTimer deadline(15000);
    while (!board && !deadline.hasExpired()) {
        screen = RealDisplay::Screenshot();
        board = FindBoard(screen, photo, RealDisplay::WindowPlace(window));
    }
    ASSERT_TRUE(board) << "the photograph is not where the board image belongs";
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
        EXPECT_GT(qRed(after) + qGreen(after), qRed(before) + qGreen(before));
        EXPECT_GE(qRed(after), qRed(before));
        EXPECT_GE(qGreen(after), qGreen(before));
        EXPECT_LE(qBlue(after), qBlue(before));
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(bounds.width() - 1, bounds.height() - 1)})
            EXPECT_EQ(Rgb(shown, corner.x(), corner.y()), Rgb(background, corner.x(), corner.y()));
    }

    RealDisplay::CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

} // namespace
