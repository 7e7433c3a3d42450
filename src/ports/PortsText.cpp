#include "ports/PortsText.h"

#include "ports/PortCommands.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"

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

QStringList SheetLines(const std::vector<TCardPort>& ports, const QStringList& ids,
                       const QString& clockSetting, std::optional<int> needed) {
    QStringList lines;
    if (!needed) {
        lines << QStringLiteral("The clock setting %1 names no baud base for Linux.").arg(clockSetting);
        return lines;
    }
    const QString rate = PortVerdict::Rate(*needed);
    if (ports.empty()) {
        lines << NoneFound(ids)
              << QStringLiteral(
                     "With the clock at %1, set each of the card's ports to a baud base of %2 as root: %3")
                     .arg(clockSetting, rate, PortCommands::Setserial(QStringLiteral("/dev/ttySN"), *needed));
        return lines;
    }
    lines << QStringLiteral(
                 "With the clock at %1, Linux must use a baud base of %2 on each of the card's ports. "
                 "File, Serial Ports... sets it, or as root:")
                 .arg(clockSetting, rate);
    for (const TCardPort& port : ports)
        lines << QStringLiteral("%1 (%2): Linux uses %3, %4. %5")
                     .arg(port.Device, port.Slot, PortVerdict::Rate(port.BaudBase),
                          port.BaudBase == *needed ? QStringLiteral("matches") : QStringLiteral("differs"),
                          PortCommands::Setserial(port.Device, *needed));
    return lines;
}

bool AllMatch(const std::vector<TCardPort>& ports, int needed) {
    return std::all_of(ports.begin(), ports.end(),
                       [needed](const TCardPort& port) { return port.BaudBase == needed; });
}

} // namespace PortsText
