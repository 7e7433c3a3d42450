/*
 * Tests a jumper control with three states: its cap is off (open), on the left or on the right,
 * and a click moves it one step on. Some tests paint it on a panel and read pixels, others click
 * it or write its properties from tables or from a form description. The rule behind most of them
 * is that the open state and a false AllowOpen never stay together, whichever is written first.
 * Writes that change nothing must also cause no repaint.
 */
#include "JumperTestSupport.h"

#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TClassRegistry.h"
#include "platform/TFormReader.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace JumperTest;

namespace {

using ThreeJumperFixture = JumperOnPanel<TThreeJumper>;

TEST_F(ThreeJumperFixture, StartsOpenAt43By18AndMayOpen) {
    EXPECT_EQ(jumper->Width(), 43);
    EXPECT_EQ(jumper->Height(), 18);
    EXPECT_EQ(jumper->JumperState(), jsOpen);
    EXPECT_TRUE(jumper->AllowOpen());
    EXPECT_EQ(jumper->BaseColor(), clGray);
    EXPECT_EQ(jumper->PinColor(), clYellow);
    EXPECT_EQ(jumper->JumperColor(), clMaroon);
    EXPECT_EQ(jumper->Orientation(), otUp);
    EXPECT_EQ(jumper->BorderStyle(), bsSingle);
}

TEST_F(ThreeJumperFixture, PaintsItsCapWhereTheStateSays) {
    const QImage open = Painted(panel, *jumper);
    EXPECT_EQ(open.pixel(0, 0), Panel);
    EXPECT_EQ(CountOf(open, Maroon), 0);
    // A QRect made from two points includes both corners, so the pins together cover columns 7 to
    // 35 and rows 6 to 11.
    EXPECT_EQ(BoundsOf(open, Yellow), QRect(QPoint(7, 6), QPoint(35, 11)));

    jumper->SetJumperState(jsLeft);
    const QImage left = Painted(panel, *jumper);
    // The cap box excludes its right and bottom edge: (0, 0, 27, 18) covers columns 0 to 26 and
    // rows 0 to 17. Its black frame takes the outermost pixels, which leaves 1 to 25 and 1 to 16
    // for the maroon.
    EXPECT_EQ(BoundsOf(left, Maroon), QRect(QPoint(1, 1), QPoint(25, 16))); // inside cap (0, 0, 27, 18)
    EXPECT_EQ(left.pixel(0, 0), Black);
    EXPECT_EQ(left.pixel(26, 17), Black);
    EXPECT_EQ(left.pixel(42, 0), Panel);

    jumper->SetJumperState(jsRight);
    const QImage right = Painted(panel, *jumper);
    // By the same count, the box (15, 0, 43, 18) has its frame in columns 15 and 42 and maroon
    // from 16 to 41.
    EXPECT_EQ(BoundsOf(right, Maroon), QRect(QPoint(16, 1), QPoint(41, 16))); // inside cap (15, 0, 43, 18)
    EXPECT_EQ(right.pixel(15, 0), Black);
    EXPECT_EQ(right.pixel(0, 0), Panel);
}

TEST_F(ThreeJumperFixture, TurnedDownShowsTheLeftCapOnTheRight) {
    jumper->SetOrientation(otDown);
    jumper->SetJumperState(jsLeft);
    const QImage image = Painted(panel, *jumper);
    // Turning down mirrors the columns of the 43 pixel wide drawing, x becoming 42 - x: the left
    // cap's maroon 1 to 25 lands on 17 to 41. That differs by one column from the right cap, which
    // starts at 16.
    EXPECT_EQ(BoundsOf(image, Maroon), QRect(QPoint(17, 1), QPoint(41, 16)));
    EXPECT_EQ(image.pixel(42, 17), Black);
    EXPECT_EQ(image.pixel(0, 17), Panel);
}

struct CycleCase {
    std::string Name;
    bool AllowOpen;
    TJumperState Start;
    std::vector<TJumperState> After; // the state after each click
};

void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.Name;
}

