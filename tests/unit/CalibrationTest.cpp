/*
 * Drives calibration by letting the supporter's timer tick and checking what reaches the controls,
 * the handlers and the message boxes. A tick raises the begin event, then asks for a text per
 * channel and writes it to the registered lists; a pass in which no answer clears ItsAllBad ends
 * in a Retry or Cancel box. Tests script the replies in answers, read the requests from boxes and
 * use insideBox to look at the state while a box is open. Handlers must be assigned before
 * SetCalibrating(true), and results are read after waiting in the event loop.
 */
#include "SupporterTestSupport.h"

#include "platform/TButton.h"

#include <QDialog>
#include <QListWidget>
#include <array>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A host with two sets of calibration controls, registered through the
// variables that hold them.
class CalibrationFixture : public SupporterFixture {
protected:
    CalibrationFixture() {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            lists[i] = new QListWidget(host.ClientArea());
            buttons[i] = new TButton(&host, host.ClientArea());
            buttons[i]->SetCaption(QStringLiteral("Stop"));
            buttons[i]->OnClick = [this](TComponent*) { ++stopClicks; };
            hidden[i] = new QWidget(host.ClientArea());
            // The record takes the addresses of the array slots, not the widgets in them, so a
            // test can change a slot later and the supporter sees the new value.
            supporter->AddCalibRecord({&lists[i], &buttons[i], &hidden[i], 0});
        }
        // Stopping hands this handler to the buttons. Recording the senders shows both that the
        // swap happened and which button was clicked.
        supporter->OnStartButtonClick = [this](TComponent* sender) { startSenders.push_back(sender); };
        // The host is shown after its children exist, because Qt shows existing children along
        // with their parent, while a child added to a visible window stays hidden. The isHidden()
        // checks rely on this.
        ShowHost();
    }

    // Channel texts "<pass>:<channel>"; ItsAllBad is cleared unless allBad.
    void AnswerChannels(bool allBad) {
        // allBad is captured by value since the handler runs long after this call has returned.
        // The flag is checked at channel 0 alone, because from channel 1 on an earlier answer may
        // already have cleared it.
        supporter->OnGetCalibString = [this, allBad](TComponent* sender, quint8 channel, bool& itsAllBad) {
            EXPECT_EQ(sender, supporter);
            EXPECT_TRUE(itsAllBad || channel > 0) << "every pass starts with ItsAllBad set";
            asked.push_back(channel);
            if (!allBad)
                itsAllBad = false;
            return QStringLiteral("%1:%2").arg(passes).arg(channel);
        };
        // The begin event comes before the channels of its pass, so passes is already 1 when the
        // first texts are made and they read "1:0" to "1:7".
        supporter->SetOnBeginCalib([this](TComponent*) { ++passes; });
    }

    QStringList Items(const QListWidget* list) const {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }

    // The first arg() fills both %1 places and the second fills %2, so pass 2, channel 3 gives
    // "Channel 3", a tab and "2:3".
    QStringList ExpectedLines(int pass, int channels) const {
        QStringList lines;
        for (int channel = 0; channel < channels; ++channel)
            lines << QStringLiteral("Channel %1\t%2:%1").arg(channel).arg(pass);
        return lines;
    }

    std::array<QListWidget*, 2> lists{};
    std::array<TButton*, 2> buttons{};
    std::array<QWidget*, 2> hidden{};
    std::vector<TComponent*> startSenders;
    std::vector<quint8> asked;
    int passes = 0;
    int stopClicks = 0;
};

