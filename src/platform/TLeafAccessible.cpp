/*
 * Answers the queries common to leaves, from tree position to press, by asking Host, PlaceOnHost,
 * CanPress and Press anew each time.
 */
#include "platform/TLeafAccessible.h"

#include <QWidget>

QWindow* TLeafAccessible::window() const {
    const QWidget* host = Host();
    return host ? host->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TLeafAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(Host());
}

QAccessibleInterface* TLeafAccessible::child(int) const {
    return nullptr;
}

int TLeafAccessible::childCount() const {
    return 0;
}

int TLeafAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QRect TLeafAccessible::rect() const {
    const QWidget* host = Host();
    if (!host)
        return {};
    // Asked only after the host check, since an implementation may need a host: the menu item's
    // dereferences its menu.
    const QRect place = PlaceOnHost();
    return QRect(host->mapToGlobal(place.topLeft()), place.size());
}

void* TLeafAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The action interface is a second base class, so the cast must adjust the pointer before it
    // becomes void.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TLeafAccessible::actionNames() const {
    return CanPress() ? QStringList{pressAction()} : QStringList{};
}

void TLeafAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && CanPress())
        Press();
}

QStringList TLeafAccessible::keyBindingsForAction(const QString&) const {
    return {};
}
