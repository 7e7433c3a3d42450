/*
 * Paints ring highlights onto a widget and compares single pixels or whole blocks with colours
 * worked out beforehand. Painted grabs the host with its children, Block cuts out a highlight's
 * rectangle, and ChangedArea or RestLookOver supplies what to compare it with. The first paint
 * captures the background and prepares the looks, so tests about later changes paint once before
 * they change anything. The first tests work on a flat grey host; the last ones use the main
 * window, where the photograph beneath a ring takes the place of the grey.
 */
#include "SetupCtrls/RingBlend.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/TCustomControl.h"
#include "template/TMainForm.h"

#include "TestImages.h"

#include <QMetaProperty>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The three channels are equal, 0x64 = 100, so the byte order of TColor does not matter for this
// colour.
constexpr TColor Grey100 = 0x646464;
// The same grey in the form that qRgb returns, with a fourth byte of 0xFF, so both kinds of
// expected value compare alike.
constexpr QRgb GreyPixel = 0xFF646464;

// A host whose face is one flat colour; it counts its paints and collects
// the rectangles they covered.
class TFlatHost : public TCustomControl {
public:
    explicit TFlatHost(TColor color) : TCustomControl(nullptr) {
        SetColor(color);
        // 160 x 120 leaves room for a 65 x 65 highlight at (20, 10), which ends at column 84 and
        // row 74, and for untouched face around it.
        resize(160, 120);
    }

    int Paints = 0;
    QRect DirtySincePaintsReset;

    void ResetPaints() {
        Paints = 0;
        DirtySincePaintsReset = QRect();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        ++Paints;
        // A null QRect adds nothing to a union, so after a reset the first paint's rectangle is
        // taken as it is and later ones widen it.
        DirtySincePaintsReset |= event->rect();
        TCustomControl::paintEvent(event);
    }
};

// Gives tests the look state that hovering and a popup's activation set.
class TLookHighlight : public TBoardHighlight {
public:
    using TBoardHighlight::SetLookState;
    using TBoardHighlight::TBoardHighlight;
};

