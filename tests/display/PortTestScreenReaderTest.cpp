// The loopback test's window as a screen reader's user hears it: the Orca
// screen reader on the real display and the suite's own session bus, the
// program started in a testbed whose port loops back, driven with the
// keyboard only; what Orca says is read from its debug file.
#include "LoopbackTestbed.h"
#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"
#include "ScreenReader.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString HelpTitle = QStringLiteral("Instructions for Settings utility");

// Runs what starts the screen reader's side without umockdev's preload
// library: they are no part of the testbed and need the machine as it is.
template <typename TStart> void OutsideTheTestbed(TStart start) {
    const QByteArray preload = qgetenv("LD_PRELOAD");
    qunsetenv("LD_PRELOAD");
    start();
    qputenv("LD_PRELOAD", preload);
}

class PortTestScreenReader : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt speaks to the accessibility bus only when one is there when it starts.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        OutsideTheTestbed([] {
            RealDisplay::Tool(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral(ATSPI_PROBE), QStringLiteral("start")}, 60000);
            s_reader = std::make_unique<TScreenReader>(QStringLiteral(ORCA_LAUNCHER));
        });
    }

    static void TearDownTestSuite() { s_reader.reset(); }

    int Heard(const QString& pattern, int from) const {
        return s_reader->WaitFor(QRegularExpression(pattern), from, 30000);
    }
    QString Transcript(int from) const { return s_reader->SaidSince(from).join(QStringLiteral(" | ")); }

    static void Keys(const QStringList& keys) {
        QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")};
        RealDisplay::Tool(QStringLiteral("xdotool"), arguments + keys);
    }

    // Presses key until an utterance matches pattern, a few times at most.
    bool PressUntilHeard(const QString& key, const QString& pattern) const {
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int from = s_reader->Mark();
            Keys({key});
            if (s_reader->WaitFor(QRegularExpression(pattern), from, 3000) >= 0)
                return true;
        }
        return false;
    }

    static std::unique_ptr<TScreenReader> s_reader;
};

std::unique_ptr<TScreenReader> PortTestScreenReader::s_reader;

TEST_F(PortTestScreenReader, EachRateAndTheVerdictAreHeard) {
    TLoopbackTestbed testbed;
    TLoopbackTestbed::TPortSetup setup;
    setup.ClockBaudBase = 460800;
    testbed.AddPort(setup);
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString help = program.WaitForWindow(HelpTitle);
    // File, Serial Ports..., then Test... on the port the table starts at.
    // The help window closed, the main window is the active one once the
    // screen reader has heard it so; a request to activate it meanwhile
    // could come after the menu opens, and the window manager's answer
    // would take the keyboard from the menu.
    int from = s_reader->Mark();
    RealDisplay::CloseWindow(help);
    const QString main = program.WaitForWindow(QStringLiteral("Setup"));
    ASSERT_GE(Heard(QStringLiteral("^Setup frame"), from), 0) << Transcript(from).toStdString();
    // The program asked to activate the main window as the help window went,
    // and a loaded window manager may answer after the window manager's own
    // focus was heard: once a request of the test's own is answered, the
    // program's earlier one is too.
    RealDisplay::Activate(main);
    // The Alt key held as a hand holds it: the screen reader has heard it
    // go down before the letter, and the menu's first item before it comes up.
    from = s_reader->Mark();
    RealDisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("alt")});
    const int alt = Heard(QStringLiteral("alt"), from);
    if (alt >= 0)
        Keys({QStringLiteral("f")});
    const int first = alt >= 0 ? Heard(QStringLiteral("^Save Settings Sheet"), from) : -1;
    RealDisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("alt")});
    ASSERT_GE(alt, 0) << Transcript(from).toStdString();
    ASSERT_GE(first, 0) << Transcript(from).toStdString();
    // The menu is heard before it has the keyboard: each Down is pressed
    // until the item it moves to is heard.
    for (const char* item : {"^Print Settings Sheet", "^Serial Ports"})
        ASSERT_TRUE(PressUntilHeard(QStringLiteral("Down"), QString::fromLatin1(item)))
            << Transcript(from).toStdString();
    Keys({QStringLiteral("Return")});
    QString ports;
    try {
        ports = program.WaitForWindow(QStringLiteral("Serial Ports"));
    } catch (const std::exception& error) {
        FAIL() << error.what() << ": " << Transcript(from).toStdString() << program.ErrorOutput().constData();
    }
    ASSERT_GE(Heard(QStringLiteral("^Card: combo box"), from), 0) << Transcript(from).toStdString();
    // Tab goes on to the table, its cursor on the card's port; Alt+T is Test....
    from = s_reader->Mark();
    Keys({QStringLiteral("Tab")});
    ASSERT_GE(Heard(QStringLiteral("Serial ports of the card"), from), 0) << Transcript(from).toStdString();
    from = s_reader->Mark();
    RealDisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("alt")});
    Keys({QStringLiteral("t")});
    RealDisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("alt")});
    const QString test = program.WaitForWindow(QStringLiteral("Test /dev/ttyS4"));
    ASSERT_GE(Heard(QStringLiteral("Internal loopback"), from), 0) << Transcript(from).toStdString();
    // Enter starts the test; the progress is heard, and the verdict on Start once it ends.
    // Orca 48 passes over an event that follows one of its kind from the same program
    // within a tenth of a second, so of the testbed's quick rates it speaks the first
    // value of the progress bar and not always the last; Orca 43 speaks them all.
    from = s_reader->Mark();
    Keys({QStringLiteral("Return")});
    EXPECT_GE(Heard(QStringLiteral("^[0-9]+ percent"), from), 0) << Transcript(from).toStdString();
    // No clock setting is chosen: the main window's box stands at 1X.
    EXPECT_GE(
        Heard(QStringLiteral("Every rate passed\\. The card runs at 4X; Linux uses 115,200, so every rate is "
                             "four times too fast: choose 4X for the clock setting, then Apply sets it\\."),
              from),
        0)
        << Transcript(from).toStdString();
    // Tab goes on to the table of the rates, whose cells carry each rate's line.
    from = s_reader->Mark();
    Keys({QStringLiteral("Tab")});
    EXPECT_GE(Heard(QStringLiteral("Result of each rate"), from), 0) << Transcript(from).toStdString();
    RealDisplay::CloseWindow(test);
    RealDisplay::CloseWindow(ports);
    RealDisplay::CloseWindow(main);
    try {
        EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
    } catch (const std::exception& error) {
        FAIL() << error.what() << ": " << program.ErrorOutput().constData();
    }
}

} // namespace
