/*
 * Drives the menus that highlights add to a main menu and the popup windows that the items open.
 * The menus come into being at the first paint, so fixtures show the window and wait for that
 * paint before they look for items. Triggering an item or clicking a popup's button changes things
 * that must agree: the visible window, the pinned and hovered state of the highlight that built
 * it, and the item's check mark. Tests that expect or rule out a message box install a handler
 * that answers in the user's place.
 */
#include "PopupTestSupport.h"
#include "SetupCtrls/BoardMenus.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"
#include "template/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using PopupTest::Captions;
using PopupTest::CheckedCaptions;
using PopupTest::Names;
using PopupTest::TCodeBoard;

// These strings serve as the highlights' titles and as the menu captions. They are compared with
// the ampersand included, so they must match the form's titles to the letter.
const QString Protocol = QStringLiteral("&Communication Protocol");
const QString Termout = QStringLiteral("&Output Termination");
const QString Termin = QStringLiteral("&Input Termination");
const QString Clock = QStringLiteral("Clock &Rate");

// Returns the first item with exactly this caption, or null; the ampersand counts. The category
// menus are missing before the first paint, so looking for one then gives null.
TMenuItem* TopLevel(const TMainMenu& menu, const QString& caption) {
    for (TMenuItem* item : menu.Items())
        if (item->Caption() == caption)
            return item;
    return nullptr;
}

// Looks through the category's direct items and does not descend further.
TMenuItem* ItemOf(const TMenuItem& category, const QString& caption) {
    for (TMenuItem* item : category.Items())
        if (item->Caption() == caption)
            return item;
    return nullptr;
}

// The one popup window on screen, or none.
TPopupForm* ShownPopup() {
    // Two visible popups give null just as none does, so a test that needs a window also fails
    // when an old one was left open.
    TPopupForm* shown = nullptr;
    for (TPopupForm* popup : PopupTest::Popups()) {
        if (!popup->isVisible())
            continue;
        if (shown)
            return nullptr;
        shown = popup;
    }
    return shown;
}

// Answers every message box with answer and records what was asked; the
// application's own boxes come back when it goes.
class TMessageBoxAnswers {
public:
    explicit TMessageBoxAnswers(QMessageBox::StandardButton answer) {
        // The handler keeps this object's address and serves the whole application, so it must not
        // outlast the object; the destructor takes it out.
        TApplication::SetMessageBoxHandler([this, answer](const TMessageBoxRequest& request) {
            Asked.push_back(request);
            return answer;
        });
    }
    ~TMessageBoxAnswers() { TApplication::SetMessageBoxHandler(nullptr); }
    // The handler would go on recording into the first object after a copy, and whichever of the
    // two was destroyed first would remove it for both.
    TMessageBoxAnswers(const TMessageBoxAnswers&) = delete;
    TMessageBoxAnswers& operator=(const TMessageBoxAnswers&) = delete;

    std::vector<TMessageBoxRequest> Asked;
};

// A fresh main window, painted once.
class MainFormMenus : public ::testing::Test {
protected:
    void SetUp() override {
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // An exposed window does not mean that each ring has been painted, and the menu items come
        // with the rings' first paints. The cast relies on all graphic controls of this board
        // being highlights.
        ASSERT_TRUE(QTest::qWaitFor([this] {
            for (const TGraphicControl* child : form.BoardImage1->GraphicControls())
                if (!static_cast<const TBoardHighlight*>(child)->Prepared())
                    return false;
            return true;
        }));
        PopupTest::Park(&form);
    }

    TBoardHighlight* Highlight(const char* name) const {
        return dynamic_cast<TBoardHighlight*>(form.FindComponent(QString::fromLatin1(name)));
    }
    TMenuItem* Settings() const { return TopLevel(*form.MainMenu1, QStringLiteral("&Settings")); }

    // The walk's state after a step: title's popup window alone on screen,
    // pinned and active, and only title's item checked.
    void ExpectWalkAt(const QString& title) const {
        SCOPED_TRACE(title.toStdString());
        // An ASSERT in a helper leaves just the helper, so the caller has to ask HasFailure before
        // it goes on. The message lists the visible popups, which tells whether there were none or
        // several.
        TPopupForm* popup = ShownPopup();
        ASSERT_NE(popup, nullptr) << PopupTest::VisiblePopupCaptions().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(PopupTest::BuilderOf(popup)->Title(), title);
        EXPECT_TRUE(PopupTest::BuilderOf(popup)->Pinned());
        EXPECT_EQ(QApplication::activeWindow(), popup);
        // A list of exactly one title also proves that the item of the previous step was
        // unchecked.
        EXPECT_EQ(CheckedCaptions(Settings()->Items()), QStringList{title});
    }

