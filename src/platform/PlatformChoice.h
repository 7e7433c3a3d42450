#pragma once

#include <QString>

// The Qt platform the program starts on. Popup windows need absolute
// positions, stay-on-top and the global cursor, which Wayland compositors
// do not give clients; the X11 backend has them, on a Wayland desktop
// through XWayland.
namespace PlatformChoice {

// The part of the process environment that decides the platform.
struct TDisplayEnvironment {
    QString QtPlatform;     // QT_QPA_PLATFORM: the user's own choice when not empty
    QString Display;        // DISPLAY: an X server, XWayland included
    QString WaylandDisplay; // WAYLAND_DISPLAY: a Wayland compositor
};

// The platform to ask Qt for, or an empty string to leave the choice as it
// stands: the user's choice when there is one, X11 when an X server is there,
// Wayland itself on a Wayland session without one, else Qt's own choice.
QString ChoosePlatform(const TDisplayEnvironment& environment);

// The process environment's part that decides the platform.
TDisplayEnvironment CurrentEnvironment();

// Reads the process environment and sets QT_QPA_PLATFORM to what
// ChoosePlatform names. Must run before the application object is created.
void ApplyPlatformChoice();

// The one line that tells the user why no window could be opened in this
// environment, as it was before ApplyPlatformChoice; program names the
// program.
QString StartFailureMessage(const QString& program, const TDisplayEnvironment& environment);

} // namespace PlatformChoice
