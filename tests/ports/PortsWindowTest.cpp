// The Serial Ports window in the port testbed: what it lists, how it
// follows the clock setting, and Apply and Keep after restart through the
// tests' copy of the privileged helper, run directly in place of pkexec.
#include "PdfFile.h"
#include "PortLayouts.h"
#include "PortTestbed.h"
#include "PortsWindowOpening.h"
#include "RootOnlyFolders.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "TabChain.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "ports/ByHandCommands.h"
#include "ports/PortVerdict.h"
#include "ports/PortsText.h"
#include "ports/TBaudBaseLauncher.h"
#include "ports/TCardChoice.h"
#include "ports/TPortsForm.h"
#include "program/SerialPortsCommand.h"
#include "settings/CardOptions.h"
#include "sheet/SheetFile.h"
#include "sheet/TSettingsSheet.h"
#include "sheet/TSheetLayout.h"
#include "template/TMainForm.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>

// Messages name the strings, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The caption by which the clock setting is looked up on the form; the window's message for a
// missing setting quotes it too.
const QString ClockCaption = QStringLiteral("Clock Rate");

// The rule files the tests' helper writes; cleared before and after a test
// that keeps a rule.
void ClearRules() {
    // Whatever another suite of the helper left there goes too.
    QDir rules(QStringLiteral(BAUD_HELPER_TEST_RULES_DIR));
    // A folder that does not exist counts as removed. A failed ASSERT in here returns from this
    // function alone, and the calling test goes on, marked as failed.
    ASSERT_TRUE(rules.removeRecursively());
    ASSERT_TRUE(rules.mkpath(QStringLiteral(".")));
}

// Tests that let the helper keep a rule need a build tree that root alone
// may change; elsewhere they are skipped with the reason.
#define SKIP_UNLESS_THE_HELPER_CAN_KEEP_RULES()                                                              \
    if (const QString why = RootOnlyFolders::WhyTheHelperCannotKeepRules(); !why.isEmpty())                  \
    GTEST_SKIP() << why.toStdString()

// Joins all rule files into one text, so that a test need not know what the helper names them. No
// files give an empty text.
QString RulesText() {
    QString text;
    const QDir rules(QStringLiteral(BAUD_HELPER_TEST_RULES_DIR));
    for (const QString& name : rules.entryList({QStringLiteral("*.rules")}, QDir::Files)) {
        QFile file(rules.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// Each test gets its own testbed and main form, but the card choice, the launcher and the message
// box handler belong to the whole process. They are therefore set before and put back after every
// test.
class PortsWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty choice: without it, a card chosen in an earlier test would enable the buttons
        // here.
        TCardChoice::Remember({});
        SerialPortsCommand::Install(form);
        // The helper is started directly, with no arguments ahead of the request.
        TBaudBaseLauncher::Override({QStringLiteral(BAUD_HELPER), {}});
        // The text is written down and OK is returned at once, so no box waits for a user. Tests
        // that expect no message compare the list with an empty one.
        TApplication::SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
            messages << request.Text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it must go before the fixture does.
        TApplication::SetMessageBoxHandler(nullptr);
        TBaudBaseLauncher::Override({});
        TCardChoice::Remember({});
    }

    // Opens the window through the File menu, as a user does.
    TPortsForm* Open() { return PortsWindowOpening::FromTheFileMenu(form); }

    // Chooses the device at slot as the card with the keyboard, as a user does.
    static void ChooseCard(TPortsForm* window,
                           const QString& slot = QString::fromLatin1(TPortTestbed::CardSlot)) {
        // The ASSERTs in this helper leave the helper only, not the test that called it.
        QComboBox* box = window->CardBox;
        ASSERT_TRUE(box->isEnabled());
        ASSERT_GE(box->findData(slot), 0) << slot.toStdString();
        // The loop below only moves down, so a choice below the wanted one first goes to the top.
        // With nothing chosen the index is -1, which is less than any item's, and the first Down
        // picks item 0.
        if (box->currentIndex() > box->findData(slot))
            QTest::keyClick(box, Qt::Key_Home);
        // The bound ends the loop when the slot cannot be reached, and the check after it then
        // reports the failure instead of the test hanging.
        for (int step = 0; step <= box->count() && box->currentData().toString() != slot; ++step)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentData().toString(), slot);
        // The box and the window's own idea of the card are checked separately, as the buttons
        // depend on the latter.
        ASSERT_EQ(window->Choice().ChosenSlot(), slot);
    }

    void ChooseClock(const char* setting) {
        // An empty text means that the setting was made. Anything else returned appears in the
        // failure message.
        ASSERT_EQ(CardOptions::Choose(form, ClockCaption, QString::fromLatin1(setting)), QString());
    }

    // A click on the jumper drawing of the clock panel, as the mouse makes it.
    void ClickClockJumper() {
        // The jumper is drawn on the panel and gets its clicks from there, so the mouse event goes
        // to the panel at the middle of the jumper's rectangle.
        QTest::mouseClick(form.ClockPanel, Qt::LeftButton, {}, form.ClockJumper->BoundsRect().center());
    }

    static QString Cell(const TPortsForm* window, int row, int column) {
        // A cell without an item gives a text that matches no expected value, so the comparison
        // fails instead of a null pointer being followed.
        const QTableWidgetItem* item = window->PortTable->item(row, column);
        return item ? item->text() : QStringLiteral("(no cell)");
    }

    // Presses the button as the keyboard does and waits until the helper's
    // runs are over.
    void Press(TPortsForm* window, TButton* button) {
        // Click on a disabled button would prove nothing about the helper, so the state is checked
        // first.
        ASSERT_TRUE(button->isEnabled());
        button->Click();
        // The helper runs while the event loop turns, so the results are not there when Click
        // returns. The wait keeps handling events until the window is no longer applying, for at
        // most 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor([window] { return !window->Applying(); }, 30000));
    }

    // Members are destroyed in reverse order, so the testbed outlives the form and its windows,
    // which read ports from it.
    TPortTestbed testbed;
    TMainForm form;
    QStringList messages;
};

