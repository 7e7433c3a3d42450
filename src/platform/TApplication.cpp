#include "platform/TApplication.h"

#include "platform/Guarded.h"

#include <QAbstractEventDispatcher>
#include <QScopedValueRollback>
#include <QSettings>
#include <QWindow>

namespace {
TApplication::TMessageBoxHandler& MessageBoxHandler() {
    static TApplication::TMessageBoxHandler handler;
    return handler;
}
} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The program ends when its main form closes, not when its last window does.
    setQuitOnLastWindowClosed(false);
    KeepNoSettings();
    SetExceptionReport([this](const std::exception& error) { ShowException(error); });
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TApplication::AboutToBlock);
}

TApplication::~TApplication() {
    SetExceptionReport({});
}

// The program keeps no settings, but Qt's file dialog writes its history
// (QtProject.conf) to the user's configuration folder through QSettings. The
// user's settings of this process go to a folder that cannot exist, where
// every write fails quietly; nothing is read from there either.
void TApplication::KeepNoSettings() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/no-settings"));
}

void TApplication::SetDesktopEntryName(const QString& name) {
    setDesktopFileName(name);
    // The window class: its class part is the application's name, its
    // instance part the RESOURCE_NAME, unless -name was given.
    setApplicationName(name);
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", name.toLocal8Bit());
}

TApplication* TApplication::Instance() {
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

QWidget* TApplication::MainForm() const {
    return m_mainForm;
}

void TApplication::RegisterForm(QWidget* form) {
    if (m_mainForm)
        return;
    m_mainForm = form;
    m_ownedWindows.SetMainWindow(form);
    m_menuBarFont.SetMainWindow(form);
}

// An expose of a shown window paints it before its handling returns. It is
// the one paint the main window surely gets: its opaque controls may cover
// every other part of it.
void TApplication::NoteMainFormExposed(const QObject* receiver) {
    const QWindow* window = m_mainForm ? m_mainForm->windowHandle() : nullptr;
    if (window && receiver == window && window->isExposed())
        m_mainFormPainted = true;
}

void TApplication::SetOnIdle(TIdleEvent handler) {
    m_onIdle = std::move(handler);
}

void TApplication::AboutToBlock() {
    // The queue is empty; the handler runs from the loop itself rather than
    // inside the dispatcher, so it may open windows and pump events freely.
    if (!m_onIdle || !m_mainFormPainted || m_idleQueued || m_idleRunning)
        return;
    m_idleQueued = true;
    QMetaObject::invokeMethod(this, &TApplication::RunIdle, Qt::QueuedConnection);
}

void TApplication::RunIdle() {
    m_idleQueued = false;
    // The handler, or the error report it raises, may run an event loop of
    // its own; the idle event does not fire inside it, so a handler that
    // fails every time opens one report at a time.
    const QScopedValueRollback running(m_idleRunning, true);
    Guarded([this] {
        bool done = true;
        TIdleEvent handler = m_onIdle;
        if (handler)
            handler(this, done);
    });
}

void TApplication::ShowException(const std::exception& error) {
    TMessageBoxRequest request;
    request.Text = QString::fromUtf8(error.what());
    request.Caption = m_mainForm ? m_mainForm->windowTitle() : applicationName();
    request.Icon = QMessageBox::Critical;
    MessageBox(request);
}

namespace {

// How much of a text a message box shows; the whole text goes into its
// details, which scroll.
constexpr qsizetype LongestShown = 600;
// The longest run without a space that a line holds; a box's label breaks
// lines only at spaces.
constexpr qsizetype LongestWord = 60;

// Text as a box's label can wrap it: a break opportunity (a zero-width
// space) in each run of LongestWord characters without a space.
QString Wrappable(const QString& text) {
    QString wrappable;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestWord) {
            wrappable += QChar(0x200B);
            run = 1;
        }
        wrappable += c;
    }
    return wrappable;
}

} // namespace

QMessageBox::StandardButton TApplication::MessageBox(const TMessageBoxRequest& request) {
    if (MessageBoxHandler())
        return MessageBoxHandler()(request);
    // Owned by the main window, as the desktop sees it: in front of it and not
    // in the task list.
    TApplication* app = Instance();
    QMessageBox box(request.Icon, request.Caption, request.Text, request.Buttons,
                    app ? app->MainForm() : nullptr);
    // The text often holds words from outside the program (file names, the
    // system's and the print server's reasons): shown as they are, never
    // read as markup that could restyle the box or load pictures.
    box.setTextFormat(Qt::PlainText);
    // A reason from outside may run to pages: the box shows its start and
    // keeps the whole in its details, so that it fits on the screen.
    if (request.Text.size() > LongestShown) {
        box.setText(Wrappable(request.Text.left(LongestShown)) +
                    QStringLiteral("...\n\nShow Details... holds "
                                   "the whole message."));
        box.setDetailedText(request.Text);
    }
    box.setDefaultButton(request.DefaultButton);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TApplication::SetMessageBoxHandler(TMessageBoxHandler handler) {
    MessageBoxHandler() = std::move(handler);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Entry points guard themselves; this is the last line for anything that
    // slips through a Qt handler we do not own.
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    if (event->type() == QEvent::Expose && !m_mainFormPainted)
        NoteMainFormExposed(receiver);
    return handled;
}
