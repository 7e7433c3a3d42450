/*
 * Presents a windowless control to screen readers as a button. Every answer is read from the
 * control when asked, so nothing here has to be kept in step with it. A press is replayed as the
 * pointer's enter, click and leave, so that the control reacts as it does to the mouse.
 */
#include "platform/TGraphicControlAccessible.h"

#include "platform/Guarded.h"
#include "platform/TCustomControl.h"
#include "platform/TGraphicControl.h"

#include <QWidget>

TGraphicControlAccessible::TGraphicControlAccessible(TGraphicControl* control) : TLeafAccessible(control) {}

TGraphicControl* TGraphicControlAccessible::Control() const {
    return static_cast<TGraphicControl*>(object());
}

bool TGraphicControlAccessible::Showing() const {
    const TGraphicControl* control = Control();
    // The control's own flag is not enough: a visible control on a hidden host, or on none, is not
    // showing.
    return control->Visible() && control->Parent() && control->Parent()->isVisible();
}

QWidget* TGraphicControlAccessible::Host() const {
    return Control()->Parent();
}

QRect TGraphicControlAccessible::PlaceOnHost() const {
    return Control()->BoundsRect();
}

QString TGraphicControlAccessible::text(QAccessible::Text type) const {
    switch (type) {
    case QAccessible::Name:
        return Name();
    case QAccessible::Description:
        return Control()->AccessibleDescription();
    default:
        return {};
    }
}

QString TGraphicControlAccessible::Name() const {
    const TGraphicControl* control = Control();
    const QString& title = control->AccessibleTitle();
    if (title.isEmpty())
        return control->AccessibleName();
    const QString state = control->AccessibleDescription();
    // Title "485 jumper" with state "on" reads "485 jumper, on"; with no state the title stands
    // alone, without a trailing comma.
    return state.isEmpty() ? title : title + QStringLiteral(", ") + state;
}

QAccessible::Role TGraphicControlAccessible::role() const {
    return QAccessible::Button;
}

QAccessible::State TGraphicControlAccessible::state() const {
    const TGraphicControl* control = Control();
    QAccessible::State state;
    state.invisible = !Showing();
    state.disabled = !control->Enabled();
    state.hotTracked = control->Parent() && control->Parent()->HoveredControl() == control;
    state.checkable = control->AccessibleCheckable();
    // A control that is not checkable never reports checked, whatever AccessibleChecked returns.
    state.checked = state.checkable && control->AccessibleChecked();
    return state;
}

bool TGraphicControlAccessible::CanPress() const {
    // Showing also establishes that there is a parent, which PressLikeThePointer dereferences
    // without a test.
    return Showing() && Control()->Enabled();
}

void TGraphicControlAccessible::Press() {
    Guarded([this] { PressLikeThePointer(); });
}

void TGraphicControlAccessible::PressLikeThePointer() {
    // A pointer reaches a control before it clicks it and leaves it after;
    // controls act on that (a highlight builds and shows its popup window on
    // entering), so the press brings the pointer's enter and leave along
    // unless the pointer is on the control already.
    TGraphicControl* control = Control();
    // Read once before the click, so that enter and leave stay paired even if the click changes
    // which control is hovered.
    const bool pointerOnControl = control->Parent()->HoveredControl() == control;
    if (!pointerOnControl)
        control->MouseEnter();
    control->Click();
    if (!pointerOnControl)
        control->MouseLeave();
}
