#include "ports/TBaudBaseLauncher.h"

#include "config/SettingsConfig.h"
#include "platform/ShippedFile.h"

#include <QFileInfo>
#include <QStandardPaths>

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
    // pkexec wants the absolute path that the polkit action names: the
    // installed tree's, relative to the program's own folder. A program run
    // from the build tree finds the helper built beside it.
    const TShippedFile helper = TShippedFile::Of(QString::fromUtf8(SettingsConfig::BaudHelperName),
                                                 QString::fromUtf8(SettingsConfig::BaudHelperFromBindir));
    return QFileInfo::exists(helper.Installed) || !QFileInfo::exists(helper.BesideProgram)
               ? helper.Installed
               : helper.BesideProgram;
}
