#include "PrivateDisplay.h"
#include "RealDisplay.h"
#include "RunningProgram.h"
#include "config/SettingsConfig.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

// The program on real desktops that the test starts itself: a window manager
// with its panel on a private X server, read with the desktop's own tools.
namespace {

using TDesktop = TPrivateDisplay::TDesktop;

const QString MainTitle = QStringLiteral("Setup");
const QString HelpTitle = QStringLiteral("Instructions for Settings utility");
const QString PopupTitle = QStringLiteral("Communication Protocol");
const QString AppId = QString::fromUtf8(SettingsConfig::AppId);

QString Property(const QString& window, const QString& name) {
    return QString::fromLocal8Bit(
        RealDisplay::Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name}));
}

// A window id as xprop writes it in a property, such as "0xc00006".
QString PlainId(const QString& window) {
    return QStringLiteral("0x%1").arg(window.toULongLong(nullptr, 0), 0, 16);
}

int DesktopOf(const QString& window) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("= (\\d+)"))
                                              .match(Property(window, QStringLiteral("_NET_WM_DESKTOP")));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QRect WorkArea() {
    const QString area = QString::fromLocal8Bit(RealDisplay::Tool(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(area);
    if (!match.hasMatch())
        return {};
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
}

// The window's outer rectangle as xwininfo -frame gives it: its frame
// window's corner and its client size with the frame extents added.
QRect FrameOf(const QString& window) {
    return RealDisplay::WindowPlace(window).Outer();
}

bool Mapped(const QString& window) {
    return RealDisplay::Viewable(window);
}

const int InstalledIconSizes[] = {16, 32, 48, 64, 128, 256};

// The hicolor icon theme as the package installs the program's icons into
// it, in a data folder of the test's own.
class TInstalledIconTheme {
public:
    TInstalledIconTheme() {
        for (const int size : InstalledIconSizes) {
            const QString sizes = QStringLiteral("%1x%1").arg(size);
            const QString apps = m_data.filePath(QStringLiteral("icons/hicolor/%1/apps").arg(sizes));
            QDir().mkpath(apps);
            QFile::copy(
                QStringLiteral(SETTINGS_SOURCE_DIR "/packaging/icons/hicolor/%1/apps/settings-card.png")
                    .arg(sizes),
                apps + u'/' + AppId + QStringLiteral(".png"));
        }
    }

    // The environment setting that shows the theme to a program, before the
    // system's own data folders.
    QString Environment() const {
        return QStringLiteral("XDG_DATA_DIRS=%1:/usr/local/share:/usr/share").arg(m_data.path());
    }

private:
    QTemporaryDir m_data;
};

// The sizes of the window's icon, as the window manager reads them.
QList<int> IconSizes(const QString& window) {
    const QString icon = QString::fromLocal8Bit(RealDisplay::Tool(
        QStringLiteral("xprop"), {QStringLiteral("-len"), QStringLiteral("100000000"), QStringLiteral("-id"),
                                  window, QStringLiteral("_NET_WM_ICON")}));
    QList<int> sizes;
    const QRegularExpression square(QStringLiteral("Icon \\((\\d+) x \\1\\)"));
    for (const QRegularExpressionMatch& match : square.globalMatch(icon))
        sizes << match.captured(1).toInt();
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// Minimized: some window managers (mutter) keep a minimized window mapped
// and only mark it iconic.
bool Iconic(const QString& window) {
    return Property(window, QStringLiteral("WM_STATE")).contains(QStringLiteral("Iconic"));
}

// A list of windows on the root window, such as _NET_CLIENT_LIST_STACKING
// (from the bottom up), in xprop's spelling of window ids.
QStringList RootWindowList(const QString& name) {
    const QString list =
        QString::fromLocal8Bit(RealDisplay::Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), name}));
    return list.section(QLatin1Char('#'), 1).simplified().split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

// Another program's window for the program's windows to stack against: an
// xterm, started by the test and gone with it.
class TOtherProgram {
public:
    TOtherProgram() {
        m_process.start(QStringLiteral("xterm"), {QStringLiteral("-T"), Title, QStringLiteral("-geometry"),
                                                  QStringLiteral("200x60+0+0")});
        if (!m_process.waitForStarted())
            throw std::runtime_error("xterm does not start");
        if (!QTest::qWaitFor([&] { return !(m_window = Search()).isEmpty(); }, 20000))
            throw std::runtime_error("xterm shows no window");
    }
    ~TOtherProgram() {
        m_process.terminate();
        m_process.waitForFinished();
    }
    TOtherProgram(const TOtherProgram&) = delete;
    TOtherProgram& operator=(const TOtherProgram&) = delete;

    QString Window() const { return m_window; }

private:
    static QString Search() {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^%1$").arg(Title)});
        search.waitForFinished();
        return QString::fromLocal8Bit(search.readAllStandardOutput())
            .section(QLatin1Char('\n'), 0, 0)
            .trimmed();
    }

    static inline const QString Title = QStringLiteral("Another program");
    QProcess m_process;
    QString m_window;
};

struct TDesktopCase {
    std::string Name;
    TDesktop Desktop;

    friend void PrintTo(const TDesktopCase& c, std::ostream* os) { *os << c.Name; }
};

class DesktopDisplay : public ::testing::TestWithParam<TDesktopCase> {
protected:
    void TearDown() override {
        if (!mainWindow.isEmpty())
            RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
        EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
    }

    void ExpectOwnedByMainWindow(const QString& window) {
        EXPECT_TRUE(Property(window, QStringLiteral("WM_TRANSIENT_FOR")).contains(PlainId(mainWindow)))
            << Property(window, QStringLiteral("WM_TRANSIENT_FOR")).toStdString();
        const QString states = Property(window, QStringLiteral("_NET_WM_STATE"));
        EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << states.toStdString();
        EXPECT_TRUE(states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"))) << states.toStdString();
    }

    // An owned window keeps the ordinary frame, a sizable window that can be
    // maximized. Minimizing is the window manager's call: xfwm4 and metacity
    // minimize a transient window only together with its owner.
    void ExpectOrdinaryFrame(const QString& window) {
        const QString type = Property(window, QStringLiteral("_NET_WM_WINDOW_TYPE"));
        EXPECT_TRUE(type.contains(QStringLiteral("= _NET_WM_WINDOW_TYPE_NORMAL"))) << type.toStdString();
        const QString actions = Property(window, QStringLiteral("_NET_WM_ALLOWED_ACTIONS"));
        for (const char* action : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                   "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_CLOSE"})
            EXPECT_TRUE(actions.contains(QLatin1String(action)))
                << action << " not in " << actions.toStdString();
    }

    void Minimize() {
        RealDisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), mainWindow});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Mapped(mainWindow) || Iconic(mainWindow); }, 10000));
    }

    void Restore() {
        RealDisplay::Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), mainWindow});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Mapped(mainWindow) && !Iconic(mainWindow); }, 10000));
    }

    // The main window with the help window and the protocol's popup, pinned,
    // open over it: Start opens the popup, Help, How to use this program the
    // help window again.
    void OpenHelpAndPinnedPopup() {
        mainWindow = program.WaitForWindow(MainTitle);
        RealDisplay::PressKeys(program.WaitForWindow(HelpTitle), {QStringLiteral("Return")});
        popup = program.WaitForWindow(PopupTitle, 10000);
        RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("Return")});
        help = program.WaitForWindow(HelpTitle, 10000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Mapped(help) && Mapped(popup); }, 10000));
    }

    // Whether the window is back as the program's window that stays on top
    // left it: owned by the main window, out of the task list and the pager,
    // above other programs' windows, known to the window manager and in its
    // place. A window that demands attention is in icewm's task bar all the
    // same.
    bool BackAsItLeft(const QString& window, const QString& other, const QPoint& place) {
        const QString states = Property(window, QStringLiteral("_NET_WM_STATE"));
        const QStringList stacking = RootWindowList(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
        return Property(window, QStringLiteral("WM_TRANSIENT_FOR")).contains(PlainId(mainWindow)) &&
               states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) &&
               states.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER")) &&
               states.contains(QStringLiteral("_NET_WM_STATE_ABOVE")) &&
               !states.contains(QStringLiteral("_NET_WM_STATE_DEMANDS_ATTENTION")) &&
               RootWindowList(QStringLiteral("_NET_CLIENT_LIST")).contains(PlainId(window)) &&
               stacking.indexOf(PlainId(window)) > stacking.indexOf(PlainId(other)) &&
               RealDisplay::WindowPlace(window).Client.topLeft() == place;
    }

    QString DescribeWindow(const QString& window) {
        QString text;
        QDebug(&text) << Property(window, QStringLiteral("_NET_WM_STATE"))
                      << Property(window, QStringLiteral("WM_TRANSIENT_FOR"))
                      << RootWindowList(QStringLiteral("_NET_CLIENT_LIST_STACKING")) << "place"
                      << RealDisplay::WindowPlace(window).Client;
        return text;
    }

    // Asks the window manager to maximize or restore the main window and
    // waits until it has.
    void SetMaximized(bool maximized) {
        RealDisplay::Tool(QStringLiteral("wmctrl"),
                          {QStringLiteral("-i"), QStringLiteral("-r"), mainWindow, QStringLiteral("-b"),
                           (maximized ? QStringLiteral("add") : QStringLiteral("remove")) +
                               QStringLiteral(",maximized_vert,maximized_horz")});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return Property(mainWindow, QStringLiteral("_NET_WM_STATE"))
                           .contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) == maximized;
            },
            10000));
    }

    bool FrameInsideWorkArea() {
        const QRect area = WorkArea();
        return !area.isEmpty() && area.contains(FrameOf(mainWindow));
    }

    QString Describe() {
        QString text;
        QDebug(&text) << "frame" << FrameOf(mainWindow) << "work area" << WorkArea();
        return text;
    }

    const TPrivateDisplay display{QSize(1366, 768), {}, GetParam().Desktop};
    const TInstalledIconTheme iconTheme;
    TRunningProgram program{QStringLiteral(SETTINGS_BINARY), {iconTheme.Environment()}};
    QString mainWindow;
    QString help;
    QString popup;
};

