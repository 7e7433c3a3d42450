/*
 * Checks where a board image places itself on its parent and what it draws there. A render is the
 * trigger: the first one records the design position, and each one centres the board if it is set
 * to do so. Tests therefore set sizes and flags first, then render, then read the position. Others
 * set a picture and compare its rectangle, or every drawn pixel, with sums done in the test. The
 * fixture's parent stays hidden; one test shows a real window to count paints.
 */
#include "SetupCtrls/TBoardImage.h"
#include "TestImages.h"

#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A board image on a plain parent window of a given size.
class BoardImageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 800);
        board = new TBoardImage(nullptr);
        // From here on the parent owns the board as its Qt child, which is why the fixture keeps a
        // plain pointer and deletes nothing.
        board->setParent(parent.get());
    }

    // Renders the board image as it paints itself, in its own coordinates.
    QImage Render() { return board->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<QWidget> parent;
    TBoardImage* board = nullptr;
};

TEST_F(BoardImageFixture, StartsWithTheDefaultsOfItsClass) {
    EXPECT_EQ(board->size(), QSize(105, 105));
    EXPECT_TRUE(board->AutoSize());
    EXPECT_TRUE(board->Scale());
    EXPECT_TRUE(board->CenterOnForm());
    EXPECT_FALSE(board->Stretch());
    EXPECT_FALSE(board->Center());
    EXPECT_FALSE(board->Transparent());
    EXPECT_FALSE(board->PositionRecorded());
    EXPECT_DOUBLE_EQ(board->Aspect(), 1.0);
    EXPECT_EQ(board->First(), nullptr);
    EXPECT_EQ(board->Menu(), nullptr);
}

struct CentringCase {
    int parentWidth;
    int parentHeight;
    int left;
    int top;
};

class Centring : public BoardImageFixture, public ::testing::WithParamInterface<CentringCase> {};

TEST_P(Centring, MovesToTheParentsCentreTruncatingTowardZero) {
    const CentringCase c = GetParam();
    // With AutoSize off the board keeps 600 x 542, the size that the expected positions are worked
    // out from.
    board->SetAutoSize(false);
    board->setGeometry(158, 50, 600, 542);
    parent->resize(c.parentWidth, c.parentHeight);
    Render();
    EXPECT_EQ(board->pos(), QPoint(c.left, c.top));
    EXPECT_EQ(board->DesignLeft(), 158);
    EXPECT_EQ(board->DesignTop(), 50);
}

// The place is half the difference of the sizes: (1280 - 600) / 2 = 340 and (1024 - 542) / 2 =
// 241. Odd negative differences tell truncation from rounding down: 401 - 600 = -199 gives -99,
// where rounding down would give -100. A parent smaller than the board leads to a negative place.
INSTANTIATE_TEST_SUITE_P(OuterSizes, Centring,
                         ::testing::Values(CentringCase{1280, 1024, 340, 241}, CentringCase{601, 543, 0, 0},
                                           CentringCase{400, 542, -100, 0}, CentringCase{401, 541, -99, 0},
                                           CentringCase{403, 300, -98, -121},
                                           CentringCase{1, 1, -299, -270}));

TEST_F(BoardImageFixture, RecordsItsDesignPositionOnlyAtTheFirstPaint) {
    board->SetAutoSize(false);
    board->setGeometry(158, 50, 600, 542);
    Render();
    // Neither this move nor the first centring may replace the recorded (158, 50). The second
    // render centres anew on the smaller parent: (800 - 600) / 2 = 100 and (600 - 542) / 2 = 29.
    board->move(10, 20);
    parent->resize(800, 600);
    Render();
    EXPECT_EQ(board->pos(), QPoint(100, 29));
    EXPECT_TRUE(board->PositionRecorded());
    EXPECT_EQ(board->DesignLeft(), 158);
    EXPECT_EQ(board->DesignTop(), 50);
}

