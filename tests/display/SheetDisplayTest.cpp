#include "PdfFile.h"
#include "PrintServer.h"
#include "ProgramOnScreen.h"
#include "RealDisplay.h"
#include "RunningProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first protocol highlight on the board image, and the RS-422 jumper at
// the top left of its popup window's client area.
const QRect ProtocolRing = ProgramOnScreen::RingBounds(QStringLiteral("ProtocolHighlight1"));
const QRect Jumper422(11, 48, 18, 34);
const QRgb Maroon = qRgb(128, 0, 0);

bool ShowsMaroon(const QImage& screen, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if ((screen.pixel(x, y) | 0xFF000000u) == Maroon)
                return true;
    return false;
}

// Moves the pointer to target in steps of a few pixels, as a hand does.
void GlideTo(QPoint from, QPoint target) {
    const int steps = std::max(1, int(QLineF(from, target).length() / 12));
    for (int i = 1; i <= steps; ++i)
        RealDisplay::MovePointer(from + (target - from) * i / steps);
}

// Where the window stands in the window manager's stacking order, bottom first.
qsizetype StackingPlace(const QString& windowId) {
    const QString stacking = QString::fromLatin1(RealDisplay::Tool(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
    const QStringList ids = stacking.section(u'#', 1).split(u',', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < ids.size(); ++i)
        if (ids[i].trimmed().toULongLong(nullptr, 16) == windowId.toULongLong())
            return i;
    return -1;
}

TEST(SheetDisplay, ChooseRs422ThenSaveTheSheetFromTheFileMenu) {
    const QPoint rest = ProgramOnScreen::ParkPointer();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench-card.pdf"));

    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(program);
    const std::optional<QPoint> board = ProgramOnScreen::FindBoard(mainWindow);
    ASSERT_TRUE(board) << "the photograph is not where the board image belongs";

    // RS-422 in the protocol popup, pinned by a click on its ring so that it
    // stays while the pointer crosses the board on its way there.
    const QPoint ring = *board + ProtocolRing.center();
    GlideTo(rest, ring);
    RealDisplay::Click();
    const QString popup = program.WaitForWindow(QStringLiteral("Communication Protocol"), 10000);
    const QPoint client = RealDisplay::WindowPlace(popup).Client.topLeft();
    GlideTo(ring, client + QPoint(20, 120));
    RealDisplay::PressKeys(popup, {QStringLiteral("Down")});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ShowsMaroon(RealDisplay::Screenshot(), Jumper422.translated(client)); }, 10000))
        << "the RS-422 jumper should be closed";

    // Ctrl+S opens the dialog; Escape closes it and writes nothing.
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("ctrl+s")});
    const QString first = program.WaitForWindow(QStringLiteral("Save Settings Sheet"), 10000);
    RealDisplay::PressKeys(first, {QStringLiteral("Escape")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RealDisplay::Viewable(first); }, 10000));

    // File, Save Settings Sheet, a name typed over the suggested one, Enter.
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("s")});
    const QString dialog = program.WaitForWindow(QStringLiteral("Save Settings Sheet"), 10000);
    EXPECT_GT(StackingPlace(dialog), StackingPlace(popup))
        << "the dialog must not lie beneath the pinned popup";
    RealDisplay::PressKeys(dialog, {QStringLiteral("ctrl+a")});
    RealDisplay::Tool(QStringLiteral("xdotool"),
                      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), path});
    if (qEnvironmentVariableIsSet("SETTINGS_SHEET_SCREENSHOT"))
        RealDisplay::Screenshot().save(qEnvironmentVariable("SETTINGS_SHEET_SCREENSHOT"));
    RealDisplay::PressKeys(dialog, {QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path) && !RealDisplay::Viewable(dialog); }, 20000))
        << "no sheet at " << path.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("bench-card.pdf")});
    const QString text = PdfFile::Text(path);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Communication Protocol\\s+RS-422\\s")).match(text).hasMatch())
        << text.toStdString();

    // The program goes on, and File, Exit still ends it.
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

// Whether the process has the print server's library mapped.
bool MapsPrintServerLibrary(qint64 processId) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(processId));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly)) << maps.fileName().toStdString();
    return maps.readAll().contains("/libcups.so");
}

// File, Print Settings Sheet..., Enter in the print dialog.
void PrintFromTheFileMenu(TRunningProgram& program, const QString& mainWindow) {
    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("p")});
    const QString dialog = program.WaitForWindow(QStringLiteral("Print"), 10000);
    RealDisplay::PressKeys(dialog, {QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RealDisplay::Viewable(dialog); }, 10000));
}

// A print server of the test's own, as a user's system has one: the job
// arrives as one page with the settings on it; a queue that refuses jobs
// gets a message, and once it takes jobs again the next print arrives. The
// print server's library is loaded at the first print, not before.
TEST(SheetDisplay, PrintOnAPrintServersQueueAndBeToldWhenItRefuses) {
    const QString queue = QStringLiteral("bench-printer");
    TPrintServer server;
    server.AddQueue(queue);
    server.UseFromHere();
    ProgramOnScreen::ParkPointer();
    TRunningProgram program(QStringLiteral(SETTINGS_BINARY));
    const QString mainWindow = ProgramOnScreen::MainWindowWithHelpClosed(program);
    EXPECT_FALSE(MapsPrintServerLibrary(program.ProcessId()))
        << "the print server's library is loaded at start";

    PrintFromTheFileMenu(program, mainWindow);
    ASSERT_TRUE(server.WaitForJobs(1)) << "no job arrived";
    EXPECT_TRUE(MapsPrintServerLibrary(program.ProcessId()));
    const QString job = server.JobFiles().constFirst();
    EXPECT_EQ(PdfFile::Pages(job), 1);
    const QString text = PdfFile::Text(job);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Clock Rate\\s+1X\\s")).match(text).hasMatch())
        << text.toStdString();

    server.Reject(queue, QStringLiteral("Out of paper"));
    PrintFromTheFileMenu(program, mainWindow);
    const QString message = program.WaitForWindow(QStringLiteral("Settings Sheet"), 10000);
    EXPECT_EQ(server.JobFiles().size(), 1) << "a refused print left a job";
    RealDisplay::PressKeys(message, {QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RealDisplay::Viewable(message); }, 10000));

    server.Accept(queue);
    PrintFromTheFileMenu(program, mainWindow);
    EXPECT_TRUE(server.WaitForJobs(2)) << "the program did not go on printing";

    RealDisplay::PressKeys(mainWindow, {QStringLiteral("alt+f"), QStringLiteral("e")});
    EXPECT_EQ(program.WaitForExit(), 0) << program.ErrorOutput().constData();
}

} // namespace
