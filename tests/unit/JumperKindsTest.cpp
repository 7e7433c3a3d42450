// What the two-pin and the three-pin jumper paint and do alike, run for both
// kinds; each kind's own suite holds what only that kind does.

#include "JumperTestSupport.h"

#include "SetupCtrls/JumperPictures.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using namespace JumperTest;

namespace {

// A class derived from the option panel is no option panel to its jumpers.
class TDerivedPanel : public TRadioPanel {
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

// Width and Height are the control's own size, so cases turned left or right give them already
// exchanged, such as 18 x 34 for a drawing of 34 x 18.
template <class State> struct PaintCase {
    std::string Name;
    int Width;
    int Height;
    TOrientationType Orientation;
    State Cap;
    TBorderStyle Border;
};

// What the typed tests need to know of a kind: its class, its default size,
// where its cap sits and how its unturned drawing looks. A click moves the
// cap from First to Next.
struct TwoPin {
    using Jumper = TTwoJumper;
    using State = bool;
    static constexpr int Width = 34;
    static constexpr int Height = 18;
    // A bool has just two states, so a cap that moved twice would be back at First. The double
    // click test relies on that.
    static constexpr State First = false;
    static constexpr State Next = true;

    static State Cap(const Jumper& jumper) { return jumper.Closed(); }
    static void SetCap(Jumper& jumper, State closed) { jumper.SetClosed(closed); }
    // The empty braces stand for the default jumper colours, so the jumpers under test must keep
    // theirs for the comparison to hold.
    static QImage Work(QSize work, State closed, TBorderStyle border) {
        return JumperPictures::TwoJumperWork(work.width(), work.height(), closed, {}, border, PanelColor);
    }
    static std::vector<PaintCase<State>> PaintCases() {
        return {{"OpenUp", 34, 18, otUp, false, bsSingle},
                {"ClosedUp", 34, 18, otUp, true, bsSingle},
                {"OpenDown", 34, 18, otDown, false, bsSingle},
                {"ClosedDownBorderless", 34, 18, otDown, true, bsNone},
                {"OpenLeft", 18, 34, otLeft, false, bsSingle},
                {"ClosedLeft", 18, 34, otLeft, true, bsSingle},
                {"OpenRight", 18, 34, otRight, false, bsSingle},
                {"ClosedRightBorderless", 18, 34, otRight, true, bsNone},
                {"WideUp", 80, 26, otUp, false, bsSingle}};
    }
};

// Offers the same member names as TwoPin, because the typed tests reach a kind only through them.
// A member added for a new test has to be added to both. The cap has three states here, and jsOpen
// is neither First nor Next, so only the paint cases use it.
struct ThreePin {
    using Jumper = TThreeJumper;
    using State = TJumperState;
    static constexpr int Width = 43;
    static constexpr int Height = 18;
    static constexpr State First = jsLeft;
    static constexpr State Next = jsRight;

