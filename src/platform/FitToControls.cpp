/*
 * Works in two passes over one list of controls: the first measures their common box, the second
 * moves them by its corner.
 */
#include "platform/FitToControls.h"

#include <QRect>
#include <QWidget>

namespace {

// isVisibleTo holds for a control that would show once the client area does, so this works before
// the window is on screen.
QList<QWidget*> ShownControls(QWidget* clientArea) {
    QList<QWidget*> controls;
    for (QWidget* control : clientArea->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!control->isWindow() && control->isVisibleTo(clientArea))
            controls << control;
    return controls;
}

} // namespace

QSize FitToControls(QWidget* clientArea) {
    const QList<QWidget*> controls = ShownControls(clientArea);
    // Starts out null, so without controls the result is 0 by 0. Controls at (10,20) and (50,5)
    // give the corner (10,5) and move to (0,15) and (40,0).
    QRect box;
    for (const QWidget* control : controls)
        box |= control->geometry();
    for (QWidget* control : controls)
        control->move(control->pos() - box.topLeft());
    return box.size();
}