TEST_F(PortsWindowFixture, ListsBothCardPortsWithSlotIdsDriverUartAndBaudBaseButNotTheBoardsOwn) {
    testbed.AddStandardCard();
    TPortsForm* window = Open();
    // Two rows, although the testbed also has the board's ttyS0: a port without a PCI parent is
    // not listed.
    ASSERT_EQ(window->PortTable->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(window, row, TPortsForm::colDevice), QStringLiteral("/dev/ttyS%1").arg(4 + row));
        EXPECT_EQ(Cell(window, row, TPortsForm::colSlot), QStringLiteral("0000:03:00.0"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colIds), QStringLiteral("5a17:0c42"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colDriver), QStringLiteral("serial"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colUart), QStringLiteral("16550A"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colLinux), QStringLiteral("115,200"));
        // At 1X the card needs 115,200, which is what Linux uses already, so the verdict is a
        // match.
        EXPECT_EQ(Cell(window, row, TPortsForm::colNeeded), QStringLiteral("115,200"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colVerdict), QStringLiteral("Matches"));
    }
    EXPECT_TRUE(window->ClockLabel->text().contains(QStringLiteral("1X")))
        << window->ClockLabel->text().toStdString();
}

TEST_F(PortsWindowFixture, FollowsTheClockBoxAndTheJumperWhileOpen) {
    testbed.AddStandardCard();
    TPortsForm* window = Open();
    // The window is already open here, so the rows have to change without being opened again.
    // 460,800 / 115,200 = 4 gives the "four times" in the verdict.
    ChooseClock("4X");
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Cell(window, row, TPortsForm::colNeeded), QStringLiteral("460,800"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colVerdict),
                  QStringLiteral("Differs: Linux would run every baud rate four times too fast."));
    }
    EXPECT_TRUE(window->ClockLabel->text().contains(QStringLiteral("460,800")));
    EXPECT_TRUE(window->DetailsMemo->toPlainText().contains(QStringLiteral("/dev/ttyS5: Linux would run")));
    // The jumper drawing, clicked, moves the box back to 1X.
    ClickClockJumper();
    // Item 0 is 1X. The click goes through the drawing, so this shows that drawing, box and window
    // stay in step in both directions.
    ASSERT_EQ(form.ClockBox->ItemIndex(), 0);
    EXPECT_EQ(Cell(window, 0, TPortsForm::colVerdict), QStringLiteral("Matches"));
    EXPECT_EQ(Cell(window, 1, TPortsForm::colNeeded), QStringLiteral("115,200"));
    ChooseClock("4X");
    EXPECT_TRUE(Cell(window, 1, TPortsForm::colVerdict).startsWith(QStringLiteral("Differs")));
}

TEST_F(PortsWindowFixture, TextNamingNoClockItemSaysNoClockSettingIsChosen) {
    testbed.AddStandardCard();
    // The box takes typed text once its popup shows it.
    form.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* highlight = dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("ClockHighlight")));
    ASSERT_NE(highlight, nullptr);
    // Clicking the highlight opens the popup that holds the clock box. Typing has to wait until
    // that popup is exposed on the screen.
    highlight->MenuItemClick(highlight);
    ASSERT_TRUE(highlight->Popup() && QTest::qWaitForWindowExposed(highlight->Popup()));
    TPortsForm* window = Open();
    ChooseCard(window);
    // A combo box has a line edit only while it is editable, so this checks that typing is
    // possible at all.
    ASSERT_NE(form.ClockBox->lineEdit(), nullptr);
    form.ClockBox->lineEdit()->selectAll();
    // The old text is selected first, so the keys replace it. 8X is the name of no item.
    QTest::keyClicks(form.ClockBox->lineEdit(), QStringLiteral("8X"));
    EXPECT_EQ(window->ClockLabel->text(), PortVerdict::NoClockChosen(ClockCaption));
    EXPECT_EQ(Cell(window, 0, TPortsForm::colVerdict), QStringLiteral("No clock setting chosen"));
    // The card is chosen by now, so the missing clock setting alone keeps both buttons disabled.
    EXPECT_FALSE(window->ApplyButton->isEnabled());
    EXPECT_FALSE(window->KeepButton->isEnabled());
    // Typing an item's name chooses it again.
    form.ClockBox->lineEdit()->selectAll();
    QTest::keyClicks(form.ClockBox->lineEdit(), QStringLiteral("4X"));
    EXPECT_TRUE(Cell(window, 0, TPortsForm::colVerdict).startsWith(QStringLiteral("Differs")));
    EXPECT_TRUE(window->ApplyButton->isEnabled());
}

