#pragma once

#include "ports/TCardPort.h"
#include "ports/TSerialDevice.h"

#include <QString>
#include <QStringList>

#include <vector>

// The card's serial ports as Linux sees them, read through libudev and sysfs
// so that no permission on the device files is needed.
namespace PortReader {

// The PCI vendor:device IDs that the build names as the card's ("5a17:0c42",
// lower case); empty when every PCI serial port counts.
QStringList CardIds();
// Turns a build setting such as "5A17:0C42;5a17:0c43" into CardIds()'s
// form, leaving out what is no vendor:device pair.
QStringList ParseIds(const QString& setting);
// Whether a device with these IDs (hexadecimal, with or without 0x) is one
// of ids; every device is when ids is empty.
bool Listed(const QString& vendorId, const QString& deviceId, const QStringList& ids);

// Every serial-core port whose device is a PCI function listed in ids, in
// the order of the kernel's line numbers: a tty directly below the function,
// or below the serial core's own devices that Linux 6.3 and later put
// between them. No USB adapter's or modem's tty, nor a port of a platform,
// ACPI or PNP device, whatever lies above it.
std::vector<TCardPort> Read(const QStringList& ids = CardIds());
// The same ports by PCI function, in the order of their first ports.
std::vector<TSerialDevice> Devices(const QStringList& ids = CardIds());

// The kernel's name of a UART type number (16550A for 4, "no UART found"
// for 0, where the driver found none at the port's address), or "type N".
QString UartName(int uartType);

} // namespace PortReader
