// The loopback test's window on ports that loop back, opened from the
// Serial Ports window as a user opens it: the loop chosen and the plug
// drawn for the protocol, Start with the keyboard, each rate's result and
// the clock's verdict as screen readers get them, and Cancel in the middle
// of a rate with the port's settings put back.
#include "LoopbackTestbed.h"
#include "PortsWindowOpening.h"
#include "TabChain.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "ports/TPortsForm.h"
#include "porttest/TLoopbackRun.h"
#include "porttest/TPlugDrawing.h"
#include "porttest/TPortTestForm.h"
#include "program/SerialPortsCommand.h"
#include "settings/CardOptions.h"
#include "template/TMainForm.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <fstream>
#include <ostream>

// Messages name the strings, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

class PortTestWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SerialPortsCommand::Install(form);
        TApplication::SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
            messages << request.Text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { TApplication::SetMessageBoxHandler(nullptr); }

    void AddPort(int linuxBaudBase, int clockBaudBase, std::vector<TLoopbackTestbed::TFault> faults = {}) {
        TLoopbackTestbed::TPortSetup setup;
        setup.LinuxBaudBase = linuxBaudBase;
        setup.ClockBaudBase = clockBaudBase;
        setup.Faults = std::move(faults);
        setup.ModemLines = TIOCM_DTR | TIOCM_RTS;
        testbed.AddPort(setup);
        before = testbed.Settings(4);
    }

    void Choose(const char* option, const char* setting) {
        ASSERT_EQ(CardOptions::Choose(form, QString::fromLatin1(option), QString::fromLatin1(setting)),
                  QString());
    }

    // Opens the Serial Ports window through the File menu and Test... on the
    // card's port, with the keyboard.
    TPortTestForm* OpenTest() {
        TPortsForm* ports = PortsWindowOpening::FromTheFileMenu(form);
        if (!ports)
            return nullptr;
        EXPECT_EQ(ports->PortTable->rowCount(), 1);
        // The cursor on the port's row, as the keyboard puts it there, makes it the one tested.
        ports->PortTable->setFocus();
        QTest::keyClick(ports->PortTable, Qt::Key_Home);
        EXPECT_TRUE(ports->TestButton->isEnabled());
        // Tab reaches Test... after Copy.
        const QList<QWidget*> chain = TabChain(ports->PortTable);
        EXPECT_EQ(chain.indexOf(ports->TestButton), chain.indexOf(ports->CopyButton) + 1);
        ports->TestButton->setFocus();
        QTest::keyClick(ports->TestButton, Qt::Key_Space);
        auto* window = form.findChild<TPortTestForm*>();
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        return window;
    }

    // Starts the test from the keyboard: Enter presses Start, the default button.
    static void StartWithKeyboard(TPortTestForm* window) {
        window->StartButton->setFocus();
        QTest::keyClick(window->StartButton, Qt::Key_Return);
    }

    void ExpectSettingsBack() {
        const termios now = testbed.Settings(4);
        EXPECT_EQ(now.c_lflag, before.c_lflag);
        EXPECT_EQ(now.c_iflag, before.c_iflag);
        EXPECT_EQ(now.c_oflag, before.c_oflag);
        EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&before));
        EXPECT_EQ(testbed.ModemLines(4), TIOCM_DTR | TIOCM_RTS);
        EXPECT_FALSE(testbed.Exclusive(4));
    }

    static QString AccessibleText(QTableWidget* table, int row, int column) {
        QAccessibleInterface* tableInterface = QAccessible::queryAccessibleInterface(table);
        QAccessibleTableInterface* cells = tableInterface ? tableInterface->tableInterface() : nullptr;
        QAccessibleInterface* cell = cells ? cells->cellAt(row, column) : nullptr;
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("(no cell)");
    }

    TLoopbackTestbed testbed;
    TMainForm form;
    termios before{};
    QStringList messages;
};

