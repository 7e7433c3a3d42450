#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"
#include "TestImages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first protocol highlight on the board image.
const QRect ProtocolRing = ProgramOnScreen::RingBounds(QStringLiteral("ProtocolHighlight1"));
// The protocol panel's controls, at the top left of the popup window's client area.
const QRect Jumper422(11, 48, 18, 34);
const QRect Jumper485(190, 24, 18, 34);
const QRect ProtocolBox(64, 32, 89, 21);
const QRgb Maroon = qRgb(128, 0, 0);

int MaroonPixels(const QImage& screen, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += Rgb(screen, x, y) == Maroon ? 1 : 0;
    return count;
}

// How the popup window draws the protocol jumpers now.
struct TJumpers {
    bool Left422Closed;
    bool Right485Closed;
};

TJumpers JumpersOn(const QImage& screen, QPoint client) {
    return {MaroonPixels(screen, Jumper422.translated(client)) > 0,
            MaroonPixels(screen, Jumper485.translated(client)) > 0};
}

// The columns in which two pictures of the same size differ. A blinking text
// cursor changes one column; a different text changes many.
int DifferingColumns(const QImage& a, const QImage& b) {
    QSet<int> columns;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Rgb(a, x, y) != Rgb(b, x, y))
                columns.insert(x);
    return static_cast<int>(columns.size());
}

TEST(RoadDisplay, HoverPickRs422LeaveAndHoverAgain) {
    const QSize screenSize = QGuiApplication::primaryScreen()->size();
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(program);
    const std::optional<QPoint> board = ProgramOnScreen::FindBoard(mainWindow);
    ASSERT_TRUE(board) << "the photograph is not where the board image belongs";
    const QPoint ring = *board + ProtocolRing.center();

    // 1. The pointer enters the protocol ring: its popup window comes.
    RealDisplay::MovePointer(ring);
    const QString popup = program.WaitForWindow(QStringLiteral("Communication Protocol"), 10000);
    const QPoint client = RealDisplay::WindowPlace(popup).Client.topLeft();
    QImage screen;
    // The panel's OnEnter chose RS-485: the right jumper is closed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            screen = RealDisplay::Screenshot();
            const TJumpers jumpers = JumpersOn(screen, client);
            return !jumpers.Left422Closed && jumpers.Right485Closed;
        },
        10000));
    const QImage box485 = screen.copy(ProtocolBox.translated(client));

    // 2. Into the popup window: it stays.
    RealDisplay::MovePointer(client + QPoint(20, 120));
    // 3. RS-422 in the combo box, which holds the focus: the jumpers swap.
    RealDisplay::PressKeys(popup, {QStringLiteral("Down")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            screen = RealDisplay::Screenshot();
            const TJumpers jumpers = JumpersOn(screen, client);
            return jumpers.Left422Closed && !jumpers.Right485Closed;
        },
        10000))
        << "the left jumper should be closed (maroon) and the right one open (grey)";
    EXPECT_TRUE(RealDisplay::Viewable(popup));
    const QImage box422 = screen.copy(ProtocolBox.translated(client));
    ASSERT_GT(DifferingColumns(box485, box422), 4) << "the box shows the protocol's name";

    // 4. Out of the popup window, onto the main window's empty area: it hides.
    RealDisplay::MovePointer(QPoint(20, screenSize.height() - 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !RealDisplay::Viewable(popup); }, 10000));

    // The next hover shows the window again, where it was, with RS-422 still set.
    RealDisplay::MovePointer(ring);
    const QString shownAgain = program.WaitForWindow(QStringLiteral("Communication Protocol"), 10000);
    EXPECT_EQ(RealDisplay::WindowPlace(shownAgain).Client.topLeft(), client);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = RealDisplay::Screenshot();
            const TJumpers jumpers = JumpersOn(screen, client);
            return jumpers.Left422Closed && !jumpers.Right485Closed &&
                   DifferingColumns(screen.copy(ProtocolBox.translated(client)), box422) <= 1;
        },
        10000))
        << "showing the window again must not enter the panel anew";

    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

} // namespace
