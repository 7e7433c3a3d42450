/*
 * Goes once round Qt's focus ring from first, keeping the widgets Tab can reach, until it is back
 * at first or holds 20.
 */
#include "TabChain.h"

#include <QWidget>

QList<QWidget*> TabChain(QWidget* first) {
    QList<QWidget*> chain;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(first->window()) &&
            widget->isEnabled() && widget->window() == first->window())
            chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget != first && chain.size() < 20);
    return chain;
}