    static State Cap(const Jumper& jumper) { return jumper.JumperState(); }
    static void SetCap(Jumper& jumper, State state) { jumper.SetJumperState(state); }
    static QImage Work(QSize work, State state, TBorderStyle border) {
        return JumperPictures::ThreeJumperWork(work.width(), work.height(), state, {}, border, PanelColor);
    }
    static std::vector<PaintCase<State>> PaintCases() {
        return {{"OpenUp", 43, 18, otUp, jsOpen, bsSingle},
                {"LeftUp", 43, 18, otUp, jsLeft, bsSingle},
                {"RightDownBorderless", 43, 18, otDown, jsRight, bsNone},
                {"OpenLeft", 18, 43, otLeft, jsOpen, bsSingle},
                {"LeftLeft", 18, 43, otLeft, jsLeft, bsSingle},
                {"RightRight", 18, 43, otRight, jsRight, bsSingle},
                {"WideLeftUp", 96, 28, otUp, jsLeft, bsSingle}};
    }
};

// Every pixel of image is the pixel of the kind's unturned drawing that the
// jumper's orientation puts there.
template <class Kind>
::testing::AssertionResult ShowsTurnedDrawing(const QImage& image, TOrientationType orientation,
                                              typename Kind::State cap, TBorderStyle border) {
    // The unturned size is derived from the image itself, so an 18 x 34 image turned left is
    // compared with a 34 x 18 drawing. An image of the wrong size could still pass or fail for odd
    // reasons, so callers check or fix the size themselves.
    const QSize work = JumperPictures::WorkSize(image.width(), image.height(), orientation);
    const QImage expected = Kind::Work(work, cap, border);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb wanted = expected.pixel(WorkPixelOf(x, y, work.width(), work.height(), orientation));
            if (image.pixel(x, y) != wanted)
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is "
                                                     << QString::number(image.pixel(x, y), 16).toStdString()
                                                     << ", not " << QString::number(wanted, 16).toStdString();
        }
    return ::testing::AssertionSuccess();
}

// The base class depends on the template parameter, so the tests must write this->jumper and
// this->panel; the bare names would not be found.
template <class Kind> class JumperKindTest : public JumperOnPanel<typename Kind::Jumper> {};

using JumperKinds = ::testing::Types<TwoPin, ThreePin>;

class KindNames {
public:
    // GoogleTest passes the index of the type, which is not needed here. Any type other than
    // TwoPin is named ThreePin, so a third kind needs a branch of its own.
    template <class Kind> static std::string GetName(int) {
        return std::is_same_v<Kind, TwoPin> ? "TwoPin" : "ThreePin";
    }
};

TYPED_TEST_SUITE(JumperKindTest, JumperKinds, KindNames);

TYPED_TEST(JumperKindTest, ShowsTheTurnedDrawingInItsRectangle) {
    // One jumper runs through all the cases, so every case sets bounds, orientation, cap and
    // border again. A property left out would keep its value from the case before.
    for (const auto& c : TypeParam::PaintCases()) {
        SCOPED_TRACE(c.Name);
        this->jumper->SetBounds(10, 10, c.Width, c.Height);
        this->jumper->SetOrientation(c.Orientation);
        TypeParam::SetCap(*this->jumper, c.Cap);
        this->jumper->SetBorderStyle(c.Border);

        const QImage image = Painted(this->panel, *this->jumper);
        // The bounds are given in turned form and must survive the change of orientation. The
        // check is fatal because the pixel comparison below takes its size from the image.
        ASSERT_EQ(image.size(), QSize(c.Width, c.Height));
        EXPECT_TRUE(ShowsTurnedDrawing<TypeParam>(image, c.Orientation, c.Cap, c.Border));
        const QSize work = JumperPictures::WorkSize(c.Width, c.Height, c.Orientation);
        // The jumper keeps two rasters: one lies along the pins, the other has the control's size.
        // For OpenLeft of the two-pin kind they are 34 x 18 and 18 x 34.
        EXPECT_EQ(this->jumper->Rasters().Work().size(), work);
        EXPECT_EQ(this->jumper->Rasters().Output().size(), QSize(c.Width, c.Height));
    }
}

TYPED_TEST(JumperKindTest, TakesTheColourOfAnOptionPanelOnly) {
    const QRgb buttonFace = ColorToRgb(clBtnFace);
    // If the two colours were equal, the test could not tell a host's colour from the button face,
    // so it stops here.
    ASSERT_NE(buttonFace, Panel);

    // This local panel is separate from the fixture's, which is reached through this->panel.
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
        // All three hosts get the same colour, so a difference in the jumper's background can come
        // only from the class of the host.
        host.Control->SetColor(PanelColor);
        host.Control->resize(80, 40);
        auto* jumper = new typename TypeParam::Jumper(host.Control);
        jumper->SetParentControl(host.Control);
        const QImage image = Painted(*host.Control, *jumper);
        // Opposite corners of the jumper lie outside its rounded body and show the background it
        // filled in. Two corners show that the fill reaches across the whole default size.
        EXPECT_EQ(image.pixel(0, 0), host.Expected) << host.Name;
        EXPECT_EQ(image.pixel(TypeParam::Width - 1, TypeParam::Height - 1), host.Expected) << host.Name;
        // Around the jumper the host shows its own colour.
        EXPECT_EQ(host.Control->grab().toImage().pixel(70, 30), Panel) << host.Name;
    }
}

