#include "platform/TMenuBarFont.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>

TMenuBarFont::TMenuBarFont(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

// A menu is polished before it is laid out, so that its items are measured
// in the font it draws them in.
bool TMenuBarFont::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Polish || !m_mainWindow || !qobject_cast<QMenu*>(watched))
        return false;
    auto* menu = static_cast<QWidget*>(watched);
    const auto* mainWindow = qobject_cast<const QMainWindow*>(m_mainWindow.data());
    const QWidget* bar = mainWindow ? mainWindow->menuWidget() : nullptr;
    if (bar && !menu->testAttribute(Qt::WA_SetFont))
        menu->setFont(bar->font());
    return false;
}