TEST_F(PortsWindowFixture, ApplySetsEveryPortThroughTheHelperAndThenShowsThemMatching) {
    testbed.AddStandardCard();
    // The clock is set before the window opens here, so the window has to read the current setting
    // and not just follow changes.
    ChooseClock("4X");
    TPortsForm* window = Open();
    ChooseCard(window);
    Press(window, window->ApplyButton);
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(testbed.BaudBase(4), 460800);
    EXPECT_EQ(testbed.BaudBase(5), 460800);
    for (int row = 0; row < 2; ++row) {
        // The table shows the new rate without the window being opened again: after the helper's
        // runs the ports are read anew.
        EXPECT_EQ(Cell(window, row, TPortsForm::colLinux), QStringLiteral("460,800"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colVerdict), QStringLiteral("Matches"));
    }
    EXPECT_EQ(RulesText().count(QStringLiteral("0000:03:00.0")), 0) << "Apply keeps no rule";
}

TEST_F(PortsWindowFixture, KeepAfterRestartSetsThePortsAndWritesTheRuleForTheSlot) {
    // The skip has to come before the folder is touched, as GTEST_SKIP returns from the test at
    // this point.
    SKIP_UNLESS_THE_HELPER_CAN_KEEP_RULES();
    ClearRules();
    testbed.AddStandardCard();
    ChooseClock("4X");
    TPortsForm* window = Open();
    ChooseCard(window);
    Press(window, window->KeepButton);
    // The text is read and the folder emptied before anything is checked, so a failed check leaves
    // no rule behind for the next test.
    const QString rules = RulesText();
    ClearRules();
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(testbed.BaudBase(4), 460800);
    EXPECT_EQ(testbed.BaudBase(5), 460800);
    EXPECT_TRUE(rules.contains(QStringLiteral("KERNELS==\"0000:03:00.0\""))) << rules.toStdString();
    EXPECT_TRUE(rules.contains(QStringLiteral("460800"))) << rules.toStdString();
}

// One way for the first port to fail. Break changes the testbed, Launcher replaces the helper; a
// case uses one of the two and leaves the other without effect.
struct TFailureCase {
    const char* Name;
    std::function<void(TPortTestbed&)> Break;
    TBaudBaseLauncher Launcher; // the tests' helper when empty
    const char* Reason;         // a part of the message
};

// Without this GoogleTest would print the bytes of the struct, as it holds a std::function.
void PrintTo(const TFailureCase& c, std::ostream* out) {
    *out << c.Name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class PortsWindowFailure : public PortsWindowFixture, public ::testing::WithParamInterface<TFailureCase> {};

// The first port fails: one message names it and the reason, and the second
// port is never touched.
TEST_P(PortsWindowFailure, FirstFailureGivesOneMessageNamingThePortAndChangesNothingElse) {
    const TFailureCase& c = GetParam();
    testbed.AddStandardCard();
    ChooseClock("4X");
    TPortsForm* window = Open();
    ChooseCard(window);
    // The break comes after the window has read the ports and the card is chosen, so the window
    // still offers the port and the failure happens in the helper's run.
    c.Break(testbed);
    if (!c.Launcher.Program.isEmpty())
        TBaudBaseLauncher::Override(c.Launcher);
    Press(window, window->ApplyButton);
    // This has to be an ASSERT, since messages[0] is read next.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("/dev/ttyS4"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.Reason))) << messages[0].toStdString();
    // Not even a request reached the second port: the run stops at the first failure instead of
    // going through the remaining ports.
    EXPECT_EQ(testbed.SetRequests(5), 0);
    EXPECT_EQ(testbed.BaudBase(5), 115200);
    EXPECT_TRUE(window->ApplyButton->isEnabled()) << "the window takes a new try";
}

// The first two cases break the port and expect the system's text for ENOENT and EINVAL. The other
// two replace the helper with a shell that exits with 126 or 127, pkexec's codes for a dismissed
// dialog and for missing authorization. The last "sh" becomes $0, so the request's arguments
// follow as $1 onward and change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortsWindowFailure,
    ::testing::Values(
        TFailureCase{
            "PortRemoved", [](TPortTestbed& t) { t.RemovePort(4); }, {}, "No such file or directory"},
        TFailureCase{
            "KernelRefuses", [](TPortTestbed& t) { t.RefuseSet(4, EINVAL); }, {}, "Invalid argument"},
        TFailureCase{"AuthenticationDismissed",
                     [](TPortTestbed&) {},
                     {QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("exit 126"), QStringLiteral("sh")}},
                     "administrator rights were not given"},
        TFailureCase{"NotAuthorized",
                     [](TPortTestbed&) {},
                     {QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("exit 127"), QStringLiteral("sh")}},
                     "administrator rights were not given"}),
    [](const ::testing::TestParamInfo<TFailureCase>& info) { return std::string(info.param.Name); });