TEST_F(PortTestWindowFixture, TestsEachRateUpToTheClockAndSaysWhatTheClockMeans) {
    AddPort(115200, 460800);
    Choose("Clock Rate", "4X");
    TPortTestForm* window = OpenTest();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->PortLabel->text().contains(QStringLiteral("the clock setting chosen is 4X")))
        << window->PortLabel->text().toStdString();
    QSignalSpy finished(window, &TPortTestForm::Finished);
    StartWithKeyboard(window);
    EXPECT_TRUE(window->Running());
    EXPECT_FALSE(window->StartButton->isEnabled());
    EXPECT_TRUE(window->CancelButton->isEnabled());
    // The window goes on while the port is tested.
    ASSERT_TRUE(finished.wait(60000));
    // Linux's baud base limits the rates: 115,200 at most.
    const int rates = int(TLoopbackRun::Rates(115200).size());
    ASSERT_EQ(window->ResultTable->rowCount(), rates);
    EXPECT_EQ(window->Progress->value(), rates);
    EXPECT_EQ(window->Progress->maximum(), rates);
    for (int row = 0; row < rates; ++row)
        EXPECT_EQ(window->ResultTable->item(row, TPortTestForm::colResult)->text(), QStringLiteral("passed"))
            << row;
    EXPECT_EQ(AccessibleText(window->ResultTable, 3, TPortTestForm::colResult),
              QStringLiteral("9,600: 24 bytes sent, 24 back, all equal, no line errors: passed"));
    const QString verdict =
        QStringLiteral("Every rate passed. The card runs at 4X; Linux uses 115,200, so every "
                       "rate is four times too fast: Apply sets it.");
    EXPECT_EQ(window->VerdictLabel->text(), verdict);
    // Screen readers hear the verdict on the widget that has the focus, and
    // read it as the label's name.
    EXPECT_TRUE(window->StartButton->hasFocus());
    QAccessibleInterface* start = QAccessible::queryAccessibleInterface(window->StartButton);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text(QAccessible::Description), verdict);
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(window->VerdictLabel);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(QAccessible::Name), verdict);
    QAccessibleInterface* progress = QAccessible::queryAccessibleInterface(window->Progress);
    ASSERT_TRUE(progress && progress->valueInterface());
    EXPECT_EQ(progress->text(QAccessible::Name), QStringLiteral("Progress of the test"));
    EXPECT_EQ(progress->valueInterface()->currentValue().toInt(), rates);
    EXPECT_TRUE(window->StartButton->isEnabled());
    EXPECT_FALSE(window->CancelButton->isEnabled());
    ExpectSettingsBack();
    if (const QByteArray folder = qgetenv("SETTINGS_SCREENSHOT_DIR"); !folder.isEmpty())
        window->grab().save(
            QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("port-test-window.png")));
}

TEST_F(PortTestWindowFixture, CancelStopsMidRateAndPutsThePortsSettingsBack) {
    // Linux at 4X with the jumper at 1X: every rate takes four times as long.
    AddPort(460800, 115200);
    Choose("Clock Rate", "4X");
    TPortTestForm* window = OpenTest();
    ASSERT_TRUE(window);
    QSignalSpy finished(window, &TPortTestForm::Finished);
    StartWithKeyboard(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return testbed.BytesEchoed(4) > 0; }, 30000));
    ASSERT_TRUE(window->CancelButton->hasFocus());
    // While it runs, the keyboard reaches Cancel and the results, and nothing that would change the test.
    EXPECT_EQ(TabChain(window->CancelButton),
              (QList<QWidget*>{window->CancelButton, window->ResultTable, window->CloseButton}));
    QTest::keyClick(window->CancelButton, Qt::Key_Space);
    ASSERT_TRUE(finished.wait(30000));
    ASSERT_TRUE(window->Report().has_value());
    EXPECT_EQ(window->Report()->End, TLoopbackRun::TEnd::Cancelled);
    EXPECT_EQ(window->ResultTable->rowCount(), 0);
    EXPECT_EQ(window->VerdictLabel->text(),
              QStringLiteral("The test was cancelled; the port's settings are as they were."));
    ExpectSettingsBack();
}

// Without a port of the card there is nothing to test.
TEST_F(PortTestWindowFixture, TestIsOffWithoutAPort) {
    SerialPortsCommand::ShowPorts(form);
    auto* ports = form.findChild<TPortsForm*>();
    ASSERT_TRUE(ports);
    EXPECT_EQ(ports->PortTable->rowCount(), 0);
    EXPECT_FALSE(ports->TestButton->isEnabled());
}

// Test... again on the same port brings its window back rather than a second one.
TEST_F(PortTestWindowFixture, OneWindowPerPort) {
    AddPort(115200, 115200);
    TPortTestForm* window = OpenTest();
    ASSERT_TRUE(window);
    auto* ports = form.findChild<TPortsForm*>();
    ports->TestButton->Click();
    EXPECT_EQ(form.findChildren<TPortTestForm*>().size(), 1);
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.findChildren<TPortTestForm*>().isEmpty(); }));
}

// A rate that fails says where, in the table and for screen readers.
TEST_F(PortTestWindowFixture, ShowsTheFirstDifferenceOfARateThatFails) {
    AddPort(115200, 115200,
            {{2400, 5, TLoopbackTestbed::TFaultKind::Drop},
             {4800, 0, TLoopbackTestbed::TFaultKind::FramingError}});
    TPortTestForm* window = OpenTest();
    ASSERT_TRUE(window);
    QSignalSpy finished(window, &TPortTestForm::Finished);
    StartWithKeyboard(window);
    ASSERT_TRUE(finished.wait(60000));
    const std::vector<unsigned char> pattern = TLoopbackRun::Pattern(2400);
    const auto hex = [](int byte) {
        return QStringLiteral("0x") + QString::number(byte, 16).rightJustified(2, u'0').toUpper();
    };
    EXPECT_EQ(window->ResultTable->item(1, TPortTestForm::colDifference)->text(),
              QStringLiteral("byte 6: sent %1, got %2").arg(hex(pattern[5]), hex(pattern[6])));
    EXPECT_EQ(window->ResultTable->item(1, TPortTestForm::colResult)->text(),
              QStringLiteral("failed: bytes lost"));
    EXPECT_EQ(window->ResultTable->item(2, TPortTestForm::colErrors)->text(),
              QStringLiteral("1 framing error"));
    EXPECT_EQ(AccessibleText(window->ResultTable, 2, TPortTestForm::colResult),
              QStringLiteral("4,800: 24 bytes sent, 24 back, first difference at byte 1: sent %1, got 0x00, "
                             "line errors: 1 framing error: failed: bytes changed")
                  .arg(hex(TLoopbackRun::Pattern(4800)[0])));
    EXPECT_TRUE(
        window->VerdictLabel->text().startsWith(QStringLiteral("The port failed the test at some rates.")));
    EXPECT_TRUE(messages.isEmpty());
    ExpectSettingsBack();
}

