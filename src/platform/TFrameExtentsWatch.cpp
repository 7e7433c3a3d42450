/*
 * Listens to the application's native events and turns a change of the window's _NET_FRAME_EXTENTS
 * into FrameChanged, queued so that receivers run after the filter returns.
 */
#include "platform/TFrameExtentsWatch.h"

#include "platform/X11WindowState.h"

#include <QCoreApplication>

TFrameExtentsWatch::TFrameExtentsWatch(QWidget* window) : QObject(window), m_window(window) {
    if (X11WindowState::Available())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TFrameExtentsWatch::~TFrameExtentsWatch() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool TFrameExtentsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_window && eventType == "xcb_generic_event_t" &&
        X11WindowState::IsPropertyChange(message, m_window->internalWinId(), "_NET_FRAME_EXTENTS"))
        QMetaObject::invokeMethod(this, &TFrameExtentsWatch::FrameChanged, Qt::QueuedConnection);
    // False even for a match: the filter only observes, and Qt must still handle the event.
    return false;
}