    // Declared before the form, so it is destroyed after the form is gone.
    PopupTest::TScreenOverrideReset screenReset;
    TMainForm form;
};

// Settings has to appear between the two menus that the form starts with. The menu bar's own
// actions are read as well, since an item at the right place in the menu's list could still land
// elsewhere on the bar.
TEST(MainFormMenuBar, GainsTheSettingsMenuAtTheFirstPaint) {
    TMainForm form;
    EXPECT_EQ(Captions(form.MainMenu1->Items()),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
    form.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.MainMenu1->Count() == 3; }));
    const QStringList bar = {QStringLiteral("&File"), QStringLiteral("&Settings"), QStringLiteral("&Help")};
    EXPECT_EQ(Captions(form.MainMenu1->Items()), bar);
    QStringList shown;
    for (const QAction* action : form.menuBar()->actions())
        shown << action->text();
    EXPECT_EQ(shown, bar);
}

// Five highlights make four items, since the two with the protocol title form one group. Each name
// is the title without ampersand and spaces, followed by the number 1.
TEST_F(MainFormMenus, SettingsHoldsOneItemPerGroupInPaintOrder) {
    TMenuItem* settings = Settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Name(), QStringLiteral("Settings1"));
    // The two protocol highlights add one item.
    EXPECT_EQ(Captions(settings->Items()), (QStringList{Protocol, Termout, Termin, Clock}));
    EXPECT_EQ(Names(settings->Items()),
              (QStringList{QStringLiteral("CommunicationProtocol1"), QStringLiteral("OutputTermination1"),
                           QStringLiteral("InputTermination1"), QStringLiteral("ClockRate1")}));
    // The form owns the items, and none of them is checked because no popup is open yet.
    for (const TMenuItem* item : settings->Items()) {
        EXPECT_EQ(item->Owner(), &form) << item->Name().toStdString();
        EXPECT_FALSE(item->Checked()) << item->Name().toStdString();
    }
    EXPECT_EQ(settings->SubMenu()->actions().size(), 4);
}

TEST_F(MainFormMenus, AnItemOpensPinsAndFocusesItsPopupAndClickedAgainClosesIt) {
    TMenuItem* item = ItemOf(*Settings(), Termout);
    ASSERT_NE(item, nullptr);
    TBoardHighlight* highlight = Highlight("TermoutHighlight");

    // trigger stands for the user's choice in the menu. Activation and focus follow as events, so
    // these are processed before the state is read.
    item->Action()->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(highlight->Popup(), nullptr);
    EXPECT_TRUE(highlight->Popup()->isVisible());
    EXPECT_TRUE(highlight->Pinned());
    EXPECT_TRUE(highlight->Hovered());
    // The item and its QAction each report a checked state. Both are tested, here and after
    // closing, so that they cannot drift apart.
    EXPECT_TRUE(item->Checked());
    EXPECT_TRUE(item->Action()->isChecked());
    EXPECT_EQ(QApplication::activeWindow(), highlight->Popup());
    EXPECT_TRUE(form.TermoutPanel->isAncestorOf(QApplication::focusWidget()));

    item->Action()->trigger();
    QCoreApplication::processEvents();
    // Closing hides the popup but does not delete it, so Popup still returns the window.
    EXPECT_TRUE(highlight->Popup()->isHidden());
    EXPECT_FALSE(highlight->Hovered());
    EXPECT_FALSE(item->Checked());
    EXPECT_FALSE(item->Action()->isChecked());
}

TEST_F(MainFormMenus, AClickOnTheRingAfterItsWindowClosedUnderThePointerOpensAndPinsItAgain) {
    TBoardHighlight* highlight = Highlight("ClockHighlight");
    TMenuItem* item = ItemOf(*Settings(), Clock);
    // Moving the pointer onto the ring opens the popup without pinning it. The wait makes sure
    // that it is open, so that the first trigger pins it and the second one closes it.
    PopupTest::MoveTo(&form, PopupTest::CenterOf(highlight));
    ASSERT_TRUE(
        QTest::qWaitFor([highlight] { return highlight->Popup() && highlight->Popup()->isVisible(); }));
    item->Action()->trigger(); // pins it
    item->Action()->trigger(); // closes it; the pointer stays on the ring
    QCoreApplication::processEvents();
    ASSERT_TRUE(highlight->Popup()->isHidden());

    // The click goes to the window without a move before it: the pointer has not left the ring, so
    // the click itself must bring the popup back.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, PopupTest::CenterOf(highlight));
    QCoreApplication::processEvents();
    EXPECT_TRUE(highlight->Popup()->isVisible());
    EXPECT_TRUE(highlight->Pinned());
    EXPECT_TRUE(highlight->Hovered());
    EXPECT_TRUE(item->Checked());
}

