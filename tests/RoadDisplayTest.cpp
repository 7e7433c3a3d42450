#include "RealDisplay.h"
#include "RunningProgram.h"
#include "platform/TJPEGImage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QSize BoardSize(600, 542);
// The first protocol highlight on the board image.
const QRect ProtocolRing(232, 337, 14, 22);
// The protocol panel's controls, at the top left of the popup window's client area.
const QRect Jumper422(11, 48, 18, 34);
const QRect Jumper485(190, 24, 18, 34);
const QRect ProtocolBox(64, 32, 89, 21);
const QRgb Maroon = qRgb(128, 0, 0);

QImage BoardPhoto() {
    QFile file(QStringLiteral(":/template/board.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the board photograph is missing");
    const TJPEGImage jpeg(file.readAll());
    return jpeg.Scaled(BoardSize).convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xFF000000u;
}

// Whether the screen shows the photograph's top-left quarter, which no
// highlight covers, with its top-left corner at origin; every 5th pixel.
bool ShowsPhotoAt(const QImage& screen, const QImage& photo, QPoint origin) {
    if (!screen.rect().contains(QRect(origin, photo.size())))
        return false;
    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 120; x += 5)
            if (Rgb(screen, origin.x() + x, origin.y() + y) != Rgb(photo, x, y))
                return false;
    return true;
}

// The board image stands centred on the main window's outer size, in the
// coordinates of the client area below the menu bar, whose height is looked for.
std::optional<QPoint> FindBoard(const QString& mainWindow) {
    const QImage photo = BoardPhoto();
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        const RealDisplay::TWindowPlace window = RealDisplay::WindowPlace(mainWindow);
        const QImage screen = RealDisplay::Screenshot();
        const QRect outer = window.Outer();
        const QPoint centred = window.Client.topLeft() + QPoint((outer.width() - BoardSize.width()) / 2,
                                                                (outer.height() - BoardSize.height()) / 2);
        for (int menuBar = 0; menuBar <= 100; ++menuBar)
            if (ShowsPhotoAt(screen, photo, centred + QPoint(0, menuBar)))
                return centred + QPoint(0, menuBar);
    }
    return std::nullopt;
}

// Whether the X window is on screen. Qt gives a closed window's native window
// up and makes a new one when it shows again: a window gone is not viewable.
bool Viewable(const QString& windowId) {
    try {
        return RealDisplay::Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId})
            .contains("Map State: IsViewable");
    } catch (const std::runtime_error&) {
        return false;
    }
}

void Xdotool(const QStringList& arguments) {
    RealDisplay::Tool(QStringLiteral("xdotool"), arguments);
}

void PressKeys(const QString& windowId, const QString& keys) {
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId});
    Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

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
    RealDisplay::MovePointer(QPoint(screenSize.width() - 1, screenSize.height() - 1));

    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = program.WaitForWindow(QStringLiteral("Setup"));
    // Alt+F4 hides the help window; Enter would press Start and begin the walk.
    RealDisplay::CloseWindow(
        program.WaitForWindowMatching(QStringLiteral("^Instructions for Settings utility")));
    const std::optional<QPoint> board = FindBoard(mainWindow);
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
    PressKeys(popup, QStringLiteral("Down"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            screen = RealDisplay::Screenshot();
            const TJumpers jumpers = JumpersOn(screen, client);
            return jumpers.Left422Closed && !jumpers.Right485Closed;
        },
        10000))
        << "the left jumper should be closed (maroon) and the right one open (grey)";
    EXPECT_TRUE(Viewable(popup));
    const QImage box422 = screen.copy(ProtocolBox.translated(client));
    ASSERT_GT(DifferingColumns(box485, box422), 4) << "the box shows the protocol's name";

    // 4. Out of the popup window, onto the main window's empty area: it hides.
    RealDisplay::MovePointer(QPoint(20, screenSize.height() - 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Viewable(popup); }, 10000));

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

    PressKeys(mainWindow, QStringLiteral("alt+f"));
    Xdotool({QStringLiteral("key"), QStringLiteral("e")});
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

} // namespace
