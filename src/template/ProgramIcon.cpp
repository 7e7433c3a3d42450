#include "template/ProgramIcon.h"

QIcon ProgramIcon() {
    // The own icon is made only where the theme has none: making it reads
    // its file.
    const QIcon themed = QIcon::fromTheme(QStringLiteral(SETTINGS_APP_ID));
    return themed.isNull() ? QIcon(QStringLiteral(":/icons/32.png")) : themed;
}
