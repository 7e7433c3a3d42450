/*
 * Drives the option panels of the main window with real focus changes, keys and mouse clicks, and
 * checks that each panel's combo box and jumpers agree afterwards. Host moves one panel into a
 * small test window and remembers the option, and Do then performs single steps on it, so Host has
 * to come before the first Do. Two tables feed the parameterised tests: one lists steps with the
 * final state, the other lists keys with the state after each of them. JumpersOf turns the jumper
 * states into words that the tables can compare. The remaining tests cover the starting state,
 * repeated clicks, event counts and focus moves within a panel.
 */
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TComboBox.h"
#include "template/TMainForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

enum class Option { Clock, Protocol, Termout, TerminateIn };

// What the user does: focus the option's panel from outside it, pick the
// next or the previous item of its combo box with the keyboard, type into
// the box, or click one of its jumpers (A: the clock, 422 or termination
// jumper; B: the 485 jumper).
enum class Step { Enter, Down, Up, Type, ClickA, ClickB };

// A fresh main window; one option panel at a time is shown in a test window
// of its own, as a popup window shows it, beside a line edit that holds the
// focus outside the panel.
class OptionHandlersFixture : public ::testing::Test {
protected:
    ~OptionHandlersFixture() override {
        // The panel belongs to the main window: hand it back before the test window goes.
        if (m_hosted) {
            m_hosted->SetVisible(false);
            // A destructor's body runs before the members are destroyed, so the panel has left
            // m_window by the time that window deletes its children.
            m_hosted->setParent(form.ClientArea());
        }
    }

    TRadioPanel* PanelOf(Option option) const {
        // There is no default label, so a compiler can warn when a new option is not handled here.
        // The last option breaks out to the final return, which gives the function a value on
        // every path.
        switch (option) {
        case Option::Clock:
            return form.ClockPanel;
        case Option::Protocol:
            return form.ProtocolPanel;
        case Option::Termout:
            return form.TermoutPanel;
        case Option::TerminateIn:
            break;
        }
        return form.TerminateInPanel;
    }

    TComboBox* BoxOf(Option option) const {
        switch (option) {
        case Option::Clock:
            return form.ClockBox;
        case Option::Protocol:
            return form.ProtocolBox;
        case Option::Termout:
            return form.TermoutBox;
        case Option::TerminateIn:
            break;
        }
        return form.TerminateInBox;
    }

    // The step matters for the protocol alone, which has two jumpers. For the other options ClickA
    // and ClickB lead to the same jumper.
    TGraphicControl* JumperOf(Option option, Step step) const {
        switch (option) {
        case Option::Clock:
            return form.ClockJumper;
        case Option::Protocol:
            return step == Step::ClickB ? form._485Jumper : form._422Jumper;
        case Option::Termout:
            return form.TermoutJumper;
        case Option::TerminateIn:
            break;
        }
        return form.TerminateInJumper;
    }

    // The jumpers of the option as words, e.g. "422 closed, 485 open".
    std::string JumpersOf(Option option) const {
        const auto word = [](bool closed) { return std::string(closed ? "closed" : "open"); };
        switch (option) {
        case Option::Clock: {
            // Indexed by the numeric jumper state, so the words must stay in the order of the
            // enum's values.
            static const char* const states[] = {"open", "left", "right"};
            return states[form.ClockJumper->JumperState()];
        }
        case Option::Protocol:
            return "422 " + word(form._422Jumper->Closed()) + ", 485 " + word(form._485Jumper->Closed());
        case Option::Termout:
            return word(form.TermoutJumper->Closed());
        case Option::TerminateIn:
            break;
        }
        return word(form.TerminateInJumper->Closed());
    }

