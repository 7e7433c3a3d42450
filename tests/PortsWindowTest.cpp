// The Serial Ports window in the port testbed: what it lists, how it
// follows the clock setting, and Apply and Keep after restart through the
// tests' copy of the privileged helper, run directly in place of pkexec.
#include "PortTestbed.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "platform/TMenuItem.h"
#include "ports/PortCommands.h"
#include "ports/PortVerdict.h"
#include "ports/PortsCommands.h"
#include "ports/PortsText.h"
#include "ports/TBaudBaseLauncher.h"
#include "ports/TPortsForm.h"
#include "sheet/SheetOptions.h"
#include "template/TMainForm.h"

#include <QAccessible>
#include <QClipboard>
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

// Messages name the strings, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString ClockCaption = QStringLiteral("Clock Rate");

// The rule files the tests' helper writes; cleared before and after a test
// that keeps a rule.
void ClearRules() {
    // Whatever another suite of the helper left there goes too.
    QDir rules(QStringLiteral(BAUD_HELPER_TEST_RULES_DIR));
    // removeRecursively also succeeds when the folder does not exist, so the first run needs no
    // special case. A failed assertion leaves this function only, not the calling test.
    ASSERT_TRUE(rules.removeRecursively());
    ASSERT_TRUE(rules.mkpath(QStringLiteral(".")));
}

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

// Holds what the window tests share: the helper run directly, message boxes that are recorded
// instead of shown, and ways to work the form as a user does. The handler and the launcher are set
// through static functions and outlast a test, so TearDown has to undo both; the handler also
// points to this fixture.
class PortsWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PortsCommands::Install(form);
        TBaudBaseLauncher::Override({QStringLiteral(BAUD_HELPER), {}});
        // The handler answers OK at once, so no test hangs on a box that nobody closes, and the
        // texts can be checked afterwards.
        TApplication::SetMessageBoxHandler([this](const TMessageBoxRequest& request) {
            messages << request.Text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override {
        TApplication::SetMessageBoxHandler(nullptr);
        TBaudBaseLauncher::Override({});
    }

    // Opens the window through the File menu, as a user does.
    TPortsForm* Open() {
        for (TMenuItem* item : form.MainMenu1->Items().front()->Items())
            if (item->Caption() == QLatin1String("Serial P&orts..."))
                item->Action()->trigger();
        // The window is found as a child of the main form; waiting for exposure lets the event
        // loop bring it on screen before a test looks at it.
        auto* window = form.findChild<TPortsForm*>();
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        return window;
    }

    void ChooseClock(const char* setting) {
        // An empty string is success; any text that Choose returns fails the assertion and is
        // printed.
        ASSERT_EQ(SheetOptions::Choose(form, ClockCaption, QString::fromLatin1(setting)), QString());
    }

    // A click on the jumper drawing of the clock panel, as the mouse makes it.
    void ClickClockJumper() {
        QTest::mouseClick(form.ClockPanel, Qt::LeftButton, {}, form.ClockJumper->BoundsRect().center());
    }

    static QString Cell(const TPortsForm* window, int row, int column) {
        // item gives null for a row or column that is not there; the text in brackets turns that
        // into a readable mismatch.
        const QTableWidgetItem* item = window->PortTable->item(row, column);
        return item ? item->text() : QStringLiteral("(no cell)");
    }

    // Presses the button as the keyboard does and waits until the helper's
    // runs are over.
    void Press(TPortsForm* window, TButton* button) {
        ASSERT_TRUE(button->isEnabled());
        button->Click();
        // qWaitFor keeps the event loop running while the helper works, so the window can go on
        // handling events; thirty seconds is the limit.
        ASSERT_TRUE(QTest::qWaitFor([window] { return !window->Applying(); }, 30000));
    }

    // Members are built in this order and destroyed in reverse: the testbed exists before the form
    // and outlives it.
    TPortTestbed testbed;
    TMainForm form;
    QStringList messages;
};

TEST_F(PortsWindowFixture, ListsBothCardPortsWithSlotIdsDriverUartAndBaudBaseButNotTheBoardsOwn) {
    testbed.AddStandardCard();
    TPortsForm* window = Open();
    ASSERT_EQ(window->PortTable->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(window, row, TPortsForm::colDevice), QStringLiteral("/dev/ttyS%1").arg(4 + row));
        EXPECT_EQ(Cell(window, row, TPortsForm::colSlot), QStringLiteral("0000:03:00.0"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colIds), QStringLiteral("5a17:0c42"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colDriver), QStringLiteral("serial"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colUart), QStringLiteral("16550A"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colLinux), QStringLiteral("115,200"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colNeeded), QStringLiteral("115,200"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colVerdict), QStringLiteral("Matches"));
    }
    EXPECT_TRUE(window->ClockLabel->text().contains(QStringLiteral("1X")))
        << window->ClockLabel->text().toStdString();
}

