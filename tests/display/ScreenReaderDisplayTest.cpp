#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"
#include "ScreenReader.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

// The program as a screen reader's user hears it: the Orca screen reader
// runs on the real display and the accessibility bus of the suite's own
// session bus (see tests/CMakeLists.txt), the test drives the program with
// the keyboard only, and what Orca says is read from its debug file.

namespace {

QRegularExpression Said(const QString& pattern) {
    return QRegularExpression(pattern);
}

QString Quoted(const QString& text) {
    return QRegularExpression::escape(text);
}

// Orca's word for a push button: "push button" up to Orca 43, "button" in
// Orca 48, which takes at-spi2-core's newer role names.
const QString PushButton = QStringLiteral("(push )?button");

const QString HelpTitle = QStringLiteral("Instructions for Settings utility");
const QString Protocol = QStringLiteral("Communication Protocol");
const QString Rs485Jumpers =
    QStringLiteral("485 jumper near the connector: open; 485 jumper near the chip: closed");
const QString Rs422Jumpers =
    QStringLiteral("485 jumper near the connector: closed; 485 jumper near the chip: open");

class ScreenReaderDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt speaks to the accessibility bus only when one is there when it starts.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        RealDisplay::Tool(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(ATSPI_PROBE), QStringLiteral("start")}, 60000);
    }

    // Each case has a screen reader of its own, started before the program:
    // a screen reader that has heard one program end may take the next
    // program's application object for the ended one (Orca 48 remembers dead
    // objects by a hash that a new object can reuse) and then ignore all of
    // that program's events.
    void SetUp() override {
        ProgramOnScreen::ParkPointer();
        m_reader = std::make_unique<TScreenReader>(QStringLiteral(ORCA_LAUNCHER));
        m_start = m_reader->Mark();
        m_program = std::make_unique<TRunningProgram>(QStringLiteral(SETTINGS_BINARY));
        m_help = m_program->WaitForWindow(HelpTitle);
    }

    // The help window is modal over the main window: while it is open, the
    // window manager or Qt may hand the main window's activation to it, and
    // Alt+F4 would close only the help window. Escape closes it first.
    void TearDown() override {
        if (!m_program)
            return;
        if (RealDisplay::Viewable(m_help)) {
            RealDisplay::PressKeys(m_help, {QStringLiteral("Escape")});
            m_program->WaitForWindow(Protocol);
        }
        RealDisplay::CloseWindow(m_program->WaitForWindow(QStringLiteral("Setup")));
        EXPECT_EQ(m_program->WaitForExit(), 0) << m_program->ErrorOutput().constData();
    }

    // Waits for an utterance that matches pattern, said after from; returns
    // its index, or -1 when none comes.
    int Heard(const QString& pattern, int from) const { return m_reader->WaitFor(Said(pattern), from); }

    QString Transcript(int from) const { return m_reader->SaidSince(from).join(QStringLiteral(" | ")); }

    int CountSince(const QString& pattern, int from) const {
        int count = 0;
        for (const QString& utterance : m_reader->SaidSince(from))
            count += Said(pattern).match(utterance).hasMatch() ? 1 : 0;
        return count;
    }

    static void Xdotool(const QStringList& arguments) {
        RealDisplay::Tool(QStringLiteral("xdotool"), arguments);
    }

    // Start in the help window: the walk opens the protocol option's popup,
    // whose box the screen reader has read once its jumpers are heard.
    QString StartTheWalk() {
        const int from = m_reader->Mark();
        RealDisplay::PressKeys(m_help, {QStringLiteral("Escape")});
        const QString popup = m_program->WaitForWindow(Protocol);
        EXPECT_GE(Heard(Quoted(Rs485Jumpers), from), 0) << Transcript(from).toStdString();
        return popup;
    }

    // From the walk's popup, Shift+Tab to its Done button and press it: the
    // main window is active again.
    void CloseThePopupWithDone() {
        for (const QString& stop :
             {QStringLiteral("^Explanation read only text"), QStringLiteral("^Done ") + PushButton}) {
            const int from = m_reader->Mark();
            Xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab")});
            ASSERT_GE(Heard(stop, from), 0) << Transcript(from).toStdString();
        }
        const int from = m_reader->Mark();
        Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_GE(Heard(QStringLiteral("^Setup frame"), from), 0) << Transcript(from).toStdString();
    }

    // Opens a menu of the menu bar with Alt and its letter, the Alt key held
    // as a hand holds it: the screen reader has heard it go down before the
    // letter, and the menu's first item before it comes up. Returns the
    // index of the first item's utterance.
    int OpenMenu(const QString& letter, const QString& firstItem) {
        const int from = m_reader->Mark();
        Xdotool({QStringLiteral("keydown"), QStringLiteral("alt")});
        EXPECT_GE(Heard(QStringLiteral("alt"), from), 0) << Transcript(from).toStdString();
        Xdotool({QStringLiteral("key"), letter});
        const int first = Heard(QStringLiteral("^") + Quoted(firstItem), from);
        Xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
        EXPECT_GE(first, 0) << Transcript(from).toStdString();
        return first;
    }

    std::unique_ptr<TScreenReader> m_reader;
    std::unique_ptr<TRunningProgram> m_program;
    QString m_help;
    int m_start = 0;
};