    // Prepares the panel for Do. State that a test sets from code can be set before this call,
    // because the panel and its controls are moved, not rebuilt.
    void Host(Option option) {
        m_option = option;
        m_hosted = PanelOf(option);
        m_hosted->setParent(&m_window);
        m_hosted->move(0, 0);
        // QWidget::setParent hides the widget, so it has to be made visible again after the move.
        m_hosted->SetVisible(true);
        m_outside = new QLineEdit(&m_window);
        // The edit sits 10 pixels below the panel and the window ends 10 pixels below the edit: a
        // panel 60 high gives an edit from 70 to 90 in a window 100 high.
        m_outside->setGeometry(0, m_hosted->height() + 10, 100, 20);
        m_window.resize(m_hosted->width(), m_hosted->height() + 40);
        m_window.show();
        m_window.activateWindow();
        // Keyboard focus is reported only inside the active window, so waiting for focus before
        // this point could not succeed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_outside->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == m_outside; }));
    }

    // Works on the panel last given to Host. Keys are sent straight to the box, whether or not it
    // has the focus, which lets a case start with Type and no Enter.
    void Do(Step step) {
        TComboBox* box = BoxOf(m_option);
        switch (step) {
        case Step::Enter:
            // Focus goes outside first, so that a second Enter is a real entry even when the box
            // already had the focus.
            m_outside->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == m_outside; }));
            // The focus is given to the panel but awaited on the box: the panel is expected to
            // pass it on.
            m_hosted->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }));
            break;
        case Step::Down:
            QTest::keyClick(box, Qt::Key_Down);
            break;
        case Step::Up:
            QTest::keyClick(box, Qt::Key_Up);
            break;
        case Step::Type:
            QTest::keyClicks(box, QStringLiteral("x"));
            break;
        case Step::ClickA:
        case Step::ClickB:
            // The click is sent to the panel at the centre of the jumper's bounds, so finding the
            // jumper under the mouse is part of what is tested.
            QTest::mouseClick(m_hosted, Qt::LeftButton, {}, JumperOf(m_option, step)->BoundsRect().center());
            break;
        }
    }

    // Must stay declared before m_window. Members are destroyed in reverse order, so the test
    // window goes first and the form, which owns the panels, after it.
    TMainForm form;

private:
    QWidget m_window;
    QLineEdit* m_outside = nullptr;
    TRadioPanel* m_hosted = nullptr;
    // Set by Host; the value here merely gives the member a defined start.
    Option m_option = Option::Clock;
};

// One row of the table below. BoxIndex is the item selected after the last step, with -1 for no
// item, and Jumpers must be spelled exactly as JumpersOf builds it.
struct HandlerCase {
    std::string Name;
    Option Which;
    std::function<void(TMainForm&)> Preset; // state set from code before the steps
    std::vector<Step> Steps;
    int BoxIndex;
    std::string Jumpers;
};

// GoogleTest finds this through the namespace of HandlerCase, so the two must stay together.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const HandlerCase& c, std::ostream* os) {
    *os << c.Name;
}

class OptionHandlersTest : public OptionHandlersFixture, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(OptionHandlersTest, KeepBoxAndJumpersInStep) {
    const HandlerCase& c = GetParam();
    // An empty std::function throws when called, hence the test before the call.
    if (c.Preset)
        c.Preset(form);
    Host(c.Which);
    for (const Step step : c.Steps)
        Do(step);
    EXPECT_EQ(BoxOf(c.Which)->ItemIndex(), c.BoxIndex);
    EXPECT_EQ(JumpersOf(c.Which), c.Jumpers);
}

// An empty function, for cases that start from the state the form is built with.
const auto none = std::function<void(TMainForm&)>();
using enum Step;

