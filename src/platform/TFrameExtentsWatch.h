#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Tells when the window manager writes a new frame for a window
// (_NET_FRAME_EXTENTS on X11), which Qt learns of only with the window's
// next move. Nothing on another platform.
class TFrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TFrameExtentsWatch(QWidget* window);
    ~TFrameExtentsWatch() override;
    TFrameExtentsWatch(const TFrameExtentsWatch&) = delete;
    TFrameExtentsWatch& operator=(const TFrameExtentsWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Sent once the event that told it is handled.
    void FrameChanged();

private:
    QPointer<QWidget> m_window;
};