TEST_F(ScreenReaderDisplay, HelpWindowIsReadWithItsTextBeforeTheStartButton) {
    const int title = Heard(QStringLiteral("^") + Quoted(HelpTitle) + QStringLiteral(" dialog"), m_start);
    ASSERT_GE(title, 0) << Transcript(m_start).toStdString();
    const QString read = m_reader->Said()[title];
    EXPECT_TRUE(read.contains(QStringLiteral("This program will help you configure the option jumpers")))
        << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("Yellow circles provide information"))) << read.toStdString();
    EXPECT_GT(Heard(QStringLiteral("^Start ") + PushButton, m_start), title)
        << Transcript(m_start).toStdString();
}

TEST_F(ScreenReaderDisplay, StartReadsTheOptionItsNamedBoxTheSettingAndTheJumperPositions) {
    const int from = m_reader->Mark();
    RealDisplay::PressKeys(m_help, {QStringLiteral("Escape")});
    // The window's own title comes first when the screen reader hears of
    // its activation before the focus; the box is named by the option anyway.
    // Orca 48 says the box's text between its name and its role, and the
    // setting at the end of the same utterance.
    const int box =
        Heard(QStringLiteral("^") + Quoted(Protocol) + QStringLiteral("( RS-485)? editable combo box"), from);
    const int setting = Heard(QStringLiteral("(^| editable combo box )RS-485\\.?$"), from);
    const int jumpers = Heard(QStringLiteral("^") + Quoted(Rs485Jumpers), from);
    ASSERT_GE(box, 0) << Transcript(from).toStdString();
    EXPECT_GE(setting, box) << Transcript(from).toStdString();
    EXPECT_GT(jumpers, setting) << Transcript(from).toStdString();
}

// Each change is heard before the next key is pressed: the new setting,
// then the new jumper positions, each position sentence once.
TEST_F(ScreenReaderDisplay, KeyboardChangesAreHeardWithTheNewJumperPositions) {
    const QString popup = StartTheWalk();
    struct TStep {
        const char* Key;
        QString Setting;
        QString Jumpers;
    };
    const TStep steps[] = {{"Down", QStringLiteral("RS-422"), Rs422Jumpers},
                           {"Up", QStringLiteral("RS-485"), Rs485Jumpers}};
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Key);
        const int from = m_reader->Mark();
        Xdotool({QStringLiteral("key"), QString::fromLatin1(step.Key)});
        const int setting = Heard(QStringLiteral("^") + Quoted(step.Setting), from);
        const int jumpers = Heard(QStringLiteral("^") + Quoted(step.Jumpers), from);
        ASSERT_GE(setting, 0) << Transcript(from).toStdString();
        ASSERT_GT(jumpers, setting) << Transcript(from).toStdString();
        EXPECT_EQ(CountSince(Quoted(step.Jumpers), from), 1) << Transcript(from).toStdString();
    }
}