// Enter picks item 0 only when nothing is selected: after Type the clock has index -1 and "right",
// and the next Enter makes it 0 and "left", while after a pick of item 1 Enter changes nothing.
// Text that matches no item draws the jumpers like the second item. Clock clicks run through three
// states, from the initial left to right, open and left again, with box indices 1, 0 and 0, so
// index 0 stands beside both "open" and "left". The names become test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Handlers, OptionHandlersTest,
    ::testing::Values(
        HandlerCase{"ClockEnterSelectsTheFirstItemAndDrawsIt",
                    Option::Clock,
                    [](TMainForm& f) { f.ClockJumper->SetJumperState(jsRight); },
                    {Enter},
                    0,
                    "left"},
        HandlerCase{"ClockPick4X", Option::Clock, none, {Enter, Down}, 1, "right"},
        HandlerCase{"ClockPick1XAgain", Option::Clock, none, {Enter, Down, Up}, 0, "left"},
        HandlerCase{"ClockTypedText", Option::Clock, none, {Enter, Type}, -1, "right"},
        HandlerCase{"ClockChangeWithoutSelection", Option::Clock, none, {Type}, -1, "right"},
        HandlerCase{"ClockClickOnce", Option::Clock, none, {ClickA}, 1, "right"},
        HandlerCase{"ClockClickTwice", Option::Clock, none, {ClickA, ClickA}, 0, "open"},
        HandlerCase{"ClockClickThrice", Option::Clock, none, {ClickA, ClickA, ClickA}, 0, "left"},
        HandlerCase{"ClockEnterAfterClicksKeepsTheChoice", Option::Clock, none, {ClickA, Enter}, 1, "right"},
        HandlerCase{"ClockEnterAfterAPickKeepsIt", Option::Clock, none, {Enter, Down, Enter}, 1, "right"},
        HandlerCase{"ClockEnterAfterTypedText", Option::Clock, none, {Type, Enter}, 0, "left"},
        HandlerCase{"ProtocolEnterSelectsTheFirstItemAndDrawsIt",
                    Option::Protocol,
                    [](TMainForm& f) {
                        // The reverse of what item 0 draws, so the expected "422 open, 485 closed"
                        // can only come from the entry itself. The other presets with Enter work
                        // the same way.
                        f._422Jumper->SetClosed(true);
                        f._485Jumper->SetClosed(false);
                    },
                    {Enter},
                    0,
                    "422 open, 485 closed"},
        HandlerCase{"ProtocolEnterAfterAPickKeepsIt",
                    Option::Protocol,
                    none,
                    {Enter, Down, Enter},
                    1,
                    "422 closed, 485 open"},
        HandlerCase{"ProtocolPick422", Option::Protocol, none, {Enter, Down}, 1, "422 closed, 485 open"},
        HandlerCase{
            "ProtocolPick485Again", Option::Protocol, none, {Enter, Down, Up}, 0, "422 open, 485 closed"},
        HandlerCase{"ProtocolTypedText", Option::Protocol, none, {Enter, Type}, -1, "422 closed, 485 open"},
        HandlerCase{
            "ProtocolChangeWithoutSelection", Option::Protocol, none, {Type}, -1, "422 closed, 485 open"},
        HandlerCase{"ProtocolClick422", Option::Protocol, none, {ClickA}, 1, "422 closed, 485 open"},
        HandlerCase{"ProtocolClick485", Option::Protocol, none, {ClickB}, 1, "422 closed, 485 open"},
        HandlerCase{
            "ProtocolClick485Twice", Option::Protocol, none, {ClickB, ClickB}, 0, "422 open, 485 closed"},
        HandlerCase{
            "ProtocolClick422Twice", Option::Protocol, none, {ClickA, ClickA}, 0, "422 open, 485 closed"},
        HandlerCase{"TermoutEnterSelectsTheFirstItemAndDrawsIt",
                    Option::Termout,
                    [](TMainForm& f) { f.TermoutJumper->SetClosed(false); },
                    {Enter},
                    0,
                    "closed"},
        HandlerCase{"TermoutEnterAfterAClickKeepsIt", Option::Termout, none, {ClickA, Enter}, 1, "open"},
        HandlerCase{"TermoutPickOff", Option::Termout, none, {Enter, Down}, 1, "open"},
        HandlerCase{"TermoutPickOnAgain", Option::Termout, none, {Enter, Down, Up}, 0, "closed"},
        HandlerCase{"TermoutTypedText", Option::Termout, none, {Enter, Type}, -1, "open"},
        HandlerCase{"TermoutChangeWithoutSelection", Option::Termout, none, {Type}, -1, "open"},
        HandlerCase{"TermoutClickOnce", Option::Termout, none, {ClickA}, 1, "open"},
        HandlerCase{"TermoutClickTheOpenJumper", Option::Termout, none, {Enter, Down, ClickA}, 0, "closed"},
        HandlerCase{"TerminateInEnterSelectsTheFirstItemAndDrawsIt",
                    Option::TerminateIn,
                    [](TMainForm& f) { f.TerminateInJumper->SetClosed(false); },
                    {Enter},
                    0,
                    "closed"},
        HandlerCase{
            "TerminateInEnterAfterAPickKeepsIt", Option::TerminateIn, none, {Enter, Down, Enter}, 1, "open"},
        HandlerCase{"TerminateInPickOff", Option::TerminateIn, none, {Enter, Down}, 1, "open"},
        HandlerCase{"TerminateInPickOnAgain", Option::TerminateIn, none, {Enter, Down, Up}, 0, "closed"},
        HandlerCase{"TerminateInTypedText", Option::TerminateIn, none, {Enter, Type}, -1, "open"},
        HandlerCase{"TerminateInChangeWithoutSelection", Option::TerminateIn, none, {Type}, -1, "open"},
        HandlerCase{"TerminateInClickOnce", Option::TerminateIn, none, {ClickA}, 1, "open"},
        HandlerCase{
            "TerminateInClickTheOpenJumper", Option::TerminateIn, none, {Enter, Down, ClickA}, 0, "closed"}),
    [](const auto& info) { return info.param.Name; });