TEST_F(MainFormMenus, TheCheckedItemClosesTheWindowThatAnotherMemberBuilt) {
    // The item belongs to the first protocol highlight; the second builds the window.
    PopupTest::MoveTo(&form, PopupTest::CenterOf(Highlight("ProtocolHighlight2")));
    // The click pins the window that the hover opened. This checks the group's one item, although
    // the item was made for the other highlight.
    PopupTest::ClickAt(&form, PopupTest::CenterOf(Highlight("ProtocolHighlight2")));
    TPopupForm* popup = Highlight("ProtocolHighlight2")->Popup();
    ASSERT_NE(popup, nullptr);
    TMenuItem* item = ItemOf(*Settings(), Protocol);
    EXPECT_TRUE(item->Checked());

    item->Action()->trigger();
    QCoreApplication::processEvents();
    // The pointer was taken from the second highlight before the trigger, so this looks at the
    // very window which that highlight built.
    EXPECT_TRUE(popup->isHidden());
    EXPECT_FALSE(item->Checked());
}

// One direction of the walk. Steps holds the titles expected after each click, counted from the
// protocol popup that the test opens first.
struct TWalkCase {
    std::string Name;
    bool Next;
    QStringList Steps;

    friend void PrintTo(const TWalkCase& c, std::ostream* os) { *os << c.Name; }
};

class SettingsWalk : public MainFormMenus, public ::testing::WithParamInterface<TWalkCase> {};

