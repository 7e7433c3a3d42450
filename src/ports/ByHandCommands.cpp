/*
 * Builds the text for setting a baud base by hand: a setserial command per port for now, and a
 * udev rule file for every start. ByHand joins both and takes the file's part from RuleFileText,
 * so what it shows matches the file line for line.
 */
#include "ports/ByHandCommands.h"

#include "config/SettingsConfig.h"

#include <QStringList>

namespace ByHandCommands {

QString RuleFile() {
    return QString::fromUtf8(SettingsConfig::UdevRulesPath);
}

QString Header() {
    return QString::fromUtf8(SettingsConfig::UdevRulesHeader);
}

QString Setserial(const QString& device, int baudBase) {
    return QStringLiteral("setserial %1 baud_base %2").arg(device).arg(baudBase);
}

QString UdevRule(const TCardPort& port, int baudBase) {
    // The four strings fill %1 to %4 in one call, which leaves %5 for the number. %k is no marker
    // to Qt and stays for udev, which puts the port's kernel name there.
    return QStringLiteral("ACTION==\"add\", SUBSYSTEM==\"tty\", KERNELS==\"%1\", ATTRS{vendor}==\"0x%2\", "
                          "ATTRS{device}==\"0x%3\", RUN+=\"%4 now /dev/%k %5 %1\"")
        .arg(port.Slot, port.VendorId, port.DeviceId,
             QString::fromUtf8(SettingsConfig::BaudHelperInstalledPath))
        .arg(baudBase);
}

QString RuleFileText(const std::vector<TCardPort>& ports, int baudBase) {
    QStringList lines{Header()};
    QStringList pciSlots;
    for (const TCardPort& port : ports) {
        // One rule covers a whole slot, so a second port there adds none.
        if (pciSlots.contains(port.Slot))
            continue;
        pciSlots << port.Slot;
        lines << UdevRule(port, baudBase);
    }
    return lines.join(u'\n') + u'\n';
}

QString ByHand(const std::vector<TCardPort>& ports, int baudBase) {
    QStringList lines{QStringLiteral("As root, now:")};
    for (const TCardPort& port : ports)
        lines << QStringLiteral("  ") + Setserial(port.Device, baudBase);
    // The file's lines stand as they are, from their first column: the
    // helper takes the file for its own by its exact first line.
    lines << QStringLiteral("And for every start, the file %1 with these lines:").arg(RuleFile());
    // chopped(1) drops the newline that ends the file's text.
    return lines.join(u'\n') + u'\n' + RuleFileText(ports, baudBase).chopped(1);
}

} // namespace ByHandCommands
