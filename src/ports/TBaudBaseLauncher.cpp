#include "ports/TBaudBaseLauncher.h"

#include <QStandardPaths>

#ifndef SETTINGS_BAUD_BASE_HELPER
#define SETTINGS_BAUD_BASE_HELPER "pci-card-settings-baud-base"
#endif

namespace {

TBaudBaseLauncher& Overridden() {
    static TBaudBaseLauncher launcher;
    return launcher;
}

} // namespace

std::optional<TBaudBaseLauncher> TBaudBaseLauncher::Current() {
    if (!Overridden().Program.isEmpty())
        return Overridden();
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return std::nullopt;
    return TBaudBaseLauncher{pkexec, {InstalledHelper()}};
}

void TBaudBaseLauncher::Override(const TBaudBaseLauncher& launcher) {
    Overridden() = launcher;
}

QString TBaudBaseLauncher::InstalledHelper() {
    return QStringLiteral(SETTINGS_BAUD_BASE_HELPER);
}
