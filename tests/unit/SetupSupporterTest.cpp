/*
 * Tests the supporter that prepares the main window: it docks a header line, builds its windows
 * once from the idle event, and runs a timer that first shows the help window and then drives
 * calibration. In the fixture tests the header settings and the card callback are in place before
 * BuildWindows, since the header is read right after it. Timer behaviour is observed by counting
 * ticks of the supporter's message window. The last group creates a whole TMainForm and checks the
 * supporter found there, from its initial values to the help window on screen.
 */
#include "SupporterTestSupport.h"

#include "SetupCtrls/THelpForm.h"
#include "SetupCtrls/TTechForm.h"
#include "config/SettingsConfig.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "template/TMainForm.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>

// Runs where the stub driver library is found: it reports the cards in
// TALDRV_STUB_CARDS.

namespace {

// --- The header line -------------------------------------------------------

struct THeaderCase {
    const char* name;
    bool bSeries;
    bool useCardNameB;
    // With 0 the callback is assigned but there is no card to report, which is a different case
    // from -1: the first expects a header that starts with "No", the second the plain program
    // title.
    int cardsReported; // -1: OnGetCardString stays unassigned
    // Matters only where cardsReported is 0 or more, since otherwise no callback is assigned that
    // could return a string.
    bool cardStringsEmpty;
    const char* header;
};

// GoogleTest names a case by its name; its bytes include padding that is never set.
void PrintTo(const THeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderTextTest : public SupporterFixture, public ::testing::WithParamInterface<THeaderCase> {};

TEST_P(HeaderTextTest, ReadsOnTheDockedLabel) {
    const THeaderCase& row = GetParam();
    ShowHost();
    supporter->SetbSeries(row.bSeries);
    supporter->SetUseCardNameB(row.useCardNameB);
    // The clamp turns the marker -1 into 0 stub cards. The object is a named local, so it lives
    // through BuildWindows and the checks.
    const StubCards cards(std::max(0, row.cardsReported));
    // Assigned before BuildWindows, because the header text depends on the answers. In
    // OnlyEmptyCardStrings three cards are reported but each string is empty, and the header must
    // read as if no card were there.
    if (row.cardsReported >= 0)
        supporter->OnGetCardString = [&](TComponent*, int index) {
            return row.cardStringsEmpty ? QString() : QStringLiteral("Card %1").arg(index);
        };

    supporter->BuildWindows();

    TLabel* label = supporter->HeaderLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromLatin1(row.header));
    EXPECT_EQ(host.FindComponent(QStringLiteral("HeaderLabel")), label);
    EXPECT_EQ(label->parentWidget(), host.ClientArea());
    EXPECT_TRUE(label->isVisible());
    // Docked at the top means the full width of the client area at the label's own preferred
    // height.
    EXPECT_EQ(label->geometry(), QRect(0, 0, host.ClientArea()->width(), label->sizeHint().height()));
    // The alignment value also carries vertical flags; the mask leaves the horizontal part alone
    // to be compared.
    EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(label->font().pointSize(), 18);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// useCardNameB swaps PCI-VRX2T for PCI-VRX4P and bSeries adds the word Series. When no card is
// found the wording changes too: with bSeries it ends in "Series Card Found", without it just in
// "Found". So {true, true, 0 cards} gives "No PCI-VRX4P Series Card Found".
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderTextTest,
    ::testing::Values(
        THeaderCase{"SeriesNoCardList", true, false, -1, false, "PCI-VRX2T Series Settings Program"},
        THeaderCase{"NoSeriesNoCardList", false, false, -1, false, "PCI-VRX2T Settings Program"},
        THeaderCase{"CardNameBNoCardList", true, true, -1, false, "PCI-VRX4P Series Settings Program"},
        THeaderCase{"SeriesCardsFound", true, false, 2, false, "PCI-VRX2T Series Settings Program"},
        THeaderCase{"NoSeriesCardsFound", false, false, 2, false, "PCI-VRX2T Settings Program"},
        THeaderCase{"SeriesNoCard", true, false, 0, false, "No PCI-VRX2T Series Card Found"},
        THeaderCase{"NoSeriesNoCard", false, false, 0, false, "No PCI-VRX2T Found"},
        THeaderCase{"CardNameBNoCard", true, true, 0, false, "No PCI-VRX4P Series Card Found"},
        THeaderCase{"OnlyEmptyCardStrings", true, false, 3, true, "No PCI-VRX2T Series Card Found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupporterFixture, HeaderLabelStaysDockedWhenTheWindowResizes) {
    ShowHost();
    supporter->BuildWindows();
    TLabel* label = supporter->HeaderLabel();
    // Taken before the resize, so the check below shows that only the width follows the window,
    // here to 1000, while the height stays.
    const int height = label->height();

    host.resize(1000, 700);
    QCoreApplication::processEvents();

    EXPECT_EQ(label->geometry(), QRect(0, 0, 1000, height));
}

// --- Idle build ------------------------------------------------------------

TEST_F(SupporterFixture, AppIdleRemovesItselfAndBuildsOnce) {
    TApplication* app = TApplication::Instance();
    // The handler is installed first and AppIdle is then called directly, so a missing handler
    // afterwards proves that AppIdle took it away itself.
    app->SetOnIdle([this](TApplication* sender, bool& done) { supporter->AppIdle(sender, done); });
    bool done = false;

    supporter->AppIdle(app, done);

    EXPECT_FALSE(app->HasIdleHandler());
    EXPECT_FALSE(done);
    EXPECT_TRUE(supporter->WindowsBuilt());
    EXPECT_TRUE(supporter->HelpPending());
    // A QPointer turns null when its object is destroyed. The comparison after the second
    // BuildWindows therefore catches a build that replaced the form, and the two child counts
    // below catch one that added a duplicate.
    const QPointer<THelpForm> help = supporter->HelpForm();
    supporter->BuildWindows();
    EXPECT_EQ(supporter->HelpForm(), help);
    EXPECT_EQ(host.findChildren<THelpForm*>().size(), 1);
    EXPECT_EQ(host.findChildren<TLabel*>(QStringLiteral("HeaderLabel")).size(), 1);
}

TEST_F(SupporterFixture, ARefusedTimerReachesTheErrorReportFromTheIdleBuild) {
    ShowHost();
    // Set before the loop runs, because the build at the first idle moment is what starts the
    // timer.
    TMessageWindow::SetTimersRefused(true);
    TApplication* app = TApplication::Instance();
    app->SetOnIdle([this](TApplication* sender, bool& done) { supporter->AppIdle(sender, done); });

    ASSERT_TRUE(RunLoopUntil([&] { return !boxes.empty(); }));

    EXPECT_EQ(boxes.front().Text, QStringLiteral("Not enough timers available"));
    EXPECT_EQ(boxes.front().Icon, QMessageBox::Critical);
    EXPECT_FALSE(app->HasIdleHandler());
    EXPECT_FALSE(supporter->TimerRunning());
    // The form exists although the timer failed, so it is made before the timer starts. It stays
    // hidden, because the first tick is what shows it.
    ASSERT_NE(supporter->HelpForm(), nullptr);
    EXPECT_FALSE(supporter->HelpForm()->isVisible());
    // One failure gives one box: the idle handler is already gone, so the build is not tried again
    // at the next idle moment.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SupporterFixture, ARefusedTimerRaisesOutOfResources) {
    TMessageWindow::SetTimersRefused(true);
    // Caught by hand, not with EXPECT_THROW, so that the message text can be checked as well as
    // the type.
    try {
        supporter->SetCalibrating(true);
        FAIL() << "no error raised";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    EXPECT_FALSE(supporter->TimerRunning());
}

// --- The timer states --------------------------------------------------------

struct TTimerCase {
    const char* name;
    bool helpPending;
    bool calibrating;
    // Whether the timer runs once the row's state is set up, before any tick has come.
    bool timerBefore;
    bool helpShownAfterFirstTick;
    int calibTicksAfterFirstTick;
    bool timerAfterFirstTick;
};

void PrintTo(const TTimerCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerStateTest : public SupporterFixture, public ::testing::WithParamInterface<TTimerCase> {
protected:
    // This override calls no SetUp of the base, so the supporter must already exist when the
    // fixture has been constructed.
    void SetUp() override {
        supporter->SetOnBeginCalib([this](TComponent* sender) {
            EXPECT_EQ(sender, supporter);
            ++calibTicks;
        });
        supporter->OnGetCalibString = [](TComponent*, quint8, bool& itsAllBad) {
            itsAllBad = false;
            return QStringLiteral("fine");
        };
    }

    int calibTicks = 0;
};

TEST_P(TimerStateTest, RunsExactlyWhileHelpIsPendingOrCalibrationIsOn) {
    const TTimerCase& row = GetParam();
    EXPECT_FALSE(supporter->TimerRunning()) << "assigning OnBeginCalib alone starts nothing";
    ShowHost();
    // Created before anything starts the timer, so that the first tick is counted.
    TTickCounter counter(MessageWindow());
    if (row.helpPending)
        supporter->BuildWindows();
    supporter->SetCalibrating(row.calibrating);
    EXPECT_EQ(supporter->HelpPending(), row.helpPending);
    EXPECT_EQ(supporter->TimerRunning(), row.timerBefore);
    // With neither reason to run there is no timer, and waiting for a tick below could only time
    // out.
    if (!row.timerBefore)
        return;

    ASSERT_TRUE(counter.WaitForTicks(1));

    EXPECT_FALSE(supporter->HelpPending());
    // The Calibrating row never calls BuildWindows, so there is no help form and the pointer has
    // to be tested first.
    EXPECT_EQ(supporter->HelpForm() && supporter->HelpForm()->isVisible(), row.helpShownAfterFirstTick);
    // A tick does one job. With help pending and calibration on, the first tick shows the help
    // window and leaves the count at 0; the second brings it to 1. With calibration alone the
    // count goes from 1 to 2.
    EXPECT_EQ(calibTicks, row.calibTicksAfterFirstTick);
    EXPECT_EQ(supporter->TimerRunning(), row.timerAfterFirstTick);
    if (!row.timerAfterFirstTick)
        return;
    // The 2 counts from the creation of the counter, so just one more tick passes here, which is
    // why one more calibration call is expected.
    ASSERT_TRUE(counter.WaitForTicks(2));
    EXPECT_EQ(calibTicks, row.calibTicksAfterFirstTick + 1);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, TimerStateTest,
                         ::testing::Values(TTimerCase{"Idle", false, false, false, false, 0, false},
                                           TTimerCase{"HelpPending", true, false, true, true, 0, false},
                                           TTimerCase{"HelpPendingAndCalibrating", true, true, true, true, 0,
                                                      true},
                                           TTimerCase{"Calibrating", false, true, true, false, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SupporterFixture, TheFirstTickShowsTheHelpWindowInFront) {
    ShowHost();
    TTickCounter counter(MessageWindow());
    supporter->BuildWindows();
    ASSERT_FALSE(supporter->HelpForm()->isVisible());

    ASSERT_TRUE(counter.WaitForTicks(1));

    EXPECT_TRUE(supporter->HelpForm()->isVisible());
    // Showing the help window was the only reason for the timer, so it stops after this tick.
    EXPECT_FALSE(supporter->TimerRunning());
}

TEST_F(SupporterFixture, ASupporterDestroyedBeforeItsFirstTickNeverShowsTheHelpWindow) {
    ShowHost();
    supporter->BuildWindows();
    // Both objects are watched through QPointers because the supporter is deleted below: the
    // message window must go with it, while the help window must outlive it.
    const QPointer<THelpForm> help = supporter->HelpForm();
    const QPointer<TMessageWindow> messageWindow = MessageWindow();
    ASSERT_TRUE(supporter->TimerRunning());

    // The supporter pointer dangles from here on; what follows uses just the two QPointers.
    delete supporter;
    LetPeriodsPass(3);

    EXPECT_TRUE(messageWindow.isNull());
    ASSERT_FALSE(help.isNull()) << "the help window belongs to the main window";
    EXPECT_FALSE(help->isVisible());
}

// --- The program's own supporter ------------------------------------------------

class ProgramSupporterTest : public ::testing::Test {
protected:
    // The handler is set on TApplication and not on the form, so without this reset it would
    // outlast the test that installed it.
    ~ProgramSupporterTest() override { TApplication::SetMessageBoxHandler(nullptr); }

    TMainForm form;
};

TEST_F(ProgramSupporterTest, HasTheProgramsValues) {
    TSetupSupporter* setSup = form.SetSup;
    ASSERT_NE(setSup, nullptr);
    EXPECT_EQ(setSup->parent(), &form);
    EXPECT_EQ(setSup->CompanyName(), QStringLiteral("Taliro"));
    EXPECT_EQ(setSup->CardNameA(), QStringLiteral("PCI-VRX2T"));
    EXPECT_EQ(setSup->CardNameB(), QStringLiteral("PCI-VRX4P"));
    // The phone number is taken from SettingsConfig, so this check follows a change of the number
    // there.
    EXPECT_EQ(setSup->CallHow(), QStringLiteral("between 8 am and 5 pm Pacific Time at ") +
                                     QString::fromUtf8(SettingsConfig::SupportPhone));
    EXPECT_TRUE(setSup->ChangeButtons());
    EXPECT_FALSE(setSup->UseCardNameB());
    EXPECT_FALSE(setSup->MultiPort());
    EXPECT_TRUE(setSup->bSeries());
    EXPECT_EQ(setSup->Channels(), 8);
    EXPECT_FALSE(setSup->OnBeginCalib());
    EXPECT_FALSE(setSup->OnGetCardString);
    EXPECT_FALSE(setSup->OnGetCalibString);
    EXPECT_FALSE(setSup->OnStartButtonClick);
    EXPECT_FALSE(setSup->OnStopButtonClick);
    EXPECT_FALSE(setSup->Calibrating());
    EXPECT_FALSE(setSup->HelpPending());
}

TEST_F(ProgramSupporterTest, BuildsAtTheFirstIdleMomentAndShowsTheHelpWindow) {
    // A message box here means an error. The handler records it as a failure and answers Ok at
    // once, so that no box waits for a user.
    TApplication::SetMessageBoxHandler([](const TMessageBoxRequest& request) {
        ADD_FAILURE() << request.Text.toStdString();
        return QMessageBox::Ok;
    });
    EXPECT_TRUE(TApplication::Instance()->HasIdleHandler());
    EXPECT_FALSE(form.SetSup->WindowsBuilt());

    form.ShowMaximized();
    // Running the loop covers the whole path: the idle event builds the windows, which starts the
    // timer, and its first tick shows the help window.
    ASSERT_TRUE(
        RunLoopUntil([&] { return form.SetSup->HelpForm() && form.SetSup->HelpForm()->isVisible(); }));

    EXPECT_FALSE(TApplication::Instance()->HasIdleHandler());
    EXPECT_EQ(form.SetSup->HeaderLabel()->text(), QStringLiteral("PCI-VRX2T Series Settings Program"));
    EXPECT_EQ(form.SetSup->PCIForm(), nullptr);
    EXPECT_EQ(form.FindComponent(QStringLiteral("DisplayPCI")), nullptr);
    EXPECT_FALSE(form.SetSup->TechForm()->isVisible());
    // The memo places the CallHow text in the middle of a sentence; the words on both sides are
    // included to show that it was inserted at the right spot.
    EXPECT_TRUE(form.SetSup->TechForm()->TechMemo->toPlainText().contains(
        QStringLiteral("call us between 8 am and 5 pm Pacific Time at ") +
        QString::fromUtf8(SettingsConfig::SupportPhone) + QStringLiteral(" for any")));
    EXPECT_FALSE(form.SetSup->TimerRunning());
}

} // namespace