TEST_F(PortsWindowFixture, FollowsTheClockBoxAndTheJumperWhileOpen) {
    testbed.AddStandardCard();
    TPortsForm* window = Open();
    ChooseClock("4X");
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Cell(window, row, TPortsForm::colNeeded), QStringLiteral("460,800"));
        // Linux divides its baud base by the wanted rate: 115200 / 9600 = 12. With the card at 4X
        // the clock gives 460800 / 12 = 38400, four times the 9600 asked for.
        EXPECT_EQ(Cell(window, row, TPortsForm::colVerdict),
                  QStringLiteral("Differs: Linux would run every baud rate four times too fast."));
    }
    EXPECT_TRUE(window->ClockLabel->text().contains(QStringLiteral("460,800")));
    EXPECT_TRUE(window->DetailsMemo->toPlainText().contains(QStringLiteral("/dev/ttyS5: Linux would run")));
    // The jumper drawing, clicked, moves the box back to 1X.
    ClickClockJumper();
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
    highlight->MenuItemClick(highlight);
    ASSERT_TRUE(highlight->Popup() && QTest::qWaitForWindowExposed(highlight->Popup()));
    TPortsForm* window = Open();
    // A combo box that is not editable has no line edit, so this also proves that typing is
    // possible before the keys are sent.
    ASSERT_NE(form.ClockBox->lineEdit(), nullptr);
    form.ClockBox->lineEdit()->selectAll();
    // The text is selected first, so the keys replace it; 8X names no item, and without a chosen
    // clock there is no baud base to set.
    QTest::keyClicks(form.ClockBox->lineEdit(), QStringLiteral("8X"));
    EXPECT_EQ(window->ClockLabel->text(), PortVerdict::NoClockChosen(ClockCaption));
    EXPECT_EQ(Cell(window, 0, TPortsForm::colVerdict), QStringLiteral("No clock setting chosen"));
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
    // The clock is set before the window opens here, so the window has to take up a setting
    // already made, not only a later change.
    ChooseClock("4X");
    TPortsForm* window = Open();
    Press(window, window->ApplyButton);
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(testbed.BaudBase(4), 460800);
    EXPECT_EQ(testbed.BaudBase(5), 460800);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Cell(window, row, TPortsForm::colLinux), QStringLiteral("460,800"));
        EXPECT_EQ(Cell(window, row, TPortsForm::colVerdict), QStringLiteral("Matches"));
    }
    // Looks for this slot and not for an empty folder, because the test does not clear the folder
    // first.
    EXPECT_EQ(RulesText().count(QStringLiteral("0000:03:00.0")), 0) << "Apply keeps no rule";
}

TEST_F(PortsWindowFixture, KeepAfterRestartSetsThePortsAndWritesTheRuleForTheSlot) {
    ClearRules();
    testbed.AddStandardCard();
    ChooseClock("4X");
    TPortsForm* window = Open();
    Press(window, window->KeepButton);
    // The text is kept in a local so the folder can be cleared before the checks, leaving no rule
    // behind whatever they find.
    const QString rules = RulesText();
    ClearRules();
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(testbed.BaudBase(4), 460800);
    EXPECT_EQ(testbed.BaudBase(5), 460800);
    // In a udev rule KERNELS matches the name of the device or of one of its parents, so the PCI
    // slot ties the rule to the card's place and not to a ttyS number.
    EXPECT_TRUE(rules.contains(QStringLiteral("KERNELS==\"0000:03:00.0\""))) << rules.toStdString();
    EXPECT_TRUE(rules.contains(QStringLiteral("460800"))) << rules.toStdString();
}

struct TFailureCase {
    const char* Name;
    std::function<void(TPortTestbed&)> Break;
    TBaudBaseLauncher Launcher; // the tests' helper when empty
    const char* Reason;         // a part of the message
};

void PrintTo(const TFailureCase& c, std::ostream* out) {
    *out << c.Name;
}

// Adds the parameter to the existing fixture; TestWithParam would bring in a second testing::Test
// base.
class PortsWindowFailure : public PortsWindowFixture, public ::testing::WithParamInterface<TFailureCase> {};