TEST_F(PortsWindowFixture, NoPciPortSaysSoInOneSentence) {
    // A platform port has no PCI device above it, so the window has no candidate for the card.
    testbed.AddPlatformPort();
    TPortsForm* window = Open();
    EXPECT_EQ(window->ClockLabel->text(), PortsText::NoneFound({}));
    EXPECT_EQ(window->PortTable->rowCount(), 0);
    EXPECT_FALSE(window->PortTable->isVisible());
    EXPECT_FALSE(window->ApplyButton->isEnabled());
    EXPECT_FALSE(window->CopyButton->isEnabled());
}

TEST_F(PortsWindowFixture, WithoutPkexecShowsTheCommandsToTypeAndCopyCopiesThem) {
    testbed.AddStandardCard();
    // Takes away the tests' helper, so the window falls back to its normal launcher. With PATH
    // pointing to an empty folder, that launcher finds no pkexec.
    TBaudBaseLauncher::Override({});
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    ChooseClock("4X");
    TPortsForm* window = Open();
    ChooseCard(window);
    // What is to be checked is stored while PATH is changed, and PATH is put back before the first
    // check in this test. ASSERTs that fail in ChooseClock or ChooseCard return only from those,
    // so the restoring line is still reached.
    const QString details = window->DetailsMemo->toPlainText();
    const bool canApply = window->ApplyButton->isEnabled();
    window->CopyButton->Click();
    qputenv("PATH", path);
    // The IDs are given without 0x, as the table shows them. The expected rule comes from the
    // program's own function, so this test checks that the rule is shown and copied, not how it is
    // worded.
    TCardPort card;
    card.Slot = QStringLiteral("0000:03:00.0");
    card.VendorId = QStringLiteral("5a17");
    card.DeviceId = QStringLiteral("0c42");
    const QString rule = ByHandCommands::UdevRule(card, 460800);
    EXPECT_TRUE(details.contains(QStringLiteral("setserial /dev/ttyS4 baud_base 460800")))
        << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("setserial /dev/ttyS5 baud_base 460800")));
    EXPECT_TRUE(details.contains(rule));
    EXPECT_FALSE(details.contains(QStringLiteral("Apply does it"))) << details.toStdString();
    EXPECT_FALSE(canApply);
    const QString copied = QGuiApplication::clipboard()->text();
    // Columns are separated by tabs in the copy, so the table can be pasted into a spreadsheet.
    EXPECT_TRUE(copied.contains(QStringLiteral("/dev/ttyS4\t0000:03:00.0\t5a17:0c42")));
    EXPECT_TRUE(copied.contains(QStringLiteral("setserial /dev/ttyS5 baud_base 460800")));
    EXPECT_TRUE(copied.contains(rule));
}

TEST_F(PortsWindowFixture, ScreenReadersHearTheTableAndEachVerdictAndTheKeyboardReachesEverything) {
    testbed.AddStandardCard();
    ChooseClock("4X");
    TPortsForm* window = Open();
    ChooseCard(window);
    EXPECT_FALSE(window->PortTable->accessibleName().isEmpty());
    EXPECT_FALSE(window->DetailsMemo->accessibleName().isEmpty());
    EXPECT_EQ(window->accessibleDescription(), window->ClockLabel->text());
    const QTableWidgetItem* verdict = window->PortTable->item(1, TPortsForm::colVerdict);
    // The spoken text begins with the port's name, which the visible cell leaves out: someone who
    // hears one cell alone would not know which row it is in.
    EXPECT_EQ(verdict->data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("/dev/ttyS5: Differs: Linux would run every baud rate four times too fast."));
    // What the accessibility bridge hands a screen reader for that cell.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->PortTable);
    // Both are needed: the table's interface for its name, and its tableInterface for reaching a
    // single cell.
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->text(QAccessible::Name), window->PortTable->accessibleName());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, TPortsForm::colVerdict);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), verdict->data(Qt::AccessibleTextRole).toString());
    // The order of the list is the order in which Tab moves, starting from the card box. A new
    // control in the window has to be added here at its place.
    EXPECT_EQ(
        TabChain(window->CardBox),
        (QList<QWidget*>{window->CardBox, window->PortTable, window->DetailsMemo, window->ApplyButton,
                         window->KeepButton, window->ForgetButton, window->CopyButton, window->CloseButton}));
    // Screen readers on Linux name a combo box by its label.
    EXPECT_EQ(window->CardLabel->buddy(), window->CardBox);
    // Enter presses the default button and Escape the cancel button.
    EXPECT_TRUE(window->ApplyButton->Default());
    EXPECT_TRUE(window->CloseButton->Cancel());
    window->activateWindow();
    // Keyboard focus is given to a widget only in the active window, so the test waits for that
    // before it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->PortTable->setFocus();
    // The key goes to whatever has the focus, here the table, and not to the Close button itself.
    // The window must close although the table gets the key first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));
}

