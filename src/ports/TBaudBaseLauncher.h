#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How the program runs the privileged baud base helper: through pkexec,
// which asks for administrator rights the desktop's way. Tests put the
// helper itself in its place.
struct TBaudBaseLauncher {
    QString Program;
    QStringList Arguments; // before the helper's own arguments

    // pkexec with the installed helper, or the launcher a test set; nothing
    // when pkexec is not on PATH.
    static std::optional<TBaudBaseLauncher> Current();
    // Replaces pkexec from now on; an empty program goes back to it.
    static void Override(const TBaudBaseLauncher& launcher);
    // The helper as installed.
    static QString InstalledHelper();
};
