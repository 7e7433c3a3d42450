/*
 * Checks a two-pin jumper drawn on a host control: its starting state, its pixels in four
 * orientations, when it swaps width and height, which property writes repaint it and how it
 * answers the mouse. The fixture tests share one panel with a jumper at (10, 10), while the
 * background and writer tests build their own hosts. Pixel checks read an image of the jumper's
 * rectangle, so their coordinates start at the jumper's corner, not the panel's. Tests that depend
 * on a first paint or on mouse input show the panel before they act, and those that expect a later
 * repaint wait in the event loop.
 */
#include "JumperTestSupport.h"

#include "SetupCtrls/JumperRaster.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TTwoJumper.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace JumperTest;

namespace {

// A class derived from the option panel is no option panel to its jumpers.
class TDerivedPanel : public TRadioPanel {
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

// A jumper on a shown option panel of a known colour.
class TwoJumperFixture : public ::testing::Test {
protected:
    // The size is left alone, so the jumper keeps its constructor's 34 x 18 and covers x 10 to 43
    // and y 10 to 27. The 120 x 80 panel also has room for it upright, at 18 x 34, and for a point
    // well outside it.
    void SetUp() override {
        panel.SetColor(PanelColor);
        panel.resize(120, 80);
        jumper = new TTwoJumper(&panel);
        jumper->SetParentControl(&panel);
        jumper->SetLeft(10);
        jumper->SetTop(10);
    }

    // ASSERT_TRUE returns from the function it stands in and needs a void one, so a failure here
    // leaves this method.
    void ShowPanel() { ASSERT_TRUE(ShowAndSettle(panel)); }
    // In panel coordinates and read afresh at each call, so it follows a change of size. For the
    // starting bounds it is ((10 + 43) / 2, (10 + 27) / 2) = (26, 18).
    QPoint Center() const { return jumper->BoundsRect().center(); }

