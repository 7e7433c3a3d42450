/*
 * Drives popup windows that a board highlight builds when the pointer first moves onto it. Most
 * tests put up either the real main window or a small board made in code, hover a highlight, and
 * then read the window back through the highlight: its layout, place, focus, memo text and pinned
 * mark. Anything the window takes over, such as an option panel and its lines, has to be set
 * before that first hover, because the window is built then and later hovers reuse it. The pure
 * placement rule is checked separately on bare rectangles, without any window.
 */
#include "PopupTestSupport.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TPopupForm.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "platform/TCustomControl.h"
#include "template/TMainForm.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using PopupTest::CenterOf;
using PopupTest::ClickAt;
using PopupTest::MoveTo;
using PopupTest::TCodeBoard;

// Where the controls of a built popup window stand, in client pixels.
struct TLayout {
    // The cases fill this struct by position, and four plain ints follow one another, so a changed
    // field order would still compile and silently compare the wrong edges.
    QSize Client;
    QRect Panel; // empty without an option panel
    QRect Memo;
    // Stacked from the panel down: with a panel 89 high the memo starts at 90, ends after 58
    // pixels at 148, and the buttons follow 6 lower at 154. Their 25 pixels end at 179, where the
    // status bar of 19 begins, which gives the client height of 198.
    int ButtonTop;
    // Previous keeps 6 pixels from the left edge, Done 6 from the right, and Next is centred. For
    // a client 233 wide and buttons 58 wide that is 6, (233 - 58) / 2 = 87 rounded down, and 233 -
    // 58 - 6 = 169.
    int PreviousLeft, NextLeft, DoneLeft;
    QRect Status;
};

// Uses EXPECT throughout, so one run reports all the edges that are off. The popup must be visible
// when this is called, since a panel inside a hidden window would fail the visibility check.
void ExpectLayout(const TPopupForm& popup, const TLayout& layout) {
    EXPECT_EQ(QSize(popup.ClientWidth(), popup.ClientHeight()), layout.Client);
    // No frame on this screen: the outer size is the client size.
    EXPECT_EQ(QSize(popup.Width(), popup.Height()), layout.Client);
    EXPECT_EQ(popup.StatusMemo->geometry(), layout.Memo);
    EXPECT_EQ(popup.PreviousButton->geometry(), QRect(layout.PreviousLeft, layout.ButtonTop, 58, 25));
    EXPECT_EQ(popup.NextButton->geometry(), QRect(layout.NextLeft, layout.ButtonTop, 58, 25));
    EXPECT_EQ(popup.DoneButton->geometry(), QRect(layout.DoneLeft, layout.ButtonTop, 58, 25));
    EXPECT_EQ(popup.PopupStatus->geometry(), layout.Status);
    // Without a panel this block is skipped and the expected Panel rectangle is not compared. The
    // parent is checked as well as the geometry because a child's geometry is relative to its
    // parent, so equal numbers under another parent would mean another place.
    if (const TRadioPanel* panel = PopupTest::BuilderOf(&popup)->RadioPanel()) {
        EXPECT_EQ(panel->parentWidget(), popup.ClientArea());
        EXPECT_EQ(panel->geometry(), layout.Panel);
        EXPECT_TRUE(panel->isVisible());
    }
}

// One popup window: of the main window's protocol highlight, or of a
// highlight on a board built in code, with or without an option panel.
struct TPopupCase {
    std::string Name;
    // When true, Build uses the main window's own highlight and panel, and reads neither
    // PanelBounds nor MemoHeight.
    bool MainForm;
    std::optional<QRect> PanelBounds; // on the code board's window
    // Passed on only together with PanelBounds. In the other cases it merely records the 58 that
    // the layout shows anyway.
    int MemoHeight;
    QPoint Place;
    TLayout Layout;

    // Found by GoogleTest through the argument's type, so a failing case is reported by its name
    // instead of as a dump of the struct's bytes.
    friend void PrintTo(const TPopupCase& c, std::ostream* os) { *os << c.Name; }
};

