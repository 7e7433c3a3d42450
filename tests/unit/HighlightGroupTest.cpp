#include "PopupTestSupport.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "platform/TCustomControl.h"
#include "platform/TMenuItem.h"
#include "template/TMainForm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using PopupTest::CenterOf;
using PopupTest::ClickAt;
using PopupTest::MoveTo;
using PopupTest::TCodeBoard;
using PopupTest::TShowHideCounter;

// The states of a highlight group with its popup window.
enum class GroupState { Idle, Open, Entered, Pinned };

const char* StateName(GroupState state) {
    switch (state) {
    case GroupState::Idle:
        return "Idle";
    case GroupState::Open:
        return "Open";
    case GroupState::Entered:
        return "Entered";
    case GroupState::Pinned:
        break;
    }
    return "Pinned";
}

// The protocol group of a fresh main window: ProtocolHighlight1 and
// ProtocolHighlight2 share ProtocolPanel. The idle handler that builds the
// help window runs only from a loop that waits for events; these tests never
// run one, so no help window comes between the popup and the activation.
class ProtocolGroup : public PopupTest::TProtocolGroupTest<> {
protected:
    TMenuItem* Item() const {
        return dynamic_cast<TMenuItem*>(form.FindComponent(QStringLiteral("CommunicationProtocol1")));
    }
    TPopupForm* Popup() const { return first->Popup(); }

    // A place of the main window far from every highlight and popup window.
    void MoveOutside() { PopupTest::MoveOffBoard(form.BoardImage1, QPoint(5, form.height() - 5)); }
    void Hover(const TBoardHighlight* highlight) { MoveTo(&form, CenterOf(highlight)); }
    void Click(const TBoardHighlight* highlight) { ClickAt(&form, CenterOf(highlight)); }
    // A move onto the popup window's text box: the main window gets the leave.
    void MoveIntoPopup(QPoint pos = QPoint(20, 120)) { MoveTo(Popup(), pos); }
    void ClosePopupByCloseBox() {
        Popup()->close();
        QCoreApplication::processEvents();
    }

    void ExpectState(GroupState state) const {
        SCOPED_TRACE(StateName(state));
        const bool shown = state != GroupState::Idle;
        for (const TBoardHighlight* member : {first, second}) {
            SCOPED_TRACE(member->Name().toStdString());
            EXPECT_EQ(member->Hovered(), shown);
            // While shown the popup window is the active window: the active look.
            EXPECT_EQ(member->PopupActive(), shown);
            EXPECT_EQ(&member->ChosenBitmap(), shown ? &member->ActiveBitmap() : &member->RestBitmap());
        }
        // Within the group only the builder holds the window.
        EXPECT_EQ(second->Popup(), nullptr);
        ASSERT_NE(Item(), nullptr);
        TPopupForm* popup = Popup();
        if (!shown) {
            EXPECT_TRUE(!popup || popup->isHidden());
            EXPECT_FALSE(first->CursorEntered());
            EXPECT_FALSE(Item()->Checked());
            EXPECT_TRUE(PopupTest::VisiblePopupCaptions().isEmpty());
            return;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), popup);
        EXPECT_EQ(first->Pinned(), state != GroupState::Open);
        EXPECT_EQ(first->CursorEntered(), state == GroupState::Entered);
        EXPECT_EQ(Item()->Checked(), state != GroupState::Open);
        EXPECT_EQ(PopupTest::VisiblePopupCaptions(), QStringList{QStringLiteral("Communication Protocol")});
    }
};