TYPED_TEST(JumperKindTest, ExchangesItsSizeWhenTurnedAcrossAxesAfterItsFirstPaint) {
    auto* jumper = this->jumper;
    this->ShowPanel();
    // The exchange applies only to a jumper that has been painted before; the next test covers the
    // other case. Without this check a jumper that was never shown would fail further down for an
    // unclear reason.
    ASSERT_TRUE(jumper->Rasters().PaintedOnce());
    jumper->SetOrientation(otLeft);
    EXPECT_TRUE(jumper->Rasters().PendingExchange());
    EXPECT_EQ(jumper->Width(), TypeParam::Width); // the exchange waits for the next paint
    // The wait runs the event loop, so the pending paint can come and carry out the exchange. The
    // top left corner stays at (10, 10) while a two-pin jumper goes from 34 x 18 to 18 x 34.
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Width() == TypeParam::Height; }));
    EXPECT_EQ(jumper->Height(), TypeParam::Width);
    EXPECT_EQ(jumper->Left(), 10);
    EXPECT_EQ(jumper->Top(), 10);

    // The exchange repaints the jumper upright at its new size, and the panel
    // where the jumper no longer lies.
    const QSize upright(TypeParam::Height, TypeParam::Width);
    // The new bounds can be in place before the jumper has been painted at that size, so the test
    // waits for the output raster as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Rasters().Output().size() == upright; }));
    EXPECT_FALSE(jumper->Rasters().PendingExchange());
    // The conversion gives the grabbed pixels the opaque alpha of the expected drawing; the
    // comparison takes in all 32 bits.
    const QImage image = this->panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(ShowsTurnedDrawing<TypeParam>(image.copy(QRect(QPoint(10, 10), upright)), otLeft,
                                              TypeParam::Cap(*jumper), bsSingle));
    // For the two-pin jumper this is 10 + 52 / 2 = 36. The jumper covered x 10 to 43 before and
    // covers 10 to 27 now, so the pixel was under it and must show the panel again. For the
    // three-pin jumper it is 10 + 61 / 2 = 40, which was inside 10 to 52.
    const int besideIt = 10 + (TypeParam::Width + TypeParam::Height) / 2;
    EXPECT_EQ(image.pixel(besideIt, 10 + TypeParam::Height / 2), Panel);

    // Back across the axes restores the first size.
    jumper->SetOrientation(otUp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return jumper->Width() == TypeParam::Width; }));
    EXPECT_EQ(jumper->Height(), TypeParam::Height);
}

TYPED_TEST(JumperKindTest, KeepsItsDeclaredSizeWhenTurnedBeforeItsFirstPaint) {
    auto* jumper = this->jumper;
    // The size is declared upright, as a form would store it for a jumper that is already turned.
    // Exchanging it again would lay it flat.
    const QRect declared(10, 10, TypeParam::Height, TypeParam::Width);
    jumper->SetBounds(declared.x(), declared.y(), declared.width(), declared.height());
    jumper->SetOrientation(otLeft);
    // The turn does mark an exchange, but the first paint drops the mark and leaves the bounds
    // alone.
    EXPECT_TRUE(jumper->Rasters().PendingExchange());
    this->ShowPanel();
    ASSERT_TRUE(jumper->Rasters().PaintedOnce());
    EXPECT_FALSE(jumper->Rasters().PendingExchange());
    // A second paint shows that the exchange was really dropped and not just put off.
    this->panel.repaint();
    EXPECT_EQ(jumper->BoundsRect(), declared);
    EXPECT_TRUE(ShowsTurnedDrawing<TypeParam>(Painted(this->panel, *jumper), otLeft, TypeParam::Cap(*jumper),
                                              bsSingle));
}