// Holds whichever of the two windows the case asks for; the other pointer stays empty. The raw
// pointers are borrowed and nothing here deletes them. screenReset is declared first and is
// therefore destroyed last, after both windows.
class PopupBuilding : public ::testing::TestWithParam<TPopupCase> {
protected:
    // Hovers the case's highlight, which builds its window.
    void Build(const TPopupCase& c) {
        if (c.MainForm) {
            main = std::make_unique<TMainForm>();
            main->ShowMaximized();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
            highlight =
                dynamic_cast<TBoardHighlight*>(main->FindComponent(QStringLiteral("ProtocolHighlight1")));
            // Hovering has to wait until the highlight reports that it is prepared; being exposed
            // is not enough for the window to count as ready here.
            ASSERT_TRUE(QTest::qWaitFor([this] { return highlight->Prepared(); }));
            PopupTest::Park(main.get());
        } else {
            // The board stands at (40, 30) until its first paint centres it at (250, 200).
            code = std::make_unique<TCodeBoard>();
            highlight = code->AddHighlight(QStringLiteral("Highlight"), QStringLiteral("&Speed"), htSettings,
                                           QRect(20, 20, 20, 20));
            // The panel gets its lines and is tied to the highlight before the hover at the end,
            // because the popup takes both over when it is built.
            if (c.PanelBounds) {
                panel = code->AddPanel(QStringLiteral("SpeedPanel"), *c.PanelBounds, c.MemoHeight);
                panel->SetLines({QStringLiteral("first line"), QStringLiteral("second line")});
                highlight->SetRadioPanel(panel);
            }
            // A fatal assertion inside a helper only returns from that helper. The wrapper makes
            // Build stop too, and the tests wrap Build itself for the same reason.
            ASSERT_NO_FATAL_FAILURE(code->ShowAndPaint());
        }
        MoveTo(highlight->Parent()->window(), CenterOf(highlight));
        // Read after the move, not before: a highlight has no popup until a hover has built one.
        popup = highlight->Popup();
        ASSERT_NE(popup, nullptr);
    }

    PopupTest::TScreenOverrideReset screenReset;
    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TCodeBoard> code;
    TBoardHighlight* highlight = nullptr;
    TRadioPanel* panel = nullptr;
    TPopupForm* popup = nullptr;
};

// Covers the window as it stands right after building. The later size tests start from the same
// expected layout, so a failure here usually explains failures there.
TEST_P(PopupBuilding, LaysOutAndPlacesTheWindow) {
    const TPopupCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Build(c));
    ASSERT_TRUE(popup->isVisible());
    ExpectLayout(*popup, c.Layout);
    EXPECT_EQ(popup->pos(), c.Place);
    // The built size is also the minimum size, which is what the shrinking test below depends on.
    EXPECT_EQ(popup->minimumSize(), c.Layout.Client);
    // Caption and tag together are what a highlight compares when it looks for a window that
    // already exists for its group, as the RivalForm cases show.
    EXPECT_EQ(popup->Caption(), highlight->PopupCaption());
    EXPECT_EQ(popup->Tag(), static_cast<int>(htSettings));
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Tool));

    EXPECT_TRUE(popup->StatusMemo->isReadOnly());
    const TRadioPanel* hosted = highlight->RadioPanel();
    // toPlainText separates the memo's lines with a newline, so the panel's list is joined the
    // same way. A window without a panel must have an empty memo.
    EXPECT_EQ(popup->StatusMemo->toPlainText(), hosted ? hosted->Lines().join(QLatin1Char('\n')) : QString());
    EXPECT_EQ(popup->PreviousButton->Caption(), QStringLiteral("Previous"));
    EXPECT_EQ(popup->NextButton->Caption(), QStringLiteral("Next"));
    EXPECT_EQ(popup->DoneButton->Caption(), QStringLiteral("Done"));
    EXPECT_EQ(popup->PopupStatus->objectName(), QStringLiteral("PopupStatus"));
    EXPECT_TRUE(popup->PopupStatus->currentMessage().isEmpty());
    // The panel takes the focus; without one the Done button does.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The test asks for the panel's subtree, not the panel itself, since the focus may rest on a
    // control inside it, such as its combo box.
    if (hosted)
        EXPECT_TRUE(hosted->isAncestorOf(focus));
    else
        EXPECT_EQ(focus, popup->DoneButton);
}