    TRadioPanel panel{nullptr};
    TTwoJumper* jumper = nullptr;
};

TEST_F(TwoJumperFixture, StartsOpenAt34By18WithTheDefaultLook) {
    EXPECT_EQ(jumper->Width(), 34);
    EXPECT_EQ(jumper->Height(), 18);
    EXPECT_FALSE(jumper->Closed());
    EXPECT_EQ(jumper->BaseColor(), clGray);
    EXPECT_EQ(jumper->PinColor(), clYellow);
    EXPECT_EQ(jumper->JumperColor(), clMaroon);
    EXPECT_EQ(jumper->Orientation(), otUp);
    EXPECT_EQ(jumper->BorderStyle(), bsSingle);
    EXPECT_TRUE(jumper->Enabled());
    EXPECT_TRUE(jumper->Visible());
    // Nothing here shows or draws the panel, so the first paint is still to come.
    EXPECT_FALSE(jumper->Rasters().PaintedOnce());
}

TEST_F(TwoJumperFixture, PaintsAnOpenJumperOnThePanelColour) {
    const QImage image = Painted(panel, *jumper);
    ASSERT_EQ(image.size(), QSize(34, 18));
    // An open body starts one pixel inside the rectangle, so opposite corners show the background.
    EXPECT_EQ(image.pixel(0, 0), Panel);
    EXPECT_EQ(image.pixel(33, 17), Panel);
    EXPECT_EQ(image.pixel(1, 9), Black);  // left edge of the body
    EXPECT_EQ(image.pixel(17, 1), Black); // top edge of the body
    EXPECT_EQ(image.pixel(17, 9), Grey);
    // The corners given are inclusive, and the box spans both pins together: x 8 to 13 for the
    // left one and 20 to 25 for the right. It would look the same with the gap filled, hence the
    // separate grey check at (17, 6).
    EXPECT_EQ(BoundsOf(image, Yellow), QRect(QPoint(8, 6), QPoint(25, 11)));
    EXPECT_EQ(image.pixel(11, 9), Yellow);
    EXPECT_EQ(image.pixel(23, 9), Yellow);
    EXPECT_EQ(image.pixel(17, 6), Grey); // between the pins
}

TEST_F(TwoJumperFixture, PaintsAClosedJumperAsAFramedCap) {
    jumper->SetClosed(true);
    const QImage image = Painted(panel, *jumper);
    // Unlike the open body, the cap's black frame runs along the outermost pixels and its fill
    // begins at (1, 1). The pins keep their places on top of it.
    EXPECT_EQ(image.pixel(0, 0), Black);
    EXPECT_EQ(image.pixel(33, 17), Black);
    EXPECT_EQ(image.pixel(1, 1), Maroon);
    EXPECT_EQ(image.pixel(32, 16), Maroon);
    EXPECT_EQ(BoundsOf(image, Yellow), QRect(QPoint(8, 6), QPoint(25, 11)));
    EXPECT_EQ(CountOf(image, Panel), 0);
}

TEST_F(TwoJumperFixture, StandsUprightWhenTurnedLeft) {
    // The upright size has to be declared here, since a turn before the first paint does not swap
    // width and height.
    jumper->SetBounds(10, 10, 18, 34);
    jumper->SetOrientation(otLeft);
    const QImage image = Painted(panel, *jumper);
    ASSERT_EQ(image.size(), QSize(18, 34));
    // The pins lie one above the other, in boxes (6, 20, 12, 26) and (6, 8, 12, 14).
    EXPECT_EQ(BoundsOf(image, Yellow), QRect(QPoint(6, 8), QPoint(11, 25)));
    // These are points inside the two boxes: row 11 lies in 8 to 13 and row 23 in 20 to 25, with
    // row 17 in the gap between them.
    EXPECT_EQ(image.pixel(9, 11), Yellow);
    EXPECT_EQ(image.pixel(9, 23), Yellow);
    EXPECT_EQ(image.pixel(9, 17), Grey);
    EXPECT_EQ(image.pixel(0, 0), Panel);
    EXPECT_EQ(image.pixel(9, 1), Black);
    // Pixels of rows 14 to 19 between the pins are grey body.
    EXPECT_EQ(image.pixel(9, 14), Grey);
}

// Width and Height are the size on the panel, after turning, so the cases for otLeft and otRight
// give 18 x 34. Name becomes the test's suffix and must be unique within the suite.
struct PaintCase {
    std::string Name;
    int Width;
    int Height;
    TOrientationType Orientation;
    bool Closed;
    TBorderStyle Border;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PaintCase. Failures then show the case name instead of raw bytes.
void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << c.Name;
}

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class TwoJumperPaintTest : public TwoJumperFixture, public ::testing::WithParamInterface<PaintCase> {};

// Every pixel of the jumper's rectangle shows the pixel of the unturned
// drawing that its orientation puts there.
TEST_P(TwoJumperPaintTest, ShowsTheTurnedDrawingInItsRectangle) {
    const PaintCase& c = GetParam();
    jumper->SetBounds(10, 10, c.Width, c.Height);
    jumper->SetOrientation(c.Orientation);
    jumper->SetClosed(c.Closed);
    jumper->SetBorderStyle(c.Border);
    const QSize work = JumperRaster::WorkSize(c.Width, c.Height, c.Orientation);
    // The reference is drawn unturned and straight from JumperRaster. The empty braces leave the
    // look at its defaults, which matches a jumper whose colours this test does not touch.
    const QImage expected =
        JumperRaster::TwoJumperWork(work.width(), work.height(), c.Closed, {}, c.Border, PanelColor);

    const QImage image = Painted(panel, *jumper);
    ASSERT_EQ(image.size(), QSize(c.Width, c.Height));
    // Walks the panel side and maps each position back into the unturned drawing, so a gap or a
    // shifted row in the turned picture shows up as well as a wrong direction.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y),
                      expected.pixel(WorkPixelOf(x, y, work.width(), work.height(), c.Orientation)))
                << x << ", " << y;
    // The jumper keeps two rasters: Work in the unturned size and Output in the size seen on the
    // panel.
    EXPECT_EQ(jumper->Rasters().Work().size(), work);
    EXPECT_EQ(jumper->Rasters().Output().size(), QSize(c.Width, c.Height));
}

// The cases cover both axes in both directions, open and closed, with and without border. WideUp
// leaves the default proportions, so a drawing tied to 34 x 18 would fail.
INSTANTIATE_TEST_SUITE_P(Orientations, TwoJumperPaintTest,
                         ::testing::Values(PaintCase{"OpenUp", 34, 18, otUp, false, bsSingle},
                                           PaintCase{"ClosedUp", 34, 18, otUp, true, bsSingle},
                                           PaintCase{"OpenDown", 34, 18, otDown, false, bsSingle},
                                           PaintCase{"ClosedDownBorderless", 34, 18, otDown, true, bsNone},
                                           PaintCase{"OpenLeft", 18, 34, otLeft, false, bsSingle},
                                           PaintCase{"ClosedLeft", 18, 34, otLeft, true, bsSingle},
                                           PaintCase{"OpenRight", 18, 34, otRight, false, bsSingle},
                                           PaintCase{"ClosedRightBorderless", 18, 34, otRight, true, bsNone},
                                           PaintCase{"WideUp", 80, 26, otUp, false, bsSingle}),
                         [](const auto& info) { return info.param.Name; });

// The three hosts get the same colour, so the kind of host is the one thing that can change the
// jumper's background. The derived panel counts as a plain control and yields the button face.
TEST(TwoJumperBackgroundTest, TakesTheColourOfAnOptionPanelOnly) {
    const QRgb buttonFace = ColorToRgb(clBtnFace);
    ASSERT_NE(buttonFace, qRgb(255, 255, 255));

    TRadioPanel panel(nullptr);
    RecordingHost plain;
    TDerivedPanel derived(nullptr);
    struct Host {
        const char* Name;
        TCustomControl* Control;
        QRgb Expected;
    };
    for (const Host& host : {Host{"option panel", &panel, Panel}, Host{"plain control", &plain, buttonFace},
                             Host{"derived panel", &derived, buttonFace}}) {
        host.Control->SetColor(PanelColor);
        host.Control->resize(60, 40);
        auto* jumper = new TTwoJumper(host.Control);
        jumper->SetParentControl(host.Control);
        const QImage image = Painted(*host.Control, *jumper);
        // An open jumper leaves its corners uncovered, so these two pixels show the background it
        // chose.
        EXPECT_EQ(image.pixel(0, 0), host.Expected) << host.Name;
        EXPECT_EQ(image.pixel(33, 17), host.Expected) << host.Name;
        // Around the jumper the host shows its own colour.
        EXPECT_EQ(host.Control->grab().toImage().pixel(50, 30), Panel) << host.Name;
    }
}

// After the first paint, a turn from a horizontal to an upright orientation swaps width and
// height, but not at once: the setter records a pending exchange and the next paint carries it
// out. The panel must therefore be shown before the turn.
TEST_F(TwoJumperFixture, ExchangesItsSizeWhenTurnedAcrossAxesAfterItsFirstPaint) {
    ShowPanel();
    ASSERT_TRUE(jumper->Rasters().PaintedOnce());
    jumper->SetOrientation(otLeft);
    EXPECT_TRUE(jumper->Rasters().PendingExchange());
    EXPECT_EQ(jumper->Width(), 34); // the exchange waits for the next paint
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Width() == 18; }));
    EXPECT_EQ(jumper->Height(), 34);
    EXPECT_EQ(jumper->Left(), 10);
    EXPECT_EQ(jumper->Top(), 10);
    // The exchange repaints the jumper upright at its new size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Rasters().Output().size() == QSize(18, 34); }));
    EXPECT_FALSE(jumper->Rasters().PendingExchange());
    const QImage image = panel.grab().toImage();
    // This image is of the whole panel, so the jumper's offset of 10 is added to each position.
    EXPECT_EQ(image.pixel(10 + 9, 10 + 11), Yellow);
    EXPECT_EQ(image.pixel(10 + 9, 10 + 23), Yellow);
    // The right pin used to cover x 30 to 35 on the panel. The upright jumper ends at x = 27, so
    // (30, 19) must have been repainted in the panel's colour.
    EXPECT_EQ(image.pixel(10 + 20, 10 + 9), Panel); // where the right pin stood
    // Back across the axes restores the first size.
    jumper->SetOrientation(otUp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Width() == 34; }));
    EXPECT_EQ(jumper->Height(), 18);
}

