#include "PopupTestSupport.h"
#include "SetupCtrls/BoardMenus.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TPopupForm.h"
#include "template/TMainForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Popup windows with a frame around them (the offscreen platform's 2-pixel
// frame): the pointer crosses the frame, where Qt reports nothing, and the
// frame's real size keeps a window on its monitor.

namespace {

using PopupTest::CenterOf;
using PopupTest::MoveTo;
using PopupTest::TCodeBoard;

// Where the pointer goes in one step of a way through the protocol popup.
enum class TPlace {
    Ring,         // the centre of ProtocolHighlight1
    ClickOnRing,  // a click there
    Client,       // inside the popup window's client area
    FrameTop,     // the top edge of the frame, where a title bar would be
    FrameBottom,  // the bottom edge of the frame
    AboveWindow,  // outside the outer rectangle, above it
    BelowWindow,  // outside it, below
    LeftOfWindow, // outside it, left of the frame's top edge
};

struct TWayCase {
    std::string Name;
    // The popup window stands with its frame's top edge right below the ring.
    bool WindowBelowRing;
    std::vector<TPlace> Steps;
    bool Closes;

    friend void PrintTo(const TWayCase& c, std::ostream* os) { *os << c.Name; }
};

class FrameWay : public PopupTest::TProtocolGroupTest<::testing::TestWithParam<TWayCase>> {
protected:
    QPoint RingOnScreen() const { return form.mapToGlobal(CenterOf(first)); }

    // The place on the screen.
    QPoint OnScreen(TPlace place) const {
        if (place == TPlace::Ring || place == TPlace::ClickOnRing)
            return RingOnScreen();
        const QRect client = popup->geometry();
        const QRect outer = popup->frameGeometry();
        switch (place) {
        case TPlace::Ring:
        case TPlace::ClickOnRing:
        case TPlace::Client:
            return client.topLeft() + QPoint(20, 120);
        case TPlace::FrameTop:
            return QPoint(client.left() + 10, client.top() - 1);
        case TPlace::FrameBottom:
            return QPoint(client.center().x(), client.bottom() + 1);
        case TPlace::AboveWindow:
            return QPoint(client.center().x(), outer.top() - 10);
        case TPlace::BelowWindow:
            return QPoint(client.center().x(), outer.bottom() + 10);
        case TPlace::LeftOfWindow:
            break;
        }
        return QPoint(outer.left() - 30, client.top() - 1);
    }

    // Moves the pointer as the platform reports it: into a client area as a
    // move there; onto a frame as a leave of the widget the pointer was over
    // and nothing more; beyond the frame as nothing at all.
    void Go(TPlace place) {
        const QPoint global = OnScreen(place);
        if (place == TPlace::Ring || place == TPlace::ClickOnRing) {
            MoveTo(&form, form.mapFromGlobal(global));
            if (place == TPlace::ClickOnRing)
                QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.mapFromGlobal(global));
            pointerIn = form.BoardImage1;
        } else if (place == TPlace::Client) {
            MoveTo(popup, popup->mapFromGlobal(global));
            pointerIn = popup;
        } else {
            TScreen::SetCursorPosOverride(global);
            if (pointerIn) {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(pointerIn, &leave);
            }
            pointerIn = nullptr;
        }
    }

    bool Checked() const {
        return BoardMenus::FindGroupItem(*form.MainMenu1, htSettings, first->Title()).Item()->Checked();
    }
    bool AtRest(const TBoardHighlight* highlight) const {
        return !highlight->Hovered() && &highlight->ChosenBitmap() == &highlight->RestBitmap();
    }

    TPopupForm* popup = nullptr;
    QWidget* pointerIn = nullptr;
};