// The same on further window managers, each in its own order of events.
class OwnedWindowsDisplay : public DesktopDisplay {};
class RestoredFrameDisplay : public DesktopDisplay {};
class HiddenWindowDisplay : public DesktopDisplay {};

TEST_P(DesktopDisplay, OwnedWindowsGoWithTheMainWindow) {
    mainWindow = program.WaitForWindow(MainTitle);
    const QString help = program.WaitForWindow(HelpTitle);
    ExpectOwnedByMainWindow(help);
    ExpectOrdinaryFrame(help);
    const QString windowClass = Property(mainWindow, QStringLiteral("WM_CLASS"));
    EXPECT_EQ(windowClass.count(AppId), 2) << windowClass.toStdString();

    RealDisplay::Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), mainWindow,
                                                 QStringLiteral("-t"), QStringLiteral("1")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return DesktopOf(mainWindow) == 1 && DesktopOf(help) == 1; }, 10000))
        << "the help window stays on workspace " << DesktopOf(help);
    RealDisplay::Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), mainWindow,
                                                 QStringLiteral("-t"), QStringLiteral("0")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopOf(mainWindow) == 0; }, 10000));
    RealDisplay::Tool(QStringLiteral("wmctrl"), {QStringLiteral("-s"), QStringLiteral("0")});

    // Start begins the walk with the protocol's window, pinned.
    RealDisplay::PressKeys(help, {QStringLiteral("Return")});
    const QString popup = program.WaitForWindow(PopupTitle, 10000);
    ExpectOwnedByMainWindow(popup);
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("Return")});
    const QString shownHelp = program.WaitForWindow(HelpTitle, 10000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Mapped(shownHelp) && Mapped(popup); }, 10000));

    ASSERT_NO_FATAL_FAILURE(Minimize());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Mapped(popup) && !Mapped(shownHelp); }, 10000))
        << "a window of the program stays on the screen";
    ASSERT_NO_FATAL_FAILURE(Restore());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Mapped(popup) && Mapped(shownHelp); }, 10000))
        << "the popup or the help window does not come back";
}