// Asks for 40 x 30 pixels less than the minimum. For the case without a panel that is 154 x 111,
// and the window must still be 194 x 141 with its controls unmoved.
TEST_P(PopupBuilding, CannotBeMadeSmallerThanBuilt) {
    const TPopupCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Build(c));
    popup->resize(c.Layout.Client.width() - 40, c.Layout.Client.height() - 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(popup->size(), c.Layout.Client);
    ExpectLayout(*popup, c.Layout);
}

// Grows the window by 100 x 60 and checks how each control follows. Without a panel 194 x 141
// becomes 294 x 201: the memo grows from 182 x 58 to 282 x 118, the buttons drop from 97 to 157,
// Done moves from 130 to 230, and the status bar lies at 182 over the full width.
TEST_P(PopupBuilding, EnlargedStretchesTheMemoAndKeepsButtonsAndStatusBarAtTheBottom) {
    const TPopupCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Build(c));
    const QSize grown = c.Layout.Client + QSize(100, 60);
    popup->resize(grown);
    // Waits for the client area and not just the outer window, because the controls are laid out
    // inside the client area.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->ClientArea()->size() == grown; }));

    const TLayout& built = c.Layout;
    // Moves the right and bottom edges only, so the memo's top left corner must stay put.
    EXPECT_EQ(popup->StatusMemo->geometry(), built.Memo.adjusted(0, 0, 100, 60));
    EXPECT_EQ(popup->PreviousButton->geometry(), QRect(6, built.ButtonTop + 60, 58, 25));
    EXPECT_EQ(popup->DoneButton->geometry(), QRect(grown.width() - 64, built.ButtonTop + 60, 58, 25));
    // Next keeps its centre at the middle; its left edge may round either way.
    const QRect next = popup->NextButton->geometry();
    EXPECT_EQ(next.top(), built.ButtonTop + 60);
    // The centre moves by half of the added width. From a client 233 wide, Next goes from 87 to 87
    // + 50 = 137, while the exact middle for 333 is 137.5, hence the tolerance of one pixel.
    EXPECT_LE(std::abs(next.left() - (grown.width() - 58) / 2), 1) << next.left();
    EXPECT_EQ(popup->PopupStatus->geometry(), QRect(0, grown.height() - 19, grown.width(), 19));
    if (const TRadioPanel* hosted = highlight->RadioPanel()) {
        EXPECT_EQ(hosted->geometry(), built.Panel) << "the panel keeps its place at the top left";
    }
}

