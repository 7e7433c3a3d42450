#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <vector>

// Makes every other window of the program belong to the main window, as the
// desktop sees it: transient for it, out of the task list and the pager, on
// its workspace, gone while it is minimized and back when it is restored.
// Window managers differ in how much of this they do for transient windows
// themselves; what they leave undone, this does. A window that is shown
// while the main window is minimized first brings the main window back.
class TOwnedWindows : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit TOwnedWindows(QObject* parent = nullptr);
    ~TOwnedWindows() override;
    TOwnedWindows(const TOwnedWindows&) = delete;
    TOwnedWindows& operator=(const TOwnedWindows&) = delete;

    // The main window; until it is set, nothing is done.
    void SetMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }

    // Whether the window is one that the main window owns: any top-level
    // window but the main window itself and Qt's own short-lived ones
    // (menus, tool tips, drop-down lists).
    bool IsOwned(const QWidget* widget) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void TakeOwnership(QWidget* window);
    static void BecomeOrdinaryWindow(QWidget* window);
    void RememberPlace(QWidget* window);
    void ForgetPlace(const QWidget* window);
    void ReturnToPlace(QWidget* window);
    void RestoreMainWindow();
    void MainWindowStateChanged();
    void HideWithMainWindow();
    void ShowWithMainWindow();
    void ShowWithdrawn();
    static void ShowWithoutFocus(QWidget* window);
    void WindowMapped(const QPointer<QWidget>& window);

    QPointer<QWidget> m_mainWindow;
    // Whether the windows were hidden for the main window's minimize and
    // are yet to be shown for its restore.
    bool m_goneWithMainWindow = false;
    // The windows hidden while the main window is minimized.
    std::vector<QPointer<QWidget>> m_hidden;
    // Those of them that wait to be shown until the window manager has let
    // them go.
    std::vector<QPointer<QWidget>> m_withdrawing;
    // Where each hidden window stood: the position of its client area.
    struct THiddenPlace {
        QPointer<QWidget> Window;
        QPoint Position;
    };
    std::vector<THiddenPlace> m_places;
};
