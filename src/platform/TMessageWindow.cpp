/*
 * Maps the component's timer numbers to Qt's ids, so that timerEvent can turn the id of a firing
 * timer back into the number the callback expects.
 */
#include "platform/TMessageWindow.h"

#include "platform/Guarded.h"

#include <QTimerEvent>

namespace {
bool g_timersRefused = false;
} // namespace

TMessageWindow::TMessageWindow(TTimerMessage onTimer, QObject* parent)
    : QObject(parent), m_onTimer(std::move(onTimer)) {}

TMessageWindow::~TMessageWindow() {
    for (const auto& [timerId, qtTimerId] : m_timers)
        killTimer(qtTimerId);
}

bool TMessageWindow::SetTimer(int timerId, int intervalMs) {
    KillTimer(timerId);
    // An id of 0 means failure. The earlier timer has been killed by now, so a refused restart
    // leaves none running under this number.
    const int qtTimerId = g_timersRefused ? 0 : startTimer(intervalMs);
    if (qtTimerId == 0)
        return false;
    m_timers[timerId] = qtTimerId;
    return true;
}

void TMessageWindow::KillTimer(int timerId) {
    const auto it = m_timers.find(timerId);
    if (it == m_timers.end())
        return;
    killTimer(it->second);
    m_timers.erase(it);
}

void TMessageWindow::SetTimersRefused(bool refused) {
    g_timersRefused = refused;
}

void TMessageWindow::timerEvent(QTimerEvent* event) {
    for (const auto& [timerId, qtTimerId] : m_timers) {
        if (qtTimerId == event->timerId()) {
            // Copied because the callback may kill or restart its own timer, which erases this map
            // entry; the return below keeps the loop from stepping on from it.
            const int id = timerId;
            Guarded([&] {
                if (m_onTimer)
                    m_onTimer(id);
            });
            return;
        }
    }
    QObject::timerEvent(event);
}