// The device nodes the table lists, top to bottom.
QStringList ListedNodes(const TPortsForm* window) {
    // The order is kept, so comparing with a list also checks how the rows are sorted. The device
    // column has to have an item in every row.
    QStringList nodes;
    for (int row = 0; row < window->PortTable->rowCount(); ++row)
        nodes << window->PortTable->item(row, TPortsForm::colDevice)->text();
    return nodes;
}

TEST_F(PortsWindowFixture, NothingIsWrittenUntilTheUserChoosesTheCard) {
    testbed.AddStandardCard();
    ChooseClock("4X");
    TPortsForm* window = Open();
    // A build that names no IDs cannot tell the card from another PCI serial device.
    ASSERT_EQ(window->CardBox->count(), 1);
    // Even a single candidate is not chosen by itself; -1 means that nothing is selected.
    EXPECT_EQ(window->CardBox->currentIndex(), -1);
    EXPECT_EQ(
        window->CardBox->itemText(0),
        QStringLiteral("0000:03:00.0, 5a17:0c42: Serial card maker Two-port serial card (serial, 2 ports)"));
    // Before a choice the ports are listed all the same, so the user can see what there is to
    // choose from.
    EXPECT_EQ(ListedNodes(window), (QStringList{QStringLiteral("/dev/ttyS4"), QStringLiteral("/dev/ttyS5")}));
    EXPECT_FALSE(window->ApplyButton->isEnabled());
    EXPECT_FALSE(window->KeepButton->isEnabled());
    EXPECT_FALSE(window->ForgetButton->isEnabled());
    EXPECT_TRUE(
        window->DetailsMemo->toPlainText().startsWith(QStringLiteral("Choose which device is the card")))
        << window->DetailsMemo->toPlainText().toStdString();
    ChooseCard(window);
    EXPECT_TRUE(window->ApplyButton->isEnabled());
    EXPECT_TRUE(window->KeepButton->isEnabled());
    EXPECT_TRUE(window->ForgetButton->isEnabled());
    EXPECT_FALSE(window->DetailsMemo->toPlainText().contains(QStringLiteral("Choose which device")));
    // The choice holds for the session: the window opened again keeps it.
    window->close();
    SerialPortsCommand::ShowPorts(form);
    EXPECT_EQ(window->CardBox->currentData().toString(), QString::fromLatin1(TPortTestbed::CardSlot));
    EXPECT_TRUE(window->ApplyButton->isEnabled());
}

// Button is a pointer to a member, since the window it belongs to does not exist yet when the
// cases are set up. Requests holds one line for each run of the helper, in order.
struct TRequestCase {
    const char* Name;
    TButton* TPortsForm::*Button;
    QStringList Requests;
};

void PrintTo(const TRequestCase& c, std::ostream* out) {
    *out << c.Name;
}

class PortsWindowRequests : public PortsWindowFixture, public ::testing::WithParamInterface<TRequestCase> {};

// What the window hands the helper, as a stand-in that writes down its
// arguments sees it: each request names the card's slot.
TEST_P(PortsWindowRequests, EachRequestNamesTheCardsSlot) {
    const TRequestCase& c = GetParam();
    testbed.AddStandardCard();
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("requests"));
    // The shell joins its arguments with spaces into one line and appends it, so several runs in a
    // row are all kept. arg() fills in %1 with the log's path and leaves %s to printf. The last
    // "sh" is $0 and stays out of the line, which then reads "now /dev/ttyS4 460800 0000:03:00.0".
    TBaudBaseLauncher::Override(
        {QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$*\" >> \"%1\"").arg(log),
          QStringLiteral("sh")}});
    ChooseClock("4X");
    TPortsForm* window = Open();
    ChooseCard(window);
    Press(window, window->*c.Button);
    QFile requests(log);
    ASSERT_TRUE(requests.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(requests.readAll()).split(u'\n', Qt::SkipEmptyParts), c.Requests);
    EXPECT_EQ(messages, QStringList());
}

// Apply and Keep run the helper once per port, in the order of the table. Forget runs it once for
// the slot, without a node or a baud base, so it needs no port to be present.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PortsWindowRequests,
    ::testing::Values(TRequestCase{"Apply",
                                   &TPortsForm::ApplyButton,
                                   {QStringLiteral("now /dev/ttyS4 460800 0000:03:00.0"),
                                    QStringLiteral("now /dev/ttyS5 460800 0000:03:00.0")}},
                      TRequestCase{"Keep",
                                   &TPortsForm::KeepButton,
                                   {QStringLiteral("keep /dev/ttyS4 460800 0000:03:00.0"),
                                    QStringLiteral("keep /dev/ttyS5 460800 0000:03:00.0")}},
                      TRequestCase{
                          "Forget", &TPortsForm::ForgetButton, {QStringLiteral("forget 0000:03:00.0")}}),
    [](const ::testing::TestParamInfo<TRequestCase>& info) { return std::string(info.param.Name); });

class PortsWindowLayouts : public PortsWindowFixture, public ::testing::WithParamInterface<TPortLayout> {};

