#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QTest>
#include <gtest/gtest.h>

// A whole session with the sanitizer build on the real display: the guided
// walk through every option's popup window, every popup from the Settings
// menu, the help and support windows, and File, Exit. At its end the leak
// checker looks at everything left over: the program must end cleanly, with
// no report about memory of its own.

namespace {

using ProgramOnScreen::ClickPopupButton;
using ProgramOnScreen::TPopupButton;
using RealDisplay::PressKeys;

TEST(LeakSession, EveryWindowOpensAndTheProgramEndsWithoutALeak) {
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = program.WaitForWindow(QStringLiteral("Setup"));
    const QString help = program.WaitForWindow(QStringLiteral("Instructions for Settings utility"));

    // Start begins the walk; Next goes through the options in menu order.
    PressKeys(help, {QStringLiteral("Return")});
    const QStringList options = {QStringLiteral("Communication Protocol"),
                                 QStringLiteral("Output Termination"), QStringLiteral("Input Termination"),
                                 QStringLiteral("Clock Rate")};
    QString popup = program.WaitForWindow(options.front(), 10000);
    for (qsizetype i = 1; i < options.size(); ++i) {
        ClickPopupButton(popup, TPopupButton::Next);
        popup = program.WaitForWindow(options[i], 10000);
    }
    ClickPopupButton(popup, TPopupButton::Previous);
    popup = program.WaitForWindow(options[2], 10000);
    ClickPopupButton(popup, TPopupButton::Done);

    // The Settings menu opens each option's popup by its letter.
    for (const QString& letter :
         {QStringLiteral("c"), QStringLiteral("o"), QStringLiteral("i"), QStringLiteral("r")})
        PressKeys(mainWindow, {QStringLiteral("alt+s"), letter});
    for (const QString& option : options)
        program.WaitForWindow(option, 10000);

    PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("o")});
    program.WaitForWindow(QStringLiteral("Instructions for Settings utility"), 10000);
    PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("t")});
    program.WaitForWindow(QStringLiteral("Technical Support"), 10000);

    PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
    const int exitCode = program.WaitForExit(60000);
    const QByteArray errors = program.ErrorOutput();
    EXPECT_EQ(exitCode, 0) << errors.constData();
    EXPECT_FALSE(errors.contains("LeakSanitizer")) << errors.constData();
}

} // namespace
