#pragma once

#include "TFileDescriptor.h"

#include <linux/serial.h>

#include <string>

// A serial port of a PCI card, opened for changing its baud base. Opening
// checks what the device file is: a character device that is not a symbolic
// link, whose device in udev is a tty with a PCI device among its parents.
// The checks and the changes go to the one file that was opened.
class TSerialPort {
public:
    // Throws THelperError: refused when the file is not such a port, failed
    // when the system cannot open or look it up.
    explicit TSerialPort(const std::string& device);
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // The PCI slot of the card, as the kernel names it ("0000:03:00.0").
    const std::string& Slot() const { return m_slot; }

    // Sets the baud base, changing nothing else of the port's settings, and
    // checks that the kernel took it. Throws a failure naming the kernel's reason.
    void SetBaudBase(int baudBase);
    // Puts back the settings the port had when it was opened.
    void Restore();

private:
    struct serial_struct Settings() const;
    void Apply(const struct serial_struct& settings);
    void CheckIsPciTty(dev_t deviceNumber);

    std::string m_device;
    TFileDescriptor m_fd;
    std::string m_slot;
    struct serial_struct m_original = {};
};