// grab paints the widget and its children even when no window is shown. The conversion gives both
// sides of an image comparison the same format, which QImage's equality also compares.
QImage Painted(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rectangle is in the image's coordinates, so a highlight's BoundsRect fits a grab of the
// control that the highlight lies on.
QImage Block(const QImage& image, const QRect& rect) {
    return image.copy(rect);
}

// rgb of a pixel, without the fourth byte.
QImage Flat(QSize size, QRgb color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Pixel (x, y) moves to (y, x), so a 14 x 22 image becomes 22 x 14.
QImage Transposed(const QImage& image) {
    QImage result(image.height(), image.width(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            result.setPixel(y, x, image.pixel(x, y));
    return result;
}

// The rows and columns in which block differs from a flat colour.
QRect ChangedArea(const QImage& block, QRgb flat) {
    // Starts null and grows to the bounding rectangle of the differing pixels. Unchanged pixels
    // within it go unnoticed, so a ring with a hole reports the same area as a filled one. A block
    // without a difference gives an empty rectangle.
    QRect changed;
    for (int y = 0; y < block.height(); ++y)
        for (int x = 0; x < block.width(); ++x)
            if (Rgb(block, x, y) != flat)
                changed |= QRect(x, y, 1, 1);
    return changed;
}

bool AllPixels(const QImage& image, QRgb color) {
    return ChangedArea(image, color).isEmpty();
}

// The resting look that a highlight of type settings blends over background.
QImage RestLookOver(const QImage& background) {
    // Takes the expected look from RingBlend itself, so callers check which background was
    // captured rather than the blending sums. The type is fixed, so this fits highlights of type
    // htSettings, which is also what an unwritten type gives.
    return RingBlend::PrepareRingLooks(background, htSettings).RestBitmap;
}

// Whether pixel (x, y) of a width x height highlight lies well inside the
// inner disc (r < 0.75, away from the edge at 0.77).
bool DeepInInnerDisc(int x, int y, int width, int height) {
    // Maps columns 0 to width - 1 onto -1 to 1. With 65 columns, x = 32 gives 0 and x = 60 gives
    // 120 / 64 - 1 = 0.875. Width and height must be above 1, or the divisor is zero.
    const double nx = x * 2.0 / (width - 1) - 1.0;
    const double ny = y * 2.0 / (height - 1) - 1.0;
    return nx * nx + ny * ny < 0.75 * 0.75;
}

// A 65 x 65 highlight, the default size, over a flat grey host.
class HighlightOverGrey : public ::testing::Test {
protected:
    // Both members exist before this body runs, so the highlight can be placed on the host here.
    // Nothing is painted yet, which leaves each test free to set what it needs before the first
    // paint fixes the looks.
    HighlightOverGrey() {
        highlight->SetParentControl(&host);
        highlight->SetBounds(20, 10, 65, 65);
    }

    QPoint At(int x, int y) const { return highlight->BoundsRect().topLeft() + QPoint(x, y); }
    // Takes coordinates within the highlight: (32, 32) is read at (52, 42) of the host's image.
    QRgb ScreenPixel(const QImage& painted, int x, int y) const {
        return Rgb(painted, At(x, y).x(), At(x, y).y());
    }

    TFlatHost host{Grey100};
    TLookHighlight* highlight = new TLookHighlight(nullptr);
};

TEST_F(HighlightOverGrey, RestingLookTintsTheInnerDiscAndKeepsTheCorners) {
    const QImage painted = Painted(host);
    for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 65; ++x) {
            if (DeepInInnerDisc(x, y, 65, 65)) {
                // The numbers fit yellow mixed in at 8 percent: 100 + 155 * 0.08 = 112.4 for red
                // and green, and 100 * 0.92 = 92 for blue.
                ASSERT_EQ(ScreenPixel(painted, x, y), qRgb(112, 112, 92)) << x << "," << y;
            }
        }
    }
    // (8, 8) is no corner, but it maps to (-0.75, -0.75), whose squares add up to 1.125, so it
    // lies outside a ring of radius 1.
    for (const QPoint corner : {QPoint(0, 0), QPoint(64, 0), QPoint(0, 64), QPoint(64, 64), QPoint(8, 8)})
        EXPECT_EQ(ScreenPixel(painted, corner.x(), corner.y()), GreyPixel) << corner.x() << "," << corner.y();
    // Outside the highlight the host's face stays untouched.
    EXPECT_EQ(Rgb(painted, 19, 40), GreyPixel);
    // 20 + 65 = 85 is the first column to the right of the highlight, as 19 is the last one to its
    // left.
    EXPECT_EQ(Rgb(painted, 85, 40), GreyPixel);
    EXPECT_TRUE(highlight->Prepared());
}

struct TLookCase {
    std::string name;
    bool hovered;
    bool popupActive;
    QRgb innerDisc;
    QRgb centerLine; // on the horizontal axis at r = 0.875

    friend void PrintTo(const TLookCase& c, std::ostream* os) { *os << c.name; }
};

class LookChoice : public HighlightOverGrey, public ::testing::WithParamInterface<TLookCase> {};

TEST_P(LookChoice, FollowsHoveredAndPopupActiveWithoutRecomputing) {
    // This paint prepares the looks while the highlight is at rest. Changing the state afterwards
    // shows that the other looks were prepared along with the resting one, since the count must
    // stay at 1.
    Painted(host);
    const TLookCase& look = GetParam();
    highlight->SetLookState(look.hovered, look.popupActive);
    const QImage painted = Painted(host);
    EXPECT_EQ(ScreenPixel(painted, 32, 32), look.innerDisc);
    EXPECT_EQ(ScreenPixel(painted, 60, 32), look.centerLine);
    EXPECT_EQ(ScreenPixel(painted, 0, 0), GreyPixel);
    EXPECT_EQ(ScreenPixel(painted, 64, 64), GreyPixel);
    EXPECT_EQ(highlight->PreparationCount(), 1);
}

// Either flag alone gives the same look, so four states share three looks. On the centre line the
// resting yellow is mixed in by half, giving 177.5 and 50; one flag raises that to three quarters,
// 216.25 and 25, and both flags turn the line white.
INSTANTIATE_TEST_SUITE_P(
    Looks, LookChoice,
    ::testing::Values(TLookCase{"Rest", false, false, qRgb(112, 112, 92), qRgb(178, 178, 50)},
                      TLookCase{"Hovered", true, false, qRgb(119, 119, 88), qRgb(216, 216, 25)},
                      TLookCase{"PopupActiveOnly", false, true, qRgb(119, 119, 88), qRgb(216, 216, 25)},
                      TLookCase{"HoveredAndPopupActive", true, true, qRgb(125, 125, 84),
                                qRgb(255, 255, 255)}),
    [](const auto& info) { return info.param.name; });

TEST_F(HighlightOverGrey, IsPreparedOnceAndThenCopiesTheSameLooks) {
    Painted(host);
    ASSERT_EQ(highlight->PreparationCount(), 1);
    // A later background is not captured: the highlight's rectangle keeps
    // the look blended over the first one, corners included.
    host.SetColor(0x000000);
    QImage painted = Painted(host);
    EXPECT_EQ(ScreenPixel(painted, 32, 32), qRgb(112, 112, 92));
    EXPECT_EQ(ScreenPixel(painted, 0, 0), GreyPixel);
    // This pixel beside the highlight proves that the host really was repainted black, so the grey
    // corner comes from the kept look.
    EXPECT_EQ(Rgb(painted, 19, 40), qRgb(0, 0, 0));
    // The round trip through the hovered look, painted in between, shows that drawing one look
    // leaves the resting one as it was.
    highlight->SetLookState(true, false);
    painted = Painted(host);
    highlight->SetLookState(false, false);
    painted = Painted(host);
    EXPECT_EQ(ScreenPixel(painted, 32, 32), qRgb(112, 112, 92));
    EXPECT_EQ(highlight->PreparationCount(), 1);
}

// While designing, nothing is kept: two paints make two preparations, and Prepared stays false.
// The second paint blends over 0xC8 = 200, hence 200 + 55 * 0.08 = 204.4 and 200 * 0.92 = 184.
TEST_F(HighlightOverGrey, WhileDesignedRemakesTheLooksAtEveryPaint) {
    highlight->SetDesigning(true);
    Painted(host);
    host.SetColor(0xC8C8C8);
    const QImage painted = Painted(host);
    EXPECT_EQ(ScreenPixel(painted, 32, 32), qRgb(204, 204, 184));
    EXPECT_EQ(ScreenPixel(painted, 0, 0), qRgb(200, 200, 200));
    EXPECT_EQ(highlight->PreparationCount(), 2);
    EXPECT_FALSE(highlight->Prepared());
}

// The colour answers for the new type at once, but the bitmaps keep the type that held at the
// first paint. To be seen outside design mode, a type has to be set before that paint.
TEST_F(HighlightOverGrey, ALaterTypeChangesTheColourButNotThePreparedLooks) {
    Painted(host);
    highlight->SetHighlightType(htOptions);
    const QImage painted = Painted(host);
    // TColor keeps blue in its high byte, so this value is the blue that the htOptions rings show.
    EXPECT_EQ(highlight->RingColor(), 0xFF0000);
    EXPECT_EQ(ScreenPixel(painted, 32, 32), qRgb(112, 112, 92));
    EXPECT_EQ(highlight->PreparationCount(), 1);
}

// How a highlight looks over the grey host in one look state: the pixel in
// the middle of its inner disc and the one on the ring's horizontal axis at
// r = 0.875.
struct TRingLookCase {
    std::string name;
    const char* typeKey; // written by key name, as the form reader writes enumerations; null: not written
    bool hovered;
    bool popupActive;
    QRgb innerDisc;
    QRgb ring;

    friend void PrintTo(const TRingLookCase& c, std::ostream* os) { *os << c.name; }
};

class RingLookOfType : public ::testing::TestWithParam<TRingLookCase> {};

// A highlight made in code and given only a place paints as its type asks:
// 65 x 65 pixels, in the type's colour at the type's intensity for the look.
TEST_P(RingLookOfType, PaintsTheTypesColourAtTheLooksIntensity) {
    const TRingLookCase& look = GetParam();
    TFlatHost host(Grey100);
    auto* highlight = new TLookHighlight(nullptr);
    highlight->SetParentControl(&host);
    // Just the place is set, so the size has to come from the class; the changed area checked
    // below shows it to be 65 x 65.
    highlight->SetLeft(20);
    highlight->SetTop(10);
    // An unknown property name yields an invalid property, which fails isEnumType, and an unknown
    // key yields -1. So a misspelt name stops the test instead of letting it paint the default
    // type.
    if (look.typeKey) {
        const QMetaObject* meta = highlight->metaObject();
        const QMetaProperty property = meta->property(meta->indexOfProperty("HighlightType"));
        ASSERT_TRUE(property.isEnumType());
        const int value = property.enumerator().keyToValue(look.typeKey);
        ASSERT_NE(value, -1) << look.typeKey;
        ASSERT_TRUE(property.write(highlight, value));
    }
    // The type is written before this paint and the look state after it, because the paint fixes
    // the colours that the look state then chooses from.
    Painted(host);
    highlight->SetLookState(look.hovered, look.popupActive);
    const QImage painted = Painted(host);

    // The outer edge of the ring lies just inside the highlight's border pixels.
    EXPECT_EQ(ChangedArea(painted, GreyPixel), QRect(21, 11, 63, 63));
    // Column 20 + 32 = 52 is the centre. Column 20 + 60 = 80 lies on the axis at r = 0.875,
    // between the inner disc and the outer edge.
    EXPECT_EQ(Rgb(painted, 20 + 32, 10 + 32), look.innerDisc);
    EXPECT_EQ(Rgb(painted, 20 + 60, 10 + 32), look.ring);
}

INSTANTIATE_TEST_SUITE_P(
    Types, RingLookOfType,
    ::testing::Values(
        TRingLookCase{"UnwrittenRest", nullptr, false, false, qRgb(112, 112, 92), qRgb(178, 178, 50)},
        TRingLookCase{"UnwrittenHovered", nullptr, true, false, qRgb(119, 119, 88), qRgb(216, 216, 25)},
        TRingLookCase{"UnwrittenActive", nullptr, true, true, qRgb(125, 125, 84), qRgb(255, 255, 255)},
        TRingLookCase{"SettingsRest", "htSettings", false, false, qRgb(112, 112, 92), qRgb(178, 178, 50)},
        TRingLookCase{"SettingsActive", "htSettings", true, true, qRgb(125, 125, 84), qRgb(255, 255, 255)},
        TRingLookCase{"OptionsRest", "htOptions", false, false, qRgb(96, 96, 106), qRgb(75, 75, 139)},
        TRingLookCase{"OptionsHovered", "htOptions", true, false, qRgb(92, 92, 112), qRgb(50, 50, 178)},
        TRingLookCase{"OptionsActive", "htOptions", true, true, qRgb(84, 84, 125), qRgb(255, 255, 255)},
        TRingLookCase{"CalibrationRest", "htCalibration", false, false, qRgb(112, 92, 92), qRgb(178, 50, 50)},
        TRingLookCase{"CalibrationHovered", "htCalibration", true, false, qRgb(119, 88, 88),
                      qRgb(216, 25, 25)},
        TRingLookCase{"CalibrationActive", "htCalibration", true, true, qRgb(125, 84, 84),
                      qRgb(255, 255, 255)}),
    [](const auto& info) { return info.param.name; });

TEST(BoardHighlight, RepaintsOnlyWhenTheTypeReallyChanges) {
    TFlatHost host(Grey100);
    auto* highlight = new TBoardHighlight(nullptr);
    highlight->SetParentControl(&host);
    highlight->SetBounds(20, 10, 22, 14);
    // Repaints reach a shown window through the event loop, so this test shows the host instead of
    // grabbing it. The first paint and any repaint still waiting must be over before the counter
    // is reset, or they would be blamed on the setter.
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(QTest::qWaitFor([&] { return highlight->Prepared(); }));
    QCoreApplication::processEvents();
    host.ResetPaints();

    // The highlight already has this type, so no repaint may be asked for. processEvents would
    // deliver one, which is what gives the zero count its meaning.
    highlight->SetHighlightType(htSettings);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.Paints, 0);

    highlight->SetHighlightType(htCalibration);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.Paints > 0; }));
    // The dirty area must be the highlight's own 22 x 14 pixels, not the whole 160 x 120 host.
    EXPECT_EQ(host.DirtySincePaintsReset, QRect(20, 10, 22, 14));
}

