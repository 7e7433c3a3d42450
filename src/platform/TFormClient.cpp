/*
 * Fills the client area with the form's current colour.
 */
#include "platform/TFormClient.h"

#include "platform/TForm.h"

#include <QPaintEvent>
#include <QPainter>

TFormClient::TFormClient(TForm* form) : QWidget(form), m_form(form) {
    // Qt no longer erases the background first, so paintEvent must cover the whole exposed
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFormClient::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgb(ColorToRgb(m_form->Color())));
}
