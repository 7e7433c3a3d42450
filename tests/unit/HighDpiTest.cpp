#include "ProgramOnScreen.h"
#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TScreen.h"
#include "template/TMainForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// The main window on a high-density screen. The suite runs twice: at the
// scale factor of QT_SCALE_FACTOR (2) on a screen of twice the pixels, and
// at scale 1. Both runs check the same logical geometry, and at scale 2 every
// logical pixel of the drawn rasters becomes a block of device pixels of
// exactly its colour.

namespace {

int ExpectedScale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR") : 1;
}

struct TControlPlace {
    std::string Name;
    QRect Bounds; // on its parent, in logical pixels
};

void PrintTo(const TControlPlace& place, std::ostream* os) {
    *os << place.Name;
}

// Where the form description places the rings on the board.
const std::vector<TControlPlace> HighlightPlaces = [] {
    std::vector<TControlPlace> places;
    for (const ProgramOnScreen::TRingPlace& ring : ProgramOnScreen::RingPlaces())
        places.push_back({ring.Name, ring.Bounds});
    return places;
}();

const std::vector<TControlPlace> JumperPlaces = {
    {"ClockJumper", QRect(171, 23, 43, 18)},   {"TerminateInJumper", QRect(178, 22, 18, 34)},
    {"TermoutJumper", QRect(177, 22, 18, 34)}, {"_422Jumper", QRect(11, 48, 18, 34)},
    {"_485Jumper", QRect(190, 24, 18, 34)},
};

// The device pixels of rect (logical) in an image grabbed at the given scale
// that are not the colour of their logical pixel in logical; at most a few
// are described.
std::vector<std::string> BlockMismatches(const QImage& device, const QImage& logical, const QRect& rect,
                                         int scale) {
    std::vector<std::string> mismatches;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const QRgb expected = logical.pixel(x, y);
                    const QRgb actual = device.pixel(x * scale + dx, y * scale + dy);
                    if (actual != expected && mismatches.size() < 5)
                        mismatches.push_back("logical (" + std::to_string(x) + ", " + std::to_string(y) +
                                             ") + (" + std::to_string(dx) + ", " + std::to_string(dy) + ")");
                }
    return mismatches;
}

class HighDpiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_TRUE(QTest::qWaitFor([this] { return BoardPainted(); }));
    }

    void TearDown() override { TScreen::SetCursorPosOverride(std::nullopt); }

    bool BoardPainted() const {
        for (const TGraphicControl* child : form.BoardImage1->GraphicControls())
            if (!static_cast<const TBoardHighlight*>(child)->Prepared())
                return false;
        return form.BoardImage1->PositionRecorded();
    }

    template <class T> T* Find(const std::string& name) const {
        return dynamic_cast<T*>(form.FindComponent(QString::fromStdString(name)));
    }

    // What the widget paints, in device pixels of the screen's scale.
    static QImage DeviceGrab(QWidget* widget) {
        const QImage grab = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(grab.size(), widget->size() * ExpectedScale());
        return grab;
    }

    // What the widget paints, one pixel for each logical pixel.
    static QImage LogicalRender(QWidget* widget) {
        QImage image(widget->size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(1);
        widget->render(&image);
        return image;
    }

    // A pointer move to pos, in logical coordinates of the main window,
    // with the cursor position that the program reads.
    void MoveTo(QPoint pos) {
        TScreen::SetCursorPosOverride(form.mapToGlobal(pos));
        QTest::mouseMove(form.windowHandle(), pos);
    }

    QPoint OnWindow(const TBoardHighlight* highlight, QPoint onBoard) const {
        return highlight->Parent()->mapTo(&form, onBoard);
    }

    TMainForm form;
};

TEST_F(HighDpiFixture, RunsAtTheScaleOfItsRegistration) {
    EXPECT_EQ(form.devicePixelRatio(), ExpectedScale());
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
}

