/*
 * Builds the instructions for setting a baud base by hand, as one text with a setserial command
 * per port and the udev rules that repeat it at every start. ByHand gathers the slots while it
 * writes the commands.
 */
#include "ports/PortCommands.h"

#include <QStringList>

namespace PortCommands {

QString RuleFile() {
    return QStringLiteral("/etc/udev/rules.d/60-pci-card-settings.rules");
}

QString Setserial(const QString& device, int baudBase) {
    return QStringLiteral("setserial %1 baud_base %2").arg(device).arg(baudBase);
}

QString UdevRule(const QString& slot, int baudBase) {
    return QStringLiteral("ACTION==\"add\", SUBSYSTEM==\"tty\", KERNELS==\"%1\", "
                          "RUN+=\"/bin/setserial /dev/%k baud_base %2\"")
        .arg(slot)
        .arg(baudBase);
}

QString ByHand(const std::vector<TCardPort>& ports, int baudBase) {
    QStringList lines{QStringLiteral("As root, now:")};
    QStringList pciSlots;
    for (const TCardPort& port : ports) {
        lines << QStringLiteral("  ") + Setserial(port.Device, baudBase);
        // KERNELS matches a device above the tty, so two ports in one slot share one rule; slots
        // keep the order of their first ports.
        if (!pciSlots.contains(port.Slot))
            pciSlots << port.Slot;
    }
    lines << QStringLiteral("And for every start, these lines in %1:").arg(RuleFile());
    for (const QString& slot : pciSlots)
        lines << QStringLiteral("  ") + UdevRule(slot, baudBase);
    return lines.join(u'\n');
}

} // namespace PortCommands