TEST_F(ProtocolGroup, HoverOpensOneSharedPopupAndLeavingToOutsideClosesIt) {
    ExpectState(GroupState::Idle);
    EXPECT_EQ(Popup(), nullptr);
    form._422Jumper->SetClosed(true);
    form._485Jumper->SetClosed(false);

    Hover(first);
    ExpectState(GroupState::Open);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->Caption(), QStringLiteral("Communication Protocol"));
    EXPECT_EQ(PopupTest::BuilderOf(Popup()), first);
    EXPECT_EQ(PopupTest::Popups().size(), 1u);
    // The panel moved into the window and got the focus; its OnEnter chose
    // the first protocol and drew its jumpers.
    EXPECT_EQ(form.ProtocolPanel->window(), Popup());
    EXPECT_EQ(QApplication::focusWidget(), form.ProtocolBox);
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), 0);
    EXPECT_TRUE(form._485Jumper->Closed());
    EXPECT_FALSE(form._422Jumper->Closed());
    // Both rings show the active look on the board.
    const QImage board = form.BoardImage1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const TBoardHighlight* member : {first, second})
        EXPECT_EQ(board.copy(member->BoundsRect()), member->ActiveBitmap()) << member->Name().toStdString();

    TPopupForm* popup = Popup();
    MoveOutside();
    ExpectState(GroupState::Idle);
    EXPECT_EQ(Popup(), popup) << "closing hides the window and keeps it";
}

TEST_F(ProtocolGroup, LeavingIntoThePopupKeepsItOpenUntilTheCursorLeavesItsRectangle) {
    Hover(first);
    ExpectState(GroupState::Open);

    MoveIntoPopup();
    ExpectState(GroupState::Entered);

    // Over the popup's own controls the window stays.
    MoveTo(Popup(), Popup()->DoneButton->geometry().center());
    ExpectState(GroupState::Entered);
    MoveTo(Popup(), QPoint(10, 10));
    ExpectState(GroupState::Entered);
    // A leave notice while the cursor is still inside the window's rectangle,
    // as a control of the window passes one on: nothing happens. Qt sends the
    // window itself no leave in this case, so the notice is sent directly.
    TScreen::SetCursorPosOverride(Popup()->frameGeometry().bottomRight());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Popup(), &leave);
    ExpectState(GroupState::Entered);

    MoveOutside();
    ExpectState(GroupState::Idle);
}

TEST_F(ProtocolGroup, AfterAClickLeavingThroughThePopupKeepsItOpenUntilTheCloseBox) {
    Hover(first);
    Click(first);
    ExpectState(GroupState::Pinned);

    MoveOutside();
    ExpectState(GroupState::Pinned);
    MoveIntoPopup();
    ExpectState(GroupState::Pinned);
    MoveOutside();
    ExpectState(GroupState::Pinned);

    TPopupForm* popup = Popup();
    ClosePopupByCloseBox();
    ExpectState(GroupState::Idle);
    EXPECT_EQ(Popup(), popup);
    // Every member rests on the board again.
    const QImage board = form.BoardImage1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const TBoardHighlight* member : {first, second})
        EXPECT_EQ(board.copy(member->BoundsRect()), member->RestBitmap()) << member->Name().toStdString();
}

TEST_F(ProtocolGroup, AClickOnTheOtherMemberPinsTheSameWindow) {
    Hover(second);
    // The member entered first builds the group's window.
    ASSERT_NE(second->Popup(), nullptr);
    EXPECT_EQ(first->Popup(), nullptr);
    Click(second);
    EXPECT_TRUE(second->Pinned());
    EXPECT_TRUE(Item()->Checked());
    MoveOutside();
    EXPECT_TRUE(second->Popup()->isVisible());
    EXPECT_TRUE(first->Hovered());

    second->Popup()->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(first->Hovered());
    EXPECT_FALSE(second->Hovered());
    EXPECT_FALSE(Item()->Checked());
}

TEST_F(ProtocolGroup, MovingStraightToAnotherMemberClosesAndShowsTheSameWindowAgain) {
    Hover(first);
    TPopupForm* popup = Popup();
    ASSERT_NE(popup, nullptr);
    const TShowHideCounter counter(popup);

    Hover(second);
    ExpectState(GroupState::Open);
    EXPECT_EQ(Popup(), popup);
    EXPECT_EQ(counter.Hides, 1) << "leaving the first member closes the window";
    EXPECT_EQ(counter.Shows, 1) << "entering the second shows it again";
    EXPECT_EQ(PopupTest::Popups().size(), 1u);
}

