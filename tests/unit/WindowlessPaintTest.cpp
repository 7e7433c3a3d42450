#include "platform/TControlCanvas.h"
#include "platform/TCustomControl.h"
#include "platform/TGraphicControl.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// How a host composes its windowless children: a child that covers what is to
// be painted and says it is opaque spares the host's face and the children
// beneath it, and the picture stays what a full paint gives.

namespace {

const QRgb FaceColor = qRgb(10, 20, 30);

// A host whose face is one colour and which records what it was asked to paint.
class TRecordingHost : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

    std::vector<QRect> FaceRects;

protected:
    void PaintFace(QImage& surface, const QRect& dirty) override {
        FaceRects.push_back(dirty);
        for (int y = dirty.top(); y <= dirty.bottom(); ++y)
            for (int x = dirty.left(); x <= dirty.right(); ++x)
                surface.setPixel(x, y, FaceColor);
    }
};

// A child that fills its rectangle with one colour and counts its paints.
class TSolidControl : public TGraphicControl {
public:
    TSolidControl(TCustomControl* host, const QRect& bounds, QRgb color, bool opaque)
        : TGraphicControl(nullptr), m_color(color), m_opaque(opaque) {
        SetParentControl(host);
        SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    }

    int Paints = 0;

protected:
    void Paint(TControlCanvas& canvas) override {
        ++Paints;
        QImage fill(canvas.Bounds().size(), QImage::Format_RGB32);
        fill.fill(m_color);
        canvas.Draw(fill);
    }
    bool Opaque() const override { return m_opaque; }

private:
    QRgb m_color;
    bool m_opaque;
};

struct TLayerCase {
    const char* name;
    bool lowerOpaque;
    bool upperOpaque;
    QRegion painted;
    bool faceDraws;  // whether the face gets a rectangle to draw
    int lowerPaints; // paints of the lower child for the one paint
};

void PrintTo(const TLayerCase& c, std::ostream* os) {
    *os << c.name;
}

// The lower child lies at 10, 10, 20 x 20; the upper one, half over it, at 20, 20, 20 x 20.
const QRect Lower(10, 10, 20, 20);
const QRect Upper(20, 20, 20, 20);

class WindowlessPaintTest : public ::testing::TestWithParam<TLayerCase> {
protected:
    void SetUp() override {
        host = std::make_unique<TRecordingHost>(nullptr);
        host->resize(100, 80);
        lower = std::make_unique<TSolidControl>(host.get(), Lower, qRgb(200, 0, 0), GetParam().lowerOpaque);
        upper = std::make_unique<TSolidControl>(host.get(), Upper, qRgb(0, 0, 200), GetParam().upperOpaque);
    }

    // What a full paint shows.
    QImage FullPaint() {
        QImage image(host->size(), QImage::Format_RGB32);
        host->render(&image);
        return image;
    }

    std::unique_ptr<TRecordingHost> host;
    std::unique_ptr<TSolidControl> lower;
    std::unique_ptr<TSolidControl> upper;
};

TEST_P(WindowlessPaintTest, SkipsWhatAnOpaqueChildHidesAndShowsWhatAFullPaintShows) {
    const QImage full = FullPaint();
    const QRgb untouched = qRgb(255, 0, 255);
    QImage partial(host->size(), QImage::Format_RGB32);
    partial.fill(untouched);
    host->FaceRects.clear();
    lower->Paints = 0;

    // render() puts the top left of the region's bounds at the offset given.
    host->render(&partial, GetParam().painted.boundingRect().topLeft(), GetParam().painted);

    bool faceDrew = false;
    for (const QRect& rect : host->FaceRects)
        faceDrew = faceDrew || !rect.isEmpty();
    EXPECT_EQ(faceDrew, GetParam().faceDraws);
    EXPECT_EQ(lower->Paints, GetParam().lowerPaints);
    for (int y = 0; y < partial.height(); ++y)
        for (int x = 0; x < partial.width(); ++x) {
            const QRgb expected = GetParam().painted.contains(QPoint(x, y)) ? full.pixel(x, y) : untouched;
            ASSERT_EQ(partial.pixel(x, y), expected) << "at " << x << ", " << y;
        }
}