// The code board stands at (40, 30) before its first paint and at (250, 200)
// after it; a panel's window goes to its place shifted by that move.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupBuilding,
    ::testing::Values(
        // 233 x 89 with memo 58: client 233 x 198; the board moved from (158, 50) to (340, 241).
        TPopupCase{"ProtocolPanel", true, std::nullopt, 58, QPoint(340 - (158 - 504), 241 - (50 - 296)),
                   TLayout{QSize(233, 198), QRect(0, 0, 233, 89), QRect(6, 90, 221, 58), 154, 6, 87, 169,
                           QRect(0, 179, 233, 19)}},
        // Without a panel: 194 x 141, 38 pixels below the board at its left edge.
        TPopupCase{
            "NoPanel", false, std::nullopt, 58, QPoint(250, 200 + 300 + 38),
            TLayout{QSize(194, 141), QRect(), QRect(6, 33, 182, 58), 97, 6, 68, 130, QRect(0, 122, 194, 19)}},
        // A small panel: the window takes its minimum size of 194 x 122.
        TPopupCase{"SmallPanel", false, QRect(600, 500, 100, 20), 40,
                   QPoint(250 - (40 - 600), 200 - (30 - 500)),
                   TLayout{QSize(194, 122), QRect(0, 0, 100, 20), QRect(6, 32, 182, 40), 78, 6, 68, 130,
                           QRect(0, 103, 194, 19)}},
        // A panel above and left of the board's design place.
        TPopupCase{"LargePanel", false, QRect(10, 20, 300, 120), 100,
                   QPoint(250 - (40 - 10), 200 - (30 - 20)),
                   TLayout{QSize(300, 271), QRect(0, 0, 300, 120), QRect(6, 121, 288, 100), 227, 6, 121, 236,
                           QRect(0, 252, 300, 19)}}),
    [](const auto& info) { return info.param.Name; });

// The memo shows the lines that the panel was given, spaces and empty lines
// included, even when the program changes its own list before the window is
// built.
TEST(PopupMemo, ShowsThePanelsLinesAsTheyWereGiven) {
    // Declared before the board so that it is destroyed after it. The other tests keep the same
    // order.
    PopupTest::TScreenOverrideReset screenReset;
    TCodeBoard code;
    TBoardHighlight* highlight = code.AddHighlight(QStringLiteral("Highlight"), QStringLiteral("&Speed"),
                                                   htSettings, QRect(20, 20, 20, 20));
    TRadioPanel* panel = code.AddPanel(QStringLiteral("SpeedPanel"), QRect(600, 500, 100, 20));
    // The trailing blank in the first line and the empty second line are deliberate: trimming or
    // dropping empty entries on the way to the memo would change the text compared below.
    QStringList lines = {QStringLiteral("First line "), QString(), QStringLiteral("Third")};
    panel->SetLines(lines);
    highlight->SetRadioPanel(panel);
    // Changes the local list after SetLines but before the hover, so a panel or popup that still
    // looked at this list would show "changed" and a fourth line.
    lines[0] = QStringLiteral("changed");
    lines.append(QStringLiteral("more"));
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());

    MoveTo(&code.Window, CenterOf(highlight));
    const TPopupForm* popup = highlight->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->StatusMemo->toPlainText(), QStringLiteral("First line \n\nThird"));
    // Counts the empty middle line too: two line breaks make three blocks.
    EXPECT_EQ(popup->StatusMemo->document()->blockCount(), 3);
}

// The first monitor of 1280 x 1024, and a second of 800 x 600 right of it.
const QRect FirstMonitor(0, 0, 1280, 1024);
// Starts at x 1280 instead of 0, so a calculation that ignores the monitor's own corner fails. Its
// right edge is at 1280 + 800 = 2080.
const QRect SecondMonitor(1280, 0, 800, 600);

// Outer is the window's rectangle including any frame. Kept is just a top left corner, because the
// rule moves a window and does not resize it.
struct TKeepCase {
    std::string Name;
    QRect Monitor;
    QRect Outer;
    QPoint Kept;

    friend void PrintTo(const TKeepCase& c, std::ostream* os) { *os << c.Name; }
};

class KeptOnScreen : public ::testing::TestWithParam<TKeepCase> {};

TEST_P(KeptOnScreen, MovesTheWindowBackOntoTheMonitor) {
    const TKeepCase& c = GetParam();
    // Both arguments are rectangles, and the window comes first although the struct lists the
    // monitor first. Swapping them would compile.
    EXPECT_EQ(TPopupForm::KeptOnScreen(c.Outer, c.Monitor), c.Kept);
}

