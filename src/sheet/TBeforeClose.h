#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a function when a window is about to close, before the close goes
// on: the window's own close handling stays as it is.
class TBeforeClose : public QObject {
public:
    TBeforeClose(QWidget& window, std::function<void()> run);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_run;
};