TEST_P(FrameWay, ClosesAnEnteredWindowOnlyWhenThePointerLeavesTheOuterRectangle) {
    const TWayCase& c = GetParam();
    Go(TPlace::Ring);
    popup = first->Popup();
    ASSERT_NE(popup, nullptr);
    if (c.WindowBelowRing) {
        const QPoint belowRing(RingOnScreen().x() - 20,
                               first->Parent()->mapToGlobal(first->BoundsRect().bottomLeft()).y() + 1);
        popup->move(belowRing);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->frameGeometry().topLeft() == belowRing; }));
    }

    for (const TPlace place : c.Steps) {
        Go(place);
        ASSERT_TRUE(popup->isVisible()) << "closed before the pointer left the outer rectangle";
    }
    if (c.Closes) {
        // The poll follows the pointer off the frame.
        ASSERT_TRUE(QTest::qWaitFor([this] { return popup->isHidden(); }));
        EXPECT_FALSE(Checked());
        EXPECT_TRUE(AtRest(first));
        EXPECT_TRUE(AtRest(second));
    } else {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !popup->FollowingCursorOnFrame(); }));
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(Checked());
        EXPECT_TRUE(first->Hovered());
        EXPECT_TRUE(second->Hovered());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FrameWay,
    ::testing::Values(
        TWayCase{"IntoTheWindowAndOutAcrossTheTop",
                 false,
                 {TPlace::Client, TPlace::FrameTop, TPlace::AboveWindow},
                 true},
        TWayCase{"IntoTheWindowAndOutAcrossTheBottom",
                 false,
                 {TPlace::Client, TPlace::FrameBottom, TPlace::BelowWindow},
                 true},
        TWayCase{
            "FromTheRingStraightOntoTheFrameAndAway", true, {TPlace::FrameTop, TPlace::LeftOfWindow}, true},
        TWayCase{"OntoTheFrameAndBackIn", false, {TPlace::Client, TPlace::FrameTop, TPlace::Client}, false},
        TWayCase{"PinnedThroughTheWindowAndOutAcrossTheTop",
                 false,
                 {TPlace::ClickOnRing, TPlace::Client, TPlace::FrameTop, TPlace::AboveWindow},
                 false}),
    [](const auto& info) { return info.param.Name; });

TEST(FramePoll, StopsWhenTheWindowHides) {
    PopupTest::TScreenOverrideReset screenReset;
    TMainForm form;
    form.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* first = dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("ProtocolHighlight1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->Prepared(); }));
    PopupTest::Park(&form);
    MoveTo(&form, CenterOf(first));
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, CenterOf(first));
    TPopupForm* popup = first->Popup();
    ASSERT_NE(popup, nullptr);

    TScreen::SetCursorPosOverride(popup->geometry().topLeft() - QPoint(0, 1));
    popup->FollowCursorOnFrame();
    ASSERT_TRUE(popup->FollowingCursorOnFrame());
    popup->close();
    EXPECT_FALSE(popup->FollowingCursorOnFrame());
}

// A window kept on its monitor ends exactly on the monitor's edge with its
// frame: the frame's size counts as the platform gives it once the window
// is shown, not as guessed before.
struct TEdgeCase {
    std::string Name;
    QRect Monitor;
    QRect Board;

    friend void PrintTo(const TEdgeCase& c, std::ostream* os) { *os << c.Name; }
};

class KeptWithTheRealFrame : public ::testing::TestWithParam<TEdgeCase> {};

TEST_P(KeptWithTheRealFrame, TheOuterEdgeLiesOnTheMonitorsEdge) {
    const TEdgeCase& c = GetParam();
    PopupTest::TScreenOverrideReset screenReset;
    TScreen::SetMonitorOverride(c.Monitor);
    TCodeBoard code(c.Board);
    TBoardHighlight* highlight = code.AddHighlight(QStringLiteral("Highlight"), QStringLiteral("&Speed"),
                                                   htSettings, QRect(20, 20, 20, 20));
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());
    MoveTo(&code.Window, CenterOf(highlight));
    TPopupForm* popup = highlight->Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.Monitor.contains(popup->frameGeometry()); }))
        << "outer " << popup->frameGeometry().x() << "," << popup->frameGeometry().y();
    EXPECT_EQ(popup->frameGeometry().bottom(), c.Monitor.bottom());
}

INSTANTIATE_TEST_SUITE_P(
    Edges, KeptWithTheRealFrame,
    // The window without a panel goes 38 below the board, past the monitor's bottom.
    ::testing::Values(TEdgeCase{"AtTheOrigin", QRect(0, 0, 800, 600), QRect(40, 30, 400, 300)},
                      TEdgeCase{"BesideTheFirstMonitor", QRect(1280, 0, 800, 600), QRect(40, 30, 400, 300)}),
    [](const auto& info) { return info.param.Name; });

} // namespace
