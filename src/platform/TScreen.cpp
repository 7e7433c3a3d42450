#include "platform/TScreen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
std::optional<QPoint> g_cursorOverride;
std::optional<QRect> g_monitorOverride;
} // namespace

QPoint TScreen::CursorPos() {
    return g_cursorOverride ? *g_cursorOverride : QCursor::pos();
}

QRect TScreen::MonitorOf(const QWidget* window) {
    if (g_monitorOverride)
        return *g_monitorOverride;
    const QScreen* screen = nullptr;
    if (window) {
        // The monitor under the window's centre; a window not yet placed
        // goes by the screen Qt gave it.
        screen = QGuiApplication::screenAt(window->frameGeometry().center());
        if (!screen)
            screen = window->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void TScreen::SetCursorPosOverride(std::optional<QPoint> position) {
    g_cursorOverride = position;
}

void TScreen::SetMonitorOverride(std::optional<QRect> monitor) {
    g_monitorOverride = monitor;
}