// A ring that changes its look repaints only its own rectangle, which the
// ring covers: the photograph beneath is not drawn, yet the board image
// still centres itself before that paint.
TEST_F(BoardImageFixture, APaintThatARingCoversStillCentresTheBoard) {
    board->SetAutoSize(false);
    board->setGeometry(158, 50, 600, 542);
    board->SetPictureStream(QuadrantJpeg(600, 542));
    auto* ring = new TBoardHighlight(board);
    ring->SetParentControl(board);
    ring->SetBounds(100, 100, 40, 40);
    Render();
    // The ring has to hold its looks already, so that the next paint can copy them instead of
    // capturing the photograph.
    ASSERT_TRUE(ring->Prepared());
    parent->resize(800, 600);

    QImage inside(10, 10, QImage::Format_RGB32);
    // The region spans 110 to 119 in both directions, wholly inside the ring's 100 to 139.
    board->render(&inside, QPoint(), QRegion(110, 110, 10, 10));

    EXPECT_EQ(board->pos(), QPoint(100, 29));
    EXPECT_EQ(board->DesignLeft(), 158);
    EXPECT_EQ(board->DesignTop(), 50);
}

// Counts the paints of its face.
class CountingBoardImage : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    int facePaints = 0;

protected:
    // Counts first and then paints as the base class does, so counting changes nothing in the
    // picture.
    void PaintFace(QImage& surface, const QRect& dirty) override {
        ++facePaints;
        TBoardImage::PaintFace(surface, dirty);
    }
};

// The board takes its place before the window paints, so showing the window
// paints the board once, already centred, rather than at its design place
// first and again at the centre.
TEST(BoardImageInAWindow, ShowingTheWindowPaintsTheBoardOnceInItsCentredPlace) {
    QWidget window;
    window.resize(1000, 800);
    auto* board = new CountingBoardImage(nullptr);
    board->setParent(&window);
    board->SetAutoSize(false);
    board->setGeometry(158, 50, 600, 542);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Delivers whatever repaint is still queued, so that a second paint of the board would be
    // counted before the check below.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(board->pos(), QPoint(200, 129));
    EXPECT_EQ(board->DesignLeft(), 158);
    EXPECT_EQ(board->DesignTop(), 50);
    EXPECT_EQ(board->facePaints, 1);
}

TEST_F(BoardImageFixture, StaysWhereItIsWithoutCenterOnForm) {
    board->SetCenterOnForm(false);
    board->move(7, 9);
    Render();
    EXPECT_EQ(board->pos(), QPoint(7, 9));
}

// The picture changes the size but not the place. Aspect is height over width, here 339 / 375 =
// 0.904.
TEST_F(BoardImageFixture, AutoSizeTakesThePictureSizeAtItsPosition) {
    board->move(30, 40);
    board->SetPictureStream(QuadrantJpeg(375, 339));
    EXPECT_EQ(board->geometry(), QRect(30, 40, 375, 339));
    EXPECT_DOUBLE_EQ(board->Aspect(), 339.0 / 375.0);
}

TEST_F(BoardImageFixture, WithoutAutoSizeKeepsItsSize) {
    board->SetAutoSize(false);
    board->resize(600, 542);
    board->SetPictureStream(QuadrantJpeg(375, 339));
    EXPECT_EQ(board->size(), QSize(600, 542));
}

TEST_F(BoardImageFixture, WritersActOnlyOnAChange) {
    // With AutoSize on, the picture-changed step puts back the picture's size,
    // which makes each run of it visible.
    board->SetPictureStream(QuadrantJpeg(40, 30));
    // The reader and the writer at the same index belong to one property, so both arrays must keep
    // the same order.
    const std::function<bool(TBoardImage&)> readers[] = {&TBoardImage::Stretch, &TBoardImage::Center,
                                                         &TBoardImage::Scale, &TBoardImage::Transparent};
    const std::function<void(TBoardImage&, bool)> writers[] = {
        &TBoardImage::SetStretch, &TBoardImage::SetCenter, &TBoardImage::SetScale,
        &TBoardImage::SetTransparent};
    for (int i = 0; i < 4; ++i) {
        // 10 x 10 serves as a marker: it stays if the writer does nothing and becomes 40 x 30 if
        // the picture-changed step runs.
        board->resize(10, 10);
        writers[i](*board, readers[i](*board));
        EXPECT_EQ(board->size(), QSize(10, 10))
            << "property " << i << ": the same value ran the picture-changed step";
        writers[i](*board, !readers[i](*board));
        EXPECT_EQ(board->size(), QSize(40, 30))
            << "property " << i << ": a new value did not run the picture-changed step";
    }
}