// Host is not called, so this is the state of a newly built form. The jumpers already show what
// item 0 would draw although the boxes are empty, which is why the cases that test Enter alone
// first set a different jumper state.
TEST_F(OptionHandlersFixture, StartWithTheFirstSettingDrawnAndNoItemSelected) {
    EXPECT_EQ(form.ClockJumper->JumperState(), jsLeft);
    EXPECT_TRUE(form._485Jumper->Closed());
    EXPECT_FALSE(form._422Jumper->Closed());
    EXPECT_TRUE(form.TermoutJumper->Closed());
    EXPECT_TRUE(form.TerminateInJumper->Closed());
    for (const Option option : {Option::Clock, Option::Protocol, Option::Termout, Option::TerminateIn}) {
        EXPECT_EQ(BoxOf(option)->ItemIndex(), -1);
        EXPECT_TRUE(BoxOf(option)->Text().isEmpty());
    }
}

TEST_F(OptionHandlersFixture, AfterAnyProtocolClickExactlyOneJumperIsClosedAndTheBoxAgrees) {
    // Pairs of 422 and 485. The last two, both closed and both open, are states that a click must
    // resolve to exactly one closed jumper.
    const std::vector<std::pair<bool, bool>> presets = {
        {false, true}, {true, false}, {true, true}, {false, false}};
    // The order contains each succession of two clicks: A after A, B after A, A after B and B
    // after B.
    const std::vector<Step> clicks = {ClickA, ClickA, ClickB, ClickA, ClickB, ClickB, ClickA};
    Host(Option::Protocol);
    for (const auto& [closed422, closed485] : presets) {
        // The jumpers are set from code while the box keeps its index from the round before, so
        // box and jumpers may disagree until the first click brings them together.
        form._422Jumper->SetClosed(closed422);
        form._485Jumper->SetClosed(closed485);
        for (size_t i = 0; i < clicks.size(); ++i) {
            Do(clicks[i]);
            const bool closed = form._422Jumper->Closed();
            // Two booleans that differ mean exactly one closed jumper. The message names the
            // preset and the click, as the loops make 28 checks from the same line.
            EXPECT_NE(closed, form._485Jumper->Closed()) << closed422 << closed485 << " click " << i;
            // Item 1 is RS-422 and item 0 is RS-485, so the state of the 422 jumper alone gives
            // the expected index and text.
            EXPECT_EQ(form.ProtocolBox->ItemIndex(), closed ? 1 : 0)
                << closed422 << closed485 << " click " << i;
            EXPECT_EQ(form.ProtocolBox->Text(), closed ? QStringLiteral("RS-422") : QStringLiteral("RS-485"));
        }
    }
}