// The two axes are corrected independently, and an edge that exactly touches counts as inside:
// 1080 + 200 = 1280 stays. Past the right edge, 1200 + 200 = 1400 is 120 too far, so x becomes
// 1080. The wider windows pin down that only one correction applies per axis: 10 + 1500 is 230 too
// far and gives -220, which is not pulled back to 0 afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeptOnScreen,
    ::testing::Values(
        TKeepCase{"Inside", FirstMonitor, QRect(100, 100, 200, 150), QPoint(100, 100)},
        TKeepCase{"TouchingTheBottomRightCorner", FirstMonitor, QRect(1080, 874, 200, 150),
                  QPoint(1080, 874)},
        TKeepCase{"PastTheRightEdge", FirstMonitor, QRect(1200, 100, 200, 150), QPoint(1080, 100)},
        TKeepCase{"PastTheBottomEdge", FirstMonitor, QRect(100, 1000, 200, 150), QPoint(100, 874)},
        TKeepCase{"PastBothEdges", FirstMonitor, QRect(1279, 1023, 200, 150), QPoint(1080, 874)},
        TKeepCase{"LeftOfTheScreen", FirstMonitor, QRect(-30, 100, 200, 150), QPoint(0, 100)},
        TKeepCase{"AboveTheScreen", FirstMonitor, QRect(100, -1, 200, 150), QPoint(100, 0)},
        TKeepCase{"LeftOfAndAbove", FirstMonitor, QRect(-500, -400, 200, 150), QPoint(0, 0)},
        // Wider than the screen: a start left of it goes to 0, any other
        // start puts the right edge on the screen's.
        TKeepCase{"WiderFromTheLeft", FirstMonitor, QRect(-10, 0, 1500, 150), QPoint(0, 0)},
        TKeepCase{"WiderFromInside", FirstMonitor, QRect(10, 0, 1500, 150), QPoint(-220, 0)},
        TKeepCase{"InsideTheSecond", SecondMonitor, QRect(1400, 100, 200, 150), QPoint(1400, 100)},
        TKeepCase{"OnTheFirstMonitor", SecondMonitor, QRect(300, 100, 200, 150), QPoint(1280, 100)},
        TKeepCase{"PastTheSecondsRightEdge", SecondMonitor, QRect(2000, 100, 200, 150), QPoint(1880, 100)},
        TKeepCase{"PastTheSecondsBottomEdge", SecondMonitor, QRect(1400, 500, 200, 150), QPoint(1400, 450)},
        TKeepCase{"AboveTheSecond", SecondMonitor, QRect(1400, -20, 200, 150), QPoint(1400, 0)}),
    [](const auto& info) { return info.param.Name; });

TEST(PopupPlacement, AWindowBelowASmallScreenIsKeptOnIt) {
    PopupTest::TScreenOverrideReset screenReset;
    // Set before the board is built and shown, so that both the board's centring and the popup's
    // placement already see the small screen.
    TScreen::SetMonitorOverride(QRect(0, 0, 800, 600));
    TCodeBoard code;
    TBoardHighlight* highlight = code.AddHighlight(QStringLiteral("Highlight"), QStringLiteral("&Speed"),
                                                   htSettings, QRect(20, 20, 20, 20));
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());
    MoveTo(&code.Window, CenterOf(highlight));
    ASSERT_NE(highlight->Popup(), nullptr);
    // 38 below the board would be 538; the window's 141 pixels end at the screen's bottom.
    EXPECT_EQ(highlight->Popup()->pos(), QPoint(250, 600 - 141));
}

// Uses the same screen size, board and highlight as the test before it, so that the monitor's
// corner is the one difference. The window spans x 1530 to 1724, well inside the right edge at
// 2080, so only its y is corrected, from 538 to 459.
TEST(PopupPlacement, OnAMonitorBesideTheFirstTheWindowGoesByItsCornerAndStaysOnIt) {
    PopupTest::TScreenOverrideReset screenReset;
    TScreen::SetMonitorOverride(QRect(1280, 0, 800, 600));
    TCodeBoard code;
    TBoardHighlight* highlight = code.AddHighlight(QStringLiteral("Highlight"), QStringLiteral("&Speed"),
                                                   htSettings, QRect(20, 20, 20, 20));
    ASSERT_NO_FATAL_FAILURE(code.ShowAndPaint());
    MoveTo(&code.Window, CenterOf(highlight));
    ASSERT_NE(highlight->Popup(), nullptr);
    // The single monitor's place (250, 600 - 141), moved by the monitor's corner.
    EXPECT_EQ(highlight->Popup()->pos(), QPoint(1280 + 250, 600 - 141));
}

