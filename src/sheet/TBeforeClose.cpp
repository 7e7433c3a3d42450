/*
 * Filters its parent window's events and runs the function at each close attempt, even one the
 * window then refuses.
 */
#include "sheet/TBeforeClose.h"

#include <QEvent>
#include <QWidget>

TBeforeClose::TBeforeClose(QWidget& window, std::function<void()> run)
    : QObject(&window), m_run(std::move(run)) {
    window.installEventFilter(this);
}

bool TBeforeClose::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Close && m_run)
        m_run();
    // True would keep the event from the window.
    return false;
}
