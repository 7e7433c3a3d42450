#pragma once

// Helpers shared by the suites of the jumper controls and the option panel:
// hosts that record their paints, and reading back what a host painted.

#include "SetupCtrls/SetupTypes.h"
#include "SetupCtrls/TRadioPanel.h"
#include "platform/TCustomControl.h"
#include "platform/TGraphicControl.h"

#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <gtest/gtest.h>

namespace JumperTest {

// A plain windowed host that remembers which parts it repainted.
class RecordingHost : public TCustomControl {
public:
    RecordingHost() : TCustomControl(nullptr) { resize(120, 80); }

    QRegion Repainted;

protected:
    void paintEvent(QPaintEvent* event) override {
        Repainted += event->region();
        TCustomControl::paintEvent(event);
    }
};

// The pixels the host paints inside control's rectangle.
inline QImage Painted(TCustomControl& host, const TGraphicControl& control) {
    return host.grab(control.BoundsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The work raster pixel that output pixel (x, y) shows, for a work raster of
// Ww x Hw turned into orientation.
inline QPoint WorkPixelOf(int x, int y, int Ww, int Hw, TOrientationType orientation) {
    switch (orientation) {
    case otDown:
        return {Ww - 1 - x, Hw - 1 - y};
    case otLeft:
        return {Ww - 1 - y, x};
    case otRight:
        return {y, Hw - 1 - x};
    case otUp:
        break;
    }
    return {x, y};
}

// The smallest rectangle holding every pixel of color, or an empty one.
inline QRect BoundsOf(const QImage& image, QRgb color) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline int CountOf(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color;
    return count;
}

// Shows a top-level host and waits until its first paints are done.
inline bool ShowAndSettle(QWidget& host) {
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
        return false;
    host.repaint();
    QCoreApplication::processEvents();
    return true;
}

// Requests a paint of one corner pixel and waits for it: every update asked
// for before has been painted by then.
inline bool FlushPaints(RecordingHost& host) {
    const QRect sentinel(host.width() - 1, host.height() - 1, 1, 1);
    host.Repainted = QRegion();
    host.update(sentinel);
    return QTest::qWaitFor([&] { return host.Repainted.intersects(sentinel); });
}

const QRgb Black = qRgb(0, 0, 0);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Maroon = qRgb(128, 0, 0);
constexpr TColor PanelColor = 0x00664422;
const QRgb Panel = qRgb(0x22, 0x44, 0x66);

// A jumper of class Jumper at (10, 10) on an option panel of a known colour.
template <class Jumper> class JumperOnPanel : public ::testing::Test {
protected:
    void SetUp() override {
        panel.SetColor(PanelColor);
        panel.resize(120, 80);
        jumper = new Jumper(&panel);
        jumper->SetParentControl(&panel);
        jumper->SetLeft(10);
        jumper->SetTop(10);
    }

    void ShowPanel() { ASSERT_TRUE(ShowAndSettle(panel)); }
    QPoint Center() const { return jumper->BoundsRect().center(); }
    void Click() { QTest::mouseClick(&panel, Qt::LeftButton, {}, Center()); }

    TRadioPanel panel{nullptr};
    Jumper* jumper = nullptr;
};

} // namespace JumperTest