// Counts the events of the protocol objects, each still calling the handler
// the form description bound to it.
TEST_F(OptionHandlersFixture, WritesFromTheHandlersRaiseNoFurtherEvents) {
    int jumperClicks = 0;
    int boxChanges = 0;
    // The handler is taken by value, so the wrapper keeps the original one and does not call
    // itself once it is assigned over it. The count is held by reference, which lets both jumpers
    // add to one total.
    const auto counted = [](TNotifyEvent handler, int& count) {
        return [handler, &count](TComponent* sender) {
            ++count;
            handler(sender);
        };
    };
    form._422Jumper->OnClick = counted(form._422Jumper->OnClick, jumperClicks);
    form._485Jumper->OnClick = counted(form._485Jumper->OnClick, jumperClicks);
    form.ProtocolBox->OnChange = counted(form.ProtocolBox->OnChange, boxChanges);
    Host(Option::Protocol);

    Do(Enter);
    Do(Down); // "RS-422"
    EXPECT_TRUE(form._422Jumper->Closed());
    EXPECT_FALSE(form._485Jumper->Closed());
    // The one change comes from the Down key. Neither the selection of item 0 on Enter nor the
    // handler's writes to the jumpers added an event.
    EXPECT_EQ(boxChanges, 1);
    EXPECT_EQ(jumperClicks, 0);

    Do(ClickB);
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), 0);
    // The click moved the box from item 1 back to item 0, yet the count stays at 1: an index
    // written by a handler raises no change event.
    EXPECT_EQ(boxChanges, 1);
    EXPECT_EQ(jumperClicks, 1);
}

TEST_F(OptionHandlersFixture, MovingBetweenThePanelsControlsIsNoNewEntry) {
    Host(Option::Clock);
    Do(Enter);
    Do(Down);
    // The rest of the test relies on a choice other than item 0, the one an entry with nothing
    // selected would make.
    ASSERT_EQ(form.ClockBox->ItemIndex(), 1);
    // Focus leaves the box for a control of the same panel that takes focus.
    auto* inner = new QLineEdit(form.ClockPanel);
    inner->setGeometry(120, 45, 40, 20);
    inner->show();
    inner->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([inner] { return QApplication::focusWidget() == inner; }));
    // The focus returns from a sibling inside the panel, so the panel as a whole never lost it,
    // unlike in Do(Enter), which starts from the outside edit.
    form.ClockBox->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == form.ClockBox; }));
    EXPECT_EQ(form.ClockBox->ItemIndex(), 1);
    // Removed here so that the panel goes back to the form without the extra control.
    delete inner;
}

// Typing into a box, one key at a time, after the option's panel was entered
// and a start item picked: after each key the box's selection and the
// jumpers must agree.
struct TypedKey {
    char Key; // '\b' is Backspace
    // Is -1 while the text matches no item, also for a text that is only the beginning of one.
    int BoxIndex;
    std::string Jumpers;
    const char* Text = nullptr; // what the box reads, when it differs from the text typed so far
};

// The same expectation after each of keys.
std::vector<TypedKey> Each(const char* keys, int boxIndex, const std::string& jumpers) {
    std::vector<TypedKey> typed;
    // Stops at the terminating zero, so "rs-48" gives five entries. Text stays null in them, which
    // means the box must read just what was typed.
    for (const char* key = keys; *key; ++key)
        typed.push_back({*key, boxIndex, jumpers});
    return typed;
}

