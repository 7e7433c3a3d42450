/*
 * Tests a jumper control with two pins whose cap is either on or off. Pixel checks on a painted
 * image cover the open, closed and upright drawings. Further tests cover the exchange of width and
 * height when the jumper is turned between lying and standing, and the clicks that the panel
 * passes on to it. That exchange waits for a paint, so the tests either force a repaint or wait in
 * the event loop before they read the size.
 */
#include "JumperTestSupport.h"

#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TTwoJumper.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>

using namespace JumperTest;

namespace {

using TwoJumperFixture = JumperOnPanel<TTwoJumper>;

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
    EXPECT_FALSE(jumper->Rasters().PaintedOnce());
}

TEST_F(TwoJumperFixture, PaintsAnOpenJumperOnThePanelColour) {
    const QImage image = Painted(panel, *jumper);
    ASSERT_EQ(image.size(), QSize(34, 18));
    EXPECT_EQ(image.pixel(0, 0), Panel);
    EXPECT_EQ(image.pixel(33, 17), Panel);
    EXPECT_EQ(image.pixel(1, 9), Black);  // left edge of the body
    EXPECT_EQ(image.pixel(17, 1), Black); // top edge of the body
    EXPECT_EQ(image.pixel(17, 9), Grey);
    // The rectangle spans both pins, columns 8 to 25, and would be the same for one wide yellow
    // bar. The grey pixel checked between them rules that out.
    EXPECT_EQ(BoundsOf(image, Yellow), QRect(QPoint(8, 6), QPoint(25, 11)));
    EXPECT_EQ(image.pixel(11, 9), Yellow);
    EXPECT_EQ(image.pixel(23, 9), Yellow);
    EXPECT_EQ(image.pixel(17, 6), Grey); // between the pins
}

TEST_F(TwoJumperFixture, PaintsAClosedJumperAsAFramedCap) {
    jumper->SetClosed(true);
    const QImage image = Painted(panel, *jumper);
    EXPECT_EQ(image.pixel(0, 0), Black);
    EXPECT_EQ(image.pixel(33, 17), Black);
    EXPECT_EQ(image.pixel(1, 1), Maroon);
    EXPECT_EQ(image.pixel(32, 16), Maroon);
    EXPECT_EQ(BoundsOf(image, Yellow), QRect(QPoint(8, 6), QPoint(25, 11)));
    // A closed cap reaches the edges of the control, so nothing of the panel may show through,
    // unlike the open drawing with its bare corners.
    EXPECT_EQ(CountOf(image, Panel), 0);
}

TEST_F(TwoJumperFixture, StandsUprightWhenTurnedLeft) {
    // A turn before the first paint does not exchange the sides, so the upright size of 18 by 34
    // is set by hand.
    jumper->SetBounds(10, 10, 18, 34);
    jumper->SetOrientation(otLeft);
    const QImage image = Painted(panel, *jumper);
    ASSERT_EQ(image.size(), QSize(18, 34));
    // The pins lie one above the other, in boxes (6, 20, 12, 26) and (6, 8, 12, 14).
    EXPECT_EQ(BoundsOf(image, Yellow), QRect(QPoint(6, 8), QPoint(11, 25)));
    EXPECT_EQ(image.pixel(9, 11), Yellow);
    EXPECT_EQ(image.pixel(9, 23), Yellow);
    EXPECT_EQ(image.pixel(9, 17), Grey);
    EXPECT_EQ(image.pixel(0, 0), Panel);
    EXPECT_EQ(image.pixel(9, 1), Black);
    // Pixels of rows 14 to 19 between the pins are grey body.
    EXPECT_EQ(image.pixel(9, 14), Grey);
}

// Two changes of axis before the next paint cancel: the drawing keeps its proportions.
TEST_F(TwoJumperFixture, TwoChangesOfAxisBeforeAPaintKeepItsSize) {
    // The jumper has to be painted once before it is turned, since only then does a change of axis
    // ask for an exchange of width and height.
    ShowPanel();
    for (const TOrientationType there : {otLeft, otRight})
        for (const TOrientationType back : {otUp, otDown}) {
            SCOPED_TRACE(std::to_string(there) + " then " + std::to_string(back));
            jumper->SetOrientation(there);
            jumper->SetOrientation(back);
            EXPECT_FALSE(jumper->Rasters().PendingExchange());
            // Paints at once. An exchange still pending would be carried out here and show up in
            // the bounds below.
            panel.repaint();
            EXPECT_EQ(jumper->BoundsRect(), QRect(10, 10, 34, 18));
            // The pins lie side by side, as the turned drawing of a 34 x 18 jumper has them.
            const QImage drawn = Painted(panel, *jumper);
            EXPECT_EQ(drawn.pixel(11, 9), Yellow);
            EXPECT_EQ(drawn.pixel(22, 9), Yellow);
        }
    // A third change crosses for good.
    jumper->SetOrientation(otLeft);
    jumper->SetOrientation(otUp);
    jumper->SetOrientation(otRight);
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Width() == 18; }));
    EXPECT_EQ(jumper->Height(), 34);
}

TEST_F(TwoJumperFixture, KeepsItsSizeWhenTurnedWithinAnAxis) {
    auto* upright = new TTwoJumper(&panel);
    upright->SetParentControl(&panel);
    upright->SetBounds(60, 10, 18, 34);
    upright->SetOrientation(otLeft);
    ShowPanel();

    // Up to down and left to right both stay on their axis, so neither jumper may ask for an
    // exchange.
    jumper->SetOrientation(otDown);
    upright->SetOrientation(otRight);
    EXPECT_FALSE(jumper->Rasters().PendingExchange());
    EXPECT_FALSE(upright->Rasters().PendingExchange());
    panel.repaint();
    EXPECT_EQ(jumper->BoundsRect(), QRect(10, 10, 34, 18));
    EXPECT_EQ(upright->BoundsRect(), QRect(60, 10, 18, 34));
}

TEST_F(TwoJumperFixture, AClickTogglesTheCapAndOnClickSeesTheNewState) {
    ShowPanel();
    std::vector<std::pair<TComponent*, bool>> clicks;
    // The state is stored as the handler sees it, so the expected list holds only if the cap moves
    // before OnClick is called.
    jumper->OnClick = [&](TComponent* sender) { clicks.emplace_back(sender, jumper->Closed()); };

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
    // The repaint comes later from the event loop, so the jumper's raster is polled until the
    // maroon of the closed cap appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Rasters().Work().pixel(1, 1) == Maroon; }));
    EXPECT_EQ(Painted(panel, *jumper).pixel(1, 1), Maroon);
}

TEST_F(TwoJumperFixture, APressThatEndsOutsideIsNoClick) {
    ShowPanel();
    int clicks = 0;
    jumper->OnClick = [&](TComponent*) { ++clicks; };
    QTest::mousePress(&panel, Qt::LeftButton, {}, Center());
    // The jumper covers x 10 to 43 and y 10 to 27 of the panel, so (100, 60) lies well outside it.
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(100, 60));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(jumper->Closed());
    QTest::mouseClick(&panel, Qt::RightButton, {}, Center());
    EXPECT_EQ(clicks, 0);
}

TEST_F(TwoJumperFixture, AnInvisibleJumperGetsNoClicks) {
    ShowPanel();
    int clicks = 0;
    jumper->OnClick = [&](TComponent*) { ++clicks; };
    jumper->SetVisible(false);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, Center());
    EXPECT_EQ(clicks, 0);
}

} // namespace