TEST_F(ProtocolGroup, FromAnEnteredPopupBackOntoItsHighlightTheWindowClosesAndShowsAgainOpen) {
    Hover(first);
    MoveIntoPopup();
    ExpectState(GroupState::Entered);
    const TShowHideCounter counter(Popup());

    Hover(first);
    ExpectState(GroupState::Open);
    EXPECT_EQ(counter.Hides, 1);
    EXPECT_EQ(counter.Shows, 1);
}

// Back across the window's frame on a slow machine: the board hands a ring
// its enter while the window's own leave is still to come, or never comes.
// The ring's enter alone closes the entered window and shows it again open;
// the window's late leave then changes nothing.
TEST_F(ProtocolGroup, BackOntoAHighlightBeforeTheWindowsLeaveTheWindowShowsAgainOpen) {
    for (TBoardHighlight* member : {first, second}) {
        SCOPED_TRACE(member->Name().toStdString());
        Hover(first);
        MoveIntoPopup();
        ExpectState(GroupState::Entered);
        const TShowHideCounter counter(Popup());

        // Only the board hears of the move: the window gets no leave.
        TBoardImage* board = form.BoardImage1;
        const QPoint onRing = member->BoundsRect().center();
        TScreen::SetCursorPosOverride(board->mapToGlobal(onRing));
        QMouseEvent move(QEvent::MouseMove, QPointF(onRing), QPointF(board->mapToGlobal(onRing)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board, &move);
        QCoreApplication::processEvents();
        ExpectState(GroupState::Open);
        EXPECT_EQ(counter.Hides, 1);
        EXPECT_EQ(counter.Shows, 1);

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Popup(), &leave);
        QCoreApplication::processEvents();
        ExpectState(GroupState::Open);
        EXPECT_EQ(counter.Hides, 1) << "the window's late leave closed it";

        MoveOutside();
        ExpectState(GroupState::Idle);
    }
}

TEST_F(ProtocolGroup, BoardStartWithoutFirstDoesNothing) {
    form.BoardImage1->SetFirst(nullptr);
    form.BoardImage1->WMBoardStart(0);
    QCoreApplication::processEvents();
    ExpectState(GroupState::Idle);
    EXPECT_TRUE(PopupTest::Popups().empty());
}

TEST_F(ProtocolGroup, BoardStartFromIdleOpensAndPinsThePopup) {
    form.BoardImage1->WMBoardStart(0);
    QCoreApplication::processEvents();
    ExpectState(GroupState::Pinned);
    EXPECT_EQ(QApplication::focusWidget(), form.ProtocolBox);
    // The start's leave is no leave of the user's: the window stays.
    MoveOutside();
    ExpectState(GroupState::Pinned);
}

TEST_F(ProtocolGroup, BoardStartWithWParam1ReachesOnlyTheFirstHighlight) {
    form.BoardImage1->WMBoardStart(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->Hovered());
    EXPECT_FALSE(second->Hovered()) << "the mouse-enter is not passed on";
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->isVisible());
    EXPECT_TRUE(first->Pinned());
    EXPECT_TRUE(Item()->Checked());
    // The activation still reaches every member: the second shows the hover look.
    EXPECT_TRUE(second->PopupActive());
    EXPECT_EQ(&second->ChosenBitmap(), &second->HoverBitmap());
    EXPECT_EQ(&first->ChosenBitmap(), &first->ActiveBitmap());
}

TEST_F(ProtocolGroup, BoardStartWhileOpenPinsWithoutShowingAnew) {
    Hover(first);
    ExpectState(GroupState::Open);
    const TShowHideCounter counter(Popup());
    const QPoint place = Popup()->pos();
    form.ProtocolBox->SetItemIndex(1);

    form.BoardImage1->WMBoardStart(0);
    QCoreApplication::processEvents();
    ExpectState(GroupState::Pinned);
    EXPECT_EQ(counter.Shows, 0);
    EXPECT_EQ(counter.Hides, 0);
    EXPECT_EQ(Popup()->pos(), place);
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), 1) << "the panel is not entered again";
}

