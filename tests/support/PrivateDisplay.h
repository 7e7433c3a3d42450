#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

// An X server of its own for one test: a fresh Xvfb of the chosen screen size
// with openbox as its window manager, started by the same launcher script as
// the test run's own display. While the object lives, DISPLAY names this
// server, so that programs the test starts and the tools of RealDisplay use
// it; the previous DISPLAY comes back and both processes stop when it goes.
// The test process's own Qt connection stays where it was. Throws
// std::runtime_error when the display does not start.
class TPrivateDisplay {
public:
    // The desktop on the display: openbox alone, or a real desktop's window
    // manager with its panel (Xfce's xfwm4 and xfce4-panel; metacity, mutter
    // or openbox with tint2; icewm with its own task bar), each with a
    // session bus and settings of its own.
    enum class TDesktop { Openbox, Xfce, Metacity, Mutter, OpenboxTint2, Icewm };

    // With monitors, the screen is split into these RandR monitors before
    // the window manager starts, as a desktop of several monitors side by
    // side: the window manager maximizes onto one monitor, and Qt sees each
    // as a screen of its own.
    explicit TPrivateDisplay(QSize screenSize, const std::vector<QRect>& monitors = {},
                             TDesktop desktop = TDesktop::Openbox);
    ~TPrivateDisplay();
    TPrivateDisplay(const TPrivateDisplay&) = delete;
    TPrivateDisplay& operator=(const TPrivateDisplay&) = delete;

    // The display's name, such as ":3".
    QString Name() const { return m_name; }
    QSize ScreenSize() const { return m_screenSize; }

private:
    void Start(const std::vector<QRect>& monitors, TDesktop desktop);
    void Stop();

    QSize m_screenSize;
    QString m_name;
    bool m_hadDisplay = false;
    QByteArray m_previousDisplay;
    // The launcher: it prints the display's name once the server and the
    // window manager answer, and stops both when it is terminated.
    QProcess m_launcher;
};