// The caption drops the ampersand that marks the access key, and the item name drops the space as
// well. Neither a parent nor a paint is needed for this.
TEST(BoardHighlight, TitleWriterDerivesCaptionAndItemName) {
    TBoardHighlight highlight(nullptr);
    highlight.SetTitle(QStringLiteral("Clock &Rate"));
    EXPECT_EQ(highlight.Title(), QStringLiteral("Clock &Rate"));
    EXPECT_EQ(highlight.PopupCaption(), QStringLiteral("Clock Rate"));
    EXPECT_EQ(highlight.ItemName(), QStringLiteral("ClockRate"));
}

TEST(BoardHighlight, RingAxesFollowWidthAndHeight) {
    TFlatHost host(Grey100);
    // The two highlights have swapped sizes and lie apart: the upright one ends at column 23, the
    // lying one starts at column 40. If they overlapped, one would capture the other's ring and
    // the blocks could not match.
    auto* upright = new TBoardHighlight(nullptr);
    upright->SetParentControl(&host);
    upright->SetBounds(10, 10, 14, 22);
    auto* lying = new TBoardHighlight(nullptr);
    lying->SetParentControl(&host);
    lying->SetBounds(40, 10, 22, 14);
    const QImage painted = Painted(host);
    const QImage uprightBlock = Block(painted, upright->BoundsRect());
    const QImage lyingBlock = Block(painted, lying->BoundsRect());
    // The ring reaches every row and column but the outermost ones.
    EXPECT_EQ(ChangedArea(uprightBlock, GreyPixel), QRect(1, 1, 12, 20));
    EXPECT_EQ(ChangedArea(lyingBlock, GreyPixel), QRect(1, 1, 20, 12));
    // Swapping rows and columns must give the very same pixels, so the ring has to be worked out
    // alike along both axes.
    EXPECT_EQ(lyingBlock, Transposed(uprightBlock));
}