// On each machine, Apply and Keep after restart reach the card's ports that
// have a UART and no other device: the handler hears of no other node.
TEST_P(PortsWindowLayouts, ApplyAndKeepTouchOnlyTheCardsPorts) {
    SKIP_UNLESS_THE_HELPER_CAN_KEEP_RULES();
    const TPortLayout& layout = GetParam();
    ClearRules();
    layout.Build(testbed);
    // The rates before the change are noted because devices start from different values; a port
    // that must stay alone is compared with its own.
    std::map<QString, int> before;
    for (const QString& node : layout.AllNodes)
        before[node] = testbed.BaudBase(node);
    ChooseClock("4X");
    TPortsForm* window = Open();
    // Candidates are the ports of all devices that may be the card. Once it is chosen, the list
    // shrinks to the card's own ports.
    EXPECT_EQ(ListedNodes(window), layout.CandidateNodes);
    EXPECT_FALSE(window->ApplyButton->isEnabled());
    ChooseCard(window);
    EXPECT_EQ(ListedNodes(window), layout.CardNodes);
    for (int row = 0; row < window->PortTable->rowCount(); ++row) {
        // A port without a UART stays in the list and is explained there, but it must not be set.
        if (!layout.SettableNodes.contains(layout.CardNodes[row])) {
            EXPECT_EQ(Cell(window, row, TPortsForm::colVerdict),
                      QStringLiteral("No UART found: nothing to set"));
        }
    }

    Press(window, window->ApplyButton);
    EXPECT_EQ(messages, QStringList());
    // Both sides are checked: settable ports have the new rate, and all others keep theirs without
    // having received a request. A refused or ignored request would leave the rate alone too, so
    // the count is needed.
    for (const QString& node : layout.AllNodes) {
        SCOPED_TRACE(node.toStdString());
        if (layout.SettableNodes.contains(node)) {
            EXPECT_EQ(testbed.BaudBase(node), 460800);
        } else {
            EXPECT_EQ(testbed.BaudBase(node), before[node]);
            EXPECT_EQ(testbed.SetRequests(node), 0);
        }
    }
    // This also covers reading: finding the ports and showing them must not ask a foreign device
    // for its settings either.
    for (const QString& node : testbed.NodesAsked())
        EXPECT_TRUE(layout.SettableNodes.contains(node)) << node.toStdString() << " was asked";

    // Keep follows Apply on the same window, so the ports already run at 460,800 and the rule has
    // to be written all the same.
    Press(window, window->KeepButton);
    const QString rules = RulesText();
    ClearRules();
    EXPECT_EQ(messages, QStringList());
    EXPECT_TRUE(rules.contains(QStringLiteral("KERNELS==\"0000:03:00.0\""))) << rules.toStdString();
    // One rule for the slot, however many ports the card has.
    EXPECT_EQ(rules.count(QStringLiteral("KERNELS==")), 1) << rules.toStdString();
    // Checked again because the list has grown by what Keep asked since the last look.
    for (const QString& node : testbed.NodesAsked())
        EXPECT_TRUE(layout.SettableNodes.contains(node)) << node.toStdString() << " was asked";
}

INSTANTIATE_TEST_SUITE_P(Machines, PortsWindowLayouts, ::testing::ValuesIn(PortLayouts::All()),
                         [](const ::testing::TestParamInfo<TPortLayout>& info) {
                             return std::string(info.param.Name);
                         });

// A card taken out leaves its rule behind; Forget takes it back through
// the slot chosen for it.
TEST_F(PortsWindowFixture, ForgetRemovesTheRuleAlsoWhenTheCardIsGone) {
    SKIP_UNLESS_THE_HELPER_CAN_KEEP_RULES();
    ClearRules();
    // The device's path is kept so that the card can be taken out later.
    const QString card = testbed.AddStandardCard();
    ChooseClock("4X");
    TPortsForm* window = Open();
    ChooseCard(window);
    Press(window, window->KeepButton);
    ASSERT_TRUE(RulesText().contains(QStringLiteral("KERNELS==\"0000:03:00.0\"")))
        << RulesText().toStdString();
    testbed.RemoveDevice(card);
    // The window is still open; showing it again makes it read the ports anew.
    SerialPortsCommand::ShowPorts(form);
    EXPECT_EQ(window->PortTable->rowCount(), 0);
    // The chosen slot stays in the box although no device is there. Without that entry there would
    // be nothing to tell Forget which rule to remove.
    EXPECT_EQ(window->CardBox->currentText(),
              QStringLiteral("0000:03:00.0: no device with serial ports there now"));
    EXPECT_FALSE(window->ApplyButton->isEnabled());
    // Press also asserts that Forget is enabled while Apply is not: removing a rule needs the slot
    // alone.
    Press(window, window->ForgetButton);
    const QString rules = RulesText();
    ClearRules();
    EXPECT_EQ(messages, QStringList());
    EXPECT_FALSE(rules.contains(QStringLiteral("0000:03:00.0"))) << rules.toStdString();
}

// Layout is the name under which PortLayouts knows the machine.
struct TSheetCase {
    const char* Name;
    const char* Layout;
    QLocale::Country Country; // whose paper: Letter for the United States, else A4
};

