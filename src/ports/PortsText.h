#pragma once

#include "ports/TCardPort.h"
#include "ports/TPortsSection.h"
#include "ports/TSerialDevice.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TCardChoice;

// The card's ports as text: the sentence for none found, and the table that
// --ports prints and the window's Copy button copies.
namespace PortsText {

// One sentence naming what was looked for: serial ports of PCI devices,
// with the IDs of ids where the build names the card's IDs.
QString NoneFound(const QStringList& ids);

// One line per port, columns separated by tabs: device file, PCI slot,
// vendor:device, driver ("-" for none), UART, the baud base Linux uses; with
// a needed baud base also that and Verdict().
QString Table(const std::vector<TCardPort>& ports, std::optional<int> needed);
// "matches" or "differs"; "no UART" for a port without one, which is never set.
QString Verdict(const TCardPort& port, int needed);

// One line per device, columns separated by tabs: PCI slot, vendor:device,
// driver ("-" for none), the name udev's hardware database gives it, its
// ports' device files separated by spaces.
QString DeviceTable(const std::vector<TSerialDevice>& devices);
// The sentence that asks for --card where several devices may be the card.
QString ChooseCard(std::size_t devices);
// The sentence for a slot named as the card's that holds no such device.
QString NoDeviceAt(const QString& slot);

// The settings sheet's section: a sentence that says what the clock setting
// needs of Linux and how to set it, then one line per port of the card with
// what Linux uses and the command that sets it; where no card is known (no
// port found, a slot chosen that holds none, several devices that may be
// the card), the sentence that says so and the command for any port.
TPortsSection SheetSection(const TCardChoice& choice, const QString& clockSetting, std::optional<int> needed);
// The line that stands for port lines a page had no room for.
QString MorePorts(int count);

// Whether every port with a UART has the needed baud base.
bool AllMatch(const std::vector<TCardPort>& ports, int needed);

} // namespace PortsText
