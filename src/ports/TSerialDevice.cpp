#include "ports/TSerialDevice.h"

#include <QStringList>

QString TSerialDevice::Name() const {
    // Trimming drops the space that join leaves beside an empty name.
    const QString name = QStringList{VendorName, ModelName}.join(u' ').trimmed();
    return name.isEmpty() ? QStringLiteral("unknown device") : name;
}

QString TSerialDevice::Description() const {
    const QString ports =
        Ports.size() == 1 ? QStringLiteral("1 port") : QStringLiteral("%1 ports").arg(Ports.size());
    return QStringLiteral("%1, %2: %3 (%4, %5)")
        .arg(Slot, Ids(), Name(), Driver.isEmpty() ? QStringLiteral("no driver") : Driver, ports);
}
