/*
 * Checks the option panel in three respects: its properties, set in code or read from a form
 * description; the radio group it runs over the two-pin jumpers on it; and the enter and exit
 * events it raises as the keyboard focus moves. The group and focus tests drive real clicks and
 * focus changes, and log the events in order, so that missing, extra and misplaced ones all fail.
 * The classes with Q_OBJECT are declared in this source itself, which is why its moc output is
 * included at the end.
 */
#include "JumperTestSupport.h"

#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TClassRegistry.h"
#include "platform/TComboBox.h"
#include "platform/TFormReader.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JumperTest;

namespace {

// A class derived from a two-pin jumper takes no part in the radio group.
class TDerivedTwoJumper : public TTwoJumper {
    Q_OBJECT
public:
    using TTwoJumper::TTwoJumper;
};

// A class derived from the option panel runs no radio group.
class TDerivedPanel : public TRadioPanel {
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

// These defaults are what a form description or calling code starts from, so a changed value here
// also changes panels that do not set the property.
TEST(RadioPanelTest, CreatedInCodeIsAnInvisible194By100PanelWithoutText) {
    TRadioPanel panel(nullptr);
    EXPECT_EQ(panel.size(), QSize(194, 100));
    EXPECT_FALSE(panel.Visible());
    EXPECT_TRUE(panel.isHidden());
    // The same height as the memo of a popup window that has no panel at all.
    EXPECT_EQ(panel.MemoHeight(), 58);
    EXPECT_TRUE(panel.Lines().isEmpty());
    EXPECT_EQ(panel.BevelOuter(), bvNone);
    EXPECT_EQ(panel.Color(), clBtnFace);
    EXPECT_FALSE(panel.RadioEnabled());
    EXPECT_EQ(panel.Anchors(), TAnchors(akLeft | akTop));
    EXPECT_EQ(panel.FinalAnchors(), TAnchors(akLeft | akTop));
    EXPECT_FALSE(panel.Hosted());
    EXPECT_EQ(panel.focusPolicy(), Qt::NoFocus); // no tab stop of its own
    EXPECT_FALSE(panel.OnRadioChange || panel.OnActivate || panel.OnDeactivate || panel.OnEnter);
}

// Qt shows the children of a window along with it unless they were hidden explicitly. The panel
// must therefore be really hidden, not merely not shown yet, and only SetVisible may bring it up.
TEST(RadioPanelTest, StaysHiddenInAShownWindow) {
    QWidget window;
    window.resize(300, 200);
    auto* panel = new TRadioPanel(nullptr, &window);
    ASSERT_TRUE(ShowAndSettle(window));
    EXPECT_FALSE(panel->isVisible());
    panel->SetVisible(true);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->Visible());
}

// Before hosting, FinalAnchors is just remembered and Anchors keeps left and top. Once the panel
// is hosted, a new value goes to both at once, since no later hosting step would carry it over.
TEST(RadioPanelTest, TakesFinalAnchorsAtOnceOnlyOnceHosted) {
    TRadioPanel panel(nullptr);
    panel.SetFinalAnchors(akLeft | akTop | akRight | akBottom);
    EXPECT_EQ(panel.FinalAnchors(), akLeft | akTop | akRight | akBottom);
    EXPECT_EQ(panel.Anchors(), TAnchors(akLeft | akTop));

    // What the hosting window does when it takes the panel in.
    panel.SetAnchors(panel.FinalAnchors());
    panel.SetHosted();
    EXPECT_TRUE(panel.Hosted());
    EXPECT_EQ(panel.Anchors(), akLeft | akTop | akRight | akBottom);

    panel.SetFinalAnchors(akRight | akBottom);
    EXPECT_EQ(panel.FinalAnchors(), akRight | akBottom);
    EXPECT_EQ(panel.Anchors(), akRight | akBottom);
}

// grab() paints the widget into an image without showing it, so no window is needed. Two opposite
// corners are sampled, (0, 0) and (39, 29) in a panel of 40 x 30, because a bevel gives them
// different colours; the middle must keep the panel's colour.
TEST(RadioPanelTest, PaintsItsColourAndAFrameOnlyForARaisedOrLoweredBevel) {
    TRadioPanel panel(nullptr);
    panel.SetColor(PanelColor);
    panel.resize(40, 30);
    const QImage flat = panel.grab().toImage();
    EXPECT_EQ(flat.pixel(0, 0), Panel);
    EXPECT_EQ(flat.pixel(39, 29), Panel);
    EXPECT_EQ(flat.pixel(20, 15), Panel);

    panel.SetBevelOuter(bvRaised);
    const QImage raised = panel.grab().toImage();
    EXPECT_EQ(raised.pixel(0, 0), panel.palette().color(QPalette::Light).rgb());
    EXPECT_EQ(raised.pixel(39, 29), panel.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(raised.pixel(20, 15), Panel);
    // Lowered swaps the shades, so the corner that was light when raised is now dark.
    panel.SetBevelOuter(bvLowered);
    EXPECT_EQ(panel.grab().toImage().pixel(0, 0), panel.palette().color(QPalette::Dark).rgb());
}

TEST(RadioPanelTest, ReadsItsPropertiesAndEventsFromAFormDescription) {
    std::vector<QString> fired;
    // Stands in for a form's handler lookup: it turns a handler name into a callback that records
    // that name. The name is captured by value because the callback outlives this call.
    const auto handlers = [&](const QString& name) -> TNotifyEvent {
        return [&fired, name](TComponent*) { fired.push_back(name); };
    };
    // The values differ from the defaults, so a property that is not read shows up. The trailing
    // blank is written as a character reference and the second item is empty, to check that both
    // survive reading.
    const QByteArray description = R"(<object class="TRadioPanel" name="Panel">
        <property name="Lines"><item>Ends in a blank&#32;</item><item/><item>Last</item></property>
        <property name="MemoHeight">40</property>
        <property name="RadioEnabled">True</property>
        <property name="FinalAnchors">akLeft,akBottom</property>
        <property name="BevelOuter">bvLowered</property>
        <property name="Color">clWhite</property>
        <property name="Visible">True</property>
        <event name="OnEnter" handler="Enter"/>
        <event name="OnExit" handler="Exit"/>
        <event name="OnRadioChange" handler="RadioChange"/>
        <event name="OnActivate" handler="Activate"/>
        <event name="OnDeactivate" handler="Deactivate"/>
      </object>)";
    TRadioPanel panel(nullptr);
    TFormReader::Read(description, panel, handlers);
    EXPECT_EQ(panel.Lines(),
              (QStringList{QStringLiteral("Ends in a blank "), QString(), QStringLiteral("Last")}));
    EXPECT_EQ(panel.MemoHeight(), 40);
    EXPECT_TRUE(panel.RadioEnabled());
    EXPECT_EQ(panel.FinalAnchors(), akLeft | akBottom);
    EXPECT_EQ(panel.BevelOuter(), bvLowered);
    EXPECT_EQ(panel.Color(), clWhite);
    EXPECT_TRUE(panel.Visible());
    // The panel only carries its events; each one calls the handler bound to it.
    EXPECT_TRUE(fired.empty());
    // Called in a fixed order that the expected list repeats, so two events bound to each other's
    // handlers would fail although every name appears.
    for (const TNotifyEvent& event :
         {panel.OnEnter, panel.OnExit, panel.OnRadioChange, panel.OnActivate, panel.OnDeactivate})
        event(&panel);
    EXPECT_EQ(fired, (std::vector<QString>{QStringLiteral("Enter"), QStringLiteral("Exit"),
                                           QStringLiteral("RadioChange"), QStringLiteral("Activate"),
                                           QStringLiteral("Deactivate")}));
}

// A shown option panel with two two-pin jumpers J1 and J2 and a three-pin
// jumper, and a log of the events in the order they came.
class RadioGroupFixture : public ::testing::Test {
protected:
    // The panel has no parent and is itself the window shown. The jumpers stand side by side
    // without overlapping, from x 10, 60 and 110, so a click at the middle of one cannot hit
    // another. The three-pin jumper is there to show that the group leaves it alone.
    void SetUp() override {
        panel.resize(200, 60);
        j1 = AddTwoPin(QStringLiteral("J1"), 10);
        j2 = AddTwoPin(QStringLiteral("J2"), 60);
        three = new TThreeJumper(&panel);
        three->SetParentControl(&panel);
        three->SetBounds(110, 10, 43, 18);
        three->SetJumperState(jsLeft);
        panel.OnRadioChange = [this](TComponent* sender) { log.push_back("radio " + NameOf(sender)); };
        ASSERT_TRUE(ShowAndSettle(panel));
    }

