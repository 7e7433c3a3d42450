/*
 * Fills the exposed part of a form's background with one colour; a real colour change schedules a
 * repaint, setting the same colour does nothing.
 */
#include "platform/TFormClient.h"

#include <QPaintEvent>
#include <QPainter>

TFormClient::TFormClient(QWidget* form) : QWidget(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFormClient::SetColor(TColor color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TFormClient::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgb(ColorToRgb(m_color)));
}
