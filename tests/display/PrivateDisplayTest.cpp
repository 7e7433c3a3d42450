/*
 * Checks private X displays from outside, by asking the X command-line tools what a server reports
 * and comparing that with the size or monitors requested. A display lives as long as its
 * TPrivateDisplay object, and DISPLAY names it meanwhile, so the checks depend on scope.
 */
#include "PrivateDisplay.h"
#include "RealDisplay.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QSize ScreenSizeOf(const QString& display) {
    const QString info = QString::fromLocal8Bit(
        RealDisplay::Tool(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), display}));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("dimensions:\\s+(\\d+)x(\\d+) pixels")).match(info);
    // "dimensions: 560x420 pixels" gives QSize(560, 420); without a match the invalid QSize() is
    // returned, which equals none of the sizes expected here.
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

// A std::runtime_error from the tool counts as no answer; any other exception passes through and
// fails the test.
bool Answers(const QString& display) {
    try {
        RealDisplay::Tool(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), display});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(PrivateDisplay, ServesItsOwnScreenWithAWindowManagerAndGoesAway) {
    const QByteArray outerDisplay = qgetenv("DISPLAY");
    // Declared outside the block because the name is still needed once the display is destroyed.
    QString name;
    {
        const TPrivateDisplay display(QSize(560, 420));
        name = display.Name();
        EXPECT_NE(name.toLocal8Bit(), outerDisplay);
        EXPECT_EQ(qgetenv("DISPLAY"), name.toLocal8Bit());
        EXPECT_EQ(ScreenSizeOf(name), QSize(560, 420));
        // Tools started without -display reach the private server.
        EXPECT_TRUE(RealDisplay::Tool(QStringLiteral("xprop"),
                                      {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                        .contains("window id"));
    }
    EXPECT_EQ(qgetenv("DISPLAY"), outerDisplay);
    EXPECT_FALSE(Answers(name));
}

TEST(PrivateDisplay, TwoAtOnceGetTheirOwnNumbers) {
    const TPrivateDisplay first(QSize(800, 450));
    const TPrivateDisplay second(QSize(1024, 600));
    EXPECT_NE(first.Name(), second.Name());
    // The first server is asked by name while the second is also running.
    EXPECT_EQ(ScreenSizeOf(first.Name()), QSize(800, 450));
    EXPECT_EQ(ScreenSizeOf(second.Name()), QSize(1024, 600));
}

TEST(PrivateDisplay, SplitIntoMonitorsSideBySide) {
    const TPrivateDisplay display(QSize(1600, 600), {QRect(0, 0, 800, 600), QRect(800, 0, 800, 600)});
    const QString monitors = QString::fromLocal8Bit(
        RealDisplay::Tool(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")}));
    EXPECT_TRUE(monitors.startsWith(QStringLiteral("Monitors: 2"))) << monitors.toStdString();
    // xrandr writes width/mm x height/mm + x + y; the millimetres may be any number, while pixels
    // and offset must match.
    EXPECT_TRUE(monitors.contains(QRegularExpression(QStringLiteral(" 800/\\d+x600/\\d+\\+0\\+0 "))))
        << monitors.toStdString();
    EXPECT_TRUE(monitors.contains(QRegularExpression(QStringLiteral(" 800/\\d+x600/\\d+\\+800\\+0 "))))
        << monitors.toStdString();
}

} // namespace
