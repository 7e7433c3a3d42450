#include "template/ProgramIcon.h"

QIcon ProgramIcon() {
    return QIcon::fromTheme(QStringLiteral(SETTINGS_APP_ID), QIcon(QStringLiteral(":/icons/32.png")));
}
