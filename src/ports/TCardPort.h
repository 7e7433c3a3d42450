#pragma once

#include <QString>

// One serial port that Linux's serial driver registered for a PCI device, as
// udev and sysfs describe it.
struct TCardPort {
    QString Name;     // the kernel's name, e.g. ttyS4
    QString Device;   // its device file, e.g. /dev/ttyS4
    QString Slot;     // the PCI device's address, e.g. 0000:03:00.0
    QString VendorId; // four hexadecimal digits in lower case, e.g. 5a17
    QString DeviceId;
    QString Driver;     // the PCI device's kernel driver; empty when none is bound
    int UartType = 0;   // the kernel's PORT_* number
    int BaudBase = 0;   // uartclk / 16: what Linux takes the UART clock to give
    QString VendorName; // the PCI device's vendor and model as udev's hardware
    QString ModelName;  // database names them; empty where it does not

    // Whether the driver found a UART at the port: a port without one can be
    // neither used nor set.
    bool HasUart() const { return UartType != 0; }
};
