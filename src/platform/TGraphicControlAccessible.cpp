#include "platform/TGraphicControlAccessible.h"

#include "platform/Guarded.h"
#include "platform/TCustomControl.h"
#include "platform/TGraphicControl.h"

#include <QWidget>

TGraphicControlAccessible::TGraphicControlAccessible(TGraphicControl* control) : QAccessibleObject(control) {}

TGraphicControl* TGraphicControlAccessible::Control() const {
    return static_cast<TGraphicControl*>(object());
}

bool TGraphicControlAccessible::Showing() const {
    const TGraphicControl* control = Control();
    return control->Visible() && control->Parent() && control->Parent()->isVisible();
}

QWindow* TGraphicControlAccessible::window() const {
    const TCustomControl* host = Control()->Parent();
    return host ? host->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TGraphicControlAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(Control()->Parent());
}

QAccessibleInterface* TGraphicControlAccessible::child(int) const {
    return nullptr;
}

int TGraphicControlAccessible::childCount() const {
    return 0;
}

int TGraphicControlAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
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
    state.checked = state.checkable && control->AccessibleChecked();
    return state;
}

QRect TGraphicControlAccessible::rect() const {
    const TGraphicControl* control = Control();
    const TCustomControl* host = control->Parent();
    if (!host)
        return {};
    return QRect(host->mapToGlobal(control->BoundsRect().topLeft()), control->BoundsRect().size());
}

void* TGraphicControlAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TGraphicControlAccessible::actionNames() const {
    if (!Showing() || !Control()->Enabled())
        return {};
    return {pressAction()};
}

void TGraphicControlAccessible::doAction(const QString& actionName) {
    // A press does what a click does, and only where a click could happen.
    if (actionName != pressAction() || !Showing() || !Control()->Enabled())
        return;
    Guarded([this] { PressLikeThePointer(); });
}

void TGraphicControlAccessible::PressLikeThePointer() {
    // A pointer reaches a control before it clicks it and leaves it after;
    // controls act on that (a highlight builds and shows its popup window on
    // entering), so the press brings the pointer's enter and leave along
    // unless the pointer is on the control already.
    TGraphicControl* control = Control();
    const bool pointerOnControl = control->Parent()->HoveredControl() == control;
    if (!pointerOnControl)
        control->MouseEnter();
    control->Click();
    if (!pointerOnControl)
        control->MouseLeave();
}

QStringList TGraphicControlAccessible::keyBindingsForAction(const QString&) const {
    return {};
}