TEST_F(CalibrationFixture, WritesOneLinePerChannelToEveryListOnEveryTick) {
    AnswerChannels(false);
    // Created before calibration starts, so that the first tick is counted too.
    TTickCounter counter(MessageWindow());
    supporter->SetCalibrating(true);

    ASSERT_TRUE(counter.WaitForTicks(1));
    for (QListWidget* list : lists)
        EXPECT_EQ(Items(list), ExpectedLines(1, 8));
    // Without a call to SetChannels a pass covers eight channels, asked in rising order from 0.
    EXPECT_EQ(asked, (std::vector<quint8>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (QWidget* control : hidden)
        EXPECT_TRUE(control->isHidden());

    // Showing the controls again proves that the second tick hides them itself, rather than
    // leaving them as the first tick did.
    for (QWidget* control : hidden)
        control->show();
    // The count runs from the counter's creation, so this waits for one more tick, whose lines
    // carry pass number 2.
    ASSERT_TRUE(counter.WaitForTicks(2));
    for (QListWidget* list : lists)
        EXPECT_EQ(Items(list), ExpectedLines(2, 8)) << "lines are replaced, not added";
    for (QWidget* control : hidden)
        EXPECT_TRUE(control->isHidden());
    EXPECT_TRUE(supporter->Calibrating());
    EXPECT_TRUE(supporter->TimerRunning());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(buttons[0]->Caption(), QStringLiteral("Stop"));
}

TEST_F(CalibrationFixture, ChannelLineFormat) {
    // The lists start empty, so writing channel 12 must first create the rows before it; the row
    // index equals the channel number.
    supporter->WriteChannelLine(12, QStringLiteral("2.5 V"));
    EXPECT_EQ(lists[1]->item(12)->text(), QStringLiteral("Channel 12\t2.5 V"));
    // 255 is the highest channel a quint8 can name. A null text still leaves the label and the
    // tab.
    supporter->WriteChannelLine(255, QString());
    EXPECT_EQ(lists[0]->item(255)->text(), QStringLiteral("Channel 255\t"));
}

TEST_F(CalibrationFixture, AShortListGrowsToTheChannelAndKeepsItsOtherItems) {
    lists[0]->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    supporter->WriteChannelLine(5, QStringLiteral("x"));
    // Rows 0 to 2 keep their texts, rows 3 and 4 are filled with empty items, and row 5 takes the
    // line.
    EXPECT_EQ(Items(lists[0]), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                            QString(), QString(), QStringLiteral("Channel 5\tx")}));
}

TEST_F(CalibrationFixture, ControlsAreLookedUpThroughTheHostsVariablesAtEveryUse) {
    QListWidget* replacement = new QListWidget(host.ClientArea());
    lists[0] = replacement;
    // An emptied slot must be passed over: StopCalibration still has to reset the first button
    // when the second is null.
    buttons[1] = nullptr;
    hidden[1] = nullptr;

    supporter->WriteChannelLine(0, QStringLiteral("new"));
    supporter->StopCalibration();

    EXPECT_EQ(replacement->item(0)->text(), QStringLiteral("Channel 0\tnew"));
    EXPECT_EQ(buttons[0]->Caption(), QStringLiteral("Start"));
}

// Retry turns calibration and its timer back on without going through the button reset, so the
// next tick starts a new pass, which uses up the second answer.
TEST_F(CalibrationFixture, TotalFailureRetryResumesWithoutTouchingTheButtons) {
    AnswerChannels(true);
    answers = {QMessageBox::Retry, QMessageBox::Cancel};
    bool timerOffInBox = false;
    // Runs while the box is open, when both the timer and the calibrating state must already be
    // off; after Retry they are on again, so this can't be checked later.
    insideBox = [&](const TMessageBoxRequest&) {
        timerOffInBox = !supporter->TimerRunning() && !supporter->Calibrating();
    };
    TTickCounter counter(MessageWindow());
    supporter->SetCalibrating(true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 1; }, 5000));
    const TMessageBoxRequest& box = boxes.front();
    EXPECT_EQ(box.Text,
              QStringLiteral("Total A/D failure. The card may not be installed, or it may be installed at a "
                             "different base address."));
    EXPECT_EQ(box.Caption, QStringLiteral("Total A/D failure"));
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(box.Buttons, QMessageBox::Retry | QMessageBox::Cancel);
    EXPECT_EQ(box.DefaultButton, QMessageBox::Cancel);
    EXPECT_TRUE(timerOffInBox);
    EXPECT_TRUE(supporter->Calibrating());
    EXPECT_TRUE(supporter->TimerRunning());
    EXPECT_EQ(buttons[0]->Caption(), QStringLiteral("Stop"));
    // The texts are written even in a pass that fails as a whole.
    for (QListWidget* list : lists)
        EXPECT_EQ(Items(list), ExpectedLines(1, 8));

    // The next pass fails again and is cancelled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 2; }, 5000));
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(supporter->Calibrating());
    EXPECT_FALSE(supporter->TimerRunning());
}

