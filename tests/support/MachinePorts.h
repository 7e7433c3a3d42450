#pragma once

#include "PortTestbed.h"

#include <QString>

// Serial ports laid out in the port testbed as real machines lay them out,
// beside the card's: the serial core's port devices of Linux 6.3 and later,
// USB serial adapters and modems below a PCI USB controller, a main-board
// UART on a platform device below a PCI function. Built on the testbed's own
// ports (their nodes answered by its ioctl handler); the devices between are
// written into the testbed's sysfs as the kernel shows them.
namespace MachinePorts {

// A device directory below parent (a sysfs path, "/sys/devices/..."), with
// its uevent file and its subsystem (and driver, unless empty) link.
QString AddDevice(const TPortTestbed& testbed, const QString& parent, const QString& name,
                  const QString& subsystem, const QString& driver = QString());

// A PCI function with its IDs ("0x5a17") below parent, as a card behind a
// bridge is. Returns its sysfs path.
QString AddPciFunction(const TPortTestbed& testbed, const QString& parent, const QString& slot,
                       const QString& vendor, const QString& device, const QString& driver);

// ttySn below the PCI function at function's sysfs path, through the serial
// core's port devices ("0000:03:00.0:0", "0000:03:00.0:0.0") as from
// Linux 6.3. Returns the tty's sysfs path.
QString AddPortThroughSerialBase(TPortTestbed& testbed, int number, const QString& function,
                                 int uartType = 4);

// ttySn on a USB serial adapter (usb-serial, as an FTDI adapter's ttyUSB0)
// and on a CDC ACM modem (ttyACM0's layout), both plugged into the USB
// controller at the PCI function controller.
QString AddUsbSerialPort(TPortTestbed& testbed, int number, const QString& controller);
QString AddCdcAcmPort(TPortTestbed& testbed, int number, const QString& controller);

// ttySn of a main-board LPSS UART: a dw-apb-uart platform device below the
// PCI function, then the serial core's port devices.
QString AddLpssPort(TPortTestbed& testbed, int number, const QString& function);

} // namespace MachinePorts
