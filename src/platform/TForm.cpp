/*
 * Translates between the program's terms for a window and those of QMainWindow. The outer size
 * includes the frame, Qt's geometry leaves it out, and the client height also leaves out the menu
 * bar, so the size setters add or subtract the difference before they call resize. The controls
 * sit in a TFormClient set as the central widget, which reads the form's colour when it paints.
 * Window events reach the handlers through closeEvent and changeEvent.
 */
#include "platform/TForm.h"

#include "platform/TApplication.h"
#include "platform/TFormClient.h"
#include "platform/TMainMenu.h"

#include <QCloseEvent>
#include <QMenuBar>

TForm::TForm(TComponent* owner, QWidget* parent)
    : QMainWindow(parent, Qt::Window), TComponent(owner), m_client(new TFormClient(this)) {
    setCentralWidget(m_client);
    if (TApplication* app = TApplication::Instance())
        app->RegisterForm(this);
}

TForm::~TForm() = default;

QWidget* TForm::ClientArea() const {
    return m_client;
}

void TForm::SetColor(TColor color) {
    if (color == m_color)
        return;
    m_color = color;
    // The client does the painting, so it is the one to refresh.
    m_client->update();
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

bool TForm::IsMainForm() const {
    const TApplication* app = TApplication::Instance();
    return app && app->MainForm() == this;
}

// OnClose cannot be bound by name here, because its handler also takes the close action.
bool TForm::SetEvent(const QString& name, const TNotifyEvent& handler) {
    if (name == QLatin1String("OnActivate"))
        OnActivate = handler;
    else if (name == QLatin1String("OnDeactivate"))
        OnDeactivate = handler;
    else if (name == QLatin1String("OnCreate"))
        OnCreate = handler;
    else
        return TComponent::SetEvent(name, handler);
    return true;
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
    // Qt sends this both on gaining and on losing activation; isActiveWindow() tells which.
    if (event->type() == QEvent::ActivationChange)
        Guarded([&] { Activated(isActiveWindow()); });
    QMainWindow::changeEvent(event);
}
