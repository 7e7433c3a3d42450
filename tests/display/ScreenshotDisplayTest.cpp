#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

// The program's main window as a user first sees it once the help window is
// closed. With SETTINGS_WRITE_SCREENSHOT set, the picture becomes the
// screenshot that the README and the package's description show.

namespace {

bool IsWhite(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

TEST(ScreenshotDisplay, MainWindowWithThePhotographOnceTheHelpWindowIsClosed) {
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = program.WaitForWindow(QStringLiteral("Setup"));
    const QString help = program.WaitForWindow(QStringLiteral("Instructions for Settings utility"));
    RealDisplay::CloseWindow(help);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RealDisplay::Viewable(help); }, 10000));

    const RealDisplay::TWindowPlace place = RealDisplay::WindowPlace(mainWindow);
    const QImage shot = RealDisplay::SettledScreenshot(place.Outer());
    ASSERT_EQ(shot.size(), place.Outer().size());

    // The photograph in the middle of the client area, white around it.
    const QPoint clientOrigin = place.Client.topLeft() - place.Outer().topLeft();
    const QPoint middle = clientOrigin + QPoint(place.Client.width() / 2, place.Client.height() / 2);
    int photoPixels = 0;
    for (int dx = -100; dx < 100; ++dx)
        photoPixels += IsWhite(shot.pixel(middle.x() + dx, middle.y())) ? 0 : 1;
    EXPECT_EQ(photoPixels, 200);
    EXPECT_TRUE(IsWhite(shot.pixel(clientOrigin.x() + 10, place.Client.height() - 10 + clientOrigin.y())));

    if (qEnvironmentVariableIsSet("SETTINGS_WRITE_SCREENSHOT")) {
        const QString file = QStringLiteral(SETTINGS_SOURCE_DIR "/packaging/screenshot.png");
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
        EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), shot);
    }

    RealDisplay::CloseWindow(mainWindow);
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

} // namespace
