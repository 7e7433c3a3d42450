#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Makes every drop-down menu of the program take the main window's menu bar
// font. A drop-down menu is a window of its own and would take the desktop's
// font, while the menu bar takes the main window's.
class TMenuBarFont : public QObject {
    Q_OBJECT
public:
    explicit TMenuBarFont(QObject* parent = nullptr);

    // The main window; until it is set, nothing is done.
    void SetMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_mainWindow;
};