// Two highlights on a board built in code; the second differs from the first
// in its title or type, or not at all.
struct TGroupCase {
    std::string Name;
    QString SecondTitle;
    THighlightType SecondType;
    bool SameGroup;
    // Whether the second builds a window of its own: not when the first's
    // window carries the same caption and type.
    bool SecondBuilds;

    friend void PrintTo(const TGroupCase& c, std::ostream* os) { *os << c.Name; }
};

class GroupMembership : public ::testing::TestWithParam<TGroupCase> {
protected:
    PopupTest::TScreenOverrideReset screenReset;
    TCodeBoard code;
};

TEST_P(GroupMembership, NeedsTheSameTitleCaseIncludedAndTheSameType) {
    const TGroupCase& c = GetParam();
    TBoardHighlight* a =
        code.AddHighlight(QStringLiteral("A"), QStringLiteral("&Clock"), htSettings, QRect(20, 20, 20, 20));
    TBoardHighlight* b =
        code.AddHighlight(QStringLiteral("B"), c.SecondTitle, c.SecondType, QRect(100, 20, 20, 20));
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());
    const QPoint outside(5, code.Window.height() - 5);

    MoveTo(&code.Window, CenterOf(a));
    ASSERT_NE(a->Popup(), nullptr);
    EXPECT_TRUE(a->Popup()->isVisible());
    EXPECT_EQ(b->Hovered(), c.SameGroup);
    MoveTo(&code.Window, outside);
    EXPECT_FALSE(a->Hovered());
    EXPECT_FALSE(b->Hovered());

    MoveTo(&code.Window, CenterOf(b));
    EXPECT_TRUE(b->Hovered());
    EXPECT_EQ(a->Hovered(), c.SameGroup);
    // A member of the same group shows the group's window through its builder.
    EXPECT_EQ(b->Popup() != nullptr, c.SecondBuilds);
    EXPECT_EQ(PopupTest::Popups().size(), c.SecondBuilds ? 2u : 1u);
    EXPECT_EQ(PopupTest::VisiblePopupCaptions().size(), c.SecondBuilds || c.SameGroup ? 1 : 0);
    MoveTo(&code.Window, outside);
    EXPECT_TRUE(PopupTest::VisiblePopupCaptions().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupMembership,
    ::testing::Values(TGroupCase{"SameTitleAndType", QStringLiteral("&Clock"), htSettings, true, false},
                      TGroupCase{"OtherType", QStringLiteral("&Clock"), htOptions, false, true},
                      TGroupCase{"TitleDiffersInCase", QStringLiteral("&clock"), htSettings, false, true},
                      TGroupCase{"TitleDiffersInAmpersand", QStringLiteral("Cl&ock"), htSettings, false,
                                 false}),
    [](const auto& info) { return info.param.Name; });

