/*
 * Finds the PCI function behind a tty by looking the device number up in udev and climbing its
 * parents. OfPort hands out a result only after both IDs have passed IsPciId. IsAmong relies on
 * that when it cuts the "0x" off them.
 */
#include "TCardFunction.h"

#include "THelperError.h"

#include <libudev.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

struct TUdevUnref {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};
using TUdev = std::unique_ptr<udev, TUdevUnref>;
using TUdevDevice = std::unique_ptr<udev_device, TUdevUnref>;

// udev may name no subsystem; the null test keeps strcmp from reading through a null pointer.
bool IsOfSubsystem(udev_device* device, const char* subsystem) {
    const char* own = udev_device_get_subsystem(device);
    return own != nullptr && std::strcmp(own, subsystem) == 0;
}

// A missing attribute becomes the empty string, which IsPciId turns down and which differs from
// "0".
std::string Attribute(udev_device* device, const char* name) {
    const char* value = udev_device_get_sysattr_value(device, name);
    return value != nullptr ? value : "";
}

// A PCI ID as sysfs writes it; it goes into a udev rule between quotes.
bool IsPciId(const std::string& id) {
    // "0x5a17" passes: six characters, the prefix, four lower-case digits. "0x5A17" does not.
    return id.size() == 6 && id.compare(0, 2, "0x") == 0 &&
           id.find_first_not_of("0123456789abcdef", 2) == std::string::npos;
}

} // namespace

TCardFunction TCardFunction::OfPort(dev_t deviceNumber, const std::string& device) {
    const TUdev context(udev_new());
    if (!context)
        throw THelperError::Failed("udev", errno != 0 ? errno : ENOMEM);
    const TUdevDevice port(udev_device_new_from_devnum(context.get(), 'c', deviceNumber));
    if (!port || !IsOfSubsystem(port.get(), "tty"))
        throw THelperError::Refused(device + " is not a tty device");
    const std::string notACardPort = device + " is not a port of a PCI serial card";
    if (udev_device_get_sysattr_value(port.get(), "uartclk") == nullptr)
        throw THelperError::Refused(notACardPort);
    // Parents belong to the port and go with it.
    udev_device* parent = udev_device_get_parent(port.get());
    // The first ancestor outside "serial-base" decides. A USB adapter therefore stops at its USB
    // parent, although a PCI controller may lie further up.
    while (parent != nullptr && IsOfSubsystem(parent, "serial-base"))
        parent = udev_device_get_parent(parent);
    if (parent == nullptr || !IsOfSubsystem(parent, "pci"))
        throw THelperError::Refused(notACardPort);
    // The kernel's PORT_UNKNOWN: the port has no UART to clock.
    if (Attribute(port.get(), "type") == "0")
        throw THelperError::Refused(device + " has no UART");
    TCardFunction function;
    const char* slot = udev_device_get_sysname(parent);
    function.m_slot = slot != nullptr ? slot : "";
    function.m_vendor = Attribute(parent, "vendor");
    function.m_device = Attribute(parent, "device");
    if (!IsPciId(function.m_vendor) || !IsPciId(function.m_device))
        throw THelperError::Refused(notACardPort);
    return function;
}

bool TCardFunction::IsAmong(const std::string& ids) const {
    if (ids.empty())
        return true;
    // "0x5a17" and "0x0001" give "5a17:0001". List entries are compared whole, so a blank after a
    // comma would prevent a match.
    const std::string own = m_vendor.substr(2) + ':' + m_device.substr(2);
    std::istringstream list(ids);
    std::string id;
    while (std::getline(list, id, ','))
        if (id == own)
            return true;
    return false;
}
