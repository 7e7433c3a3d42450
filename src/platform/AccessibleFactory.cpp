/*
 * Gives Qt an accessible interface for the program's own kinds of control, for dialog forms and
 * for checkable menu items, and installs itself in QAccessible together with the event filter for
 * buddy labels. Create tests the object's type one kind after another.
 */
#include "platform/AccessibleFactory.h"

#include "platform/TBuddyLabelNames.h"
#include "platform/TCustomControl.h"
#include "platform/TCustomControlAccessible.h"
#include "platform/TForm.h"
#include "platform/TGraphicControl.h"
#include "platform/TGraphicControlAccessible.h"
#include "platform/TMenuItem.h"
#include "platform/TMenuItemAccessible.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QCoreApplication>

namespace AccessibleFactory {

QAccessibleInterface* Create(const QString&, QObject* object) {
    // Qt asks with the most derived class name first; the object's kind
    // decides, so every class derived from the two bases is covered.
    if (auto* control = qobject_cast<TGraphicControl*>(object))
        return new TGraphicControlAccessible(control);
    if (auto* host = qobject_cast<TCustomControl*>(object))
        return new TCustomControlAccessible(host);
    if (auto* form = qobject_cast<TForm*>(object); form && form->AccessibleDialog())
        return new QAccessibleWidget(form, QAccessible::Dialog);
    if (auto* action = qobject_cast<QAction*>(object)) {
        // The menu item is found as the QObject parent of its action; an action with another
        // parent or none is left to Qt.
        auto* item = qobject_cast<TMenuItem*>(action->parent());
        if (item && item->AccessibleCheckable())
            return new TMenuItemAccessible(item);
    }
    // Null makes Qt go on to its other factories.
    return nullptr;
}

void Install() {
    // The initializer of a local static runs once, which keeps a second call from adding another
    // filter.
    static const bool installed = [] {
        QAccessible::installFactory(&Create);
        qApp->installEventFilter(new TBuddyLabelNames(qApp));
        return true;
    }();
    (void)installed;
}

} // namespace AccessibleFactory