struct TSizeCase {
    std::string name;
    int width;
    int height;

    friend void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.name; }
};

class TinyHighlight : public ::testing::TestWithParam<TSizeCase> {};

// A ring leaves the outermost rows and columns alone, so a side of 2 pixels or fewer has nothing
// left to tint, however long the other side is. The zero sizes check that an empty rectangle can
// go through a paint as well.
TEST_P(TinyHighlight, ShowsNoRing) {
    const TSizeCase& size = GetParam();
    TFlatHost host(Grey100);
    auto* highlight = new TLookHighlight(nullptr);
    highlight->SetParentControl(&host);
    highlight->SetBounds(30, 20, size.width, size.height);
    // The first round also prepares the looks. The second sets both flags, which choose the
    // strongest look, and must still leave the grey.
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "resting");
        highlight->SetLookState(active, active);
        EXPECT_TRUE(AllPixels(Painted(host), GreyPixel));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyHighlight,
                         ::testing::Values(TSizeCase{"TwoByTwo", 2, 2}, TSizeCase{"TwoWide", 2, 22},
                                           TSizeCase{"TwoHigh", 22, 2}, TSizeCase{"OneByOne", 1, 1},
                                           TSizeCase{"OneWide", 1, 22}, TSizeCase{"OneHigh", 22, 1},
                                           TSizeCase{"NoWidth", 0, 22}, TSizeCase{"NoHeight", 22, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(BoardHighlight, PaintedSecondCapturesTheFirstRing) {
    TFlatHost host(Grey100);
    auto* first = new TBoardHighlight(nullptr);
    first->SetParentControl(&host);
    first->SetBounds(10, 10, 22, 14);
    auto* second = new TBoardHighlight(nullptr);
    second->SetParentControl(&host);
    second->SetBounds(20, 12, 22, 14);
    const QImage painted = Painted(host);

    // The second highlight's corner lies in the first one's inner disc and keeps that tint.
    EXPECT_EQ(Rgb(second->RestBitmap(), 0, 0), qRgb(112, 112, 92));
    // Rebuilds the scene by hand in paint order: grey, then the first look, then the second look
    // over the result. The second highlight's corner is pixel (10, 2) of the first, at about
    // (-0.05, -0.69), which is within the inner disc's 0.77.
    QImage expected = Flat(host.size(), GreyPixel);
    const QImage firstLook = RestLookOver(Block(expected, first->BoundsRect()));
    for (int y = 0; y < firstLook.height(); ++y)
        for (int x = 0; x < firstLook.width(); ++x)
            expected.setPixel(first->Left() + x, first->Top() + y, firstLook.pixel(x, y));
    EXPECT_EQ(Block(painted, second->BoundsRect()), RestLookOver(Block(expected, second->BoundsRect())));
}

// The highlights of the main window, each over the photograph.
class MainFormHighlights : public ::testing::Test {
protected:
    // dynamic_cast turns both a null result and a component of another class into null, so callers
    // test the pointer before they use it.
    TBoardHighlight* Highlight(const char* name) const {
        return dynamic_cast<TBoardHighlight*>(form.FindComponent(QString::fromLatin1(name)));
    }

    TMainForm form;
};

TEST_F(MainFormHighlights, LinkTheirOptionPanels) {
    // Both protocol highlights share one panel. The form is not shown here, so the links have to
    // stand before any paint.
    const std::vector<std::pair<const char*, const char*>> links = {{"ProtocolHighlight1", "ProtocolPanel"},
                                                                    {"ProtocolHighlight2", "ProtocolPanel"},
                                                                    {"TermoutHighlight", "TermoutPanel"},
                                                                    {"TerminHighlight", "TerminateInPanel"},
                                                                    {"ClockHighlight", "ClockPanel"}};
    for (const auto& [highlightName, panelName] : links) {
        const TBoardHighlight* highlight = Highlight(highlightName);
        ASSERT_NE(highlight, nullptr) << highlightName;
        ASSERT_NE(highlight->RadioPanel(), nullptr) << highlightName;
        EXPECT_EQ(highlight->RadioPanel()->Name(), QLatin1String(panelName)) << highlightName;
    }
}

TEST_F(MainFormHighlights, CaptureThePhotographBeneathThemAtTheFirstPaint) {
    form.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const char* names[] = {"ProtocolHighlight1", "ProtocolHighlight2", "TermoutHighlight", "TerminHighlight",
                           "ClockHighlight"};
    for (const char* name : names) {
        const TBoardHighlight* highlight = Highlight(name);
        ASSERT_NE(highlight, nullptr) << name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return highlight->Prepared(); })) << name;
    }
    TBoardImage* board = form.BoardImage1;
    // Scaled to the board's size, the photograph has the board's own coordinates, so a highlight's
    // bounds cut out the pixels beneath it. RestLookOver blends for htSettings, so all five
    // highlights have to be of that type.
    const QImage photo = board->Picture().Graphic()->Scaled(board->size());
    for (const char* name : names) {
        const TBoardHighlight* highlight = Highlight(name);
        EXPECT_EQ(highlight->RestBitmap(), RestLookOver(Block(photo, highlight->BoundsRect()))) << name;
        EXPECT_EQ(highlight->PreparationCount(), 1) << name;
        EXPECT_EQ(highlight->BoardMenu(), form.MainMenu1) << name;
    }
}