TEST_F(BoardImageFixture, PictureRectFollowsStretchAndCenter) {
    board->SetAutoSize(false);
    board->resize(100, 80);
    board->SetPictureStream(QuadrantJpeg(40, 30));
    EXPECT_EQ(board->PictureRect(), QRect(0, 0, 40, 30));
    // The margins are halved: (100 - 40) / 2 = 30 and (80 - 30) / 2 = 25. Center stays on when
    // Stretch is added, so the last check shows that Stretch wins.
    board->SetCenter(true);
    EXPECT_EQ(board->PictureRect(), QRect(30, 25, 40, 30));
    board->SetStretch(true);
    EXPECT_EQ(board->PictureRect(), QRect(0, 0, 100, 80));
}

struct Placement {
    const char* name;
    bool stretch;
    bool center;
    QRect pictureRect;
};

class PicturePlacement : public BoardImageFixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(PicturePlacement, DrawsTheNearestSourcePixelInsideThePictureRectAndBackgroundOutside) {
    const Placement p = GetParam();
    board->SetCenterOnForm(false);
    board->SetAutoSize(false);
    board->resize(100, 80);
    board->SetPictureStream(QuadrantJpeg(40, 30));
    board->SetStretch(p.stretch);
    board->SetCenter(p.center);
    const QImage shown = Render();
    const QImage& source = board->Picture().Graphic()->Image();
    const QRgb face = ColorToRgb(clBtnFace);
    const QRect r = p.pictureRect;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            QRgb expected = face;
            if (r.contains(x, y)) {
                // Picks the source pixel under the centre of the target pixel, in whole numbers.
                // Stretched to 100 columns, x = 2 gives 5 * 40 / 200 = 1 and x = 99 gives 199 * 40
                // / 200 = 39, the last column. Unstretched, the formula gives back the offset
                // itself.
                const int sx = ((2 * (x - r.left()) + 1) * 40) / (2 * r.width());
                const int sy = ((2 * (y - r.top()) + 1) * 30) / (2 * r.height());
                expected = source.pixel(sx, sy);
            }
            ASSERT_EQ(shown.pixel(x, y), expected) << p.name << " at " << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, PicturePlacement,
                         ::testing::Values(Placement{"TopLeft", false, false, QRect(0, 0, 40, 30)},
                                           Placement{"Centred", false, true, QRect(30, 25, 40, 30)},
                                           Placement{"Stretched", true, false, QRect(0, 0, 100, 80)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 40 x 30 picture leaves part of the 100 x 80 board to the background, so the board may not
// count as opaque until Stretch spreads the picture over all of it.
TEST_F(BoardImageFixture, IsOpaqueOnlyWhileThePictureCoversIt) {
    board->SetAutoSize(false);
    board->resize(100, 80);
    EXPECT_FALSE(board->Opaque());
    board->SetPictureStream(QuadrantJpeg(40, 30));
    EXPECT_FALSE(board->Opaque());
    board->SetStretch(true);
    EXPECT_TRUE(board->Opaque());
}

TEST_F(BoardImageFixture, WithoutPictureShowsOnlyItsBackground) {
    board->SetCenterOnForm(false);
    // The board still has its default size of 105 x 105, so (104, 104) is its last pixel.
    const QImage shown = Render();
    EXPECT_EQ(shown.pixel(0, 0), ColorToRgb(clBtnFace));
    EXPECT_EQ(shown.pixel(104, 104), ColorToRgb(clBtnFace));
}

} // namespace