TEST(HighlightOnAPlainHost, OpensClosesAndPinsItsOwnPopupAlone) {
    PopupTest::TScreenOverrideReset screenReset;
    TForm window(nullptr);
    window.resize(600, 400);
    auto* host = new PopupTest::TPlainHost(&window, window.ClientArea());
    host->setGeometry(50, 40, 300, 200);
    auto* a = new TBoardHighlight(&window);
    a->SetParentControl(host);
    a->SetBounds(20, 20, 20, 20);
    a->SetTitle(QStringLiteral("&Clock"));
    // Equal title and type, but there is no group off a board image.
    auto* b = new TBoardHighlight(&window);
    b->SetParentControl(host);
    b->SetBounds(100, 20, 20, 20);
    b->SetTitle(QStringLiteral("&Clock"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PopupTest::Park(&window);
    const QPoint outside(5, window.height() - 5);

    MoveTo(&window, CenterOf(a));
    ASSERT_NE(a->Popup(), nullptr);
    EXPECT_TRUE(a->Popup()->isVisible());
    EXPECT_TRUE(a->Hovered());
    EXPECT_FALSE(b->Hovered());
    // Without a panel the window stands 38 pixels below the host, at its left edge.
    EXPECT_EQ(a->Popup()->pos(), QPoint(50, 40 + 200 + 38));

    MoveTo(&window, outside);
    EXPECT_TRUE(a->Popup()->isHidden());
    EXPECT_FALSE(a->Hovered());

    MoveTo(&window, CenterOf(a));
    EXPECT_TRUE(a->Popup()->isVisible());
    ClickAt(&window, CenterOf(a));
    EXPECT_TRUE(a->Pinned());
    EXPECT_FALSE(b->Pinned());
    MoveTo(&window, outside);
    EXPECT_TRUE(a->Popup()->isVisible()) << "a pinned window stays";
    EXPECT_TRUE(a->Hovered());
    EXPECT_FALSE(b->Hovered());
}

TEST(HighlightWithoutPopup, ClickFiresOnClickAndPinsNothing) {
    PopupTest::TScreenOverrideReset screenReset;
    TCodeBoard code;
    TBoardHighlight* highlight =
        code.AddHighlight(QStringLiteral("A"), QStringLiteral("&Clock"), htSettings, QRect(20, 20, 20, 20));
    highlight->SetCreatePopup(false);
    int clicks = 0;
    highlight->OnClick = [&](TComponent* sender) {
        EXPECT_EQ(sender, highlight);
        ++clicks;
    };
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());

    ClickAt(&code.Window, CenterOf(highlight));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(highlight->Hovered());
    EXPECT_FALSE(highlight->Pinned());
    EXPECT_EQ(highlight->Popup(), nullptr);
    EXPECT_TRUE(PopupTest::Popups().empty());
}

// A layout of a board's highlights: 'S' the highlight whose popup window
// changes its activation, 'M' the other members of its group, 'o' the
// highlights of another group.
struct TActivationCase {
    std::string Layout;

    friend void PrintTo(const TActivationCase& c, std::ostream* os) { *os << c.Layout; }
};

class PopupActivation : public ::testing::TestWithParam<TActivationCase> {};

TEST_P(PopupActivation, ReachesEveryMemberOnceAndBringsTheGroupToTheFront) {
    TCodeBoard code;
    const std::string& layout = GetParam().Layout;
    TBoardHighlight* self = nullptr;
    std::vector<TGraphicControl*> others;
    std::vector<TGraphicControl*> members;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const bool inGroup = layout[i] != 'o';
        TBoardHighlight* highlight = code.AddHighlight(
            QStringLiteral("H%1").arg(i), inGroup ? QStringLiteral("&Clock") : QStringLiteral("&Other"),
            htSettings, QRect(10 + 30 * static_cast<int>(i), 10, 20, 20));
        if (layout[i] == 'S')
            self = highlight;
        else
            (inGroup ? members : others).push_back(highlight);
    }
    ASSERT_NE(self, nullptr);

    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "activated" : "deactivated");
        self->SetPopupActive(active, TBoardHighlight::TPassOn::ToGroup);
        for (const TGraphicControl* member : members)
            EXPECT_EQ(static_cast<const TBoardHighlight*>(member)->PopupActive(), active);
        for (const TGraphicControl* other : others)
            EXPECT_FALSE(static_cast<const TBoardHighlight*>(other)->PopupActive());
        // Each call brings one member to the front: a member reached twice, or
        // not at all, would stand elsewhere.
        std::vector<TGraphicControl*> expected = others;
        expected.push_back(self);
        expected.insert(expected.end(), members.begin(), members.end());
        EXPECT_EQ(code.Board->GraphicControls(), expected);
        // The next round starts from the new order.
        members.clear();
        others.clear();
        for (TGraphicControl* child : code.Board->GraphicControls())
            if (child != self)
                (static_cast<TBoardHighlight*>(child)->Title() == self->Title() ? members : others)
                    .push_back(child);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PopupActivation,
                         ::testing::Values(TActivationCase{"SMMM"}, TActivationCase{"SoMoMM"},
                                           TActivationCase{"MoSMoM"}, TActivationCase{"MMMS"},
                                           TActivationCase{"oSoo"}, TActivationCase{"MSMMo"}),
                         [](const auto& info) { return info.param.Layout; });

} // namespace