// Joins key lists inside the table: the five keys of Each("rs-48", ...) and two more give seven,
// in typing order. The first list is a copy, so appending to it leaves the caller's list alone.
std::vector<TypedKey> operator+(std::vector<TypedKey> first, const std::vector<TypedKey>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Start has to leave an item selected whose text differs from what Keys type, so that the change
// of selection can be seen.
struct TypingCase {
    std::string Name;
    Option Which;
    std::vector<Step> Start;
    std::vector<TypedKey> Keys;
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.Name;
}

class TypingTest : public OptionHandlersFixture, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, TheJumpersFollowEveryKey) {
    const TypingCase& c = GetParam();
    Host(c.Which);
    for (const Step step : c.Start)
        Do(step);
    TComboBox* box = BoxOf(c.Which);
    // Selects the whole text, so the first key replaces the start item's text. That is why typed
    // begins empty.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QString typed;
    for (const TypedKey& key : c.Keys) {
        // typed follows the raw keys, not the box: after "4x" the box reads "4X", and a Backspace
        // leaves "4" in both.
        if (key.Key == '\b')
            typed.chop(1);
        else
            typed += QLatin1Char(key.Key);
        // Adds the text typed so far to a failure message, since the checks below run once for
        // each key.
        SCOPED_TRACE(typed.toStdString());
        QTest::keyClick(box, key.Key);
        // Also shows that the box does not complete the text by itself: after '1' it must read
        // "1", not "1X".
        EXPECT_EQ(box->Text(), key.Text ? QString::fromLatin1(key.Text) : typed);
        EXPECT_EQ(box->ItemIndex(), key.BoxIndex);
        EXPECT_EQ(JumpersOf(c.Which), key.Jumpers);
    }
}

// In the first case the box starts at 4X; '1' matches no item, which gives -1 and "right", and 'X'
// completes "1X", which gives 0 and "left". One more 'X' loses the item and a Backspace finds it
// again. Matching ignores case, and a full match takes the item's spelling: "rs-485" becomes
// "RS-485", and the Backspace after it leaves "RS-48", so Text has to be given there too. In the
// case that ends in "Termination off" the jumper is open before and after the last key, so only
// the index shows the match.
INSTANTIATE_TEST_SUITE_P(
    Keys, TypingTest,
    ::testing::Values(
        TypingCase{"Clock1XOver4X", Option::Clock, {Enter, Down}, {{'1', -1, "right"}, {'X', 0, "left"}}},
        TypingCase{
            "Clock4xInSmallLettersOver1X",
            Option::Clock,
            {Enter},
            {{'4', -1, "right"}, {'x', 1, "right", "4X"}, {'\b', -1, "right", "4"}, {'\b', -1, "right", ""}}},
        TypingCase{"ClockTextOfNoItem", Option::Clock, {Enter}, {{'5', -1, "right"}, {'X', -1, "right"}}},
        TypingCase{"ClockPastAnItemAndBack",
                   Option::Clock,
                   {Enter, Down},
                   {{'1', -1, "right"}, {'X', 0, "left"}, {'X', -1, "right"}, {'\b', 0, "left"}}},
        TypingCase{"ProtocolRs485OverRs422",
                   Option::Protocol,
                   {Enter, Down},
                   Each("rs-48", -1, "422 closed, 485 open") +
                       std::vector<TypedKey>{{'5', 0, "422 open, 485 closed", "RS-485"},
                                             {'\b', -1, "422 closed, 485 open", "RS-48"}}},
        TypingCase{"TermoutOffOverOn",
                   Option::Termout,
                   {Enter},
                   Each("Termination of", -1, "open") + std::vector<TypedKey>{{'f', 1, "open"}}},
        TypingCase{"TerminateInOnOverOff",
                   Option::TerminateIn,
                   {Enter, Down},
                   Each("TERMINATION O", -1, "open") +
                       std::vector<TypedKey>{{'N', 0, "closed", "Termination on"},
                                             {'x', -1, "open", "Termination onx"},
                                             {'\b', 0, "closed", "Termination on"}}}),
    [](const auto& info) { return info.param.Name; });

} // namespace