// Typing after a pick: a stray letter leaves no item chosen, and taking it
// back chooses the item again, with its jumpers.
TEST_F(ScreenReaderDisplay, TypedTextThatNamesNoItemIsHeardAsNoSetting) {
    StartTheWalk();
    int from = m_reader->Mark();
    Xdotool({QStringLiteral("key"), QStringLiteral("Down")});
    ASSERT_GE(Heard(QStringLiteral("^") + Quoted(Rs422Jumpers), from), 0) << Transcript(from).toStdString();
    from = m_reader->Mark();
    Xdotool({QStringLiteral("type"), QStringLiteral("x")});
    EXPECT_GE(Heard(QStringLiteral("^No setting chosen"), from), 0) << Transcript(from).toStdString();
    from = m_reader->Mark();
    Xdotool({QStringLiteral("key"), QStringLiteral("BackSpace")});
    EXPECT_GE(Heard(QStringLiteral("^") + Quoted(Rs422Jumpers), from), 0) << Transcript(from).toStdString();
}

// Each item as the keyboard reaches it: its name, then its check state.
TEST_F(ScreenReaderDisplay, SettingsMenuItemsAreHeardWithTheirCheckedState) {
    StartTheWalk();
    ASSERT_NO_FATAL_FAILURE(CloseThePopupWithDone());
    const int first = OpenMenu(QStringLiteral("s"), Protocol);
    ASSERT_GE(first, 0);
    EXPECT_EQ(Heard(QStringLiteral("^not checked"), first), first + 1) << Transcript(first).toStdString();
    const QString next[] = {QStringLiteral("Output Termination"), QStringLiteral("Input Termination")};
    for (const QString& item : next) {
        SCOPED_TRACE(item.toStdString());
        const int from = m_reader->Mark();
        Xdotool({QStringLiteral("key"), QStringLiteral("Down")});
        const int name = Heard(QStringLiteral("^") + Quoted(item), from);
        ASSERT_GE(name, 0) << Transcript(from).toStdString();
        EXPECT_EQ(Heard(QStringLiteral("^not checked"), name), name + 1) << Transcript(from).toStdString();
    }
    Xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("Escape")});
}

TEST_F(ScreenReaderDisplay, SupportWindowIsReadWithItsTextBeforeTheCloseButton) {
    StartTheWalk();
    ASSERT_NO_FATAL_FAILURE(CloseThePopupWithDone());
    ASSERT_GE(OpenMenu(QStringLiteral("h"), QStringLiteral("How to use this program")), 0);
    const int from = m_reader->Mark();
    Xdotool({QStringLiteral("key"), QStringLiteral("t")});
    const int window = Heard(
        QStringLiteral("^Technical Support dialog There are several ways to get technical support"), from);
    ASSERT_GE(window, 0) << Transcript(from).toStdString();
    EXPECT_GT(Heard(QStringLiteral("^Close ") + PushButton, from), window) << Transcript(from).toStdString();
}

TEST_F(ScreenReaderDisplay, ExplanationIsATabStopAndSayAllReadsItsFirstSentence) {
    StartTheWalk();
    // Each Tab stop is heard before the next Tab; the walk's buttons say where they go.
    const QString stops[] = {Quoted(QStringLiteral("Previous: Clock Rate ")) + PushButton,
                             Quoted(QStringLiteral("Next: Output Termination ")) + PushButton,
                             QStringLiteral("Done ") + PushButton,
                             QStringLiteral("Explanation read only text")};
    int from = m_reader->Mark();
    for (const QString& stop : stops) {
        Xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        const int heard = Heard(QStringLiteral("^") + stop, from);
        ASSERT_GE(heard, 0) << stop.toStdString() << ": " << Transcript(from).toStdString();
        from = heard + 1;
    }
    from = m_reader->Mark();
    // Orca's say-all key of its desktop layout.
    Xdotool({QStringLiteral("key"), QStringLiteral("KP_Add")});
    EXPECT_GE(
        Heard(QStringLiteral("^Set one of these jumpers to select whether the card will use the RS-485 or "
                             "RS-422 protocol\\."),
              from),
        0)
        << Transcript(from).toStdString();
}

} // namespace