TEST_F(HighDpiFixture, WindowAndBoardKeepTheirLogicalGeometry) {
    EXPECT_EQ(form.frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
    TBoardImage* board = form.BoardImage1;
    EXPECT_EQ(board->geometry(), QRect(340, 241, 600, 542));
    EXPECT_EQ(board->DesignLeft(), 158);
    EXPECT_EQ(board->DesignTop(), 50);
    EXPECT_EQ(board->PictureRect(), QRect(0, 0, 600, 542));
}

TEST_F(HighDpiFixture, ControlsKeepTheirLogicalBounds) {
    for (const TControlPlace& place : HighlightPlaces) {
        SCOPED_TRACE(place.Name);
        const auto* highlight = Find<TBoardHighlight>(place.Name);
        ASSERT_NE(highlight, nullptr);
        EXPECT_EQ(highlight->BoundsRect(), place.Bounds);
        EXPECT_EQ(highlight->RestBitmap().size(), place.Bounds.size());
        EXPECT_EQ(highlight->RestBitmap().devicePixelRatio(), 1.0);
    }
    for (const TControlPlace& place : JumperPlaces) {
        SCOPED_TRACE(place.Name);
        const auto* jumper = Find<TGraphicControl>(place.Name);
        ASSERT_NE(jumper, nullptr);
        EXPECT_EQ(jumper->BoundsRect(), place.Bounds);
    }
}

TEST_F(HighDpiFixture, BoardPixelsBecomeWholeBlocksOfTheirLogicalColour) {
    TBoardImage* board = form.BoardImage1;
    const QImage device = DeviceGrab(board);
    const QImage logical = LogicalRender(board);
    const std::vector<std::string> mismatches =
        BlockMismatches(device, logical, board->rect(), ExpectedScale());
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
}

TEST_F(HighDpiFixture, RingsAreTheirBlendedLooksPixelForPixel) {
    TBoardImage* board = form.BoardImage1;
    const QImage device = DeviceGrab(board);
    for (const TControlPlace& place : HighlightPlaces) {
        SCOPED_TRACE(place.Name);
        const auto* highlight = Find<TBoardHighlight>(place.Name);
        // The look as the highlight blended it, placed where it lies on the board.
        QImage look(board->size(), QImage::Format_RGB32);
        look.fill(Qt::black);
        const QImage chosen = highlight->ChosenBitmap().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < chosen.height(); ++y)
            for (int x = 0; x < chosen.width(); ++x)
                look.setPixel(place.Bounds.left() + x, place.Bounds.top() + y, chosen.pixel(x, y));
        const std::vector<std::string> mismatches =
            BlockMismatches(device, look, place.Bounds, ExpectedScale());
        EXPECT_TRUE(mismatches.empty()) << mismatches.front();
    }
}

class JumperBlocks : public HighDpiFixture, public ::testing::WithParamInterface<TControlPlace> {};

TEST_P(JumperBlocks, JumperPixelsBecomeWholeBlocksOfTheirLogicalColour) {
    const auto* jumper = Find<TGraphicControl>(GetParam().Name);
    ASSERT_NE(jumper, nullptr);
    QWidget* panel = jumper->Parent();
    const QImage device = DeviceGrab(panel);
    const QImage logical = LogicalRender(panel);
    const std::vector<std::string> mismatches =
        BlockMismatches(device, logical, jumper->BoundsRect(), ExpectedScale());
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
}

INSTANTIATE_TEST_SUITE_P(Jumpers, JumperBlocks, ::testing::ValuesIn(JumperPlaces),
                         [](const ::testing::TestParamInfo<TControlPlace>& info) { return info.param.Name; });

class HighlightHits : public HighDpiFixture, public ::testing::WithParamInterface<TControlPlace> {};

TEST_P(HighlightHits, PointerHitsTheHighlightExactlyOnItsLogicalRectangle) {
    const TControlPlace& place = GetParam();
    auto* highlight = Find<TBoardHighlight>(place.Name);
    ASSERT_NE(highlight, nullptr);
    TBoardImage* board = form.BoardImage1;
    const QRect r = place.Bounds;
    // Start away from every highlight, then walk over the edges.
    MoveTo(QPoint(2, 2));
    const struct {
        QPoint OnBoard;
        bool Inside;
    } steps[] = {
        {r.topLeft() - QPoint(1, 0), false},
        {r.topLeft(), true},
        {r.bottomRight(), true},
        {r.bottomRight() + QPoint(1, 0), false},
        {r.bottomRight() + QPoint(0, 1), false},
        {r.center(), true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.OnBoard.x()) + ", " + std::to_string(step.OnBoard.y()));
        MoveTo(OnWindow(highlight, step.OnBoard));
        EXPECT_EQ(board->HoveredControl() == highlight, step.Inside);
        EXPECT_EQ(board->GraphicControlAt(step.OnBoard) == highlight, step.Inside);
    }
    // The pointer rests on the highlight: a click there pins its popup window.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, OnWindow(highlight, r.bottomRight()));
    EXPECT_TRUE(highlight->Pinned());
}

INSTANTIATE_TEST_SUITE_P(Highlights, HighlightHits, ::testing::ValuesIn(HighlightPlaces),
                         [](const ::testing::TestParamInfo<TControlPlace>& info) { return info.param.Name; });

} // namespace