// A port that another program holds is not tested, and a message box says who holds it.
TEST_F(PortTestWindowFixture, SaysWhoHoldsAPortThatIsInUse) {
    AddPort(115200, 115200);
    QTemporaryDir folder;
    const QByteArray testbedLocks = qgetenv("SETTINGS_SERIAL_LOCK_DIR");
    qputenv("SETTINGS_SERIAL_LOCK_DIR", folder.path().toLocal8Bit());
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    const qint64 pid = holder.processId();
    std::ofstream(folder.filePath(QStringLiteral("LCK..ttyS4")).toStdString()) << "      " << pid << '\n';
    TPortTestForm* window = OpenTest();
    ASSERT_TRUE(window);
    QSignalSpy finished(window, &TPortTestForm::Finished);
    StartWithKeyboard(window);
    const bool ended = finished.wait(30000);
    holder.kill();
    holder.waitForFinished();
    qputenv("SETTINGS_SERIAL_LOCK_DIR", testbedLocks);
    ASSERT_TRUE(ended);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(
        QStringLiteral("/dev/ttyS4 is in use: sleep (process %1) holds it").arg(pid)))
        << messages.front().toStdString();
    EXPECT_EQ(window->VerdictLabel->text(), messages.front());
    EXPECT_EQ(testbed.BytesSent(4), 0);
}

// The plug is drawn for the protocol chosen, and only while the plug is the loop.
TEST_F(PortTestWindowFixture, DrawsThePlugForTheProtocolWhenThePlugIsChosen) {
    AddPort(115200, 115200);
    Choose("Communication Protocol", "RS-485");
    TPortTestForm* window = OpenTest();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->InternalButton->isChecked());
    EXPECT_FALSE(window->PlugDrawing->isVisible());
    // Alt+P chooses the plug, as its caption says.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->InternalButton->setFocus();
    QTest::keyClick(window->InternalButton, Qt::Key_P, Qt::AltModifier);
    // A mnemonic presses its button as a click the eye can follow, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->PlugButton->isChecked(); }));
    EXPECT_TRUE(window->PlugDrawing->isVisible());
    EXPECT_EQ(window->PlugDrawing->Protocol(), QStringLiteral("RS-485"));
    EXPECT_EQ(window->PlugDrawing->accessibleName(), QStringLiteral("Loopback plug for RS-485"));
    EXPECT_TRUE(window->PlugLabel->text().contains(QStringLiteral("TX+ to RX+ (Data+)")));
    // And the arrow keys go back to the UART's own loopback.
    QTest::keyClick(window->PlugButton, Qt::Key_Up);
    EXPECT_TRUE(window->InternalButton->isChecked());
    EXPECT_FALSE(window->PlugDrawing->isVisible());
    QTest::keyClick(window->InternalButton, Qt::Key_Down);
    if (const QByteArray folder = qgetenv("SETTINGS_SCREENSHOT_DIR"); !folder.isEmpty())
        window->grab().save(
            QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("port-test-plug.png")));
}

TEST(PlugDrawing, DrawsAWireFromEachTransmitPinToItsReceivePin) {
    for (const char* protocol : {"RS-422", "RS-485"}) {
        SCOPED_TRACE(protocol);
        TPlugDrawing drawing;
        drawing.SetProtocol(QString::fromLatin1(protocol));
        drawing.resize(drawing.sizeHint());
        const QImage image = drawing.grab().toImage();
        const QColor wire = QColor::fromRgb(TPlugDrawing::WireColor);
        const auto isWire = [&](QPoint point) {
            const QColor seen = image.pixelColor(point);
            return std::abs(seen.red() - wire.red()) < 40 && std::abs(seen.green() - wire.green()) < 40 &&
                   std::abs(seen.blue() - wire.blue()) < 40;
        };
        for (const auto& [from, to] : TPlugDrawing::Wires(QString::fromLatin1(protocol))) {
            // Each wire leaves its transmit pin and reaches its receive pin.
            EXPECT_TRUE(isWire(drawing.PinCenter(from) + QPoint(15, 0))) << from.toStdString();
            EXPECT_TRUE(isWire(drawing.PinCenter(to) + QPoint(15, 0))) << to.toStdString();
        }
        // Between the rows, left of the wires' bends, lies no wire.
        EXPECT_FALSE(isWire(drawing.PinCenter(QStringLiteral("TX+")) + QPoint(15, 13)));
    }
}

} // namespace