void PrintTo(const TSheetCase& c, std::ostream* out) {
    *out << c.Name;
}

class PortsSheet : public PortsWindowFixture, public ::testing::WithParamInterface<TSheetCase> {};

// The sheet names every port of the card, or as many as fit and one line
// that counts the rest; every word of it stays 10 mm inside the paper's
// edges, read back from the PDF with pdftotext -bbox.
TEST_P(PortsSheet, NamesEveryPortOrCountsTheRestInsideTheMargins) {
    const TSheetCase& c = GetParam();
    const TPortLayout layout = PortLayouts::Named(c.Layout);
    layout.Build(testbed);
    // The choice is made without a window, as the sheet takes it from the remembered card and not
    // from an open form.
    TCardChoice::Remember(QString::fromLatin1(TPortTestbed::CardSlot));
    ChooseClock("4X");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("card.pdf"));
    const QPageLayout page = TSheetLayout::PageLayout(QLocale(QLocale::English, c.Country));
    ASSERT_EQ(SheetFile::Write(TSettingsSheet::FromForm(form), path, page), QString());

    const QList<PdfFile::TWord> words = PdfFile::Words(path);
    const QSizeF paper = PdfFile::PageSize(path);
    // PDF lengths are in points, 72 to the inch: 10 / 25.4 * 72 is about 28.35. On A4, about 595 x
    // 842 points, the words have to lie within about 539 x 785.
    const double margin = 10 / 25.4 * 72;
    const QRectF inside(margin, margin, paper.width() - 2 * margin, paper.height() - 2 * margin);
    for (const PdfFile::TWord& word : words)
        EXPECT_TRUE(inside.contains(word.Box)) << word.Text.toStdString() << " at " << word.Box.top() << ", "
                                               << word.Box.left() << " of " << paper.height();
    // Line breaks and runs of spaces become single spaces, so a sentence that the page wraps can
    // still be found whole.
    const QString text = PdfFile::Text(path).simplified();
    // A port is named whole: on a line of its own with the command, or in
    // short in the columns, whose lead gives the command once.
    const auto namedWhole = [&text](const QString& node) {
        // arg() replaces both %1 in the long form with the node. The short form counts only if the
        // common command with ttySN is on the page as well, since the port's own entry does not
        // give it.
        return text.contains(
                   QStringLiteral("%1 (0000:03:00.0): Linux uses 115,200, differs. setserial %1 baud_base "
                                  "460800")
                       .arg(node)) ||
               (text.contains(QStringLiteral("%1: 115,200, differs").arg(node)) &&
                text.contains(QStringLiteral("setserial /dev/ttySN baud_base 460800")));
    };
    int named = 0;
    // true adds 1, so the sum is the number of ports found.
    for (const QString& node : layout.CardNodes)
        named += namedWhole(node);
    EXPECT_GT(named, 0) << text.toStdString();
    // If, say, 12 of 16 ports are named, the sheet has to say "... and 4 more ports of the card".
    // Ports that were dropped without being counted would fail here.
    if (named < layout.CardNodes.size()) {
        EXPECT_TRUE(text.contains(
            QStringLiteral("... and %1 more ports of the card").arg(layout.CardNodes.size() - named)))
            << text.toStdString();
    } else {
        // Cut short so that it matches both "more port" and "more ports".
        EXPECT_FALSE(text.contains(QStringLiteral("more port"))) << text.toStdString();
    }
    // The ports named are the first ones, in the kernel's order.
    for (int i = 0; i < named; ++i)
        EXPECT_TRUE(namedWhole(layout.CardNodes[i])) << layout.CardNodes[i].toStdString();
}

// Two-port layouts check the case where everything fits, sixteen ports the tight one. Both run on
// both papers because Letter is shorter than A4 and fits fewer lines.
INSTANTIATE_TEST_SUITE_P(
    Pages, PortsSheet,
    ::testing::Values(TSheetCase{"SixteenPortsOnA4", "SixteenPorts", QLocale::Germany},
                      TSheetCase{"SixteenPortsOnLetter", "SixteenPorts", QLocale::UnitedStates},
                      TSheetCase{"TwoPortsOnLetter", "CardBefore63", QLocale::UnitedStates},
                      TSheetCase{"TwoPortsOnA4", "CardBefore63", QLocale::Germany}),
    [](const ::testing::TestParamInfo<TSheetCase>& info) { return std::string(info.param.Name); });

