#pragma once

#include "platform/TGraphicControl.h"

// A translucent ring over one jumper of the board photograph.
class TBoardHighlight : public TGraphicControl {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
public:
    explicit TBoardHighlight(TComponent* owner);

    // The platform's mouse-enter and mouse-leave notifications; wparam 1 marks
    // one forwarded from another member of the highlight's group.
    void CMMouseEnter(int wparam);
    void CMMouseLeave(int wparam);
    void Click() override;

    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }

protected:
    void Paint(TControlCanvas& canvas) override;
    void MouseEnter() override { CMMouseEnter(0); }
    void MouseLeave() override { CMMouseLeave(0); }

private:
    QString m_title;
};