// The main window at sizes at which the board image, at its first paint,
// is clipped by the window across a ring: every ring's looks still come
// from the photograph beneath it, never from pixels that were not painted.
class SmallWindowHighlights : public MainFormHighlights, public ::testing::WithParamInterface<QSize> {};

TEST_P(SmallWindowHighlights, CaptureThePhotographWhereverTheWindowClipsTheBoard) {
    // The geometry is set before the window is shown, so the first paint already happens at the
    // clipping size.
    form.setGeometry(QRect(QPoint(0, 0), GetParam()));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TBoardImage* board = form.BoardImage1;
    const QImage photo = board->Picture().Graphic()->Scaled(board->size());
    // The board centres itself at its first paint; then it lies where it stays.
    ASSERT_TRUE(QTest::qWaitFor([board] { return board->PositionRecorded(); }));
    // Delivers the events that follow the board's move, so that the visible region asked for below
    // belongs to its final place.
    QCoreApplication::processEvents();
    int prepared = 0;
    for (const char* name : {"ProtocolHighlight1", "ProtocolHighlight2", "TermoutHighlight",
                             "TerminHighlight", "ClockHighlight"}) {
        const TBoardHighlight* highlight = Highlight(name);
        ASSERT_NE(highlight, nullptr) << name;
        // A ring the window does not show is not painted.
        if (!board->visibleRegion().intersects(highlight->BoundsRect()))
            continue;
        ASSERT_TRUE(QTest::qWaitFor([&] { return highlight->Prepared(); })) << name;
        ++prepared;
        EXPECT_EQ(highlight->RestBitmap(), RestLookOver(Block(photo, highlight->BoundsRect()))) << name;
    }
    // Guards against a size at which every ring is skipped, where the test would pass without
    // comparing anything.
    EXPECT_GT(prepared, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallWindowHighlights,
                         ::testing::Values(QSize(560, 420), QSize(560, 400), QSize(800, 450),
                                           QSize(1024, 600), QSize(575, 800), QSize(686, 800),
                                           QSize(800, 230), QSize(800, 190), QSize(1280, 1024)),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so the size is
                             // joined with an x, as in 560x420. The sizes have to differ, because
                             // the names must be unique.
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
