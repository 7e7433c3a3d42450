/*
 * Describes a menu item through its QAction, read afresh on each query, so nothing here has to be
 * told of a change. The menu is found through the action too, and gives the place, the visibility
 * and the focus.
 */
#include "platform/TMenuItemAccessible.h"

#include "platform/TMenuItem.h"

#include <QAction>
#include <QMenu>

TMenuItemAccessible::TMenuItemAccessible(TMenuItem* item) : TLeafAccessible(item->Action()) {}

QAction* TMenuItemAccessible::Action() const {
    // The cast holds because the constructor hands the item's QAction to the base. Callers use the
    // result unchecked, so the action must still be alive.
    return static_cast<QAction*>(object());
}

QMenu* TMenuItemAccessible::Menu() const {
    for (QObject* holder : Action()->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    }
    // An action that sits only on a menu bar ends here, and rect() is then empty.
    return nullptr;
}

QWidget* TMenuItemAccessible::Host() const {
    return Menu();
}

QRect TMenuItemAccessible::PlaceOnHost() const {
    return Menu()->actionGeometry(Action());
}

QString TMenuItemAccessible::text(QAccessible::Text type) const {
    switch (type) {
    case QAccessible::Name:
        return QString(Action()->text()).remove(QLatin1Char('&'));
    case QAccessible::Accelerator:
        return Action()->shortcut().toString(QKeySequence::NativeText);
    case QAccessible::Description:
        // Qt's bridge passes neither a checkable state nor a check-item role,
        // so a screen reader says "checked" of a checked item and nothing of
        // an unchecked one: the description says it.
        return Action()->isChecked() ? QString() : QStringLiteral("not checked");
    default:
        return {};
    }
}

QAccessible::Role TMenuItemAccessible::role() const {
    return QAccessible::MenuItem;
}

QAccessible::State TMenuItemAccessible::state() const {
    const QAction* action = Action();
    const QMenu* menu = Menu();
    // A closed menu reports no focused item, whatever its active action is; shown also guards the
    // use of menu below.
    const bool shown = menu && menu->isVisible() && action->isVisible();
    QAccessible::State state;
    state.invisible = !shown;
    state.disabled = !action->isEnabled();
    state.focusable = true;
    state.focused = shown && menu->activeAction() == action;
    state.hotTracked = state.focused;
    // The action cannot be asked: SetChecked(false) makes it uncheckable.
    state.checkable = true;
    state.checked = action->isChecked();
    return state;
}

bool TMenuItemAccessible::CanPress() const {
    return Action()->isEnabled();
}

void TMenuItemAccessible::Press() {
    // Triggering takes the same path as a user's choice, so the item's Click runs.
    Action()->trigger();
}
