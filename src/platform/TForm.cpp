#include "platform/TForm.h"

#include "platform/Guarded.h"
#include "platform/TApplication.h"
#include "platform/TEventTable.h"
#include "platform/TFormClient.h"
#include "platform/TFrameExtentsWatch.h"
#include "platform/TMainMenu.h"
#include "platform/X11WindowState.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

TForm::TForm(TComponent* owner, QWidget* parent)
    : QMainWindow(parent, Qt::Window), TComponent(owner), m_client(new TFormClient(this)) {
    setCentralWidget(m_client);
    setFont(FixedLayoutFont());
    if (TApplication* app = TApplication::Instance())
        app->RegisterForm(this);
}

TForm::~TForm() = default;

QWidget* TForm::ClientArea() const {
    return m_client;
}

TColor TForm::Color() const {
    return m_client->Color();
}

void TForm::SetColor(TColor color) {
    m_client->SetColor(color);
}

int TForm::MenuBarHeight() const {
    // menuWidget() gives null when there is no bar, whereas menuBar() would create one just by
    // being asked.
    const QWidget* menu = menuWidget();
    if (!menu || menu->isHidden())
        return 0;
    // Before the form is shown the layout has not yet given the bar its real height, so the
    // preferred height stands in.
    return isVisible() ? menu->height() : menu->sizeHint().height();
}

void TForm::SetWidth(int width) {
    // The bracket is the frame's share: with an outer width of 816 and an inner one of 800, asking
    // for 1016 resizes the inside to 1000.
    resize(width - (Width() - geometry().width()), geometry().height());
}

void TForm::SetHeight(int height) {
    resize(geometry().width(), height - (Height() - geometry().height()));
}

int TForm::ClientWidth() const {
    return geometry().width();
}

int TForm::ClientHeight() const {
    return geometry().height() - MenuBarHeight();
}

void TForm::SetClientWidth(int width) {
    resize(width, geometry().height());
}

void TForm::SetClientHeight(int height) {
    // The inverse of ClientHeight: a client height of 576 under a menu bar 24 high needs an inner
    // height of 600.
    resize(geometry().width(), height + MenuBarHeight());
}

void TForm::SetMenu(TMainMenu* menu) {
    if (menu == m_menu)
        return;
    m_menu = menu;
    if (m_menu)
        m_menu->AttachTo(menuBar());
}

void TForm::Show() {
    show();
    raise();
}

QFont TForm::FixedLayoutFont() {
    // The font of Qt's platform theme for a desktop that sets none.
    return QFont(QStringLiteral("Sans Serif"), 9);
}

void TForm::setVisible(bool visible) {
    if (visible && !IsMainForm())
        BecomeOwnedWindow();
    QMainWindow::setVisible(visible);
}

// Qt tells the window manager which window a window belongs to only for
// dialogs and tool windows; a plain window becomes a dialog of the main
// window before it is first shown. It keeps the frame of an ordinary window,
// minimize and maximize boxes included: the owner writes its type as an
// ordinary window's before it is mapped.
void TForm::BecomeOwnedWindow() {
    if (windowType() == Qt::Window)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

void TForm::KeepFrameInWorkArea() {
    if (m_keepFrameInWorkArea)
        return;
    m_keepFrameInWorkArea = true;
    connect(new TFrameExtentsWatch(this), &TFrameExtentsWatch::FrameChanged, this,
            [this] { FitAfterRestore(true); });
    for (QScreen* each : QGuiApplication::screens())
        connect(each, &QScreen::availableGeometryChanged, this, [this] { FitFrameToWorkArea(); });
}

std::optional<QRect> TForm::FittedGeometry() const {
    const QWindow* window = windowHandle();
    if (!m_keepFrameInWorkArea || !window || !isVisible() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return std::nullopt;
    // Qt learns of a new frame only with the window's next move; the window
    // manager's own record of it is current.
    const QMargins frame = X11WindowState::FrameExtents(window).value_or(window->frameMargins());
    return screen()->availableGeometry().marginsRemoved(frame);
}

void TForm::FitFrameToWorkArea() {
    const std::optional<QRect> client = FittedGeometry();
    if (client && geometry() != *client)
        setGeometry(*client);
}

bool TForm::IsMainForm() const {
    const TApplication* app = TApplication::Instance();
    return app && app->MainForm() == this;
}

const TEventTable& TForm::Events() const {
    static constexpr TEventTable::TEntry events[] = {
        {"OnActivate", &BindMember<TForm, &TForm::OnActivate>},
        {"OnDeactivate", &BindMember<TForm, &TForm::OnDeactivate>},
        {"OnCreate", &BindMember<TForm, &TForm::OnCreate>},
    };
    static const TEventTable table{events, &TComponent::Events()};
    return table;
}

void TForm::Activated(bool active) {
    const TNotifyEvent& handler = active ? OnActivate : OnDeactivate;
    if (handler)
        handler(this);
}

void TForm::closeEvent(QCloseEvent* event) {
    // Closing the main form ends the program without asking OnClose.
    if (IsMainForm()) {
        event->accept();
        QCoreApplication::quit();
        return;
    }
    // Set before the handler runs, so a form without one is hidden; accepting the event is what
    // makes Qt hide it.
    TCloseAction action = caHide;
    Guarded([&] {
        if (OnClose)
            OnClose(this, action);
    });
    if (action == caNone)
        event->ignore();
    else
        event->accept();
}

void TForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange)
        Guarded([&] { Activated(isActiveWindow()); });
    // The window manager restores the size that the window had before it
    // was maximized; the work area may have changed since. The fit waits
    // for the window manager's own move to the old place.
    if (event->type() == QEvent::WindowStateChange) {
        if (isMaximized()) {
            m_maximizedGeometry = geometry();
        } else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized) {
            m_fitAfterRestore = true;
            m_lastFitRequest = QRect();
            QMetaObject::invokeMethod(
                this, [this] { FitAfterRestore(false); }, Qt::QueuedConnection);
        }
    }
    QMainWindow::changeEvent(event);
}

void TForm::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (event->spontaneous())
        GeometryReported();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (event->spontaneous())
        GeometryReported();
}

void TForm::GeometryReported() {
    if (isMaximized())
        m_maximizedGeometry = geometry();
    else
        FitAfterRestore(true);
}

// Window managers differ in the order in which they restore a maximized
// window: some (openbox) report the state first, then the old place and at
// last the frame of a restored window. Until the window has a place other
// than its maximized one, that place and frame would pass for fitted; each
// place and frame that the window manager reports meanwhile is fitted in
// turn, until one fits. A window manager that answers the same request
// twice with another place has the last word.
void TForm::FitAfterRestore(bool reported) {
    if (!m_fitAfterRestore)
        return;
    const std::optional<QRect> client = FittedGeometry();
    if (!client) {
        m_fitAfterRestore = false;
        return;
    }
    if (geometry() == *client) {
        if (reported || geometry() != m_maximizedGeometry)
            m_fitAfterRestore = false;
        return;
    }
    if (reported && *client == m_lastFitRequest) {
        m_fitAfterRestore = false;
        return;
    }
    m_lastFitRequest = *client;
    setGeometry(*client);
}

void TForm::SetAccessibleDialog(bool dialog) {
    if (m_accessibleDialog == dialog)
        return;
    m_accessibleDialog = dialog;
    // The role is chosen when Qt first describes the window, which Qt 6.8
    // may do while the window is still being built; a description made
    // before this goes, so that the next one is made with the role meant.
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(this);
    if (described && described->role() != (dialog ? QAccessible::Dialog : QAccessible::Window))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
}
