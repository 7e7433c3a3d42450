#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"
#include "SetupCtrls/RingBlend.h"
#include "TestImages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The protocol popup window under a real pointer that moves as a hand does:
// in small steps, across the window's frame, resting on it.

namespace {

using RealDisplay::MovePointerInSteps;

const QString Protocol = QStringLiteral("Communication Protocol");
// The two protocol highlights on the board image.
const std::vector<QRect> ProtocolRings = {ProgramOnScreen::RingBounds(QStringLiteral("ProtocolHighlight1")),
                                          ProgramOnScreen::RingBounds(QStringLiteral("ProtocolHighlight2"))};
// The protocol panel's controls at the top left of the popup's client area.
const QRect Jumper422(11, 48, 18, 34);
const QRect Jumper485(190, 24, 18, 34);
// The text of the protocol box, left of its arrow button.
const QRect ProtocolBoxText(64 + 3, 32 + 3, 60, 15);
const QRgb Maroon = qRgb(128, 0, 0);

int PixelsWhere(const QImage& screen, const QRect& rect, bool (*test)(QRgb)) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += test(Rgb(screen, x, y)) ? 1 : 0;
    return count;
}

bool IsMaroon(QRgb pixel) {
    return pixel == (Maroon | 0xFF000000u);
}

bool IsText(QRgb pixel) {
    return qRed(pixel) < 90 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

QImage RestingLook(const QImage& photo, const QRect& bounds) {
    QImage look = photo.copy(bounds);
    const TRingStyle style = RingBlend::RingStyleFor(htSettings);
    RingBlend::DrawRing(look, look.width() - 1, look.height() - 1, style.RestIntensity, style.RingColor,
                        false);
    return look;
}

bool Hides(const QString& window) {
    return QTest::qWaitFor([&] { return !RealDisplay::Viewable(window); }, 10000);
}

// The way out of the popup window, after it opened on the pointer's entry
// into the protocol ring.
enum class TWay {
    // From the client area up across the title bar, resting on it.
    AcrossTheTitleBar,
    // From the client area down across the bottom border, resting on it.
    AcrossTheBottomBorder,
    // From the ring straight onto the title bar of the window, which the
    // user has put right below the ring, resting there, then away along it.
    FromTheRingOntoTheTitleBar,
    // From the client area onto the title bar, resting, back in, and out
    // across the bottom border.
    OntoTheTitleBarAndBack,
    // Back onto the ring across the window's left border.
    BackAcrossTheLeftBorder,
    // The same while the program is stopped: when it goes on, it hears of
    // the whole way at once, with the pointer already on the ring.
    BackWhileTheProgramIsStopped,
};

struct TWayCase {
    std::string Name;
    TWay Way;

    friend void PrintTo(const TWayCase& c, std::ostream* os) { *os << c.Name; }
};

class PopupFrameDisplay : public ::testing::TestWithParam<TWayCase> {
protected:
    void SetUp() override {
        ProgramOnScreen::ParkPointer();
        mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(program);
        const std::optional<QPoint> found = ProgramOnScreen::FindBoard(mainWindow);
        ASSERT_TRUE(found) << "the photograph is not where the board image belongs";
        board = *found;
        menuArea = QRect(RealDisplay::WindowPlace(mainWindow).Client.topLeft(), QSize(330, 160));
        closedMenu = RealDisplay::Screenshot().copy(menuArea);
        uncheckedMenu = SettingsMenu();
    }

    void TearDown() override {
        RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
        EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
    }

    QPoint RingCenter() const { return board + ProtocolRings.front().center(); }

    // The Settings menu as it shows when opened from the keyboard.
    QImage SettingsMenu() {
        RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+s")});
        QImage shown, previous;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                previous = shown;
                shown = RealDisplay::Screenshot().copy(menuArea);
                return shown != closedMenu && shown == previous;
            },
            10000))
            << "the Settings menu does not open";
        RealDisplay::PressKeys(mainWindow, {QStringLiteral("Escape"), QStringLiteral("Escape")});
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return RealDisplay::Screenshot().copy(menuArea) == closedMenu; }, 10000))
            << "the Settings menu does not close";
        return shown;
    }

    bool RingsAtRest() {
        const QImage screen = RealDisplay::Screenshot();
        for (const QRect& ring : ProtocolRings)
            if (screen.copy(ring.translated(board)) != RestingLook(photo, ring))
                return false;
        return true;
    }

    // The pointer rests where it is for the time of a screenshot, several
    // times the window's look at the pointer; the window stays on the screen.
    void RestAndExpectOpen(const QString& popup) {
        RealDisplay::Screenshot();
        EXPECT_TRUE(RealDisplay::Viewable(popup))
            << "closed while the pointer rested at " << RealDisplay::PointerPosition().x() << ", "
            << RealDisplay::PointerPosition().y();
    }

    // Puts the window's outer top-left corner at place, as a user drags it.
    // The window manager takes the asked position for the frame's or the
    // client's corner; a second round corrects by what it did with the first.
    void PutWindow(const QString& window, QPoint place) {
        QPoint asked = place;
        for (int round = 0; round < 2; ++round) {
            RealDisplay::Tool(QStringLiteral("xdotool"),
                              {QStringLiteral("windowmove"), QStringLiteral("--sync"), window,
                               QString::number(asked.x()), QString::number(asked.y())});
            if (QTest::qWaitFor([&] { return RealDisplay::WindowPlace(window).Outer().topLeft() == place; },
                                3000))
                return;
            asked += place - RealDisplay::WindowPlace(window).Outer().topLeft();
        }
        ASSERT_EQ(RealDisplay::WindowPlace(window).Outer().topLeft(), place);
    }

    TRunningProgram program{QStringLiteral(SETTINGS_BINARY)};
    QString mainWindow;
    QPoint board;
    QRect menuArea;
    QImage closedMenu;
    QImage uncheckedMenu;
    const QImage photo = ProgramOnScreen::BoardPhoto();
};