TEST_F(CalibrationFixture, TotalFailureCancelResetsTheButtons) {
    AnswerChannels(true);
    answers = {QMessageBox::Cancel};
    supporter->SetCalibrating(true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, 5000));

    EXPECT_FALSE(supporter->Calibrating());
    EXPECT_FALSE(supporter->TimerRunning());
    // Cancel replaces the caption and the click handler together. Clicking both buttons therefore
    // fills startSenders in array order and leaves stopClicks at 0.
    for (TButton* button : buttons) {
        EXPECT_EQ(button->Caption(), QStringLiteral("Start"));
        button->click();
    }
    EXPECT_EQ(startSenders, (std::vector<TComponent*>{buttons[0], buttons[1]}));
    EXPECT_EQ(stopClicks, 0);
    EXPECT_EQ(boxes.size(), 1u);
}

// The start handler is copied to the buttons even when it is empty, so the counting handler from
// the constructor doesn't survive the stop.
TEST_F(CalibrationFixture, StoppingWithoutAStartHandlerLeavesTheButtonsWithoutOne) {
    supporter->OnStartButtonClick = nullptr;
    supporter->StopCalibration();
    EXPECT_FALSE(buttons[0]->OnClick);
    EXPECT_EQ(buttons[0]->Caption(), QStringLiteral("Start"));
}

// With ChangeButtons off, cancelling still ends calibration, but captions and click handlers stay
// as they were, so two clicks make stopClicks 2.
TEST_F(CalibrationFixture, WithoutChangeButtonsStoppingLeavesTheButtons) {
    supporter->SetChangeButtons(false);
    AnswerChannels(true);
    answers = {QMessageBox::Cancel};
    supporter->SetCalibrating(true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, 5000));

    EXPECT_FALSE(supporter->Calibrating());
    for (TButton* button : buttons) {
        EXPECT_EQ(button->Caption(), QStringLiteral("Stop"));
        button->click();
    }
    EXPECT_EQ(stopClicks, 2);
    EXPECT_TRUE(startSenders.empty());
}

// The begin event fires before the missing handler is noticed, hence one begin by the time the box
// opens. Calibration then stops as after Cancel, buttons included, but without offering a retry.
TEST_F(CalibrationFixture, UnassignedOnGetCalibStringEndsCalibrationWithOneErrorBox) {
    int beginsAtBox = -1;
    supporter->SetOnBeginCalib([this](TComponent*) { ++passes; });
    insideBox = [&](const TMessageBoxRequest&) { beginsAtBox = passes; };
    supporter->SetCalibrating(true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, 5000));

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              QStringLiteral("Error: calibration begun, but OnGetCalibString isn't assigned."));
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("OnGetCalibString Not Assigned"));
    EXPECT_EQ(boxes[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].Buttons, QMessageBox::Ok);
    EXPECT_EQ(beginsAtBox, 1);
    EXPECT_FALSE(supporter->Calibrating());
    EXPECT_FALSE(supporter->TimerRunning());
    EXPECT_EQ(buttons[1]->Caption(), QStringLiteral("Start"));
    EXPECT_FALSE(hidden[0]->isHidden()) << "no pass ran";
}

// The handler never clears the flag, so the pass asks channels 0 to 7 and then fails. Cancel
// prevents a second pass, which keeps the count at exactly 8.
TEST_F(SupporterFixture, WithoutRecordsATickStillAsksEveryChannel) {
    ShowHost();
    int asked = 0;
    supporter->OnGetCalibString = [&](TComponent*, quint8, bool&) {
        ++asked;
        return QString();
    };
    answers = {QMessageBox::Cancel};
    supporter->SetCalibrating(true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, 5000));

    EXPECT_EQ(asked, 8);
    EXPECT_EQ(boxes.front().Caption, QStringLiteral("Total A/D failure"));
    EXPECT_FALSE(supporter->Calibrating());
}