TEST_P(RestoredFrameDisplay, TheRestoredFrameStaysInsideTheWorkArea) {
    mainWindow = program.WaitForWindow(MainTitle);
    const QString help = program.WaitForWindow(HelpTitle);
    RealDisplay::CloseWindow(help);
    // The installed theme serves every size the package installs.
    const QList<int> sizes = IconSizes(mainWindow);
    for (const int size : InstalledIconSizes)
        EXPECT_TRUE(sizes.contains(size)) << "no " << size << " pixel icon";

    ASSERT_NO_FATAL_FAILURE(SetMaximized(false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FrameInsideWorkArea(); }, 10000)) << Describe().toStdString();

    // While the window is maximized, a second panel down the left edge takes
    // a strip off the work area that the window had when it was maximized.
    ASSERT_NO_FATAL_FAILURE(SetMaximized(true));
    const QRect before = WorkArea();
    QTemporaryDir config;
    QFile rc(config.filePath(QStringLiteral("tint2rc")));
    ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
    rc.write("panel_items = C\npanel_position = center left vertical\npanel_size = 100% 60\n"
             "strut_policy = follow_size\npanel_layer = top\n");
    rc.close();
    QProcess panel;
    panel.start(QStringLiteral("tint2"), {QStringLiteral("-c"), rc.fileName()});
    ASSERT_TRUE(panel.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return WorkArea() != before && WorkArea().left() > 0; }, 10000))
        << "the second panel reserves no strip";
    ASSERT_NO_FATAL_FAILURE(SetMaximized(false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return FrameInsideWorkArea(); }, 10000)) << Describe().toStdString();

    // The panel goes: the restored window stays inside the larger area.
    panel.terminate();
    panel.waitForFinished();
    EXPECT_TRUE(QTest::qWaitFor([&] { return WorkArea() == before; }, 10000));
    EXPECT_TRUE(FrameInsideWorkArea()) << Describe().toStdString();
}