TEST_P(PopupFrameDisplay, AnEnteredWindowClosesOnlyWhenThePointerLeavesItsOuterRectangle) {
    const TWay way = GetParam().Way;
    // A hand comes to the ring across the empty board left of it.
    RealDisplay::MovePointer(RingCenter() - QPoint(40, 0));
    MovePointerInSteps(RingCenter());
    const QString popup = program.WaitForWindow(Protocol, 10000);
    RealDisplay::TWindowPlace place = RealDisplay::WindowPlace(popup);

    if (way == TWay::FromTheRingOntoTheTitleBar) {
        ASSERT_NO_FATAL_FAILURE(PutWindow(popup, RingCenter() + QPoint(-40, 4)));
        place = RealDisplay::WindowPlace(popup);
        // Down from the ring onto the title bar: the ring's leave finds the pointer on the window.
        MovePointerInSteps(RingCenter() + QPoint(0, 4 + place.Frame.top() / 2));
        RestAndExpectOpen(popup);
        EXPECT_NE(SettingsMenu(), uncheckedMenu) << "the menu item has no check mark";
        RestAndExpectOpen(popup);
        // Along the title bar and off its left end, away from the ring.
        MovePointerInSteps(QPoint(place.Outer().left() + 1, RealDisplay::PointerPosition().y()));
        RestAndExpectOpen(popup);
        MovePointerInSteps(QPoint(place.Outer().left() - 30, RealDisplay::PointerPosition().y()));
    } else {
        // Into the window: the pointer leaves the ring straight into its client area.
        const QPoint inside(place.Client.left() + 40, place.Client.top() + 100);
        RealDisplay::MovePointer(inside);
        RestAndExpectOpen(popup);
        EXPECT_NE(SettingsMenu(), uncheckedMenu) << "the menu item has no check mark";
        const QPoint onTitleBar(inside.x(), place.Outer().top() + place.Frame.top() / 2);
        const QPoint onBottomBorder(inside.x(), place.Client.bottom() + 1 + place.Frame.bottom() / 2);
        switch (way) {
        case TWay::AcrossTheTitleBar:
            MovePointerInSteps(onTitleBar);
            RestAndExpectOpen(popup);
            MovePointerInSteps(QPoint(inside.x(), place.Outer().top() - 25));
            break;
        case TWay::AcrossTheBottomBorder:
            MovePointerInSteps(onBottomBorder);
            RestAndExpectOpen(popup);
            MovePointerInSteps(QPoint(inside.x(), place.Outer().bottom() + 25));
            break;
        case TWay::OntoTheTitleBarAndBack:
            MovePointerInSteps(onTitleBar);
            RestAndExpectOpen(popup);
            MovePointerInSteps(inside);
            RestAndExpectOpen(popup);
            MovePointerInSteps(QPoint(inside.x(), place.Outer().bottom() + 25));
            break;
        case TWay::FromTheRingOntoTheTitleBar:
        case TWay::BackAcrossTheLeftBorder:
        case TWay::BackWhileTheProgramIsStopped:
            break;
        }
    }

    EXPECT_TRUE(Hides(popup)) << "the window stays open after the pointer left it";
    EXPECT_TRUE(QTest::qWaitFor([&] { return RingsAtRest(); }, 10000)) << "the rings stay lit";
    EXPECT_EQ(SettingsMenu(), uncheckedMenu) << "the menu item keeps its check mark";
}

