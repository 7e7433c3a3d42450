#pragma once

#include "platform/TLeafAccessible.h"

class TGraphicControl;

// What a screen reader sees of a windowless control: a button, or a toggle
// button where the control has an on state, with the control's name and
// state in words, lying where the control is painted on its host, which it
// presses the way the pointer clicks it.
class TGraphicControlAccessible : public TLeafAccessible {
public:
    explicit TGraphicControlAccessible(TGraphicControl* control);

    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

protected:
    QWidget* Host() const override;
    // The control's bounds on its host.
    QRect PlaceOnHost() const override;
    // Only where a click could happen: the control shown and enabled.
    bool CanPress() const override;
    void Press() override;

private:
    TGraphicControl* Control() const;
    bool Showing() const;
    QString Name() const;
    void PressLikeThePointer();
};
