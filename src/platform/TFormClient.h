#pragma once

#include "platform/PlatformTypes.h"

#include <QWidget>

class TForm;

// The client area of a form: the parent of the form's controls. It paints the
// form's colour and tells the form of its first paint.
class TFormClient : public QWidget {
    Q_OBJECT
public:
    explicit TFormClient(TForm* form);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TForm* m_form;
};
