#include "PrivateDisplay.h"
#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"
#include "TestImages.h"

#include <QDeadlineTimer>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using ProgramOnScreen::BoardPhoto;
using ProgramOnScreen::RingPlaces;
using ProgramOnScreen::TRingPlace;

bool InsideARing(QPoint onBoard) {
    for (const TRingPlace& ring : RingPlaces())
        if (ring.Bounds.contains(onBoard))
            return true;
    return false;
}

// Where the board would stand on the screen, and the part of the screen
// through which it can be seen: the main window's client area below the menu
// bar, on the screen. On a small screen the board is larger than the window
// and only partly seen.
struct TBoardView {
    QPoint Origin;
    QRect Visible;
};

// How much of the board that can be seen, outside the rings, shows the
// photograph: the share of every step-th pixel, none when too few are seen
// to tell. The program's header text lies over the board on a small screen.
double PhotoShare(const QImage& screen, const QImage& photo, const TBoardView& view, int step) {
    const QRect seen = view.Visible & QRect(view.Origin, photo.size());
    int compared = 0;
    int equal = 0;
    for (int y = seen.top(); y <= seen.bottom(); y += step)
        for (int x = seen.left(); x <= seen.right(); x += step) {
            const QPoint onBoard = QPoint(x, y) - view.Origin;
            if (InsideARing(onBoard))
                continue;
            ++compared;
            equal += Rgb(screen, QPoint(x, y)) == Rgb(photo, onBoard) ? 1 : 0;
        }
    return compared >= 1000 ? double(equal) / compared : 0.0;
}

// Of the board's possible origins, the one below the menu bar at which most
// of the photograph shows, if most does.
std::optional<TBoardView> FindBoard(const QImage& screen, const QImage& photo,
                                    const RealDisplay::TWindowPlace& window) {
    const std::vector<QPoint> origins = ProgramOnScreen::BoardOrigins(window);
    std::optional<TBoardView> best;
    double bestShare = 0.9;
    for (const QPoint origin : origins) {
        const int menuBar = origin.y() - origins.front().y();
        const TBoardView view{origin, window.Client.adjusted(0, menuBar, 0, 0) & screen.rect()};
        if (const double share = PhotoShare(screen, photo, view, 5); share > bestShare) {
            best = view;
            bestShare = share;
        }
    }
    return best;
}

// Whether a pixel of a ring's rectangle lies clearly outside the ellipse
// inscribed in it, where every look keeps the photograph.
bool OutsideEllipse(QPoint inRing, QSize size) {
    const double nx = inRing.x() * 2.0 / (size.width() - 1) - 1;
    const double ny = inRing.y() * 2.0 / (size.height() - 1) - 1;
    return nx * nx + ny * ny > 1.01;
}

// The pixels of the ring's look that the screen should show: all of them
// blended over the photograph beneath the ring, with no other source.
struct TRingCheck {
    int Seen = 0;
    int Wrong = 0;
    int WrongCorners = 0;
};

TRingCheck CheckRing(const QImage& screen, const QImage& photo, const TBoardView& view,
                     const TRingPlace& ring) {
    const QImage expected = ProgramOnScreen::RestLookOver(photo.copy(ring.Bounds));
    const QRect onScreen = ring.Bounds.translated(view.Origin);
    const QRect seen = onScreen & view.Visible;
    TRingCheck check;
    for (int y = seen.top(); y <= seen.bottom(); ++y)
        for (int x = seen.left(); x <= seen.right(); ++x) {
            const QPoint inRing = QPoint(x, y) - onScreen.topLeft();
            ++check.Seen;
            if (Rgb(screen, QPoint(x, y)) == Rgb(expected, inRing))
                continue;
            ++check.Wrong;
            if (OutsideEllipse(inRing, ring.Bounds.size()) &&
                Rgb(screen, QPoint(x, y)) != Rgb(photo, inRing + ring.Bounds.topLeft()))
                ++check.WrongCorners;
        }
    return check;
}

// Keeps the screen a case ended on where SETTINGS_WRITE_SCREENSHOT names a
// folder, to see what a failed case saw.
void KeepScreen(const QImage& screen, QSize screenSize) {
    if (const QByteArray folder = qgetenv("SETTINGS_WRITE_SCREENSHOT"); !folder.isEmpty())
        screen.save(QDir(QString::fromLocal8Bit(folder))
                        .filePath(QStringLiteral("screen-sizes-%1x%2.png")
                                      .arg(screenSize.width())
                                      .arg(screenSize.height())));
}

class ScreenSizesDisplayTest : public ::testing::TestWithParam<QSize> {};

TEST_P(ScreenSizesDisplayTest, EveryRingShowsItsLookOverThePhotographBeneathIt) {
    const QSize screenSize = GetParam();
    const TPrivateDisplay display(screenSize);
    const QImage photo = BoardPhoto();
    ProgramOnScreen::ParkPointer(screenSize);
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString window = ProgramOnScreen::MainWindowWithHelpClosed(program);

    // The board paints some time after the window is mapped, and again where
    // the help window was: look until every ring is right or the time is up.
    std::optional<TBoardView> board;
    std::vector<TRingCheck> checks;
    const auto allRight = [&] {
        return board &&
               std::all_of(checks.begin(), checks.end(), [](const TRingCheck& c) { return c.Wrong == 0; });
    };
    const QDeadlineTimer deadline(15000);
    QImage screen;
    do {
        screen = RealDisplay::Screenshot();
        board = FindBoard(screen, photo, RealDisplay::WindowPlace(window));
        checks.clear();
        if (board)
            for (const TRingPlace& ring : RingPlaces())
                checks.push_back(CheckRing(screen, photo, *board, ring));
    } while (!allRight() && !deadline.hasExpired());
    if (!allRight())
        KeepScreen(screen, screenSize);

    ASSERT_TRUE(board) << "the photograph is not where the board image belongs";
    int seenRings = 0;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE(RingPlaces()[i].Name);
        seenRings += checks[i].Seen > 0 ? 1 : 0;
        EXPECT_EQ(checks[i].Wrong, 0) << "of " << checks[i].Seen << " pixels seen";
        EXPECT_EQ(checks[i].WrongCorners, 0);
    }
    EXPECT_GT(seenRings, 0);

    RealDisplay::CloseWindow(window);
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

// Small screens on which rings straddle the edge of the window at its first
// paint, a wide low one, the common small laptop and the usual desktop.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizesDisplayTest,
                         ::testing::Values(QSize(560, 420), QSize(688, 768), QSize(800, 450),
                                           QSize(1024, 600), QSize(1280, 1024)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