// The highlight sits on a host while the panel sits directly on the window's client area, so they
// do not share a parent. The window then takes the host's corner (70, 60), and the panel's own
// place at (400, 300) plays no part.
TEST(PopupPlacement, WithAPanelOnAnotherHostTheWindowGoesToTheHostsPlace) {
    PopupTest::TScreenOverrideReset screenReset;
    TForm window(nullptr);
    window.resize(700, 500);
    auto* host = new PopupTest::TPlainHost(&window, window.ClientArea());
    host->setGeometry(70, 60, 300, 200);
    auto* panel = new TRadioPanel(&window, window.ClientArea());
    panel->setGeometry(400, 300, 200, 80);
    auto* highlight = new TBoardHighlight(&window);
    highlight->SetParentControl(host);
    highlight->SetBounds(20, 20, 20, 20);
    highlight->SetTitle(QStringLiteral("&Speed"));
    highlight->SetRadioPanel(panel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PopupTest::Park(&window);

    MoveTo(&window, CenterOf(highlight));
    ASSERT_NE(highlight->Popup(), nullptr);
    EXPECT_EQ(highlight->Popup()->pos(), QPoint(70, 60));
    // window() gives the top-level widget above the panel, so this shows that the panel really
    // moved out of its first window and into the popup.
    EXPECT_EQ(panel->window(), highlight->Popup());
}

// The protocol group of a fresh main window.
class ProtocolPopup : public ::testing::Test {
protected:
    // Leaves every test with the highlight prepared and no hover made yet. A fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([this] { return first->Prepared(); }));
        PopupTest::Park(&form);
    }

    // The first call in a test builds the popup; after the window was hidden and the pointer moved
    // away, the same call shows it again.
    void Hover() { MoveTo(&form, CenterOf(first)); }
    // The target lies 5 pixels in from the bottom left corner of the main window. Besides ending
    // the hover, this hides a popup that is not pinned.
    void MoveOutside() { PopupTest::MoveOffBoard(form.BoardImage1, QPoint(5, form.height() - 5)); }

    PopupTest::TScreenOverrideReset screenReset;
    TMainForm form;
    // Must stay below form: members are initialised in the order of their declaration, and this
    // one searches the finished form.
    TBoardHighlight* first =
        dynamic_cast<TBoardHighlight*>(form.FindComponent(QStringLiteral("ProtocolHighlight1")));
};

struct TRivalCase {
    std::string Name;
    QString Caption;
    int Tag;
    bool KeepsFromBuilding;

    friend void PrintTo(const TRivalCase& c, std::ostream* os) { *os << c.Name; }
};

// ProtocolPopup is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RivalForm : public ProtocolPopup, public ::testing::WithParamInterface<TRivalCase> {};

// The rival is a plain hidden TForm, not a popup form, and it still blocks the building when both
// caption and tag match. It must exist before the hover, since that is when the highlight looks.
TEST_P(RivalForm, WithTheGroupsCaptionAndTagKeepsTheHighlightFromBuilding) {
    const TRivalCase& c = GetParam();
    TForm rival(nullptr);
    rival.SetCaption(c.Caption);
    rival.SetTag(c.Tag);

    Hover();
    EXPECT_TRUE(first->Hovered());
    // Comparing the condition with the flag lets one body check both outcomes: no window for a
    // match, a new one otherwise.
    EXPECT_EQ(first->Popup() == nullptr, c.KeepsFromBuilding);
    EXPECT_EQ(PopupTest::Popups().empty(), c.KeepsFromBuilding);
    // Without a window of its own the panel stays hidden on the main window.
    EXPECT_EQ(form.ProtocolPanel->window() == &form, c.KeepsFromBuilding);
    EXPECT_FALSE(rival.isVisible());
}

