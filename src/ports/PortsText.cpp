/*
 * Builds the sentences and tab-separated tables that tell the user about the card's ports; the
 * ports themselves are handed in. Table and SheetSection both take a port's state from Verdict, so
 * they word it alike. SheetSection first settles the cases where no baud base or no card is known
 * and only then fills lines per port. The one thing it has read from disk is setserial's boot
 * configuration, for its notes.
 */
#include "ports/PortsText.h"

#include "config/SettingsConfig.h"
#include "ports/ByHandCommands.h"
#include "ports/PortReader.h"
#include "ports/PortVerdict.h"
#include "ports/SetserialBoot.h"
#include "ports/TCardChoice.h"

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
        // Both columns come together or not at all: a port at 115200 with 4000000 needed ends in
        // 115200, 4000000 and "differs"; without a needed baud base the line ends at 115200.
        if (needed)
            columns << QString::number(*needed) << Verdict(port, *needed);
        lines << columns.join(u'\t');
    }
    return lines.join(u'\n');
}

QString Verdict(const TCardPort& port, int needed) {
    // The UART is asked about first, since a port without one is never set, even where its baud
    // base happens to equal needed.
    if (!port.HasUart())
        return QStringLiteral("no UART");
    return port.BaudBase == needed ? QStringLiteral("matches") : QStringLiteral("differs");
}

QString DeviceTable(const std::vector<TSerialDevice>& devices) {
    QStringList lines;
    for (const TSerialDevice& device : devices) {
        QStringList names;
        for (const TCardPort& port : device.Ports)
            names << port.Device;
        lines << QStringList{device.Slot, device.Ids(),
                             device.Driver.isEmpty() ? QStringLiteral("-") : device.Driver, device.Name(),
                             names.join(u' ')}
                     .join(u'\t');
    }
    return lines.join(u'\n');
}

QString ChooseCard(std::size_t devices) {
    return QStringLiteral("%1 PCI devices have serial ports and any of them may be the card: name it with "
                          "--card SLOT.")
        .arg(devices);
}

QString NoDeviceAt(const QString& slot) {
    return QStringLiteral("No serial port of the card was found: Linux lists no serial port of a PCI device "
                          "at %1.")
        .arg(slot);
}

TPortsSection SheetSection(const TCardChoice& choice, const QString& clockSetting,
                           std::optional<int> needed) {
    TPortsSection section;
    // Without a needed baud base there is nothing to compare a port with, so only Lead is filled.
    if (!needed) {
        section.Lead
            << QStringLiteral("The clock setting %1 names no baud base for Linux.").arg(clockSetting);
        return section;
    }
    const QString rate = PortVerdict::Rate(*needed);
    // /dev/ttySN stands for whichever port the reader has, so the sentence also serves where no
    // port can be named. One arg call puts in all three texts, so a percent sign in the clock
    // setting is not taken for a place marker.
    const QString anyPort =
        QStringLiteral("With the clock at %1, set each of the card's ports to a baud base of %2 as root: %3")
            .arg(clockSetting, rate, ByHandCommands::Setserial(QStringLiteral("/dev/ttySN"), *needed));
    // Card() is null for three reasons, told apart in this order: a chosen slot that holds no
    // device, no device at all, or several with none chosen. The slot comes first because other
    // devices may still be in the list, and counting them would hide the real cause.
    if (!choice.Card()) {
        if (!choice.ChosenSlot().isEmpty())
            section.Lead << NoDeviceAt(choice.ChosenSlot());
        else if (choice.Devices().empty())
            section.Lead << NoneFound(choice.Ids());
        else
            section.Lead << QStringLiteral(
                                "%1 PCI devices have serial ports and any of them may be the card; "
                                "choose it in File, Serial Ports... or with --card SLOT for its "
                                "ports to be named here.")
                                .arg(choice.Devices().size());
        section.Lead << anyPort;
        return section;
    }
    section.Lead << QStringLiteral(
                        "With the clock at %1, Linux must use a baud base of %2 on each of the card's "
                        "ports. File, Serial Ports... sets it, or as root:")
                        .arg(clockSetting, rate);
    for (const TCardPort& port : choice.Ports())
        if (!port.HasUart())
            section.Ports
                << QStringLiteral("%1 (%2): no UART found, nothing to set.").arg(port.Device, port.Slot);
        else
            section.Ports << QStringLiteral("%1 (%2): Linux uses %3, %4. %5")
                                 .arg(port.Device, port.Slot, PortVerdict::Rate(port.BaudBase),
                                      Verdict(port, *needed),
                                      ByHandCommands::Setserial(port.Device, *needed));
    // The short form gives the command once for any port, so its port lines need only the rate and
    // the verdict.
    section.ShortLead << QStringLiteral("At %1 the card's ports (%2) need a baud base of %3 (as root: %4):")
                             .arg(clockSetting, choice.Card()->Slot, rate,
                                  ByHandCommands::Setserial(QStringLiteral("/dev/ttySN"), *needed));
    for (const TCardPort& port : choice.Ports())
        section.ShortPorts << (port.HasUart() ? QStringLiteral("%1: %2, %3")
                                                    .arg(port.Device, PortVerdict::Rate(port.BaudBase),
                                                         Verdict(port, *needed))
                                              : QStringLiteral("%1: no UART").arg(port.Device));
    // Conflicts must get the path that Read() took the entries from, since it names the file and
    // picks the remedy by it.
    section.Notes =
        SetserialBoot::Conflicts(choice.Ports(), SetserialBoot::Read(), *needed, SetserialBoot::ConfigFile());
    return section;
}

QString MorePorts(int count) {
    const QString program = QString::fromUtf8(SettingsConfig::ExecutableName);
    return count == 1 ? QStringLiteral("... and 1 more port of the card, which File, Serial Ports... and "
                                       "%1 --ports list.")
                            .arg(program)
                      : QStringLiteral("... and %1 more ports of the card, which File, Serial Ports... and "
                                       "%2 --ports list.")
                            .arg(count)
                            .arg(program);
}

bool AllMatch(const std::vector<TCardPort>& ports, int needed) {
    // A port without a UART does not spoil the match. An empty list gives true as well, so a
    // caller that must tell "no ports" from "all match" has to look first.
    return std::all_of(ports.begin(), ports.end(), [needed](const TCardPort& port) {
        return !port.HasUart() || port.BaudBase == needed;
    });
}

} // namespace PortsText
