#pragma once

#include "platform/PlatformTypes.h"

#include <QWidget>

// The client area of a form: the parent of the form's controls. It holds and
// paints the form's colour.
class TFormClient : public QWidget {
    Q_OBJECT
public:
    explicit TFormClient(QWidget* form);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = clBtnFace;
};
