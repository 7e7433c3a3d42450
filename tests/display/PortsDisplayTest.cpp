// The Serial Ports window on the real display, in the port testbed: it
// opens over the main window below its menu bar, whole on the screen, and
// Apply clicked with the real pointer sets both ports of the card chosen
// for the session through the tests' copy of the helper, and the verdicts
// on the screen change from differing to matching. With SETTINGS_WRITE_SCREENSHOT set to a folder, the window
// before and after goes there as ports-before-apply.png and
// ports-after-apply.png.
#include "PortTestbed.h"
#include "RealDisplay.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "platform/TButton.h"
#include "ports/TBaudBaseLauncher.h"
#include "ports/TCardChoice.h"
#include "ports/TPortsForm.h"
#include "program/SerialPortsCommand.h"
#include "settings/CardOptions.h"
#include "template/TMainForm.h"

#include <QDir>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// How many pixels differ between the same rectangle of two pictures.
int Differing(const QImage& a, const QImage& b, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

void Keep(const QImage& image, const char* name) {
    const QByteArray folder = qgetenv("SETTINGS_WRITE_SCREENSHOT");
    if (!folder.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name)));
}

TEST(PortsDisplayTest, ApplyClickedWithThePointerTurnsTheVerdictsOnScreenToMatching) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    TBaudBaseLauncher::Override({QStringLiteral(BAUD_HELPER), {}});
    // As --card names it.
    TCardChoice::Remember(QString::fromLatin1(TPortTestbed::CardSlot));
    TMainForm form;
    SerialPortsCommand::Install(form);
    form.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The help window that opens at start-up would stand over the ports.
    QTest::qWait(300);
    if (THelpForm* help = form.SetSup->HelpForm())
        help->hide();
    ASSERT_EQ(CardOptions::Choose(form, QStringLiteral("Clock Rate"), QStringLiteral("4X")), QString());
    form.OnSerialPorts(nullptr);
    auto* window = form.findChild<TPortsForm*>();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // The window manager framed it where the program put it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }));
    const QRect onScreen = window->frameGeometry();
    ASSERT_TRUE(form.screen()->availableGeometry().contains(onScreen))
        << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height();
    const QWidget* menu = form.menuWidget();
    EXPECT_GE(onScreen.top(), menu->mapToGlobal(QPoint(0, menu->height())).y()) << "over the menu bar";
    const QImage before = RealDisplay::SettledScreenshot(onScreen);
    Keep(before, "ports-before-apply.png");
    const QTableWidgetItem* verdict = window->PortTable->item(0, TPortsForm::colVerdict);
    ASSERT_TRUE(verdict->text().startsWith(QStringLiteral("Differs")));
    const QRect cell = window->PortTable->visualItemRect(verdict);
    const QRect cellInShot(window->PortTable->viewport()->mapTo(window, cell.topLeft()) +
                               (window->geometry().topLeft() - onScreen.topLeft()),
                           cell.size());

    RealDisplay::MovePointer(window->ApplyButton->mapToGlobal(window->ApplyButton->rect().center()));
    RealDisplay::Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return testbed.BaudBase(5) == 460800 && !window->Applying(); }, 30000));
    const QImage after = RealDisplay::SettledScreenshot(onScreen);
    Keep(after, "ports-after-apply.png");
    TBaudBaseLauncher::Override({});
    TCardChoice::Remember({});

    EXPECT_EQ(testbed.BaudBase(4), 460800);
    // The window fills its table afresh after Apply.
    EXPECT_EQ(window->PortTable->item(0, TPortsForm::colVerdict)->text(), QStringLiteral("Matches"));
    EXPECT_GT(Differing(before, after, cellInShot), 20) << "the verdict on the screen changed";
}

} // namespace