// Two changes of axis before the next paint cancel: the drawing keeps its proportions.
TEST_F(TwoJumperFixture, TwoChangesOfAxisBeforeAPaintKeepItsSize) {
    ShowPanel();
    // Every pass ends in otUp or otDown, so the next one again starts with a real change of axis.
    for (const TOrientationType there : {otLeft, otRight})
        for (const TOrientationType back : {otUp, otDown}) {
            SCOPED_TRACE(std::to_string(there) + " then " + std::to_string(back));
            jumper->SetOrientation(there);
            jumper->SetOrientation(back);
            EXPECT_FALSE(jumper->Rasters().PendingExchange());
            // repaint() paints a visible widget before it returns, so an exchange left pending
            // would already have changed the bounds checked next.
            panel.repaint();
            EXPECT_EQ(jumper->BoundsRect(), QRect(10, 10, 34, 18));
            // The pins lie side by side, as the turned drawing of a 34 x 18 jumper has them.
            const QImage drawn = Painted(panel, *jumper);
            EXPECT_EQ(drawn.pixel(11, 9), Yellow);
            EXPECT_EQ(drawn.pixel(22, 9), Yellow);
        }
    // A third change crosses for good.
    jumper->SetOrientation(otLeft);
    // The loop ends in otDown, so these three turns each cross the axes. The first two cancel and
    // the third leaves one exchange to do: 34 x 18 becomes 18 x 34.
    jumper->SetOrientation(otUp);
    jumper->SetOrientation(otRight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Width() == 18; }));
    EXPECT_EQ(jumper->Height(), 34);
}