// Where no theme has the program's icon, as in the build tree, every window
// carries the program's own small icon and nothing larger.
TEST(WindowIcon, WithoutAnInstalledThemeEachWindowCarriesTheProgramsOwnSmallIcon) {
    QTemporaryDir emptyData;
    TRunningProgram program{QStringLiteral(SETTINGS_BINARY),
                            {QStringLiteral("XDG_DATA_DIRS=") + emptyData.path()}};
    const QString mainWindow = program.WaitForWindow(MainTitle);
    const QString help = program.WaitForWindow(HelpTitle);
    EXPECT_EQ(IconSizes(mainWindow), QList<int>{32});
    EXPECT_EQ(IconSizes(help), QList<int>{32});
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

// A window manager that takes a window back as a new one when it is mapped
// before the program's hints are written gives it a task-bar button and
// stacks it with ordinary windows, below the other program's window.
TEST_P(OwnedWindowsDisplay, ComeBackAsTheyLeftAfterEachMinimize) {
    ASSERT_NO_FATAL_FAILURE(OpenHelpAndPinnedPopup());
    const TOtherProgram other;
    const QPoint helpPlace = RealDisplay::WindowPlace(help).Client.topLeft();
    const QPoint popupPlace = RealDisplay::WindowPlace(popup).Client.topLeft();
    for (int cycle = 1; cycle <= 20; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        ASSERT_NO_FATAL_FAILURE(Minimize());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Mapped(help) && !Mapped(popup); }, 10000))
            << "a window of the program stays on the screen";
        ASSERT_NO_FATAL_FAILURE(Restore());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Mapped(help) && Mapped(popup); }, 10000))
            << "the popup or the help window does not come back";
        RealDisplay::Activate(other.Window());
        ASSERT_TRUE(QTest::qWaitFor([&] { return BackAsItLeft(help, other.Window(), helpPlace); }, 5000))
            << "help window: " << DescribeWindow(help).toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return BackAsItLeft(popup, other.Window(), popupPlace); }, 5000))
            << "popup: " << DescribeWindow(popup).toStdString();
    }
}

// Start hides the help window, Help, How to use this program shows it again.
TEST_P(HiddenWindowDisplay, TheHelpWindowComesBackWhereItStood) {
    mainWindow = program.WaitForWindow(MainTitle);
    help = program.WaitForWindow(HelpTitle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Mapped(help); }, 10000));
    const QPoint place = RealDisplay::WindowPlace(help).Client.topLeft();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RealDisplay::PressKeys(help, {QStringLiteral("Return")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Mapped(help); }, 10000));
        RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+h"), QStringLiteral("Return")});
        help = program.WaitForWindow(HelpTitle, 10000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Mapped(help); }, 10000));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return RealDisplay::WindowPlace(help).Client.topLeft() == place; }, 5000))
            << "stood at " << place.x() << "," << place.y() << ", now " << DescribeWindow(help).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopDisplay,
                         ::testing::Values(TDesktopCase{"Xfce", TDesktop::Xfce},
                                           TDesktopCase{"Metacity", TDesktop::Metacity}),
                         [](const auto& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(Desktops, OwnedWindowsDisplay,
                         ::testing::Values(TDesktopCase{"OpenboxTint2", TDesktop::OpenboxTint2},
                                           TDesktopCase{"Icewm", TDesktop::Icewm},
                                           TDesktopCase{"Mutter", TDesktop::Mutter},
                                           TDesktopCase{"Xfce", TDesktop::Xfce}),
                         [](const auto& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(Desktops, RestoredFrameDisplay,
                         ::testing::Values(TDesktopCase{"Xfce", TDesktop::Xfce},
                                           TDesktopCase{"Metacity", TDesktop::Metacity},
                                           TDesktopCase{"OpenboxTint2", TDesktop::OpenboxTint2},
                                           TDesktopCase{"Mutter", TDesktop::Mutter}),
                         [](const auto& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(Desktops, HiddenWindowDisplay,
                         ::testing::Values(TDesktopCase{"OpenboxTint2", TDesktop::OpenboxTint2},
                                           TDesktopCase{"Mutter", TDesktop::Mutter}),
                         [](const auto& info) { return info.param.Name; });

} // namespace
