// The loopback test's window on the real display, on a port that loops
// back: the port chosen, Test... and Start clicked with the real pointer,
// and the results on the screen. With SETTINGS_WRITE_SCREENSHOT set to a
// folder, the window after the test goes there as port-test-done.png.
#include "LoopbackTestbed.h"
#include "RealDisplay.h"
#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "platform/TButton.h"
#include "ports/TPortsForm.h"
#include "porttest/TPortTestForm.h"
#include "program/SerialPortsCommand.h"
#include "settings/CardOptions.h"
#include "template/TMainForm.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// How many pixels of a rectangle differ from its first pixel: the ink in it.
int Ink(const QImage& image, const QRect& rect) {
    int count = 0;
    const QRgb background = image.pixel(rect.topLeft());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) != background;
    return count;
}

// The help window that opens soon after start-up would stand over the
// windows under test.
void HideHelp(TMainForm& form) {
    if (THelpForm* help = form.SetSup->HelpForm())
        help->hide();
}

void ClickAt(QWidget* widget, QPoint point) {
    RealDisplay::MovePointer(widget->mapToGlobal(point));
    RealDisplay::Click();
}

TEST(PortTestDisplayTest, StartClickedWithThePointerShowsEachRateAndTheVerdictOnScreen) {
    TLoopbackTestbed testbed;
    TLoopbackTestbed::TPortSetup setup;
    setup.ClockBaudBase = 460800;
    testbed.AddPort(setup);
    TMainForm form;
    SerialPortsCommand::Install(form);
    form.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    HideHelp(form);
    ASSERT_EQ(CardOptions::Choose(form, QStringLiteral("Clock Rate"), QStringLiteral("4X")), QString());
    form.OnSerialPorts(nullptr);
    auto* ports = form.findChild<TPortsForm*>();
    ASSERT_TRUE(ports && QTest::qWaitForWindowExposed(ports));
    HideHelp(form);
    ports->raise();
    ports->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ports));

    const QTableWidgetItem* device = ports->PortTable->item(0, TPortsForm::colDevice);
    ASSERT_TRUE(device);
    ClickAt(ports->PortTable->viewport(), ports->PortTable->visualItemRect(device).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ports->TestButton->isEnabled(); }));
    ClickAt(ports->TestButton, ports->TestButton->rect().center());
    TPortTestForm* window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = form.findChild<TPortTestForm*>()) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    HideHelp(form);
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QSignalSpy finished(window, &TPortTestForm::Finished);
    ClickAt(window->StartButton, window->StartButton->rect().center());
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(window->ResultTable->rowCount(), 8);
    EXPECT_TRUE(
        window->VerdictLabel->text().contains(QStringLiteral("The card runs at 4X; Linux uses 115,200")))
        << window->VerdictLabel->text().toStdString();

    HideHelp(form);
    const QRect onScreen = window->frameGeometry();
    const QImage shot = RealDisplay::SettledScreenshot(onScreen);
    if (const QByteArray folder = qgetenv("SETTINGS_WRITE_SCREENSHOT"); !folder.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("port-test-done.png")));
    const QPoint offset = window->geometry().topLeft() - onScreen.topLeft();
    // The last rate's row and the verdict stand on the screen.
    const QRect lastRow =
        window->ResultTable->visualItemRect(window->ResultTable->item(7, TPortTestForm::colResult));
    const QRect rowInShot(window->ResultTable->viewport()->mapTo(window, lastRow.topLeft()) + offset,
                          lastRow.size());
    EXPECT_GT(Ink(shot, rowInShot), 20);
    const QRect verdictInShot(window->VerdictLabel->mapTo(window, QPoint()) + offset,
                              window->VerdictLabel->size());
    EXPECT_GT(Ink(shot, verdictInShot), 200);
}

} // namespace
