#include "platform/TOwnedWindows.h"

#include "platform/X11WindowState.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>

#include <algorithm>

TOwnedWindows::TOwnedWindows(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    if (X11WindowState::Available())
        qApp->installNativeEventFilter(this);
}

TOwnedWindows::~TOwnedWindows() {
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

bool TOwnedWindows::IsOwned(const QWidget* widget) const {
    if (!widget || !widget->isWindow() || widget == m_mainWindow)
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

bool TOwnedWindows::eventFilter(QObject* watched, QEvent* event) {
    if (!m_mainWindow || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A show that the program asks for arrives before the window is mapped;
    // one that the window system reports afterwards is spontaneous.
    if (event->type() == QEvent::Show && !event->spontaneous() && IsOwned(widget))
        TakeOwnership(widget);
    else if (event->type() == QEvent::Hide && !event->spontaneous() && IsOwned(widget))
        RememberPlace(widget);
    else if (event->type() == QEvent::Move && !event->spontaneous() && IsOwned(widget))
        ForgetPlace(widget);
    else if (event->type() == QEvent::WindowStateChange && widget == m_mainWindow)
        MainWindowStateChanged();
    return false;
}

void TOwnedWindows::TakeOwnership(QWidget* window) {
    if (m_mainWindow->isMinimized())
        RestoreMainWindow();
    QWindow* handle = window->windowHandle();
    QWindow* owner = m_mainWindow->windowHandle();
    if (handle && owner) {
        ReturnToPlace(window);
        if (!handle->transientParent())
            handle->setTransientParent(owner);
        X11WindowState::OwnerBeforeMapping(handle, owner);
        X11WindowState::OwnedStatesBeforeMapping(handle);
        // A dialog only so that Qt names its owner; with minimize and maximize
        // boxes it is an ordinary window to the window manager.
        if (window->windowType() == Qt::Dialog && (window->windowFlags() & Qt::WindowMinMaxButtonsHint))
            BecomeOrdinaryWindow(window);
        X11WindowState::SetDesktop(handle, X11WindowState::Desktop(owner));
    }
    // A window manager that minimized the window with the main window left
    // Qt with a minimized state, in which the window would map again. Qt
    // maps the window the moment that state is cleared, before its own show
    // writes the hints: so it is cleared only once they are on the window,
    // which the window manager, having dropped the window's states when it
    // was hidden, reads as it maps it.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

// Window managers give a dialog of the active program the focus when it
// maps; to them an ordinary window is a stranger that must not take it. So
// when one of the program's windows is active, the program asks for it once
// the window is mapped, unless another window took the focus meanwhile.
void TOwnedWindows::BecomeOrdinaryWindow(QWidget* window) {
    X11WindowState::OrdinaryTypeBeforeMapping(window->windowHandle());
    const QPointer<QWidget> activeBefore = QApplication::activeWindow();
    if (!activeBefore)
        return;
    QMetaObject::invokeMethod(
        window,
        [window, activeBefore] {
            if (window->isVisible() && QApplication::activeWindow() == activeBefore)
                window->activateWindow();
        },
        Qt::QueuedConnection);
}

// Some window managers (mutter) put a window that the program hides back
// where its frame stood, not the window itself: shown again, it would climb
// by its title bar each time. The program puts it back where it was; a
// place the program gives the hidden window itself stands.
void TOwnedWindows::RememberPlace(QWidget* window) {
    ForgetPlace(window);
    m_places.push_back({window, window->geometry().topLeft()});
}

void TOwnedWindows::ForgetPlace(const QWidget* window) {
    std::erase_if(m_places,
                  [window](const THiddenPlace& place) { return !place.Window || place.Window == window; });
}

void TOwnedWindows::ReturnToPlace(QWidget* window) {
    const auto found = std::find_if(m_places.begin(), m_places.end(),
                                    [window](const THiddenPlace& place) { return place.Window == window; });
    if (found == m_places.end())
        return;
    const QPoint place = found->Position;
    m_places.erase(found);
    if (window->geometry().topLeft() != place)
        window->setGeometry(QRect(place, window->size()));
}

void TOwnedWindows::RestoreMainWindow() {
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    m_mainWindow->show();
    m_mainWindow->raise();
}

// The old state that the event names is the one the window had when Qt
// queued the change, not the one of the change delivered before it: a restore
// that the window system tells together with the minimize names no minimized
// state before it. So what counts is whether the windows went with the main
// window.
void TOwnedWindows::MainWindowStateChanged() {
    const bool minimized = m_mainWindow->isMinimized();
    if (minimized == m_goneWithMainWindow)
        return;
    m_goneWithMainWindow = minimized;
    if (minimized)
        HideWithMainWindow();
    else
        ShowWithMainWindow();
}

void TOwnedWindows::HideWithMainWindow() {
    // Minimized again before the window manager let them go: still hidden.
    m_hidden = std::exchange(m_withdrawing, {});
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A modal dialog ends its own event loop when hidden; the window
        // managers minimize it with the window that it is transient for.
        if (!IsOwned(window) || !window->isVisible() || qobject_cast<QDialog*>(window))
            continue;
        m_hidden.emplace_back(window);
        window->hide();
    }
}

// A window manager that has yet to handle the hiding of a window would take
// it for still managed when it is shown again, then let it go with the
// states written for the new map and take it back without them. So a window
// is shown again only once the window manager has let it go.
void TOwnedWindows::ShowWithMainWindow() {
    m_withdrawing.insert(m_withdrawing.end(), m_hidden.begin(), m_hidden.end());
    m_hidden.clear();
    ShowWithdrawn();
}

void TOwnedWindows::ShowWithdrawn() {
    if (m_mainWindow->isMinimized())
        return;
    std::vector<QPointer<QWidget>> shown;
    std::erase_if(m_withdrawing, [&shown](const QPointer<QWidget>& window) {
        if (window && !X11WindowState::Withdrawn(window->windowHandle()))
            return false;
        shown.push_back(window);
        return true;
    });
    for (const QPointer<QWidget>& window : shown)
        if (window)
            ShowWithoutFocus(window);
}

// The main window, just restored, keeps the focus. A window manager that
// denies a window the focus that it asked for marks it as demanding
// attention, which puts it in some task bars (icewm) and below the focused
// window (mutter): the window asks for none.
void TOwnedWindows::ShowWithoutFocus(QWidget* window) {
    QWindow* handle = window->windowHandle();
    if (!handle) {
        window->show();
        return;
    }
    // The property by which Qt's X11 backend gives a window no time of the
    // user's last action when it shows it; the time written before is the
    // one that a window mapped on clearing its minimized state would carry.
    static constexpr char withoutActivating[] = "_q_showWithoutActivating";
    const QVariant before = handle->property(withoutActivating);
    handle->setProperty(withoutActivating, true);
    X11WindowState::NoFocusBeforeMapping(handle);
    window->show();
    handle->setProperty(withoutActivating, before);
}

// Window managers take the hints of a window as they map it; one still busy
// letting it go from its last showing may drop them meanwhile (openbox,
// mutter), one that denies it the focus marks it as demanding attention
// all the same (icewm). Once the window is mapped, the program asks for its
// states again.
void TOwnedWindows::WindowMapped(const QPointer<QWidget>& window) {
    if (window && window->isVisible() && IsOwned(window))
        X11WindowState::AskForOwnedStates(window->windowHandle());
}

bool TOwnedWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !m_mainWindow)
        return false;
    if (const WId mapped = X11WindowState::MappedWindow(message))
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->internalWinId() == mapped)
                QMetaObject::invokeMethod(
                    this, [this, owned = QPointer<QWidget>(window)] { WindowMapped(owned); },
                    Qt::QueuedConnection);
    const bool told =
        std::any_of(m_withdrawing.begin(), m_withdrawing.end(), [message](const QPointer<QWidget>& window) {
            return window && X11WindowState::IsPropertyChange(message, window->internalWinId(), "WM_STATE");
        });
    if (told)
        QMetaObject::invokeMethod(this, &TOwnedWindows::ShowWithdrawn, Qt::QueuedConnection);
    return false;
}