TYPED_TEST(JumperKindTest, ADoubleClickMovesTheCapOnce) {
    TypeParam::SetCap(*this->jumper, TypeParam::First);
    this->ShowPanel();
    int clicks = 0;
    this->jumper->OnClick = [&](TComponent*) { ++clicks; };
    // The events go to the window and not to the widget, so Qt finds the control under the point
    // and delivers them as it would real input.
    QTest::mouseDClick(this->panel.windowHandle(), Qt::LeftButton, {}, this->Center());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(TypeParam::Cap(*this->jumper), TypeParam::Next);
}

TYPED_TEST(JumperKindTest, ADisabledJumperLooksTheSameAndIgnoresClicks) {
    TypeParam::SetCap(*this->jumper, TypeParam::Next);
    this->ShowPanel();
    // Taken while the jumper is still enabled, as the reference for its look after
    // SetEnabled(false).
    const QImage enabled = Painted(this->panel, *this->jumper);
    int clicks = 0;
    this->jumper->OnClick = [&](TComponent*) { ++clicks; };
    this->jumper->SetEnabled(false);
    EXPECT_EQ(Painted(this->panel, *this->jumper), enabled);
    // A single and a double click are both tried, since they can reach a control through different
    // handlers.
    QTest::mouseClick(&this->panel, Qt::LeftButton, {}, this->Center());
    QTest::mouseDClick(this->panel.windowHandle(), Qt::LeftButton, {}, this->Center());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(TypeParam::Cap(*this->jumper), TypeParam::Next);
}

// A property write repaints the jumper only when it changes the value.
TYPED_TEST(JumperKindTest, RepaintsOnlyOnARealChange) {
    using Jumper = typename TypeParam::Jumper;
    RecordingHost host;
    host.resize(120, 80);
    auto* jumper = new Jumper(&host);
    jumper->SetParentControl(&host);
    jumper->SetBounds(10, 10, TypeParam::Width, TypeParam::Height);
    // Each Same write below must match the value the jumper already has. The cap is set here; the
    // colours, border and orientation rely on the defaults of a new jumper.
    TypeParam::SetCap(*jumper, TypeParam::First);
    ASSERT_TRUE(ShowAndSettle(host));
    // Paints left over from showing the host would otherwise be blamed on the first Same write.
    ASSERT_TRUE(FlushPaints(host));

    struct Write {
        const char* Name;
        std::function<void(Jumper&)> Same;
        std::function<void(Jumper&)> New;
    };
    // Each entry changes one property only, so a New value left behind does not disturb the
    // entries after it. The orientation goes from otUp to otDown, which stays on one axis and so
    // keeps the bounds the checks compare with.
    const std::vector<Write> writes = {
        {"Cap", [](Jumper& j) { TypeParam::SetCap(j, TypeParam::First); },
         [](Jumper& j) { TypeParam::SetCap(j, TypeParam::Next); }},
        {"BaseColor", [](Jumper& j) { j.SetBaseColor(clGray); }, [](Jumper& j) { j.SetBaseColor(clWhite); }},
        {"PinColor", [](Jumper& j) { j.SetPinColor(clYellow); }, [](Jumper& j) { j.SetPinColor(clBlack); }},
        {"JumperColor", [](Jumper& j) { j.SetJumperColor(clMaroon); },
         [](Jumper& j) { j.SetJumperColor(clBlack); }},
        {"BorderStyle", [](Jumper& j) { j.SetBorderStyle(bsSingle); },
         [](Jumper& j) { j.SetBorderStyle(bsNone); }},
        {"Orientation", [](Jumper& j) { j.SetOrientation(otUp); },
         [](Jumper& j) { j.SetOrientation(otDown); }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.Name);
        write.Same(*jumper);
        ASSERT_TRUE(FlushPaints(host));
        // The two checks differ in strictness: after a Same write not one pixel of the jumper may
        // be repainted, while after a New write the repainted region must cover all of its bounds.
        EXPECT_FALSE(host.Repainted.intersects(jumper->BoundsRect()));
        write.New(*jumper);
        ASSERT_TRUE(FlushPaints(host));
        EXPECT_TRUE((QRegion(jumper->BoundsRect()) - host.Repainted).isEmpty());
    }
}

} // namespace

#include "JumperKindsTest.moc"
