#include "ports/PortsText.h"

#include "ports/PortReader.h"

#include <algorithm>

namespace PortsText {

QString NoneFound(const QStringList& ids) {
    if (ids.isEmpty())
        return QStringLiteral("No serial port of the card was found: Linux lists no serial port (tty) "
                              "of a PCI device.");
    return QStringLiteral("No serial port of the card was found: Linux lists no serial port (tty) of a PCI "
                          "device with the IDs %1.")
        .arg(ids.join(QStringLiteral(" or ")));
}

QString Table(const std::vector<TCardPort>& ports, std::optional<int> needed) {
    QStringList lines;
    for (const TCardPort& port : ports) {
        QStringList columns{port.Device,
                            port.Slot,
                            port.VendorId + u':' + port.DeviceId,
                            port.Driver.isEmpty() ? QStringLiteral("-") : port.Driver,
                            PortReader::UartName(port.UartType),
                            QString::number(port.BaudBase)};
        if (needed)
            columns << QString::number(*needed)
                    << (port.BaudBase == *needed ? QStringLiteral("matches") : QStringLiteral("differs"));
        lines << columns.join(u'\t');
    }
    return lines.join(u'\n');
}

bool AllMatch(const std::vector<TCardPort>& ports, int needed) {
    return std::all_of(ports.begin(), ports.end(),
                       [needed](const TCardPort& port) { return port.BaudBase == needed; });
}

} // namespace PortsText
