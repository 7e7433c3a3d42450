#include "platform/PlatformChoice.h"

#include <QtGlobal>

namespace PlatformChoice {

QString ChoosePlatform(const TDisplayEnvironment& environment) {
    if (!environment.QtPlatform.isEmpty() || environment.Display.isEmpty())
        return {};
    return QStringLiteral("xcb");
}

void ApplyPlatformChoice() {
    const QString platform =
        ChoosePlatform({qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY")});
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toUtf8());
}

} // namespace PlatformChoice
