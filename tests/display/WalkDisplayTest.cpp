#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QTest>
#include <gtest/gtest.h>

// The guided walk and pinned popup windows on the real display, driven with
// the real pointer and keyboard as a user drives them.

namespace {

using ProgramOnScreen::ClickPopupButton;
using ProgramOnScreen::TPopupButton;

const QString HelpTitle = QStringLiteral("Instructions for Settings utility");
// The options in the order of the Settings menu.
const QStringList Options = {QStringLiteral("Communication Protocol"), QStringLiteral("Output Termination"),
                             QStringLiteral("Input Termination"), QStringLiteral("Clock Rate")};
// Highlights on the board image, by the option they mark.
const QRect ProtocolRing = ProgramOnScreen::RingBounds(QStringLiteral("ProtocolHighlight1"));
const QRect ClockRing = ProgramOnScreen::RingBounds(QStringLiteral("ClockHighlight"));
const QRect TermoutRing = ProgramOnScreen::RingBounds(QStringLiteral("TermoutHighlight"));

bool Hides(const QString& window) {
    return QTest::qWaitFor([&] { return !RealDisplay::Viewable(window); }, 10000);
}

class WalkDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        ProgramOnScreen::ParkPointer();
        mainWindow = program.WaitForWindow(QStringLiteral("Setup"));
        help = program.WaitForWindow(HelpTitle);
    }

    // One press of a popup window's button; the pointer then goes back to the
    // parking place, so that it rests on no highlight once the window is gone.
    void Press(const QString& popup, TPopupButton button) {
        ClickPopupButton(popup, button);
        ProgramOnScreen::ParkPointer();
    }

    // File, Exit with whatever windows are open; the program ends cleanly.
    void ExitByTheFileMenu() {
        RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
        const int exitCode = program.WaitForExit(60000);
        EXPECT_EQ(exitCode, 0) << program.ErrorOutput().constData();
    }

    TRunningProgram program{QStringLiteral(SETTINGS_BINARY)};
    QString mainWindow;
    QString help;
};

TEST_F(WalkDisplay, StartThenNextAndPreviousWalkAllFourOptionsOneWindowAtATime) {
    // Enter presses Start: the help window goes and the first option's popup comes.
    RealDisplay::PressKeys(help, {QStringLiteral("Return")});
    QString popup = program.WaitForWindow(Options.front(), 10000);
    EXPECT_TRUE(Hides(help));

    // Next goes through the options in menu order and wraps to the first;
    // each step closes the window it was pressed in.
    for (qsizetype step = 1; step <= Options.size(); ++step) {
        const QString& option = Options[step % Options.size()];
        SCOPED_TRACE(("Next to " + option).toStdString());
        const QString previous = popup;
        Press(previous, TPopupButton::Next);
        popup = program.WaitForWindow(option, 10000);
        EXPECT_TRUE(Hides(previous));
    }
    // Previous goes the other way, wrapping from the first to the last.
    for (qsizetype step = 1; step <= Options.size(); ++step) {
        const QString& option = Options[(Options.size() - step) % Options.size()];
        SCOPED_TRACE(("Previous to " + option).toStdString());
        const QString next = popup;
        Press(next, TPopupButton::Previous);
        popup = program.WaitForWindow(option, 10000);
        EXPECT_TRUE(Hides(next));
    }

    Press(popup, TPopupButton::Done);
    EXPECT_TRUE(Hides(popup));

    // The last option from the Settings menu; File, Exit with its popup window and
    // the help window on the screen.
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+s"), QStringLiteral("r")});
    const QString clock = program.WaitForWindow(Options.back(), 10000);
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("o")});
    const QString helpAgain = program.WaitForWindow(HelpTitle, 10000);
    EXPECT_TRUE(RealDisplay::Viewable(clock));
    EXPECT_TRUE(RealDisplay::Viewable(helpAgain));
    ExitByTheFileMenu();
}

TEST_F(WalkDisplay, TwoClickedHighlightsKeepTheirPopupWindowsUntilDone) {
    RealDisplay::CloseWindow(help);
    const std::optional<QPoint> board = ProgramOnScreen::FindBoard(mainWindow);
    ASSERT_TRUE(board) << "the photograph is not where the board image belongs";

    // Hover and click the protocol ring, then the clock ring: both windows pinned.
    RealDisplay::MovePointer(*board + ProtocolRing.center());
    const QString protocol = program.WaitForWindow(Options[0], 10000);
    RealDisplay::Click();
    RealDisplay::MovePointer(*board + ClockRing.center());
    const QString clock = program.WaitForWindow(Options[3], 10000);
    // The clock window came after the pointer had left the protocol ring.
    EXPECT_TRUE(RealDisplay::Viewable(protocol));
    RealDisplay::Click();

    // A third window, only hovered, goes when the pointer leaves its ring;
    // by then the pinned two have seen the pointer leave as well and stay.
    RealDisplay::MovePointer(*board + TermoutRing.center());
    const QString termout = program.WaitForWindow(Options[1], 10000);
    ProgramOnScreen::ParkPointer();
    EXPECT_TRUE(Hides(termout));
    EXPECT_TRUE(RealDisplay::Viewable(protocol));
    EXPECT_TRUE(RealDisplay::Viewable(clock));

    // Done closes one of them only.
    Press(protocol, TPopupButton::Done);
    EXPECT_TRUE(Hides(protocol));
    EXPECT_TRUE(RealDisplay::Viewable(clock));

    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("o")});
    program.WaitForWindow(HelpTitle, 10000);
    ExitByTheFileMenu();
}

} // namespace
