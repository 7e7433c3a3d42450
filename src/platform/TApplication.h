#pragma once

#include "platform/TMenuBarFont.h"
#include "platform/TOwnedWindows.h"
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <exception>
#include <functional>
#include <stdexcept>

class QWidget;

// Raised when the platform refuses a resource such as a timer.
class EOutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One modal message box as the program asks for it.
struct TMessageBoxRequest {
    QString Text;
    QString Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
};

// The application object: message loop, the idle event that fires once the
// main window has painted, the standard error report, and message boxes.
class TApplication : public QApplication {
    Q_OBJECT
public:
    using TIdleEvent = std::function<void(TApplication* Sender, bool& Done)>;
    using TMessageBoxHandler = std::function<QMessageBox::StandardButton(const TMessageBoxRequest&)>;

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    static TApplication* Instance();

    // Names the program as its desktop entry does: the Wayland app id and
    // both parts of the X11 window class, by which a desktop finds the
    // entry's name and icon for every window. Called before the first window.
    void SetDesktopEntryName(const QString& name);

    // The main form as a window: the forms sit above the application object,
    // which knows them only as Qt's windows.
    QWidget* MainForm() const;
    // The first form created becomes the main form; closing it ends the program.
    void RegisterForm(QWidget* form);

    void SetOnIdle(TIdleEvent handler);
    bool HasIdleHandler() const { return static_cast<bool>(m_onIdle); }

    // The standard error report: a message box with the error's text.
    void ShowException(const std::exception& error);

    // Shows a modal message box, always on top and in front, and returns the
    // button chosen. Tests answer it through SetMessageBoxHandler.
    static QMessageBox::StandardButton MessageBox(const TMessageBoxRequest& request);
    static void SetMessageBoxHandler(TMessageBoxHandler handler);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    static void KeepNoSettings();
    void NoteMainFormExposed(const QObject* receiver);
    void AboutToBlock();
    void RunIdle();

    QPointer<QWidget> m_mainForm;
    bool m_mainFormPainted = false;
    bool m_idleQueued = false;
    bool m_idleRunning = false;
    TIdleEvent m_onIdle;
    TOwnedWindows m_ownedWindows;
    TMenuBarFont m_menuBarFont;
};