// ItsAllBad starts out set and there is no channel whose answer could clear it, so an empty pass
// counts as a failure.
TEST_F(SupporterFixture, WithoutChannelsAPassIsATotalFailure) {
    ShowHost();
    supporter->SetChannels(0);
    int asked = 0;
    supporter->OnGetCalibString = [&](TComponent*, quint8, bool&) {
        ++asked;
        return QString();
    };
    answers = {QMessageBox::Cancel};
    supporter->SetCalibrating(true);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.empty(); }, 5000));

    EXPECT_EQ(asked, 0);
    EXPECT_EQ(boxes.front().Caption, QStringLiteral("Total A/D failure"));
}

TEST_F(SupporterFixture, AFailingHandlerReachesTheErrorReportOnceAndTheProgramGoesOn) {
    ShowHost();
    int begins = 0;
    // Throws in the first pass alone, so that later ticks can show calibration carrying on after
    // the report.
    supporter->SetOnBeginCalib([&](TComponent*) {
        if (++begins == 1)
            throw std::runtime_error("The probe failed.");
    });
    // Clearing the flag keeps the later passes from opening a failure box, which would spoil the
    // count of one.
    supporter->OnGetCalibString = [](TComponent*, quint8, bool& itsAllBad) {
        itsAllBad = false;
        return QString();
    };
    int beginsAfterWaiting = 0;
    bool calibratingInBox = false;
    insideBox = [&](const TMessageBoxRequest&) {
        calibratingInBox = supporter->Calibrating();
        // The report stays open for several periods of the timer.
        LetPeriodsPass(3);
        beginsAfterWaiting = begins;
    };
    supporter->SetCalibrating(true);

    // Three begins mean that at least two ticks ran after the one that threw.
    ASSERT_TRUE(QTest::qWaitFor([&] { return begins >= 3; }, 5000));

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, QStringLiteral("The probe failed."));
    EXPECT_EQ(boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(beginsAfterWaiting, 1) << "no tick ran inside the report";
    EXPECT_TRUE(calibratingInBox) << "an error leaves calibration as it was";
    EXPECT_TRUE(supporter->Calibrating());
}

TEST_F(SupporterFixture, TicksWaitWhileAModalWindowIsOpen) {
    ShowHost();
    int begins = 0;
    supporter->SetOnBeginCalib([&](TComponent*) { ++begins; });
    supporter->OnGetCalibString = [](TComponent*, quint8, bool& itsAllBad) {
        itsAllBad = false;
        return QString();
    };
    // Counts ticks arriving at the message window, whether or not the supporter acts on them.
    // Three ticks with no begin event thus show that passes were held back, not that the timer had
    // stopped.
    TTickCounter counter(MessageWindow());
    QDialog report;
    report.setModal(true);

    supporter->SetCalibrating(true);
    // show() returns at once, unlike exec(), so the test can go on waiting. No events are handled
    // between starting calibration and this call, so no tick can slip in before the window is
    // open.
    report.show();
    ASSERT_TRUE(counter.WaitForTicks(3));
    EXPECT_EQ(begins, 0);

    report.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return begins >= 1; }, 5000));
    EXPECT_TRUE(supporter->Calibrating());
}

TEST_F(SupporterFixture, RecordsAreLimitedTo256) {
    std::array<QListWidget*, 1> list{};
    // Tags equal the positions, 0 to 255, and are the one field that tells these records apart.
    for (int i = 0; i < TSetupSupporter::MaxCalibRecords; ++i)
        supporter->AddCalibRecord({&list[0], nullptr, nullptr, i});
    EXPECT_THROW(supporter->AddCalibRecord({&list[0], nullptr, nullptr, 256}), std::length_error);
    EXPECT_EQ(supporter->CalibRecords().size(), 256u);

    // Removal matches on the tag as well as the pointers. The later records move down by one, so
    // position 7 now holds tag 8, and the freed place lets tag 256 be added at the end.
    supporter->RemoveCalibRecord({&list[0], nullptr, nullptr, 7});
    EXPECT_EQ(supporter->CalibRecords().size(), 255u);
    EXPECT_EQ(supporter->CalibRecords()[7].Tag, 8);
    supporter->AddCalibRecord({&list[0], nullptr, nullptr, 256});
    EXPECT_EQ(supporter->CalibRecords().back().Tag, 256);
}

} // namespace
