#pragma once

#include <QString>

// The Qt platform the program starts on. Popup windows need absolute
// positions, stay-on-top and the global cursor, which Wayland compositors
// do not give clients; the X11 backend has them, on a Wayland desktop
// through XWayland.
namespace PlatformChoice {

// The part of the process environment that decides the platform.
struct TDisplayEnvironment {
    QString QtPlatform; // QT_QPA_PLATFORM: the user's own choice when not empty
    QString Display;    // DISPLAY: an X server, XWayland included
};

// The platform to ask Qt for, or an empty string to leave the choice as it
// stands: the user's choice when there is one, Qt's own when no X server is
// there to use.
QString ChoosePlatform(const TDisplayEnvironment& environment);

// Reads the process environment and sets QT_QPA_PLATFORM to what
// ChoosePlatform names. Must run before the application object is created.
void ApplyPlatformChoice();

} // namespace PlatformChoice
