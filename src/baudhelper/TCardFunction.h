#pragma once

#include <sys/types.h>

#include <string>

// The PCI function that a tty belongs to as a port of a PCI serial card, as
// udev and sysfs describe it. A tty is such a port only when it is a port of
// the kernel's serial core (it has the core's uartclk attribute) and its
// device is a PCI function itself: directly, or through the serial core's
// own port devices (subsystem "serial-base", from Linux 6.3). A tty below a
// USB device, or whose device is a platform, ACPI or PNP device, is none,
// whatever lies above that device.
class TCardFunction {
public:
    // Throws a refusal (THelperError) naming device when the character
    // device deviceNumber is not such a port, or is one without a UART; a
    // failure when udev cannot be asked.
    static TCardFunction OfPort(dev_t deviceNumber, const std::string& device);

    // "0000:03:00.0"
    const std::string& Slot() const { return m_slot; }
    // The function's IDs as sysfs writes them ("0x5a17").
    const std::string& Vendor() const { return m_vendor; }
    const std::string& Device() const { return m_device; }
    // Whether "vendor:device" (lower case, without 0x) is in ids, a list
    // separated by commas; an empty list holds every function.
    bool IsAmong(const std::string& ids) const;

private:
    std::string m_slot;
    std::string m_vendor;
    std::string m_device;
};
