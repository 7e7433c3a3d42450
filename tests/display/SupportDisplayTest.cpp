/*
 * Drives the settings program on a real display with key presses, then checks which windows are
 * visible and what the screen pixels show. Each test starts its own program and gets the help
 * window out of the way before it opens the support window from the menu. The strings returned by
 * the window waits address the later key presses and checks, so each wait has to come first. Both
 * tests end by closing the main window and expecting exit code 0.
 */
#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

bool IsWhite(QRgb pixel) {
    // The mask drops the alpha byte, so 0xFFFFFFFF and 0x00FFFFFF both count as white.
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

TEST(SupportDisplay, HelpWindowAfterThePaintEnterHidesItAndTheHelpMenuShowsSupport) {
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = program.WaitForWindow(QStringLiteral("Setup"));
    const QString help = program.WaitForWindow(QStringLiteral("Instructions for Settings utility"));

    // The main window was painted before the help window came: white beside
    // the board, the photograph in the band above the help window.
    const QImage screen = RealDisplay::Screenshot();
    const QRect client = RealDisplay::WindowPlace(mainWindow).Client;
    const QRect helpPlace = RealDisplay::WindowPlace(help).Outer();
    EXPECT_TRUE(client.contains(helpPlace.center()));
    // The row lies above the help window's outer frame, so none of its own pixels are read: a top
    // of 200 gives row 180.
    const int bandY = helpPlace.top() - 20;
    EXPECT_TRUE(IsWhite(screen.pixel(client.left() + 10, bandY)));
    int photoPixels = 0;
    // QRect's right() is the last column inside, so a width of 400 reads 399 pixels, of which more
    // than 200 must not be white.
    for (int x = helpPlace.left(); x < helpPlace.right(); ++x)
        photoPixels += IsWhite(screen.pixel(x, bandY)) ? 0 : 1;
    EXPECT_GT(photoPixels, helpPlace.width() / 2);

    RealDisplay::PressKeys(help, {QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !RealDisplay::Viewable(help); }, 10000))
        << "Enter presses Start";

    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("t")});
    const QString support = program.WaitForWindow(QStringLiteral("Technical Support"), 10000);
    EXPECT_TRUE(RealDisplay::Viewable(support));
    EXPECT_FALSE(RealDisplay::Viewable(help));

    RealDisplay::CloseWindow(mainWindow);
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

TEST(SupportDisplay, EnterOnTheFocusedCloseButtonClosesTheSupportWindow) {
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(program);

    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("t")});
    const QString support = program.WaitForWindow(QStringLiteral("Technical Support"), 10000);
    // Close comes first in tab order and the text after it: two steps come back to Close.
    RealDisplay::PressKeys(support, {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !RealDisplay::Viewable(support); }, 10000))
        << "Enter presses the focused Close button";

    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("t")});
    const QString again = program.WaitForWindow(QStringLiteral("Technical Support"), 10000);
    // One Tab moves the focus from Close to the text, so Escape is tried away from the button.
    RealDisplay::PressKeys(again, {QStringLiteral("Tab"), QStringLiteral("Escape")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !RealDisplay::Viewable(again); }, 10000))
        << "Escape presses Close wherever the focus is";

    RealDisplay::CloseWindow(mainWindow);
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

} // namespace
