#include "SetupCtrls/TThreeJumper.h"

TThreeJumper::TThreeJumper(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 43, 18);
}

TThreeJumper::~TThreeJumper() = default;

void TThreeJumper::SetJumperState(TJumperState state) {
    if (state == m_state || (state == jsOpen && !m_allowOpen))
        return;
    m_state = state;
    Invalidate();
    AccessibleDescriptionChanged();
}

void TThreeJumper::SetBaseColor(TColor color) {
    SetColor(m_colors.BaseColor, color);
}

void TThreeJumper::SetPinColor(TColor color) {
    SetColor(m_colors.PinColor, color);
}

void TThreeJumper::SetJumperColor(TColor color) {
    SetColor(m_colors.JumperColor, color);
}

void TThreeJumper::SetColor(TColor& stored, TColor color) {
    if (color == stored)
        return;
    stored = color;
    Invalidate();
}

void TThreeJumper::SetOrientation(TOrientationType orientation) {
    if (orientation == m_orientation)
        return;
    m_rasters.OrientationChanged(m_orientation, orientation);
    m_orientation = orientation;
    Invalidate();
}

void TThreeJumper::SetBorderStyle(TBorderStyle borderStyle) {
    if (borderStyle == m_borderStyle)
        return;
    m_borderStyle = borderStyle;
    Invalidate();
}

void TThreeJumper::SetAllowOpen(bool allowOpen) {
    if (allowOpen == m_allowOpen)
        return;
    m_allowOpen = allowOpen;
    if (!m_allowOpen && m_state == jsOpen)
        SetJumperState(jsLeft);
    Invalidate();
}

QImage TThreeJumper::WorkDrawing() const {
    const QSize work = TJumperRasters::WorkSize(*this, m_orientation);
    return JumperRaster::ThreeJumperWork(work.width(), work.height(), m_state, m_colors, m_borderStyle,
                                         TJumperRasters::Background(*this));
}

void TThreeJumper::Paint(TControlCanvas& canvas) {
    m_rasters.Show(*this, canvas, WorkDrawing(), m_orientation);
}

TJumperState TThreeJumper::NextState() const {
    switch (m_state) {
    case jsOpen:
        return jsLeft;
    case jsLeft:
        return jsRight;
    case jsRight:
        break;
    }
    return m_allowOpen ? jsOpen : jsLeft;
}

void TThreeJumper::Click() {
    SetJumperState(NextState());
    TGraphicControl::Click();
}

QString TThreeJumper::AccessibleName() const {
    return QStringLiteral("Three-pin jumper");
}

QString TThreeJumper::AccessibleDescription() const {
    switch (m_state) {
    case jsLeft:
        return m_leftName;
    case jsRight:
        return m_rightName;
    case jsOpen:
        break;
    }
    return QStringLiteral("open");
}

void TThreeJumper::SetAccessibleStateNames(const QString& left, const QString& right) {
    if (left == m_leftName && right == m_rightName)
        return;
    m_leftName = left;
    m_rightName = right;
    AccessibleDescriptionChanged();
}
