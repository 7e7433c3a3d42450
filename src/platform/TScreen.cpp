#include "platform/TScreen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace {
std::optional<QPoint> g_cursorOverride;
std::optional<QSize> g_screenOverride;
} // namespace

QPoint TScreen::CursorPos() {
    return g_cursorOverride ? *g_cursorOverride : QCursor::pos();
}

QSize TScreen::PrimarySize() {
    if (g_screenOverride)
        return *g_screenOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

void TScreen::SetCursorPosOverride(std::optional<QPoint> position) {
    g_cursorOverride = position;
}

void TScreen::SetPrimarySizeOverride(std::optional<QSize> size) {
    g_screenOverride = size;
}