INSTANTIATE_TEST_SUITE_P(Ways, PopupFrameDisplay,
                         ::testing::Values(TWayCase{"AcrossTheTitleBar", TWay::AcrossTheTitleBar},
                                           TWayCase{"AcrossTheBottomBorder", TWay::AcrossTheBottomBorder},
                                           TWayCase{"FromTheRingOntoTheTitleBar",
                                                    TWay::FromTheRingOntoTheTitleBar},
                                           TWayCase{"OntoTheTitleBarAndBack", TWay::OntoTheTitleBarAndBack}),
                         [](const auto& info) { return info.param.Name; });

// Back from an entered window onto its ring, with the window dragged so that
// its left border lies on the column right of the ring: the pointer crosses
// the border in 2-pixel steps and lands on the ring, which the board hands its
// enter before the frame's watch sees the pointer leave the window.
class PopupReturnDisplay : public PopupFrameDisplay {};

TEST_P(PopupReturnDisplay, BackOntoTheRingAcrossTheBorderShowsTheWindowOpen) {
    RealDisplay::MovePointer(RingCenter() - QPoint(40, 0));
    MovePointerInSteps(RingCenter());
    const QString popup = program.WaitForWindow(Protocol, 10000);
    const QRect ring = ProtocolRings.front().translated(board);
    ASSERT_NO_FATAL_FAILURE(PutWindow(popup, QPoint(ring.right() + 1, ring.center().y() - 60)));
    const RealDisplay::TWindowPlace place = RealDisplay::WindowPlace(popup);
    const QPoint inside(place.Client.left() + 10, ring.center().y());
    MovePointerInSteps(inside);
    RestAndExpectOpen(popup);
    ASSERT_NE(SettingsMenu(), uncheckedMenu) << "the entered window is not pinned";

    const bool stopped = GetParam().Way == TWay::BackWhileTheProgramIsStopped;
    if (stopped) {
        ASSERT_EQ(::kill(pid_t(program.ProcessId()), SIGSTOP), 0);
    }
    MovePointerInSteps(ring.center(), 2);
    if (stopped) {
        ASSERT_EQ(::kill(pid_t(program.ProcessId()), SIGCONT), 0);
    }
    // The entered window closes, and its native window goes with it; the
    // window that shows again has a new one.
    EXPECT_TRUE(Hides(popup)) << "the entered window stays";
    const QString shown = program.WaitForWindow(Protocol, 10000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return RealDisplay::Viewable(shown); }, 10000))
        << "no window after the way back onto the ring";
    RestAndExpectOpen(shown);
    EXPECT_FALSE(RingsAtRest()) << "the rings are not lit";
    // Open, not pinned: the menu item has no check mark.
    EXPECT_EQ(SettingsMenu(), uncheckedMenu);
}

INSTANTIATE_TEST_SUITE_P(Back, PopupReturnDisplay,
                         ::testing::Values(TWayCase{"AcrossTheLeftBorder", TWay::BackAcrossTheLeftBorder},
                                           TWayCase{"WhileTheProgramIsStopped",
                                                    TWay::BackWhileTheProgramIsStopped}),
                         [](const auto& info) { return info.param.Name; });

// Another program's window keeps the focus while the pointer enters the
// ring: whenever the window manager activates the popup, the panel's entry
// has already chosen the first protocol and drawn its jumpers.
TEST(PanelEntryDisplay, TheBoxAndTheJumpersShowTheFirstItemWhenTheWindowFirstShows) {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(program);
    const std::optional<QPoint> board = ProgramOnScreen::FindBoard(mainWindow);
    ASSERT_TRUE(board) << "the photograph is not where the board image belongs";

    QWidget other;
    other.setWindowTitle(QStringLiteral("Another program"));
    other.setGeometry(screen.width() - 320, 40, 300, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    RealDisplay::Activate(QString::number(other.winId()));

    RealDisplay::MovePointer(*board + ProtocolRings.front().center());
    const QString popup = program.WaitForWindow(Protocol, 10000);
    const QPoint client = RealDisplay::WindowPlace(popup).Client.topLeft();
    // The first look of the client area with the panel drawn: the RS-485
    // jumper is closed from the start.
    QImage shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shown = RealDisplay::Screenshot();
            return PixelsWhere(shown, Jumper485.translated(client), IsMaroon) > 0;
        },
        10000));
    EXPECT_GT(PixelsWhere(shown, ProtocolBoxText.translated(client), IsText), 20) << "the box shows no item";
    EXPECT_EQ(PixelsWhere(shown, Jumper422.translated(client), IsMaroon), 0) << "RS-422's jumper is closed";

    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

} // namespace
