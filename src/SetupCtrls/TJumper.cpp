/*
 * Holds the state that jumpers share and turns a derived class's drawing into what shows on the
 * panel. Each setter ignores an equal value; otherwise it stores the new one and invalidates, so
 * the change appears at the next paint. Painting takes the unturned drawing from WorkDrawing,
 * turns it and passes both images to the rasters.
 */
#include "SetupCtrls/TJumper.h"

#include "platform/TCustomControl.h"

#include <utility>

TJumper::TJumper(TComponent* owner, int width, int height) : TGraphicControl(owner) {
    SetBounds(0, 0, width, height);
}

TJumper::~TJumper() = default;

void TJumper::SetBaseColor(TColor color) {
    SetColor(m_colors.BaseColor, color);
}

void TJumper::SetPinColor(TColor color) {
    SetColor(m_colors.PinColor, color);
}

void TJumper::SetJumperColor(TColor color) {
    SetColor(m_colors.JumperColor, color);
}

// The reference points into m_colors, so one comparison and repaint serves the three colour
// setters.
void TJumper::SetColor(TColor& stored, TColor color) {
    if (color == stored)
        return;
    stored = color;
    Invalidate();
}

void TJumper::SetOrientation(TOrientationType orientation) {
    if (orientation == m_orientation)
        return;
    // Runs before the assignment below, while m_orientation still holds the old value to compare.
    m_rasters.OrientationChanged(m_orientation, orientation);
    m_orientation = orientation;
    Invalidate();
}

void TJumper::SetBorderStyle(TBorderStyle borderStyle) {
    if (borderStyle == m_borderStyle)
        return;
    m_borderStyle = borderStyle;
    Invalidate();
}

QString TJumper::OpenWords() {
    return QStringLiteral("open");
}

QSize TJumper::WorkSize() const {
    return JumperPictures::WorkSize(Width(), Height(), m_orientation);
}

TColor TJumper::Background() const {
    // Only the option panel itself lends its colour; a class derived from it does not.
    const TCustomControl* parent = Parent();
    return parent && parent->IsClass("TRadioPanel") ? parent->Color() : clBtnFace;
}

QImage TJumper::Turned(const QImage& work) const {
    return JumperPictures::TurnRaster(work, m_orientation);
}

QImage TJumper::Picture() const {
    return Turned(WorkDrawing());
}

void TJumper::Paint(TControlCanvas& canvas) {
    QImage work = WorkDrawing();
    // Turned before the moves below, which give up both local images.
    QImage picture = Turned(work);
    m_rasters.Show(*this, canvas, std::move(work), std::move(picture));
}