// Bounds set before the first paint are taken as already meant for the orientation. The turn still
// marks an exchange as pending, but the first paint clears the mark without swapping.
TEST_F(TwoJumperFixture, KeepsItsDeclaredSizeWhenTurnedBeforeItsFirstPaint) {
    jumper->SetBounds(10, 10, 18, 34);
    jumper->SetOrientation(otLeft);
    EXPECT_TRUE(jumper->Rasters().PendingExchange());
    ShowPanel();
    ASSERT_TRUE(jumper->Rasters().PaintedOnce());
    EXPECT_FALSE(jumper->Rasters().PendingExchange());
    // A second paint shows that the exchange was dropped and not merely put off.
    panel.repaint();
    EXPECT_EQ(jumper->BoundsRect(), QRect(10, 10, 18, 34));
    EXPECT_EQ(Painted(panel, *jumper).pixel(9, 11), Yellow);
}

TEST_F(TwoJumperFixture, KeepsItsSizeWhenTurnedWithinAnAxis) {
    auto* upright = new TTwoJumper(&panel);
    upright->SetParentControl(&panel);
    upright->SetBounds(60, 10, 18, 34);
    // This turn has to come before ShowPanel: the first paint then settles it and the bounds stay
    // 18 x 34. Made later, it would swap them.
    upright->SetOrientation(otLeft);
    ShowPanel();

    // otUp to otDown and otLeft to otRight are half turns, which keep width and height in their
    // roles, so no exchange may be recorded.
    jumper->SetOrientation(otDown);
    upright->SetOrientation(otRight);
    EXPECT_FALSE(jumper->Rasters().PendingExchange());
    EXPECT_FALSE(upright->Rasters().PendingExchange());
    panel.repaint();
    EXPECT_EQ(jumper->BoundsRect(), QRect(10, 10, 34, 18));
    EXPECT_EQ(upright->BoundsRect(), QRect(60, 10, 18, 34));
}

// WriteCurrent writes the value a new jumper already has, and WriteNew writes a different one to
// the same property.
struct WriterCase {
    std::string Name;
    std::function<void(TTwoJumper&)> WriteCurrent;
    std::function<void(TTwoJumper&)> WriteNew;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.Name;
}

class TwoJumperWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(TwoJumperWriterTest, RepaintsOnlyOnARealChange) {
    RecordingHost host;
    auto* jumper = new TTwoJumper(&host);
    jumper->SetParentControl(&host);
    jumper->SetBounds(10, 10, 34, 18);
    ASSERT_TRUE(ShowAndSettle(host));
    // Flushed once before any write, so that paints caused by showing the host are not blamed on
    // the setter.
    ASSERT_TRUE(FlushPaints(host));

    GetParam().WriteCurrent(*jumper);
    ASSERT_TRUE(FlushPaints(host));
    // One repainted pixel inside the jumper is enough to fail here, whereas the check after
    // WriteNew wants the whole rectangle covered and allows a larger repaint.
    EXPECT_FALSE(host.Repainted.intersects(jumper->BoundsRect()));

    GetParam().WriteNew(*jumper);
    ASSERT_TRUE(FlushPaints(host));
    EXPECT_TRUE((QRegion(jumper->BoundsRect()) - host.Repainted).isEmpty());
}