// Each case after the first differs from the match in one point. Together they show that the tag
// counts, that upper and lower case count, and that an ampersand in the rival's caption is not
// stripped before comparing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RivalForm,
    ::testing::Values(TRivalCase{"SameCaptionAndTag", QStringLiteral("Communication Protocol"), 1, true},
                      TRivalCase{"OtherTag", QStringLiteral("Communication Protocol"), 0, false},
                      TRivalCase{"CaptionInOtherCase", QStringLiteral("communication protocol"), 1, false},
                      TRivalCase{"CaptionWithAmpersand", QStringLiteral("&Communication Protocol"), 1,
                                 false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ProtocolPopup, ClosingHidesTheWindowAndKeepsItWithThePanel) {
    // Both passes work on the same form, so the second one also proves that a window closed once
    // can be shown and closed again.
    for (const bool byDone : {false, true}) {
        SCOPED_TRACE(byDone ? "Done" : "close box");
        Hover();
        // A QPointer turns null when its object is destroyed. That makes the check after closing
        // meaningful, where a plain pointer would dangle unnoticed.
        QPointer<TPopupForm> popup = first->Popup();
        ASSERT_TRUE(popup);
        ASSERT_TRUE(popup->isVisible());
        if (byDone)
            QTest::mouseClick(popup->DoneButton, Qt::LeftButton);
        else
            popup->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(popup) << "closing must not destroy the window";
        EXPECT_TRUE(popup->isHidden());
        EXPECT_EQ(first->Popup(), popup.data());
        EXPECT_EQ(form.ProtocolPanel->window(), popup.data());
        // Closing itself ends the hover: in the first pass the pointer has not been moved off the
        // highlight at this moment.
        EXPECT_FALSE(first->Hovered());
        EXPECT_TRUE(form.isVisible()) << "closing a popup is no close of the main window";
        // Takes the pointer away so that the next pass enters the highlight afresh.
        MoveOutside();
    }
}

// Follows the pinned mark and the window's rectangle through hiding and showing. The user's
// changes turn the built 233 x 198 into 263 x 218 at a new place; if the next hover computed the
// layout or place again, the rectangle would jump back.
TEST_F(ProtocolPopup, TheNextHoverShowsTheSameWindowWhereTheUserLeftIt) {
    Hover();
    // The click pins the window, so that the test can tell a mark kept while hidden from one
    // cleared on showing.
    ClickAt(&form, CenterOf(first));
    TPopupForm* popup = first->Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(first->Pinned());
    popup->move(100, 120);
    popup->resize(popup->size() + QSize(30, 20));
    const QRect left = popup->frameGeometry();
    popup->close();
    QCoreApplication::processEvents();
    MoveOutside();
    EXPECT_TRUE(first->Pinned()) << "a hidden window keeps its pinned mark";

    Hover();
    EXPECT_EQ(first->Popup(), popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->frameGeometry(), left);
    EXPECT_FALSE(first->Pinned()) << "showing a hidden window again clears the mark";
    EXPECT_EQ(PopupTest::Popups().size(), 1u);
}

TEST_F(ProtocolPopup, ShownAgainTheOptionStaysAsTheUserSetIt) {
    Hover();
    ASSERT_EQ(QApplication::focusWidget(), form.ProtocolBox);
    ASSERT_EQ(form.ProtocolBox->ItemIndex(), 0);
    QTest::keyClick(form.ProtocolBox, Qt::Key_Down);
    // One step down from the first entry selects index 1, and the 422 jumper closes with it. That
    // state is the one that must survive hiding and showing.
    ASSERT_EQ(form.ProtocolBox->ItemIndex(), 1);
    ASSERT_TRUE(form._422Jumper->Closed());
    MoveOutside();
    ASSERT_TRUE(first->Popup()->isHidden());

    // Showing the window again activates it, and the box gets the focus
    // back; the panel's OnEnter, which chooses the first protocol, does not run.
    Hover();
    ASSERT_TRUE(first->Popup()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.ProtocolBox);
    EXPECT_EQ(form.ProtocolBox->ItemIndex(), 1);
    EXPECT_TRUE(form._422Jumper->Closed());
    EXPECT_FALSE(form._485Jumper->Closed());
}

// The panel's entry runs in the building step itself: the popup window's
// activation comes from the window manager later, or never when another
// window keeps the focus.
struct TEntryCase {
    std::string Name;
    // Names a component, and Box below names a member, because the cases are created before any
    // form exists. Each test resolves both against its own fresh form.
    const char* Highlight;
    TComboBox* TMainForm::*Box;
    QString FirstItem;
    // Whether the jumpers show the first item.
    bool (*JumpersShowFirstItem)(const TMainForm& form);

    friend void PrintTo(const TEntryCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelEntry : public ProtocolPopup, public ::testing::WithParamInterface<TEntryCase> {};

// Calls the highlight's handler directly and pumps no events, so the popup is visible but not yet
// active. Whatever the box and jumpers show at this point must have been set while the window was
// being built.
TEST_P(PanelEntry, ShowsTheFirstItemAndItsJumpersBeforeTheWindowIsActive) {
    const TEntryCase& c = GetParam();
    auto* highlight = dynamic_cast<TBoardHighlight*>(form.FindComponent(QString::fromLatin1(c.Highlight)));
    ASSERT_NE(highlight, nullptr);
    // The platform's mouse-enter; no event is handled until the checks are done.
    highlight->CMMouseEnter(0);
    ASSERT_NE(highlight->Popup(), nullptr);
    ASSERT_TRUE(highlight->Popup()->isVisible());
    ASSERT_FALSE(highlight->Popup()->isActiveWindow()) << "the activation is still to come";
    // The inner parentheses are needed: -> binds tighter than .*, so without them the arrow would
    // apply to c.Box instead of to the form's combo box.
    EXPECT_EQ((form.*c.Box)->ItemIndex(), 0);
    EXPECT_EQ((form.*c.Box)->Text(), c.FirstItem);
    EXPECT_TRUE(c.JumpersShowFirstItem(form));

    // The activation, when it comes, enters nothing anew.
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlight->Popup()->isActiveWindow(); }));
    EXPECT_EQ((form.*c.Box)->ItemIndex(), 0);
}

// The checks follow the kind of jumper. Protocol looks at two jumpers and needs one closed and the
// other open, the two termination boxes need one closed jumper, and Clock reads a position because
// its jumper has more than an open and a closed state.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelEntry,
    ::testing::Values(
        TEntryCase{"Protocol", "ProtocolHighlight1", &TMainForm::ProtocolBox, QStringLiteral("RS-485"),
                   [](const TMainForm& f) { return f._485Jumper->Closed() && !f._422Jumper->Closed(); }},
        TEntryCase{"Termout", "TermoutHighlight", &TMainForm::TermoutBox, QStringLiteral("Termination on"),
                   [](const TMainForm& f) { return f.TermoutJumper->Closed(); }},
        TEntryCase{"Termin", "TerminHighlight", &TMainForm::TerminateInBox, QStringLiteral("Termination on"),
                   [](const TMainForm& f) { return f.TerminateInJumper->Closed(); }},
        TEntryCase{"Clock", "ClockHighlight", &TMainForm::ClockBox, QStringLiteral("1X"),
                   [](const TMainForm& f) { return f.ClockJumper->JumperState() == jsLeft; }}),
    [](const auto& info) { return info.param.Name; });

} // namespace
