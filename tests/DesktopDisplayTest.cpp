#include "PrivateDisplay.h"
#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

// The program on real desktops that the test starts itself: a window manager
// with its panel on a private X server, read with the desktop's own tools.
namespace {

using TDesktop = TPrivateDisplay::TDesktop;

const QString MainTitle = QStringLiteral("Setup");
const QString HelpTitle = QStringLiteral("Instructions for Settings utility");
const QString PopupTitle = QStringLiteral("Communication Protocol");
const QString AppId = QStringLiteral("org.pcicardsettings.PciCardSettings");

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
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Mapped(mainWindow); }, 10000));
    }

    void Restore() {
        RealDisplay::Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), mainWindow});
        ASSERT_TRUE(QTest::qWaitFor([&] { return Mapped(mainWindow); }, 10000));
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
};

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

TEST_P(DesktopDisplay, TheRestoredFrameStaysInsideTheWorkArea) {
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

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopDisplay,
                         ::testing::Values(TDesktopCase{"Xfce", TDesktop::Xfce},
                                           TDesktopCase{"Metacity", TDesktop::Metacity}),
                         [](const auto& info) { return info.param.Name; });

} // namespace
