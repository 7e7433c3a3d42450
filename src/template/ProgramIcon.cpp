#include "template/ProgramIcon.h"

#include "config/SettingsConfig.h"

QIcon ProgramIcon() {
    // The own icon is made only where the theme has none: making it reads
    // its file.
    const QIcon themed = QIcon::fromTheme(QString::fromUtf8(SettingsConfig::AppId));
    return themed.isNull() ? QIcon(QStringLiteral(":/icons/32.png")) : themed;
}