// The first port fails: one message names it and the reason, and the second
// port is never touched.
TEST_P(PortsWindowFailure, FirstFailureGivesOneMessageNamingThePortAndChangesNothingElse) {
    const TFailureCase& c = GetParam();
    testbed.AddStandardCard();
    ChooseClock("4X");
    TPortsForm* window = Open();
    // The damage comes after the window has listed the ports. Before that, a removed ttyS4 would
    // not be in the list and Apply would have no failure to report for it.
    c.Break(testbed);
    if (!c.Launcher.Program.isEmpty())
        TBaudBaseLauncher::Override(c.Launcher);
    Press(window, window->ApplyButton);
    // Has to stop here on another count, since the next lines read messages[0]; two messages would
    // mean that a second failure was reported as well.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("/dev/ttyS4"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.Reason))) << messages[0].toStdString();
    // The baud base alone could not tell an untouched port from one whose request failed, so the
    // number of set requests is checked too.
    EXPECT_EQ(testbed.SetRequests(5), 0);
    EXPECT_EQ(testbed.BaudBase(5), 115200);
    EXPECT_TRUE(window->ApplyButton->isEnabled()) << "the window takes a new try";
}

// pkexec ends with 126 when the user dismisses the dialog and with 127 when authorization is not
// given; a shell plays both parts. The last sh becomes $0, so arguments added after it are mere
// positional parameters that the command ignores. The other two cases expect the system's own
// texts for ENOENT and EINVAL.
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
    // Drops the launcher set in SetUp; PATH then points to an empty folder, so no pkexec can be
    // found through it.
    TBaudBaseLauncher::Override({});
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    ChooseClock("4X");
    TPortsForm* window = Open();
    const QString details = window->DetailsMemo->toPlainText();
    // Read while PATH is still the empty folder; PATH is put back before the first check, so a
    // failing check cannot leave it changed.
    const bool canApply = window->ApplyButton->isEnabled();
    window->CopyButton->Click();
    qputenv("PATH", path);
    const QString rule = PortCommands::UdevRule(QStringLiteral("0000:03:00.0"), 460800);
    EXPECT_TRUE(details.contains(QStringLiteral("setserial /dev/ttyS4 baud_base 460800")))
        << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("setserial /dev/ttyS5 baud_base 460800")));
    EXPECT_TRUE(details.contains(rule));
    EXPECT_FALSE(details.contains(QStringLiteral("Apply does it"))) << details.toStdString();
    EXPECT_FALSE(canApply);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("/dev/ttyS4\t0000:03:00.0\t5a17:0c42")));
    EXPECT_TRUE(copied.contains(QStringLiteral("setserial /dev/ttyS5 baud_base 460800")));
    EXPECT_TRUE(copied.contains(rule));
}

// The widgets the Tab key visits, in order, starting at first.
QList<QWidget*> TabChain(QWidget* first) {
    // Follows Qt's focus ring, which is circular, from first until it comes back there; the limit
    // of 20 ends the walk after that many collected widgets.
    QList<QWidget*> chain;
    QWidget* widget = first;
    do {
        // The ring also holds widgets that Tab passes over, such as labels and hidden or disabled
        // ones, so each is tested before it counts.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(first->window()) &&
            widget->isEnabled() && widget->window() == first->window())
            chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget != first && chain.size() < 20);
    return chain;
}

TEST_F(PortsWindowFixture, ScreenReadersHearTheTableAndEachVerdictAndTheKeyboardReachesEverything) {
    testbed.AddStandardCard();
    ChooseClock("4X");
    TPortsForm* window = Open();
    EXPECT_FALSE(window->PortTable->accessibleName().isEmpty());
    EXPECT_FALSE(window->DetailsMemo->accessibleName().isEmpty());
    EXPECT_EQ(window->accessibleDescription(), window->ClockLabel->text());
    const QTableWidgetItem* verdict = window->PortTable->item(1, TPortsForm::colVerdict);
    // The spoken text puts the device before the verdict, because the words of the cell alone do
    // not tell which port they are about.
    EXPECT_EQ(verdict->data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("/dev/ttyS5: Differs: Linux would run every baud rate four times too fast."));
    // What the accessibility bridge hands a screen reader for that cell.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(window->PortTable);
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->text(QAccessible::Name), window->PortTable->accessibleName());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, TPortsForm::colVerdict);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), verdict->data(Qt::AccessibleTextRole).toString());
    // Apply and Keep are in the list only if 4X leaves them enabled, as TabChain passes over
    // disabled widgets.
    EXPECT_EQ(TabChain(window->PortTable),
              (QList<QWidget*>{window->PortTable, window->DetailsMemo, window->ApplyButton,
                               window->KeepButton, window->CopyButton, window->TestButton,
                               window->CloseButton}));
    EXPECT_TRUE(window->ApplyButton->Default());
    EXPECT_TRUE(window->CloseButton->Cancel());
    window->activateWindow();
    // focusWidget is null while no window of the application is active, so the key press below has
    // to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->PortTable->setFocus();
    // Sent to the widget with the focus, not to the window, so Escape has to work from inside the
    // table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }));
}

} // namespace
