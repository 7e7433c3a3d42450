#include "SetupCtrls/TTwoJumper.h"

#include "SetupCtrls/TRadioPanel.h"

TTwoJumper::TTwoJumper(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 34, 18);
}

TTwoJumper::~TTwoJumper() = default;

void TTwoJumper::SetClosed(bool closed) {
    if (closed == m_closed)
        return;
    m_closed = closed;
    Invalidate();
    AccessibleDescriptionChanged();
}

void TTwoJumper::SetBaseColor(TColor color) {
    SetColor(m_colors.BaseColor, color);
}

void TTwoJumper::SetPinColor(TColor color) {
    SetColor(m_colors.PinColor, color);
}

void TTwoJumper::SetJumperColor(TColor color) {
    SetColor(m_colors.JumperColor, color);
}

void TTwoJumper::SetColor(TColor& stored, TColor color) {
    if (color == stored)
        return;
    stored = color;
    Invalidate();
}

void TTwoJumper::SetOrientation(TOrientationType orientation) {
    if (orientation == m_orientation)
        return;
    m_rasters.OrientationChanged(m_orientation, orientation);
    m_orientation = orientation;
    Invalidate();
}

void TTwoJumper::SetBorderStyle(TBorderStyle borderStyle) {
    if (borderStyle == m_borderStyle)
        return;
    m_borderStyle = borderStyle;
    Invalidate();
}

QImage TTwoJumper::WorkDrawing() const {
    const QSize work = TJumperRasters::WorkSize(*this, m_orientation);
    return JumperRaster::TwoJumperWork(work.width(), work.height(), m_closed, m_colors, m_borderStyle,
                                       TJumperRasters::Background(*this));
}

void TTwoJumper::Paint(TControlCanvas& canvas) {
    m_rasters.Show(*this, canvas, WorkDrawing(), m_orientation);
}

void TTwoJumper::Click() {
    SetClosed(!m_closed);
    // Only the option panel itself runs a radio group; a derived class does not.
    TCustomControl* parent = Parent();
    if (parent && parent->IsClass("TRadioPanel")) {
        auto* panel = static_cast<TRadioPanel*>(parent);
        if (panel->RadioEnabled())
            panel->SelectJumper(this);
    }
    TGraphicControl::Click();
}

QString TTwoJumper::AccessibleName() const {
    return QStringLiteral("Two-pin jumper");
}

QString TTwoJumper::AccessibleDescription() const {
    return m_closed ? QStringLiteral("closed") : QStringLiteral("open");
}