TEST_P(SettingsWalk, GoesThroughTheMenuOrderAndWrapsAround) {
    const TWalkCase& c = GetParam();
    ItemOf(*Settings(), Protocol)->Action()->trigger();
    QCoreApplication::processEvents();
    ExpectWalkAt(Protocol);
    for (const QString& title : c.Steps) {
        // Kept before the click, because ShownPopup finds the next window afterwards while the old
        // one still has to be checked.
        TPopupForm* old = ShownPopup();
        ASSERT_NE(old, nullptr);
        QTest::mouseClick(c.Next ? old->NextButton : old->PreviousButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        ExpectWalkAt(title);
        if (HasFailure())
            return;
        EXPECT_TRUE(old->isHidden());
        // The highlight left behind must give up its hovered state, or two rings would look lit at
        // once.
        EXPECT_FALSE(PopupTest::BuilderOf(old)->Hovered());
    }
}

// Five steps in a menu of four pass the wrap in both directions. Next wraps at the fourth step,
// from Clock to Protocol; Previous wraps at the first, from Protocol to Clock.
INSTANTIATE_TEST_SUITE_P(
    Directions, SettingsWalk,
    ::testing::Values(TWalkCase{"Next", true, {Termout, Termin, Clock, Protocol, Termout}},
                      TWalkCase{"Previous", false, {Clock, Termin, Termout, Protocol, Clock}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(MainFormMenus, DoneEndsTheWalk) {
    ItemOf(*Settings(), Clock)->Action()->trigger();
    QCoreApplication::processEvents();
    TPopupForm* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup->DoneButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Null could also mean several windows, so the list of visible captions has to be empty too.
    EXPECT_EQ(ShownPopup(), nullptr);
    EXPECT_TRUE(PopupTest::VisiblePopupCaptions().isEmpty());
    EXPECT_TRUE(CheckedCaptions(Settings()->Items()).isEmpty());
}

TEST_F(MainFormMenus, APanelOfAnotherGroupIsRefusedSilentlyAtRunTime) {
    // With the handler in place, an unexpected box is recorded and answered instead of holding up
    // the test.
    const TMessageBoxAnswers answers(QMessageBox::Ok);
    TBoardHighlight* termout = Highlight("TermoutHighlight");
    termout->SetRadioPanel(form.ProtocolPanel);
    EXPECT_EQ(termout->RadioPanel(), form.TermoutPanel);
    EXPECT_TRUE(answers.Asked.empty());
}

TEST_F(MainFormMenus, APanelOfAnotherGroupIsRefusedWithAnErrorWhileDesigning) {
    const TMessageBoxAnswers answers(QMessageBox::Ok);
    // Design mode is switched on at the board image, not at the highlight, and the highlight lying
    // on it must heed it.
    form.BoardImage1->SetDesigning(true);
    TBoardHighlight* termout = Highlight("TermoutHighlight");
    termout->SetRadioPanel(form.ProtocolPanel);
    EXPECT_EQ(termout->RadioPanel(), form.TermoutPanel);
    ASSERT_EQ(answers.Asked.size(), 1u);
    // The panel is linked to both protocol highlights; the message names the first of them.
    EXPECT_EQ(answers.Asked[0].Text,
              QStringLiteral("ProtocolPanel has already been assigned to ProtocolHighlight1."));
    EXPECT_EQ(answers.Asked[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(answers.Asked[0].Icon, QMessageBox::Critical);
}

// One starting state and one answer. Asks tells whether a question must come, and SecondFollows
// whether the second highlight ends up with the new panel.
struct TSyncCase {
    std::string Name;
    QMessageBox::StandardButton Answer;
    bool Loading;
    bool SecondHasTheNewPanel; // before the change
    bool Asks;
    bool SecondFollows;

    friend void PrintTo(const TSyncCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelSynchronizing : public MainFormMenus, public ::testing::WithParamInterface<TSyncCase> {};

TEST_P(PanelSynchronizing, AsksWhetherTheOtherMembersFollowWhileDesigning) {
    const TSyncCase& c = GetParam();
    // No highlight uses this panel yet, so the refusal of another group's panel does not come into
    // play and the change goes through.
    auto* spare = new TRadioPanel(&form, form.ClientArea());
    spare->SetName(QStringLiteral("SparePanel"));
    TBoardHighlight* first = Highlight("ProtocolHighlight1");
    TBoardHighlight* second = Highlight("ProtocolHighlight2");
    // Links the second highlight alone and ahead of time, so that it already agrees when the first
    // one changes.
    if (c.SecondHasTheNewPanel)
        second->LinkRadioPanel(spare);
    first->SetDesigning(true);
    if (c.Loading)
        first->BeginLoading();

    // Installed after the setup, so it records just the questions that the following change
    // raises.
    const TMessageBoxAnswers answers(c.Answer);
    first->SetRadioPanel(spare);
    EXPECT_EQ(first->RadioPanel(), spare);
    if (c.Asks) {
        ASSERT_EQ(answers.Asked.size(), 1u);
        EXPECT_EQ(answers.Asked[0].Text, QStringLiteral("ProtocolHighlight1's RadioPanel property changed. "
                                                        "Synchronize linked component ProtocolHighlight2?"));
        EXPECT_EQ(answers.Asked[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    } else {
        EXPECT_TRUE(answers.Asked.empty());
    }
    // Where the second highlight does not follow, it keeps the form's panel, and the group is left
    // with two different ones.
    EXPECT_EQ(second->RadioPanel(), c.SecondFollows ? spare : form.ProtocolPanel);
    // Other groups are never asked about.
    EXPECT_EQ(Highlight("TermoutHighlight")->RadioPanel(), form.TermoutPanel);
}

// Two cases raise no question although the handler would answer Yes: while loading, when the
// second highlight keeps its old panel, and when it has the new panel already.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelSynchronizing,
    ::testing::Values(TSyncCase{"Yes", QMessageBox::Yes, false, false, true, true},
                      TSyncCase{"No", QMessageBox::No, false, false, true, false},
                      TSyncCase{"WhileLoading", QMessageBox::Yes, true, false, false, false},
                      TSyncCase{"AlreadyLinked", QMessageBox::Yes, false, true, false, true}),
    [](const auto& info) { return info.param.Name; });

TEST(PanelSynchronizingOnACodeBoard, PassesOverControlsThatAreNoHighlights) {
    const TMessageBoxAnswers answers(QMessageBox::Yes);
    TCodeBoard code;
    TBoardHighlight* first = code.AddHighlight(QStringLiteral("First"), QStringLiteral("&Speed"), htSettings,
                                               QRect(10, 10, 20, 20));
    // Created between the two highlights, so that going through the board's controls in order
    // meets it before the second highlight.
    auto* jumper = new TTwoJumper(&code.Window);
    jumper->SetParentControl(code.Board);
    TBoardHighlight* second = code.AddHighlight(QStringLiteral("Second"), QStringLiteral("&Speed"),
                                                htSettings, QRect(50, 10, 20, 20));
    TRadioPanel* panel = code.AddPanel(QStringLiteral("SpeedPanel"), QRect(500, 20, 200, 60));
    first->SetDesigning(true);
    first->SetRadioPanel(panel);
    EXPECT_EQ(answers.Asked.size(), 1u);
    EXPECT_EQ(second->RadioPanel(), panel);
}

// While a question waits for the user, a member of the group may be deleted:
// the questions go on with the members that are left.
struct TGoneMemberCase {
    std::string Name;
    std::size_t Gone; // the member deleted at the first question: 0 Second, 1 Third
    QStringList AskedAbout;

    friend void PrintTo(const TGoneMemberCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelSynchronizingWhileAMemberGoes : public ::testing::TestWithParam<TGoneMemberCase> {};

TEST_P(PanelSynchronizingWhileAMemberGoes, AsksOnlyAboutTheMembersLeft) {
    TCodeBoard code;
    TBoardHighlight* first = code.AddHighlight(QStringLiteral("First"), QStringLiteral("&Speed"), htSettings,
                                               QRect(10, 10, 20, 20));
    // A QPointer turns null when its object is deleted, which lets the test see that the member is
    // gone without touching freed memory.
    const std::vector<QPointer<TBoardHighlight>> others = {
        code.AddHighlight(QStringLiteral("Second"), QStringLiteral("&Speed"), htSettings,
                          QRect(50, 10, 20, 20)),
        code.AddHighlight(QStringLiteral("Third"), QStringLiteral("&Speed"), htSettings,
                          QRect(90, 10, 20, 20))};
    TRadioPanel* panel = code.AddPanel(QStringLiteral("SpeedPanel"), QRect(500, 20, 200, 60));
    QStringList askedAbout;
    TApplication::SetMessageBoxHandler([&](const TMessageBoxRequest& request) {
        // The last word of the question is the highlight's name with the question mark attached,
        // as in "Second?".
        askedAbout << request.Text.section(QLatin1Char(' '), -1);
        // Deletes the member from inside the question, while SetRadioPanel is still running and
        // has the rest of the group to go through.
        if (askedAbout.size() == 1)
            delete others[GetParam().Gone].data();
        return QMessageBox::Yes;
    });
    // The handler refers to local variables, so it must go before they do. The guard is declared
    // after them and therefore runs first, also when an ASSERT returns early.
    const auto resetHandler = qScopeGuard([] { TApplication::SetMessageBoxHandler(nullptr); });
    first->SetDesigning(true);

    first->SetRadioPanel(panel);

    EXPECT_EQ(askedAbout, GetParam().AskedAbout);
    EXPECT_EQ(first->RadioPanel(), panel);
    ASSERT_EQ(others[GetParam().Gone], nullptr);
    // Gone is 0 or 1, so 1 - Gone picks the other member, which must have followed the Yes.
    const TBoardHighlight* left = others[1 - GetParam().Gone];
    EXPECT_EQ(left->RadioPanel(), panel);
}

// In the first case a member goes during its own question, so its Yes has nothing to act on and
// Third is asked about next. In the second, Third goes while Second is being asked about, so no
// further question comes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelSynchronizingWhileAMemberGoes,
    ::testing::Values(
        TGoneMemberCase{"TheMemberAskedAbout", 0, {QStringLiteral("Second?"), QStringLiteral("Third?")}},
        TGoneMemberCase{"AMemberStillToCome", 1, {QStringLiteral("Second?")}}),
    [](const auto& info) { return info.param.Name; });

// The category menus of a board built in code, whatever the order in which
// highlights of the three types come.
struct TCategoryCase {
    std::vector<THighlightType> Creation;
    bool WithHelp;

    friend void PrintTo(const TCategoryCase& c, std::ostream* os) {
        for (const THighlightType type : c.Creation)
            *os << static_cast<int>(type);
        *os << (c.WithHelp ? " with Help" : " without Help");
    }
};

class CategoryOrder : public ::testing::TestWithParam<TCategoryCase> {};

TEST_P(CategoryOrder, IsSettingsCalibrationOptionsBeforeHelp) {
    const TCategoryCase& c = GetParam();
    TCodeBoard code;
    QStringList top = {QStringLiteral("&File")};
    if (c.WithHelp)
        top << QStringLiteral("&Help");
    TMainMenu* menu = code.AddMenu(top);
    int x = 10;
    for (const THighlightType type : c.Creation) {
        // x serves as position and as number. 10, 40 and 70 keep the 20 pixel wide highlights
        // apart and give different titles, so each highlight forms a group of its own.
        code.AddHighlight(QStringLiteral("H%1").arg(x), QStringLiteral("Item %1").arg(x), type,
                          QRect(x, 10, 20, 20));
        x += 30;
    }
    // A fatal failure inside ShowAndPaint would leave just that function. The wrapper stops this
    // test as well, before it reads menus that may not have been built.
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());

    // The order is the same whichever type came first. Without a Help menu the three categories
    // end the bar.
    QStringList expected = {QStringLiteral("&File"), QStringLiteral("&Settings"),
                            QStringLiteral("&Calibration"), QStringLiteral("&Options")};
    if (c.WithHelp)
        expected << QStringLiteral("&Help");
    EXPECT_EQ(Captions(menu->Items()), expected);
    EXPECT_EQ(TopLevel(*menu, QStringLiteral("&Settings"))->Name(), QStringLiteral("Settings1"));
    EXPECT_EQ(TopLevel(*menu, QStringLiteral("&Calibration"))->Name(), QStringLiteral("Calibration1"));
    EXPECT_EQ(TopLevel(*menu, QStringLiteral("&Options"))->Name(), QStringLiteral("Options1"));
    for (const QString& category :
         {QStringLiteral("&Settings"), QStringLiteral("&Calibration"), QStringLiteral("&Options")})
        EXPECT_EQ(TopLevel(*menu, category)->Count(), 1) << category.toStdString();
}

// next_permutation climbs from one arrangement to the next and stops after the greatest. The
// starting list must therefore be ascending by enum value for all 3! = 6 orders to come, which
// makes 12 cases with and without Help.
std::vector<TCategoryCase> CategoryCases() {
    std::vector<THighlightType> types = {htCalibration, htOptions, htSettings};
    std::vector<TCategoryCase> cases;
    do {
        cases.push_back({types, true});
        cases.push_back({types, false});
    } while (std::next_permutation(types.begin(), types.end()));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Creation, CategoryOrder, ::testing::ValuesIn(CategoryCases()));

// Taken lists the names given to other components of the window before the menus are built.
struct TNameCase {
    std::string Name;
    QStringList Taken;
    QString CategoryName;
    QString ItemName;

    friend void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Name; }
};

class MenuNames : public ::testing::TestWithParam<TNameCase> {};

TEST_P(MenuNames, TakeTheSmallestFreeNumberIgnoringCase) {
    const TNameCase& c = GetParam();
    TCodeBoard code;
    for (const QString& name : c.Taken) {
        // These items enter no menu. Belonging to the window is enough for their names to count as
        // taken.
        auto* taken = new TMenuItem(&code.Window);
        taken->SetName(name);
    }
    TMainMenu* menu = code.AddMenu({QStringLiteral("&File"), QStringLiteral("&Help")});
    code.AddHighlight(QStringLiteral("Highlight"), QStringLiteral("Clock &Rate"), htSettings,
                      QRect(10, 10, 20, 20));
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());

    TMenuItem* settings = TopLevel(*menu, QStringLiteral("&Settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Name(), c.CategoryName);
    EXPECT_EQ(Names(settings->Items()), QStringList{c.ItemName});
}

// The number is the smallest free one, not one above the highest: with Settings2 taken the result
// is Settings1, and with 1 and 2 both taken it is Settings3. The category and the item are
// numbered apart, so a taken Settings1 leaves ClockRate1 as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuNames,
    ::testing::Values(TNameCase{"Free", {}, QStringLiteral("Settings1"), QStringLiteral("ClockRate1")},
                      TNameCase{"Settings1Taken",
                                {QStringLiteral("Settings1")},
                                QStringLiteral("Settings2"),
                                QStringLiteral("ClockRate1")},
                      TNameCase{"LowerCaseSettings1Taken",
                                {QStringLiteral("settings1")},
                                QStringLiteral("Settings2"),
                                QStringLiteral("ClockRate1")},
                      TNameCase{"OneAndTwoTaken",
                                {QStringLiteral("SETTINGS2"), QStringLiteral("Settings1")},
                                QStringLiteral("Settings3"),
                                QStringLiteral("ClockRate1")},
                      TNameCase{"OnlyTwoTaken",
                                {QStringLiteral("Settings2")},
                                QStringLiteral("Settings1"),
                                QStringLiteral("ClockRate1")},
                      TNameCase{"ItemNameTaken",
                                {QStringLiteral("clockrate1")},
                                QStringLiteral("Settings1"),
                                QStringLiteral("ClockRate2")}),
    [](const auto& info) { return info.param.Name; });

TEST(BoardMenus, AnEmptyTitleMakesTheCategoryButNoItem) {
    TCodeBoard code;
    TMainMenu* menu = code.AddMenu({QStringLiteral("&File"), QStringLiteral("&Help")});
    // An empty title offers no caption for an item, yet the highlight's type must still bring up
    // its category, with a count of 0.
    code.AddHighlight(QStringLiteral("Highlight"), QString(), htOptions, QRect(10, 10, 20, 20));
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());
    EXPECT_EQ(Captions(menu->Items()),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Options"), QStringLiteral("&Help")}));
    EXPECT_EQ(TopLevel(*menu, QStringLiteral("&Options"))->Count(), 0);
}

TEST(BoardMenus, TitlesWithoutLettersGetValidDistinctItemNames) {
    TCodeBoard code;
    TMainMenu* menu = code.AddMenu({QStringLiteral("&File"), QStringLiteral("&Help")});
    // The first two titles hold no letter, and an identifier cannot begin with a digit, so their
    // names cannot be the bare digits. The captions still have to appear as written.
    const QStringList titles = {QStringLiteral("12 3"), QStringLiteral("4-5 &6"), QStringLiteral("Item")};
    int x = 10;
    for (const QString& title : titles) {
        code.AddHighlight(QStringLiteral("H%1").arg(x), title, htSettings, QRect(x, 10, 20, 20));
        x += 30;
    }
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());

    TMenuItem* settings = TopLevel(*menu, QStringLiteral("&Settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Captions(settings->Items()), titles);
    const QStringList names = Names(settings->Items());
    const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString& name : names) {
        EXPECT_TRUE(identifier.match(name).hasMatch()) << name.toStdString();
        // Each name is also compared with itself, so a count of 1 means that no other name equals
        // it when case is ignored.
        int same = 0;
        for (const QString& other : names)
            same += other.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
        EXPECT_EQ(same, 1) << name.toStdString();
    }
}

// A board built in code with a main menu: two settings groups, one options
// group and one calibration group, each of one highlight.
class CodeBoardWalk : public ::testing::Test {
protected:
    void SetUp() override {
        menu = code.AddMenu({QStringLiteral("&File"), QStringLiteral("&Help")});
        a = code.AddHighlight(QStringLiteral("A"), QStringLiteral("&Alpha"), htSettings,
                              QRect(10, 10, 20, 20));
        // Gamma is created between Alpha and Beta, so a walk that followed the order of creation
        // instead of the category would run into it.
        c = code.AddHighlight(QStringLiteral("C"), QStringLiteral("&Gamma"), htOptions,
                              QRect(40, 10, 20, 20));
        b = code.AddHighlight(QStringLiteral("B"), QStringLiteral("&Beta"), htSettings,
                              QRect(70, 10, 20, 20));
        d = code.AddHighlight(QStringLiteral("D"), QStringLiteral("&Delta"), htCalibration,
                              QRect(100, 10, 20, 20));
        ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());
    }

    // Finds the item by category caption and title, so the menus must be built and the title must
    // not be empty. The trigger works as a toggle: if the popup is already open and pinned, it
    // closes.
    void Open(TBoardHighlight* highlight) {
        const TMenuItem* category = TopLevel(*menu, BoardMenus::CategoryCaption(highlight->HighlightType()));
        ItemOf(*category, highlight->Title())->Action()->trigger();
        QCoreApplication::processEvents();
    }
    // Takes a pointer to the button member, because the popup itself is looked up during the call.
    // It fails fatally unless exactly one popup is on screen, so callers wrap it to stop with it.
    void Press(TButton* TPopupForm::*button) {
        TPopupForm* popup = ShownPopup();
        ASSERT_NE(popup, nullptr);
        QTest::mouseClick(popup->*button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QStringList Shown() const { return PopupTest::VisiblePopupCaptions(); }

    PopupTest::TScreenOverrideReset screenReset;
    TCodeBoard code;
    TMainMenu* menu = nullptr;
    TBoardHighlight* a = nullptr;
    TBoardHighlight* b = nullptr;
    TBoardHighlight* c = nullptr;
    TBoardHighlight* d = nullptr;
};

// With two items, Next and Previous both lead to the other one. Three presses of Next give Beta,
// Alpha and Beta, which includes a wrap, and Previous then returns to Alpha.
TEST_F(CodeBoardWalk, StaysWithinItsCategory) {
    EXPECT_EQ(Captions(TopLevel(*menu, QStringLiteral("&Settings"))->Items()),
              (QStringList{QStringLiteral("&Alpha"), QStringLiteral("&Beta")}));
    Open(a);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Alpha")});
    for (const char* expected : {"Beta", "Alpha", "Beta"}) {
        ASSERT_NO_FATAL_FAILURE(Press(&TPopupForm::NextButton));
        EXPECT_EQ(Shown(), QStringList{QString::fromLatin1(expected)});
    }
    ASSERT_NO_FATAL_FAILURE(Press(&TPopupForm::PreviousButton));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Alpha")});
}

TEST_F(CodeBoardWalk, ASingleItemCategoryReopensTheSameWindow) {
    for (TBoardHighlight* single : {c, d}) {
        SCOPED_TRACE(single->Name().toStdString());
        Open(single);
        TPopupForm* popup = single->Popup();
        ASSERT_NE(popup, nullptr);
        TMenuItem* item =
            ItemOf(*TopLevel(*menu, BoardMenus::CategoryCaption(single->HighlightType())), single->Title());
        for (TButton* TPopupForm::*button : {&TPopupForm::NextButton, &TPopupForm::PreviousButton}) {
            // A new counter for each press starts from zero. One hide and one show prove that the
            // walk closed the window and opened it again, rather than leaving it untouched.
            const PopupTest::TShowHideCounter counter(popup);
            ASSERT_NO_FATAL_FAILURE(Press(button));
            EXPECT_EQ(counter.Hides, 1);
            EXPECT_EQ(counter.Shows, 1);
            EXPECT_EQ(single->Popup(), popup);
            EXPECT_TRUE(popup->isVisible());
            EXPECT_TRUE(single->Pinned());
            EXPECT_TRUE(item->Checked());
            EXPECT_EQ(PopupTest::VisiblePopupCaptions().size(), 1);
        }
        // Done closes the window and clears the check mark, so the next round of the loop starts
        // with no popup open.
        ASSERT_NO_FATAL_FAILURE(Press(&TPopupForm::DoneButton));
        EXPECT_FALSE(item->Checked());
    }
}

TEST(BoardWithoutMenu, BuildsNoMenusAndItsWalkOnlyEndsWithDone) {
    PopupTest::TScreenOverrideReset screenReset;
    TCodeBoard code;
    // The window has a menu of its own, but the board image uses none.
    auto* windowMenu = new TMainMenu(&code.Window);
    auto* file = new TMenuItem(&code.Window);
    file->SetCaption(QStringLiteral("&File"));
    windowMenu->Add(file);
    code.Window.SetMenu(windowMenu);
    TBoardHighlight* a =
        code.AddHighlight(QStringLiteral("A"), QStringLiteral("&Alpha"), htSettings, QRect(10, 10, 20, 20));
    // A second settings highlight gives the walk somewhere to go, so it is the lack of a board
    // menu that keeps Next and Previous from moving on.
    code.AddHighlight(QStringLiteral("B"), QStringLiteral("&Beta"), htSettings, QRect(40, 10, 20, 20));
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());
    EXPECT_EQ(a->BoardMenu(), nullptr);
    EXPECT_EQ(Captions(windowMenu->Items()), QStringList{QStringLiteral("&File")});

    // Without a menu item to trigger, the popup is opened by the pointer: a move onto the ring,
    // then a click.
    PopupTest::MoveTo(&code.Window, PopupTest::CenterOf(a));
    PopupTest::ClickAt(&code.Window, PopupTest::CenterOf(a));
    TPopupForm* popup = a->Popup();
    ASSERT_NE(popup, nullptr);
    for (TButton* button : {popup->NextButton, popup->PreviousButton}) {
        const PopupTest::TShowHideCounter counter(popup);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        // No hide at all shows that the window stayed up, whereas a category with a single item
        // closes and reopens it.
        EXPECT_EQ(counter.Hides, 0);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(PopupTest::VisiblePopupCaptions(), QStringList{QStringLiteral("Alpha")});
    }
    // Done needs no menu, so it must still close the window and end the ring's hovered state.
    QTest::mouseClick(popup->DoneButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(popup->isHidden());
    EXPECT_FALSE(a->Hovered());
}

} // namespace
