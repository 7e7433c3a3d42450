/*
 * Picks a Qt platform from three environment variables and passes it on through QT_QPA_PLATFORM.
 * ChoosePlatform depends on its argument alone, and both the choice and the failure message rest
 * on it, so the two follow the same rules.
 */
#include "platform/PlatformChoice.h"

#include <QtGlobal>

namespace PlatformChoice {

QString ChoosePlatform(const TDisplayEnvironment& environment) {
    if (!environment.QtPlatform.isEmpty())
        return {};
    // Comes before the Wayland test, so a session with both variables set gets xcb.
    if (!environment.Display.isEmpty())
        return QStringLiteral("xcb");
    if (!environment.WaylandDisplay.isEmpty())
        return QStringLiteral("wayland");
    return {};
}

TDisplayEnvironment CurrentEnvironment() {
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY")};
}

void ApplyPlatformChoice() {
    const QString platform = ChoosePlatform(CurrentEnvironment());
    // An empty answer is not written, as it would wipe out the user's own choice.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toUtf8());
}

QString StartFailureMessage(const QString& program, const TDisplayEnvironment& environment) {
    // Needs the environment from before ApplyPlatformChoice: once QT_QPA_PLATFORM is set,
    // ChoosePlatform returns an empty string and this branch is missed.
    if (ChoosePlatform(environment) == QLatin1String("wayland"))
        return QStringLiteral("%1: cannot open a window on this Wayland session without an X server; "
                              "install Qt's Wayland platform plugin (package qt6-wayland) or start XWayland")
            .arg(program);
    return QStringLiteral("%1: cannot open a window: Qt could not start a platform plugin for this display; "
                          "check DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM")
        .arg(program);
}

} // namespace PlatformChoice