    TTwoJumper* AddTwoPin(const QString& name, int left) {
        auto* jumper = new TTwoJumper(&panel);
        jumper->SetName(name);
        jumper->SetParentControl(&panel);
        jumper->SetBounds(left, 10, 34, 18);
        // Click and radio events go into one log, which is what lets the tests check their order
        // relative to each other.
        jumper->OnClick = [this](TComponent* sender) { log.push_back("click " + NameOf(sender)); };
        return jumper;
    }

    static std::string NameOf(TComponent* component) { return component->Name().toStdString(); }
    // The click goes to the panel, at the middle of the control's rectangle, and the panel has to
    // pass it on. For J1 at (10, 10) with 34 x 18 pixels that point is (26, 18).
    void Click(TGraphicControl* control) {
        QTest::mouseClick(&panel, Qt::LeftButton, {}, control->BoundsRect().center());
    }

    TRadioPanel panel{nullptr};
    TTwoJumper* j1 = nullptr;
    TTwoJumper* j2 = nullptr;
    TThreeJumper* three = nullptr;
    std::vector<std::string> log;
};

// States before and after one click on J1 or J2 with the radio group switched on.
struct RadioCase {
    std::string Name;
    bool J1Before;
    bool J2Before;
    int Clicked; // 1 or 2
    bool J1After;
    bool J2After;
    // Expected when a jumper of the pair was closed before the click. With both open, closing one
    // changes nothing else and no event comes.
    bool RadioChange;
};

void PrintTo(const RadioCase& c, std::ostream* os) {
    *os << c.Name;
}

class RadioGroupTest : public RadioGroupFixture, public ::testing::WithParamInterface<RadioCase> {};

// For two closed jumpers and a click on J1, J1 stays closed, J2 opens, and the log reads "radio
// J1", "click J1". Clicking the only closed jumper leaves it closed as well, so a click cannot
// leave the pair without a choice.
TEST_P(RadioGroupTest, TheClickedJumperEndsTheOnlyClosedOne) {
    const RadioCase& c = GetParam();
    panel.SetRadioEnabled(true);
    // Preparing the state with the group already enabled works because writes from code do not run
    // it; otherwise the case with both closed could not be set up.
    j1->SetClosed(c.J1Before);
    j2->SetClosed(c.J2Before);
    TTwoJumper* clicked = c.Clicked == 1 ? j1 : j2;
    Click(clicked);
    EXPECT_EQ(j1->Closed(), c.J1After);
    EXPECT_EQ(j2->Closed(), c.J2After);
    std::vector<std::string> expected;
    if (c.RadioChange)
        expected.push_back("radio " + NameOf(clicked)); // Sender is the jumper, not the panel
    expected.push_back("click " + NameOf(clicked));
    EXPECT_EQ(log, expected);
    EXPECT_EQ(three->JumperState(), jsLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadioGroupTest,
                         ::testing::Values(RadioCase{"OtherOfAClosedPair", true, false, 2, false, true, true},
                                           RadioCase{"TheClosedOne", true, false, 1, true, false, true},
                                           RadioCase{"OneOfTwoOpen", false, false, 1, true, false, false},
                                           RadioCase{"OneOfTwoClosed", true, true, 1, true, false, true}),
                         [](const auto& info) { return info.param.Name; });

// The group is off by default, so each click simply toggles its jumper. Both may end open, and no
// radio event is logged.
TEST_F(RadioGroupFixture, WithoutRadioOnlyTheClickedJumperChanges) {
    j1->SetClosed(true);
    j2->SetClosed(true);
    Click(j1);
    EXPECT_FALSE(j1->Closed());
    EXPECT_TRUE(j2->Closed());
    Click(j2);
    EXPECT_FALSE(j2->Closed());
    EXPECT_FALSE(j1->Closed());
    EXPECT_EQ(log, (std::vector<std::string>{"click J1", "click J2"}));
}

// Closing the second jumper from code leaves the first one closed. A program can thus put the pair
// into a state that clicks would not produce.
TEST_F(RadioGroupFixture, AWriteFromCodeIsNoRadioClick) {
    panel.SetRadioEnabled(true);
    j1->SetClosed(true);
    j2->SetClosed(true);
    EXPECT_TRUE(j1->Closed());
    EXPECT_TRUE(j2->Closed());
    EXPECT_TRUE(log.empty());
}

// The first click closes J1 and reports no radio change, because the closed derived jumper does
// not count as a member. The second finds J1 closed and reports one. No "click Derived" is logged,
// since this jumper was given no OnClick.
TEST_F(RadioGroupFixture, ADerivedTwoPinJumperIsNoMember) {
    panel.SetRadioEnabled(true);
    auto* derived = new TDerivedTwoJumper(&panel);
    derived->SetName(QStringLiteral("Derived"));
    derived->SetParentControl(&panel);
    derived->SetBounds(160, 35, 34, 18);
    derived->SetClosed(true);
    Click(j1);
    EXPECT_TRUE(j1->Closed());
    EXPECT_TRUE(derived->Closed());
    // Its own click still runs the group of its parent, of which it is no member:
    // it toggles itself, and the members all open.
    Click(derived);
    EXPECT_FALSE(derived->Closed());
    EXPECT_FALSE(j1->Closed());
    EXPECT_FALSE(j2->Closed());
    EXPECT_EQ(log, (std::vector<std::string>{"click J1", "radio Derived"}));
}

// Even with RadioEnabled set, the click just toggles the first jumper. The second stays closed
// beside it, which a running group would have prevented.
TEST(RadioGroupDerivedPanelTest, ADerivedPanelRunsNoGroup) {
    TDerivedPanel panel(nullptr);
    panel.SetRadioEnabled(true);
    panel.resize(100, 40);
    auto* first = new TTwoJumper(&panel);
    first->SetParentControl(&panel);
    auto* second = new TTwoJumper(&panel);
    second->SetParentControl(&panel);
    second->SetBounds(50, 0, 34, 18);
    second->SetClosed(true);
    int radioChanges = 0;
    panel.OnRadioChange = [&](TComponent*) { ++radioChanges; };
    ASSERT_TRUE(ShowAndSettle(panel));
    QTest::mouseClick(&panel, Qt::LeftButton, {}, first->BoundsRect().center());
    EXPECT_TRUE(first->Closed());
    EXPECT_TRUE(second->Closed());
    EXPECT_EQ(radioChanges, 0);
}

// A window with a line edit outside the option panel and, inside it, a combo
// box and a second line edit, as a popup window holds its panel.
class PanelFocusFixture : public ::testing::Test {
protected:
    // The handlers are in place before the window is activated, so the activation may already log
    // an event. The tests that compare the log clear it first.
    void SetUp() override {
        window.resize(300, 200);
        outside = new QLineEdit(&window);
        outside->setGeometry(10, 150, 100, 20);
        panel = new TRadioPanel(nullptr, &window);
        panel->setGeometry(0, 0, 250, 100);
        box = new TComboBox(nullptr);
        box->SetParentComponent(panel);
        box->setGeometry(10, 10, 100, 21);
        inner = new QLineEdit(panel);
        inner->setGeometry(10, 50, 100, 20);
        // Needed because a new panel is hidden, and a hidden panel's controls could not take the
        // focus.
        panel->SetVisible(true);
        panel->OnEnter = [this](TComponent* sender) {
            EXPECT_EQ(sender, panel);
            events.push_back("enter");
        };
        panel->OnExit = [this](TComponent* sender) {
            EXPECT_EQ(sender, panel);
            events.push_back("exit");
        };
        ShowAndActivate(window);
    }

    static void ShowAndActivate(QWidget& widget) {
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    // Focus changes may arrive with later events, so this polls instead of checking once. It
    // returns false when the wait runs out, and callers assert on it.
    static bool WaitForFocus(QWidget* widget) {
        return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
    }

    QWidget window;
    QLineEdit* outside = nullptr;
    TRadioPanel* panel = nullptr;
    TComboBox* box = nullptr;
    QLineEdit* inner = nullptr;
    std::vector<std::string> events;
};

// The combo box becomes the panel's focus proxy when it is put on the panel. hasFocus() on the
// panel follows the proxy, so it is true although the box is the focus widget.
TEST_F(PanelFocusFixture, FocusingThePanelFocusesItsComboBox) {
    EXPECT_EQ(panel->focusProxy(), box);
    panel->setFocus();
    ASSERT_TRUE(WaitForFocus(box));
    EXPECT_TRUE(panel->hasFocus());
}

TEST_F(PanelFocusFixture, EnterComesOnlyFromOutsideAndExitOnlyWhenLeaving) {
    outside->setFocus();
    ASSERT_TRUE(WaitForFocus(outside));
    // Drops whatever the activation and the move to the outer edit have logged, so the lists below
    // start from a known point.
    events.clear();

    panel->setFocus();
    ASSERT_TRUE(WaitForFocus(box));
    EXPECT_EQ(events, std::vector<std::string>{"enter"});

    // Moving from the box to the inner edit and back stays within the panel, so neither exit nor a
    // second enter may appear.
    inner->setFocus();
    ASSERT_TRUE(WaitForFocus(inner));
    box->setFocus();
    ASSERT_TRUE(WaitForFocus(box));
    EXPECT_EQ(events, std::vector<std::string>{"enter"});

    outside->setFocus();
    ASSERT_TRUE(WaitForFocus(outside));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));

    // Enters through the inner edit instead of the panel's focus proxy; coming from outside is
    // what counts, not which control is reached.
    inner->setFocus();
    ASSERT_TRUE(WaitForFocus(inner));
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "enter"}));
}

TEST_F(PanelFocusFixture, AClickIntoTheComboBoxEntersThePanel) {
    outside->setFocus();
    ASSERT_TRUE(WaitForFocus(outside));
    events.clear();
    // The click lands on the edit field inside the combo box, yet the focus is expected on the box
    // itself.
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(WaitForFocus(box));
    EXPECT_EQ(events, std::vector<std::string>{"enter"});
}

// The focus leaves the panel's window as a whole and comes back by activation alone, without a
// setFocus call on the panel. An enter event here would run its handler each time the user
// switches windows.
TEST_F(PanelFocusFixture, SwitchingWindowsNeitherLeavesNorEntersThePanel) {
    panel->setFocus();
    ASSERT_TRUE(WaitForFocus(box));
    events.clear();

    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    // Set before the window is shown, so that the edit receives the focus as soon as the window
    // becomes active.
    otherEdit->setFocus();
    ShowAndActivate(other);
    ASSERT_TRUE(WaitForFocus(otherEdit));
    ShowAndActivate(window);
    ASSERT_TRUE(WaitForFocus(box));
    EXPECT_TRUE(events.empty());
}

} // namespace

#include "RadioPanelTest.moc"
