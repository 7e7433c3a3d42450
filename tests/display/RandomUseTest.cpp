#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <random>
#include <string>

// Random use of the program on the real display: pointer moves, clicks and
// double clicks, key presses, menu shortcuts and typing, sent through xdotool
// in batches. The program must never crash or hang, and its error output (a
// sanitizer build's) must carry no report. SETTINGS_RANDOM_EVENTS sets the
// number of events (2000 unless given), SETTINGS_RANDOM_SEED the seed.
//
// Only the left button is used and no window manager shortcut is sent: the
// window manager's own menus could end the session. A random walk may choose
// File, Exit; the program then ends as it should and is started again.

namespace {

const QString MainTitle = QStringLiteral("Setup");
constexpr int BatchSize = 25;
constexpr int CloseRequests = 3;

int FromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Builds xdotool commands for one random user.
class TRandomUser {
public:
    TRandomUser(unsigned seed, const QRect& screen) : m_random(seed), m_screen(screen) {}

    // Appends one action.
    void AddAction(QStringList& commands) {
        const int kind = Pick(100);
        if (kind < 40) {
            const QPoint point = AnyPoint();
            commands << QStringLiteral("mousemove") << QString::number(point.x())
                     << QString::number(point.y());
        } else if (kind < 55) {
            commands << QStringLiteral("click") << QStringLiteral("1");
        } else if (kind < 60) {
            commands << QStringLiteral("click") << QStringLiteral("--repeat") << QStringLiteral("2")
                     << QStringLiteral("1");
        } else if (kind < 80) {
            static const QStringList keys = {
                QStringLiteral("Return"),    QStringLiteral("Escape"), QStringLiteral("Tab"),
                QStringLiteral("shift+Tab"), QStringLiteral("Up"),     QStringLiteral("Down"),
                QStringLiteral("Left"),      QStringLiteral("Right"),  QStringLiteral("space"),
                QStringLiteral("BackSpace"), QStringLiteral("Home"),   QStringLiteral("End")};
            commands << QStringLiteral("key") << keys[Pick(int(keys.size()))];
        } else if (kind < 88) {
            commands << QStringLiteral("key") << QString(QChar(u'a' + Pick(26)));
        } else if (kind < 95) {
            // The menus (File, Settings, Help) and the popup windows' buttons.
            static const QString letters = QStringLiteral("fshpnd");
            commands << QStringLiteral("key") << QStringLiteral("alt+") + letters[Pick(int(letters.size()))];
        } else {
            // Typing, as into a combo box: a few characters that its items hold.
            static const QStringList characters = {QStringLiteral("1"), QStringLiteral("4"),
                                                   QStringLiteral("X"), QStringLiteral("R"),
                                                   QStringLiteral("S"), QStringLiteral("minus")};
            for (int i = Pick(4) + 1; i > 0; --i)
                commands << QStringLiteral("key") << characters[Pick(int(characters.size()))];
        }
    }

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    // Mostly over the board photograph in the middle, where the rings and
    // their popup windows are; else anywhere on the screen.
    QPoint AnyPoint() {
        QRect area = m_screen;
        if (Pick(10) < 6)
            area = QRect(0, 0, 640, 580).translated(m_screen.center() - QPoint(320, 290)) & m_screen;
        return {area.left() + Pick(area.width()), area.top() + Pick(area.height())};
    }

    std::mt19937 m_random;
    QRect m_screen;
};

bool HasSanitizerReport(const QByteArray& errors) {
    return errors.contains("Sanitizer") || errors.contains("runtime error:");
}

// Runs xdotool and returns its exit code. What it says about a target that
// is gone is no finding: a key sent while no window has the focus is lost,
// as it is for a user.
int SendToDisplay(const QStringList& commands) {
    QProcess xdotool;
    xdotool.setStandardOutputFile(QProcess::nullDevice());
    xdotool.setStandardErrorFile(QProcess::nullDevice());
    xdotool.start(QStringLiteral("xdotool"), commands);
    if (!xdotool.waitForFinished(60000) || xdotool.exitStatus() != QProcess::NormalExit)
        return -1;
    return xdotool.exitCode();
}

class RandomUse : public ::testing::Test {
protected:
    void Start() {
        m_program = std::make_unique<TRunningProgram>(QStringLiteral(SETTINGS_BINARY));
        m_mainWindow = m_program->WaitForWindow(MainTitle);
        ++m_starts;
    }

    // Waits for the program's end; fails unless it ended by itself with exit
    // code 0 and no sanitizer report.
    void ExpectCleanEnd(int timeoutMs) {
        int exitCode = -1;
        std::string failure;
        try {
            exitCode = m_program->WaitForExit(timeoutMs);
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        const QByteArray errors = m_program->ErrorOutput();
        ASSERT_EQ(failure, "") << errors.constData();
        EXPECT_EQ(exitCode, 0) << errors.constData();
        EXPECT_FALSE(HasSanitizerReport(errors)) << errors.constData();
    }

    // Brings the main window back to the front (a click may have minimized
    // it); a program whose window is gone must have ended cleanly, and is
    // started again.
    void CheckAlive() {
        if (SendToDisplay({QStringLiteral("windowactivate"), m_mainWindow}) == 0)
            return;
        ASSERT_NO_FATAL_FAILURE(ExpectCleanEnd(20000));
        Start();
    }

    // Asks the main window to close. The program may still be working through
    // the input sent before; while a menu or drop-down list that it opens late
    // holds the keyboard, the window manager never sees its close shortcut and
    // the window stays on the screen. A user then presses the shortcut again.
    void CloseMainWindow() {
        for (int request = 0; request < CloseRequests; ++request) {
            if (request > 0) {
                if (!RealDisplay::Viewable(m_mainWindow))
                    return;
                std::cout << "The main window is still there; closing it again." << std::endl;
            }
            ASSERT_NO_THROW(RealDisplay::CloseWindow(m_mainWindow));
            if (m_program->Ended(10000))
                return;
        }
    }

    std::unique_ptr<TRunningProgram> m_program;
    QString m_mainWindow;
    int m_starts = 0;
};

TEST_F(RandomUse, TheProgramNeverCrashesOrHangs) {
    const int events = FromEnvironment("SETTINGS_RANDOM_EVENTS", 2000);
    const unsigned seed = unsigned(FromEnvironment("SETTINGS_RANDOM_SEED", int(std::random_device()() >> 1)));
    std::cout << "Random use: " << events << " events, SETTINGS_RANDOM_SEED=" << seed << std::endl;
    TRandomUser user(seed, QGuiApplication::primaryScreen()->geometry());
    ASSERT_NO_THROW(Start());

    for (int sent = 0; sent < events;) {
        QStringList commands;
        for (int i = 0; i < BatchSize && sent < events; ++i, ++sent)
            user.AddAction(commands);
        SendToDisplay(commands);
        ASSERT_NO_FATAL_FAILURE(CheckAlive()) << "after " << sent << " events";
    }

    // Menus, drop-down lists and popups give way to Escape; then the main
    // window's close ends the program, which must answer it.
    for (int i = 0; i < 3; ++i)
        SendToDisplay({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_NO_FATAL_FAILURE(CloseMainWindow());
    ExpectCleanEnd(60000);
    std::cout << "Started the program " << m_starts << " times." << std::endl;
}

} // namespace