// The sheet judges no port while several devices may be the card, and the
// card's alone once it is chosen.
TEST_F(PortsWindowFixture, SheetNamesTheChosenCardsPortsOnly) {
    PortLayouts::Named("SerialOverLan").Build(testbed);
    ChooseClock("4X");
    const TPortsSection unchosen = TSettingsSheet::FromForm(form).PortsSection();
    // No port is judged before the choice, since a verdict on another device's port would be
    // misleading. The lead gives the command with ttySN in place of a port.
    EXPECT_TRUE(unchosen.Ports.isEmpty()) << unchosen.Ports.join(u'\n').toStdString();
    ASSERT_FALSE(unchosen.Lead.isEmpty());
    EXPECT_TRUE(unchosen.Lead.front().startsWith(QStringLiteral("2 PCI devices have serial ports")))
        << unchosen.Lead.front().toStdString();
    EXPECT_TRUE(unchosen.Lead.join(u' ').contains(QStringLiteral("setserial /dev/ttySN baud_base 460800")));
    TPortsForm* window = Open();
    ChooseCard(window);
    // The sheet is built again, as the first section is a snapshot and does not follow the choice.
    const TPortsSection chosen = TSettingsSheet::FromForm(form).PortsSection();
    ASSERT_EQ(chosen.Ports.size(), 2) << chosen.Ports.join(u'\n').toStdString();
    EXPECT_TRUE(chosen.Ports[0].startsWith(QStringLiteral("/dev/ttyS4 (0000:03:00.0)")));
    EXPECT_TRUE(chosen.Ports[1].startsWith(QStringLiteral("/dev/ttyS5 (0000:03:00.0)")));
}

// The window tells of Debian's setserial boot configuration that would
// undo Keep after restart at the next start.
TEST_F(PortsWindowFixture, SetserialBootConfigurationThatUndoesTheRuleIsTold) {
    testbed.AddStandardCard();
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("autoserial.conf"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file names ttyS5 alone and sets it to 115200, which disagrees with 4X but agrees with
    // 1X. The checks below use both facts.
    file.write("###AUTOSAVE-ONCE###\n/dev/ttyS5 uart 16550A port 0xe008 irq 17 baud_base 115200\n");
    file.close();
    // The variable leads the program to this file instead of the system's. It holds for the whole
    // process, so it is removed again before the checks.
    qputenv("SETTINGS_SETSERIAL_CONFIG", config.toLocal8Bit());
    ChooseClock("4X");
    TPortsForm* window = Open();
    ChooseCard(window);
    const QString details = window->DetailsMemo->toPlainText();
    // The same window is used, so the warning has to disappear as the setting changes, not just be
    // absent when the window opens.
    ChooseClock("1X");
    const QString atOneX = window->DetailsMemo->toPlainText();
    qunsetenv("SETTINGS_SETSERIAL_CONFIG");
    EXPECT_TRUE(details.contains(
        QStringLiteral("Debian's setserial sets /dev/ttyS5 to a baud base of 115,200 at every "
                       "start (%1)")
            .arg(config)))
        << details.toStdString();
    EXPECT_FALSE(details.contains(QStringLiteral("sets /dev/ttyS4"))) << details.toStdString();
    EXPECT_FALSE(atOneX.contains(QStringLiteral("Debian's setserial"))) << "the file agrees with 1X";
}

// Also run at QT_SCALE_FACTOR=2 on a 1366x768 screen, where the window as
// laid out does not fit but its minimum size does.
TEST_F(PortsWindowFixture, OpensOverTheMainWindowBelowItsMenuBarAndInsideTheScreen) {
    testbed.AddStandardCard();
    // The main window has to be on the screen before its menu bar and frame have real positions to
    // compare with.
    form.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TPortsForm* window = Open();
    const QRect area = form.screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    // minimumSizeHint leaves out the title bar and borders, so the difference between the frame's
    // height and the window's is added. On a smaller screen the checks below could not be met.
    ASSERT_TRUE(window->minimumSizeHint().width() <= area.width() &&
                window->minimumSizeHint().height() + (frame.height() - window->height()) <= area.height())
        << "the minimum size fits this screen";
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height() << " on " << area.width() << "x" << area.height();
    EXPECT_GE(window->width(), window->minimumSizeHint().width());
    EXPECT_GE(window->height(), window->minimumSizeHint().height());
    // The whole window is there to use: the last button and the verdicts.
    const QRect close(window->CloseButton->mapToGlobal(QPoint()), window->CloseButton->size());
    // The frame being inside the screen is not enough: a layout squeezed below its minimum could
    // still push the last button out.
    EXPECT_TRUE(area.contains(close));
    const QWidget* menu = form.menuWidget();
    ASSERT_TRUE(menu && menu->isVisible());
    const int menuBottom = menu->mapToGlobal(QPoint(0, menu->height())).y();
    // Below the menu bar wherever the window's minimum size fits there.
    const int frameHeight = frame.height() - window->height();
    // QRect's bottom() is the last row inside, hence the + 1. With an area of rows 0 to 767 and a
    // menu bar ending at 30, there are 738 rows left below it.
    if (window->minimumSizeHint().height() + frameHeight <= area.bottom() + 1 - menuBottom) {
        EXPECT_GE(frame.top(), menuBottom) << "over the menu bar";
    } else {
        // When the room below the menu bar is too small, the window covers part of the bar but has
        // to sit on the lower edge of the screen, so it covers no more than needed.
        EXPECT_EQ(frame.bottom(), area.bottom()) << "as low as the screen lets it";
    }
    // One pixel is allowed because centres are whole numbers and a width may be odd.
    EXPECT_LE(std::abs(frame.center().x() - form.frameGeometry().center().x()), 1)
        << "centred across the main window";
}

} // namespace
