#include "PrivateDisplay.h"
#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

// Popup windows on real screens of chosen sizes and on the right one of two
// monitors side by side, each on a private X server with its window manager.

namespace {

struct TOption {
    QString Title;
    QString MenuKey; // the item's underlined letter in the Settings menu
};

const TOption Protocol{QStringLiteral("Communication Protocol"), QStringLiteral("c")};
const TOption InputTermination{QStringLiteral("Input Termination"), QStringLiteral("i")};

// The program on the display that DISPLAY names, its help window hidden.
class TSession {
public:
    TSession() { mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(program); }
    ~TSession() {
        RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
        EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
    }

    // Opens the option's popup window from the Settings menu, which builds
    // and places it as a hover of its ring would, and returns its window.
    QString Open(const TOption& option) {
        RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+s"), option.MenuKey});
        return program.WaitForWindow(option.Title, 10000);
    }

    TRunningProgram program{QStringLiteral(SETTINGS_BINARY)};
    QString mainWindow;
};

// The window's outer rectangle once the window manager has framed it and
// the program has placed it for good: the same on two looks a screenshot apart.
QRect SettledOuter(const QString& window) {
    QRect outer;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const RealDisplay::TWindowPlace first = RealDisplay::WindowPlace(window);
            RealDisplay::Screenshot();
            outer = RealDisplay::WindowPlace(window).Outer();
            return !first.Frame.isNull() && first.Outer() == outer;
        },
        10000));
    return outer;
}

// On a 560 x 420 screen the protocol window would stick out past the right
// edge and the input termination window past the bottom edge.
TEST(KeptOnScreenDisplay, TheOuterEdgeLiesOnTheScreensEdge) {
    const QSize screen(560, 420);
    TPrivateDisplay display(screen);
    TSession session;

    const QString protocol = session.Open(Protocol);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return RealDisplay::WindowPlace(protocol).Outer().right() == 559; }, 10000))
        << "outer right edge at " << RealDisplay::WindowPlace(protocol).Outer().right();
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(SettledOuter(protocol)));

    const QString termination = session.Open(InputTermination);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return RealDisplay::WindowPlace(termination).Outer().bottom() == 419; }, 10000))
        << "outer bottom edge at " << RealDisplay::WindowPlace(termination).Outer().bottom();
    const QRect outer = SettledOuter(termination);
    EXPECT_EQ(outer.left(), 0);
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(outer));
}

// The main window maximized on the right monitor: each popup window opens
// where it opens on a single monitor of that size, moved by the right
// monitor's corner, and stays inside that monitor (the input termination
// window is kept from sticking out past its bottom edge).
TEST(TwoMonitorsDisplay, PopupsOpenOnTheMainWindowsMonitorAtTheSingleMonitorPlace) {
    const QSize monitorSize(800, 600);
    const std::vector<TOption> options = {Protocol, InputTermination};
    std::vector<QRect> single;
    {
        TPrivateDisplay display(monitorSize);
        TSession session;
        for (const TOption& option : options)
            single.push_back(SettledOuter(session.Open(option)));
    }

    const QRect left(QPoint(0, 0), monitorSize);
    const QRect right(QPoint(monitorSize.width(), 0), monitorSize);
    TPrivateDisplay display(QSize(2 * monitorSize.width(), monitorSize.height()), {left, right});
    TSession session;
    // The window manager puts the program on the first monitor; the user moves it to the right one.
    RealDisplay::Tool(QStringLiteral("xdotool"),
                      {QStringLiteral("windowmove"), QStringLiteral("--sync"), session.mainWindow,
                       QString::number(right.left()), QString::number(right.top())});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return right.contains(RealDisplay::WindowPlace(session.mainWindow).Outer()); }, 10000));
    ASSERT_TRUE(RealDisplay::Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), session.mainWindow,
                                                            QStringLiteral("_NET_WM_STATE")})
                    .contains("_NET_WM_STATE_MAXIMIZED_HORZ"));

    for (std::size_t i = 0; i < options.size(); ++i) {
        SCOPED_TRACE(options[i].Title.toStdString());
        const QString popup = session.Open(options[i]);
        const QRect expected = single[i].translated(right.topLeft());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return RealDisplay::WindowPlace(popup).Outer() == expected; }, 10000))
            << "outer top-left at " << RealDisplay::WindowPlace(popup).Outer().x() << ", "
            << RealDisplay::WindowPlace(popup).Outer().y() << " instead of " << expected.x() << ", "
            << expected.y();
        EXPECT_TRUE(right.contains(RealDisplay::WindowPlace(popup).Outer()));
    }
    EXPECT_EQ(single[1].bottom(), monitorSize.height() - 1) << "the single monitor keeps the window on it";
}

} // namespace