class ThreeJumperCycleTest : public ThreeJumperFixture, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ThreeJumperCycleTest, EachClickMovesTheCapOneStep) {
    const CycleCase& c = GetParam();
    // Written while AllowOpen still has its initial true, so that any start state is accepted;
    // barring open comes afterwards.
    jumper->SetJumperState(c.Start);
    jumper->SetAllowOpen(c.AllowOpen);
    ShowPanel();
    std::vector<TJumperState> seen;
    // The handler reads the state during the click. The comparison of seen with After therefore
    // holds only if the state changes before OnClick is called.
    jumper->OnClick = [&](TComponent* sender) {
        EXPECT_EQ(sender, jumper);
        seen.push_back(jumper->JumperState());
    };
    for (size_t i = 0; i < c.After.size(); ++i) {
        Click();
        EXPECT_EQ(jumper->JumperState(), c.After[i]) << "after click " << i + 1;
    }
    EXPECT_EQ(seen, c.After);
}

// The order is left, right, open and back to left. With open barred that step is skipped, so from
// the right the cap goes straight to the left.
INSTANTIATE_TEST_SUITE_P(
    Cycles, ThreeJumperCycleTest,
    ::testing::Values(CycleCase{"OpenAllowedFromLeft", true, jsLeft, {jsRight, jsOpen, jsLeft, jsRight}},
                      CycleCase{"OpenAllowedFromOpen", true, jsOpen, {jsLeft, jsRight, jsOpen}},
                      CycleCase{"OpenBarredFromLeft", false, jsLeft, {jsRight, jsLeft, jsRight}},
                      CycleCase{"OpenBarredFromRight", false, jsRight, {jsLeft, jsRight, jsLeft}}),
    [](const auto& info) { return info.param.Name; });

struct AllowOpenCase {
    std::string Name;
    bool AllowOpenBefore;
    TJumperState StateBefore;
    bool AllowOpenWritten;
    TJumperState StateAfter;
};

void PrintTo(const AllowOpenCase& c, std::ostream* os) {
    *os << c.Name;
}

class ThreeJumperAllowOpenTest : public ::testing::TestWithParam<AllowOpenCase> {};