// The first value of each case must match the constructor's defaults; if a default changes, its
// case has to change too. Orientation goes to otDown because that stays within the axis, so the
// bounds being compared do not swap.
INSTANTIATE_TEST_SUITE_P(
    Properties, TwoJumperWriterTest,
    ::testing::Values(WriterCase{"Closed", [](TTwoJumper& j) { j.SetClosed(false); },
                                 [](TTwoJumper& j) { j.SetClosed(true); }},
                      WriterCase{"BaseColor", [](TTwoJumper& j) { j.SetBaseColor(clGray); },
                                 [](TTwoJumper& j) { j.SetBaseColor(clWhite); }},
                      WriterCase{"PinColor", [](TTwoJumper& j) { j.SetPinColor(clYellow); },
                                 [](TTwoJumper& j) { j.SetPinColor(clBlack); }},
                      WriterCase{"JumperColor", [](TTwoJumper& j) { j.SetJumperColor(clMaroon); },
                                 [](TTwoJumper& j) { j.SetJumperColor(clBlack); }},
                      WriterCase{"BorderStyle", [](TTwoJumper& j) { j.SetBorderStyle(bsSingle); },
                                 [](TTwoJumper& j) { j.SetBorderStyle(bsNone); }},
                      WriterCase{"Orientation", [](TTwoJumper& j) { j.SetOrientation(otUp); },
                                 [](TTwoJumper& j) { j.SetOrientation(otDown); }}),
    [](const auto& info) { return info.param.Name; });

TEST_F(TwoJumperFixture, AClickTogglesTheCapAndOnClickSeesTheNewState) {
    ShowPanel();
    std::vector<std::pair<TComponent*, bool>> clicks;
    // Closed() is read inside the handler, so the recorded pairs show that the toggle comes before
    // OnClick.
    jumper->OnClick = [&](TComponent* sender) { clicks.emplace_back(sender, jumper->Closed()); };

    // The click is sent to the panel at a point within the jumper, and the panel passes it on.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, Center());
    EXPECT_TRUE(jumper->Closed());
    QTest::mouseClick(&panel, Qt::LeftButton, {}, Center());
    EXPECT_FALSE(jumper->Closed());
    const std::vector<std::pair<TComponent*, bool>> expected = {{jumper, true}, {jumper, false}};
    EXPECT_EQ(clicks, expected);
}

TEST_F(TwoJumperFixture, AClickRepaintsTheCap) {
    ShowPanel();
    QTest::mouseClick(&panel, Qt::LeftButton, {}, Center());
    // The click changes the state at once but the drawing follows with a later paint, so the
    // raster is polled until the cap's fill appears at (1, 1).
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Rasters().Work().pixel(1, 1) == Maroon; }));
    EXPECT_EQ(Painted(panel, *jumper).pixel(1, 1), Maroon);
}

TEST_F(TwoJumperFixture, APressThatEndsOutsideIsNoClick) {
    ShowPanel();
    int clicks = 0;
    jumper->OnClick = [&](TComponent*) { ++clicks; };
    QTest::mousePress(&panel, Qt::LeftButton, {}, Center());
    // (100, 60) is still on the panel but beyond the jumper, which ends at (43, 27). The press
    // alone must not toggle it either.
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(jumper->Closed());
    QTest::mouseClick(&panel, Qt::RightButton, {}, Center());
    EXPECT_EQ(clicks, 0);
}

TEST_F(TwoJumperFixture, ADoubleClickTogglesOnce) {
    ShowPanel();
    int clicks = 0;
    jumper->OnClick = [&](TComponent*) { ++clicks; };
    // Sent to the window handle, which exists once the panel is shown, so the input takes the
    // window's path to the panel. Two toggles would leave the jumper open again, so both the count
    // and the state are checked.
    QTest::mouseDClick(panel.windowHandle(), Qt::LeftButton, {}, Center());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(jumper->Closed());
}

TEST_F(TwoJumperFixture, ADisabledJumperLooksTheSameAndIgnoresClicks) {
    jumper->SetClosed(true);
    ShowPanel();
    const QImage enabled = Painted(panel, *jumper);
    int clicks = 0;
    jumper->OnClick = [&](TComponent*) { ++clicks; };
    jumper->SetEnabled(false);
    EXPECT_EQ(Painted(panel, *jumper), enabled);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, Center());
    QTest::mouseDClick(panel.windowHandle(), Qt::LeftButton, {}, Center());
    // The count matters here: a click and a double click that each toggled once would bring the
    // cap back to closed, and the state alone would not tell.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(jumper->Closed());
}

TEST_F(TwoJumperFixture, AnInvisibleJumperGetsNoClicks) {
    ShowPanel();
    int clicks = 0;
    jumper->OnClick = [&](TComponent*) { ++clicks; };
    jumper->SetVisible(false);
    // Hiding leaves the bounds as they are, so the click lands where the jumper was.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, Center());
    EXPECT_EQ(clicks, 0);
}

} // namespace

#include "TwoJumperTest.moc"
