/*
 * Presents a checkable menu entry to assistive technology, reading its state from the entry's
 * QAction and its place from the QMenu that holds the action. The menu is looked up at each query,
 * so the answers follow the action when it moves. Without a menu the item has no window or
 * rectangle and counts as invisible. A press triggers the action itself.
 */
#include "platform/TMenuItemAccessible.h"

#include "platform/TMenuItem.h"

#include <QAction>
#include <QMenu>

// The interface is bound to the item's action, not to the item, which is why Action can cast
// object() back.
TMenuItemAccessible::TMenuItemAccessible(TMenuItem* item) : QAccessibleObject(item->Action()) {}

QAction* TMenuItemAccessible::Action() const {
    return static_cast<QAction*>(object());
}

QMenu* TMenuItemAccessible::Menu() const {
    // An action can be shown by several widgets; the first QMenu among them is taken, and a menu
    // bar is passed over.
    for (QObject* holder : Action()->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder))
            return menu;
    }
    return nullptr;
}

QWindow* TMenuItemAccessible::window() const {
    const QMenu* menu = Menu();
    return menu ? menu->windowHandle() : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(Menu());
}

QAccessibleInterface* TMenuItemAccessible::child(int) const {
    return nullptr;
}

int TMenuItemAccessible::childCount() const {
    return 0;
}

int TMenuItemAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QString TMenuItemAccessible::text(QAccessible::Text type) const {
    switch (type) {
    case QAccessible::Name:
        // The ampersand marks the shortcut letter and is not spoken: "&Save" reads "Save".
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
    const bool shown = menu && menu->isVisible() && action->isVisible();
    QAccessible::State state;
    state.invisible = !shown;
    state.disabled = !action->isEnabled();
    state.focusable = true;
    // The menu's active action stands in for focus, and only while the item is shown, so a closed
    // menu reports no focused item.
    state.focused = shown && menu->activeAction() == action;
    state.hotTracked = state.focused;
    state.checkable = true;
    state.checked = action->isChecked();
    return state;
}

QRect TMenuItemAccessible::rect() const {
    const QMenu* menu = Menu();
    if (!menu)
        return {};
    // The geometry is relative to the menu, so the corner is mapped to the screen and the size is
    // kept.
    const QRect place = menu->actionGeometry(Action());
    return QRect(menu->mapToGlobal(place.topLeft()), place.size());
}

void* TMenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TMenuItemAccessible::actionNames() const {
    // Being enabled is the only condition, so an item in a closed menu offers its press too.
    return Action()->isEnabled() ? QStringList{pressAction()} : QStringList{};
}

void TMenuItemAccessible::doAction(const QString& actionName) {
    // Triggering emits the signal that a user's choice emits, so TMenuItem restores its mark and
    // runs Click as usual.
    if (actionName == pressAction() && Action()->isEnabled())
        Action()->trigger();
}

QStringList TMenuItemAccessible::keyBindingsForAction(const QString&) const {
    return {};
}