// A row first brings the jumper into its earlier state and then makes the one write under test. No
// row starts with open barred and the state open, because the control does not allow that pair.
TEST_P(ThreeJumperAllowOpenTest, NeverLeavesTheCapOffWhileOpenIsBarred) {
    const AllowOpenCase& c = GetParam();
    TThreeJumper jumper(nullptr);
    jumper.SetAllowOpen(c.AllowOpenBefore);
    jumper.SetJumperState(c.StateBefore);
    jumper.SetAllowOpen(c.AllowOpenWritten);
    EXPECT_EQ(jumper.AllowOpen(), c.AllowOpenWritten);
    EXPECT_EQ(jumper.JumperState(), c.StateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ThreeJumperAllowOpenTest,
    ::testing::Values(AllowOpenCase{"BarringMovesOpenToLeft", true, jsOpen, false, jsLeft},
                      AllowOpenCase{"BarringKeepsLeft", true, jsLeft, false, jsLeft},
                      AllowOpenCase{"BarringKeepsRight", true, jsRight, false, jsRight},
                      AllowOpenCase{"AllowingKeepsLeft", false, jsLeft, true, jsLeft},
                      AllowOpenCase{"AllowingKeepsRight", false, jsRight, true, jsRight},
                      AllowOpenCase{"AllowingAgainKeepsOpen", true, jsOpen, true, jsOpen}),
    [](const auto& info) { return info.param.Name; });

TEST(ThreeJumperWriterTest, AnOpenWriteWhileOpenIsBarredIsIgnoredWithoutARepaint) {
    RecordingHost host;
    auto* jumper = new TThreeJumper(&host);
    jumper->SetParentControl(&host);
    // Barring open moves the initial jsOpen to jsLeft. This has to happen before the host is shown
    // and its paints are flushed, or its repaint would be taken for one caused by the write below.
    jumper->SetAllowOpen(false);
    ASSERT_EQ(jumper->JumperState(), jsLeft);
    ASSERT_TRUE(ShowAndSettle(host));
    ASSERT_TRUE(FlushPaints(host));

    jumper->SetJumperState(jsOpen);
    EXPECT_EQ(jumper->JumperState(), jsLeft);
    ASSERT_TRUE(FlushPaints(host));
    EXPECT_FALSE(host.Repainted.intersects(jumper->BoundsRect()));

    // Same writes the value already held and must repaint nothing; New writes a different one and
    // must repaint the whole jumper.
    struct Write {
        const char* Name;
        std::function<void()> Same;
        std::function<void()> New;
    };
    const std::vector<Write> writes = {
        {"JumperState", [&] { jumper->SetJumperState(jsLeft); }, [&] { jumper->SetJumperState(jsRight); }},
        {"AllowOpen", [&] { jumper->SetAllowOpen(false); }, [&] { jumper->SetAllowOpen(true); }},
    };
    // The rows run in order on one jumper, and each FlushPaints has to start from a fresh record:
    // the New of JumperState fills it, and the Same of AllowOpen then expects it to be untouched.
    for (const Write& write : writes) {
        write.Same();
        ASSERT_TRUE(FlushPaints(host));
        EXPECT_FALSE(host.Repainted.intersects(jumper->BoundsRect())) << write.Name;
        write.New();
        ASSERT_TRUE(FlushPaints(host));
        // Subtracting what was painted from the jumper's bounds must leave nothing, so a repaint
        // of just a part would fail.
        EXPECT_TRUE((QRegion(jumper->BoundsRect()) - host.Repainted).isEmpty()) << write.Name;
    }
}

TEST(ThreeJumperFormTest, ADescriptionThatBarsOpenNeverEndsOpen) {
    TClassRegistry::Register<TThreeJumper>();
    // Properties are applied in the order of the text. With AllowOpen first, the later jsOpen is
    // ignored; with the state first, jsOpen is accepted and then moved by the barring. Both ways
    // end at jsLeft.
    for (const bool allowOpenFirst : {true, false}) {
        const QByteArray allowOpen = "<property name=\"AllowOpen\">False</property>";
        const QByteArray state = "<property name=\"JumperState\">jsOpen</property>";
        const QByteArray description = "<object class=\"TRadioPanel\" name=\"Panel\">"
                                       "<object class=\"TThreeJumper\" name=\"Jumper\">" +
                                       (allowOpenFirst ? allowOpen + state : state + allowOpen) +
                                       "<property name=\"Orientation\">otRight</property>"
                                       "<property name=\"BorderStyle\">bsNone</property>"
                                       "<property name=\"JumperColor\">clBlack</property>"
                                       "</object></object>";
        TRadioPanel panel(nullptr);
        TFormReader::Read(description, panel, {});
        auto* jumper = dynamic_cast<TThreeJumper*>(panel.FindComponent(QStringLiteral("Jumper")));
        ASSERT_NE(jumper, nullptr);
        EXPECT_EQ(jumper->JumperState(), jsLeft) << allowOpenFirst;
        EXPECT_FALSE(jumper->AllowOpen());
        // The properties that follow in the description show that reading goes on after the
        // refused state.
        EXPECT_EQ(jumper->Orientation(), otRight);
        EXPECT_EQ(jumper->BorderStyle(), bsNone);
        EXPECT_EQ(jumper->JumperColor(), clBlack);
        EXPECT_EQ(jumper->Parent(), &panel);
    }
}

TEST_F(ThreeJumperFixture, TakesNoPartInTheRadioGroup) {
    panel.SetRadioEnabled(true);
    auto* twoPin = new TTwoJumper(&panel);
    twoPin->SetParentControl(&panel);
    // Placed at x 60, clear of the jumper under test, so that the click reaches only the one with
    // three states. The panel's radio mode is on, yet that click must neither close this jumper
    // nor report a radio change.
    twoPin->SetBounds(60, 10, 34, 18);
    jumper->SetJumperState(jsLeft);
    ShowPanel();
    int radioChanges = 0;
    panel.OnRadioChange = [&](TComponent*) { ++radioChanges; };
    Click();
    EXPECT_EQ(jumper->JumperState(), jsRight);
    EXPECT_FALSE(twoPin->Closed());
    EXPECT_EQ(radioChanges, 0);
}

} // namespace
