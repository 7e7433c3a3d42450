#pragma once

#include "TCardFunction.h"
#include "TFileDescriptor.h"

#include <linux/serial.h>

#include <optional>
#include <string>

// A serial port of the card, opened for changing its baud base. Opening
// checks what the device file is: a character device that is not a symbolic
// link, whose device in udev is a port of a PCI serial card (TCardFunction)
// on the card's slot and, when the build names the card's IDs, of those IDs.
// A file that is none of these is refused before it is opened, since opening
// a device can act on it. The checks and the changes go to the one file that
// was opened.
class TSerialPort {
public:
    // Throws THelperError: refused when the file is not such a port, failed
    // when the system cannot open or look it up. cardIds: "vendor:device"
    // pairs separated by commas, empty for any.
    TSerialPort(const std::string& device, const std::string& slot, const std::string& cardIds);
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    const TCardFunction& Card() const { return *m_card; }

    // Sets the baud base, changing nothing else of the port's settings, and
    // checks that the kernel took it. Throws a failure naming the kernel's reason.
    void SetBaudBase(int baudBase);
    // Puts back the settings the port had when it was opened.
    void Restore();

private:
    struct serial_struct Settings() const;
    void Apply(const struct serial_struct& settings);
    void CheckIsCardPort(dev_t deviceNumber, const std::string& slot, const std::string& cardIds);

    std::string m_device;
    TFileDescriptor m_fd;
    std::optional<TCardFunction> m_card;
    struct serial_struct m_original = {};
};