const TLayerCase LayerCases[] = {
    {"InsideAnOpaqueChild", true, false, QRegion(12, 12, 5, 5), false, 1},
    {"InsideATranslucentChild", false, false, QRegion(12, 12, 5, 5), true, 1},
    {"BeyondAnOpaqueChild", true, false, QRegion(5, 5, 10, 10), true, 1},
    {"OpaqueUpperHidesTheLowerChild", true, true, QRegion(Upper), false, 0},
    {"TranslucentUpperOverAnOpaqueLower", true, false, QRegion(22, 22, 5, 5), false, 1},
    // Painted as one rectangle around both, which neither child covers.
    {"TwoPlacesApartPaintTheFaceAroundBoth", true, true, QRegion(11, 11, 4, 4) + QRegion(35, 35, 4, 4), true,
     1},
};

INSTANTIATE_TEST_SUITE_P(Layers, WindowlessPaintTest, ::testing::ValuesIn(LayerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A child whose pixels tell where in the child they lie, so that a wrong
// offset shows.
class TPatternControl : public TGraphicControl {
public:
    TPatternControl(TCustomControl* host, const QRect& bounds) : TGraphicControl(nullptr) {
        SetParentControl(host);
        SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    }

    static QRgb PixelAt(int x, int y) { return qRgb(x, y, 99); }

protected:
    void Paint(TControlCanvas& canvas) override {
        QImage pattern(canvas.Bounds().size(), QImage::Format_RGB32);
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.setPixel(x, y, PixelAt(x, y));
        canvas.Draw(pattern);
    }
    bool Opaque() const override { return true; }
};

struct TPlaceCase {
    const char* name;
    QRect bounds;
};

void PrintTo(const TPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowlessClipTest : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(WindowlessClipTest, AChildPartlyOutsideItsHostShowsItsPartInside) {
    TRecordingHost host(nullptr);
    host.resize(100, 80);
    const QRect bounds = GetParam().bounds;
    TPatternControl child(&host, bounds);
    QImage image(host.size(), QImage::Format_RGB32);
    host.render(&image);

    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected =
                bounds.contains(x, y) ? TPatternControl::PixelAt(x - bounds.x(), y - bounds.y()) : FaceColor;
            ASSERT_EQ(image.pixel(x, y), expected) << "at " << x << ", " << y;
        }
}

// The host is 100 x 80.
const TPlaceCase PlaceCases[] = {
    {"OverTheTopLeftCorner", QRect(-7, -5, 30, 20)},
    {"OverTheTopRightCorner", QRect(85, -5, 30, 20)},
    {"OverTheBottomLeftCorner", QRect(-7, 70, 30, 20)},
    {"OverTheBottomRightCorner", QRect(85, 70, 30, 20)},
    {"Inside", QRect(10, 10, 30, 20)},
};

INSTANTIATE_TEST_SUITE_P(Places, WindowlessClipTest, ::testing::ValuesIn(PlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A parent that counts the mouse moves that reach it.
class TTrackingParent : public QWidget {
public:
    TTrackingParent() { setMouseTracking(true); }
    int Moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        ++Moves;
        QWidget::mouseMoveEvent(event);
    }
};

// A move as the window system hands it to the window, which finds the
// widget under it and passes the move on.
void MoveMouse(QWidget& window, const QPoint& position) {
    QMouseEvent move(QEvent::MouseMove, position, window.mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &move);
}

TEST(WindowlessMouse, AMoveOverTheHostStopsThereAndHoversTheChildUnderIt) {
    TTrackingParent parent;
    parent.resize(200, 150);
    auto* host = new TRecordingHost(nullptr, &parent);
    host->setGeometry(50, 40, 100, 80);
    TSolidControl child(host, Lower, qRgb(0, 200, 0), true);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    MoveMouse(parent, QPoint(10, 10));
    const int movesOnTheParent = parent.Moves;
    ASSERT_GT(movesOnTheParent, 0) << "the parent tracks the mouse where no host is";
    MoveMouse(parent, host->geometry().topLeft() + Lower.center());
    EXPECT_EQ(host->HoveredControl(), &child);
    EXPECT_EQ(parent.Moves, movesOnTheParent);
}

} // namespace
