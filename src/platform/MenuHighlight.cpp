/*
 * Sends a focus event for a menu's item, provided a screen reader is listening and the item is
 * still the active one of a visible menu.
 */
#include "platform/MenuHighlight.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>

namespace MenuHighlight {

void Report(QMenu* menu, QAction* action) {
    if (!QAccessible::isActive() || !menu->isVisible() || menu->activeAction() != action)
        return;
    QAccessibleInterface* menuInterface = QAccessible::queryAccessibleInterface(menu);
    // The position in the action list serves as the child index; it is -1 for an action that is
    // not in this menu.
    const int index = menu->actions().indexOf(action);
    QAccessibleInterface* item = menuInterface && index >= 0 ? menuInterface->child(index) : nullptr;
    if (!item)
        return;
    QAccessibleEvent focus(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

} // namespace MenuHighlight
