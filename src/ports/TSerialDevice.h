#pragma once

#include "ports/TCardPort.h"

#include <QString>

#include <vector>

// A PCI function that Linux's serial core registered ports for: the card,
// or one that a user may take for it.
struct TSerialDevice {
    QString Slot;     // e.g. 0000:03:00.0
    QString VendorId; // four hexadecimal digits in lower case
    QString DeviceId;
    QString Driver;     // empty when none is bound
    QString VendorName; // as udev's hardware database names them; empty when it does not
    QString ModelName;
    std::vector<TCardPort> Ports; // in the order of the kernel's line numbers

    // "5a17:0c42"
    QString Ids() const { return VendorId + u':' + DeviceId; }
    // The vendor and model names, or "unknown device" where the database
    // names neither.
    QString Name() const;
    // "0000:03:00.0, 5a17:0c42: Vendor Model (serial, 2 ports)"
    QString Description() const;
};
