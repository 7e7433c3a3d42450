#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>

// An X server of its own for one test: a fresh Xvfb of the chosen screen size
// with openbox as its window manager. While the object lives, DISPLAY names
// this server, so that programs the test starts and the tools of RealDisplay
// use it; the previous DISPLAY comes back and both processes stop when it
// goes. The test process's own Qt connection stays where it was. Throws
// std::runtime_error when either process does not start or answer.
class TPrivateDisplay {
public:
    explicit TPrivateDisplay(QSize screenSize);
    ~TPrivateDisplay();
    TPrivateDisplay(const TPrivateDisplay&) = delete;
    TPrivateDisplay& operator=(const TPrivateDisplay&) = delete;

    // The display's name, such as ":3".
    QString Name() const { return m_name; }
    QSize ScreenSize() const { return m_screenSize; }

private:
    void StartServer();
    void StartWindowManager();
    void Stop();

    QSize m_screenSize;
    QString m_name;
    bool m_hadDisplay = false;
    QByteArray m_previousDisplay;
    QProcess m_server;
    QProcess m_windowManager;
};
