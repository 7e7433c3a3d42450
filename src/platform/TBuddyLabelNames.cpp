/*
 * Repeats a buddy label's name announcement when the label is polished, without consuming the
 * event.
 */
#include "platform/TBuddyLabelNames.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>

bool TBuddyLabelNames::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Polish)
        return false;
    auto* label = qobject_cast<QLabel*>(watched);
    // An explicit accessible name replaces the one derived from the text, so it needs no repeat.
    if (label && label->buddy() && label->accessibleName().isEmpty()) {
        QAccessibleEvent named(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    return false;
}
