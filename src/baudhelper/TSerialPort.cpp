#include "TSerialPort.h"

#include "THelperError.h"

#include <libudev.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <regex>

namespace {

struct TUdevUnref {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};
using TUdev = std::unique_ptr<udev, TUdevUnref>;
using TUdevDevice = std::unique_ptr<udev_device, TUdevUnref>;

// The slot goes into a udev rule between quotes, so it must be the kernel's
// plain PCI address and nothing else.
bool IsPciAddress(const std::string& name) {
    static const std::regex address("[0-9a-f]{4,8}:[0-9a-f]{2}:[0-9a-f]{2}\\.[0-7]");
    return std::regex_match(name, address);
}

} // namespace

TSerialPort::TSerialPort(const std::string& device) : m_device(device) {
    struct stat link = {};
    if (lstat(device.c_str(), &link) != 0)
        throw THelperError::Failed(device, errno);
    if (S_ISLNK(link.st_mode))
        throw THelperError::Refused(device + " is a symbolic link; name the device file itself");
    if (!S_ISCHR(link.st_mode))
        throw THelperError::Refused(device + " is not a character device");
    // A file that is not such a port is refused before it is opened, since
    // opening a device can act on it.
    CheckIsPciTty(link.st_rdev);
    m_fd.Reset(open(device.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (m_fd.Get() < 0)
        throw THelperError::Failed(device, errno);
    // The file opened must be the one lstat described: an inode keeps its
    // type and device number for its whole life, so the same inode on the
    // same file system means that the checks above hold for the descriptor.
    struct stat opened = {};
    if (fstat(m_fd.Get(), &opened) != 0)
        throw THelperError::Failed(device, errno);
    if (opened.st_dev != link.st_dev || opened.st_ino != link.st_ino)
        throw THelperError::Failed(device, ESTALE);
    m_original = Settings();
}

void TSerialPort::CheckIsPciTty(dev_t deviceNumber) {
    const TUdev context(udev_new());
    if (!context)
        throw THelperError::Failed("udev", errno != 0 ? errno : ENOMEM);
    const TUdevDevice port(udev_device_new_from_devnum(context.get(), 'c', deviceNumber));
    const char* subsystem = port ? udev_device_get_subsystem(port.get()) : nullptr;
    if (subsystem == nullptr || std::string(subsystem) != "tty")
        throw THelperError::Refused(m_device + " is not a tty device");
    // The parent belongs to the port and goes with it.
    udev_device* card = udev_device_get_parent_with_subsystem_devtype(port.get(), "pci", nullptr);
    const char* slot = card ? udev_device_get_sysname(card) : nullptr;
    if (slot == nullptr || !IsPciAddress(slot))
        throw THelperError::Refused(m_device + " is not a port of a PCI device");
    m_slot = slot;
}

struct serial_struct TSerialPort::Settings() const {
    struct serial_struct settings = {};
    if (ioctl(m_fd.Get(), TIOCGSERIAL, &settings) != 0)
        throw THelperError::Failed(m_device + ": reading the serial settings", errno);
    return settings;
}

void TSerialPort::Apply(const struct serial_struct& settings) {
    struct serial_struct copy = settings;
    if (ioctl(m_fd.Get(), TIOCSSERIAL, &copy) != 0)
        throw THelperError::Failed(m_device + ": setting the baud base", errno);
}

void TSerialPort::SetBaudBase(int baudBase) {
    struct serial_struct settings = Settings();
    settings.baud_base = baudBase;
    Apply(settings);
    const int kept = Settings().baud_base;
    if (kept != baudBase)
        throw THelperError(THelperError::TKind::Failed, m_device + ": the kernel kept the baud base at " +
                                                            std::to_string(kept) + " instead of " +
                                                            std::to_string(baudBase));
}

void TSerialPort::Restore() {
    Apply(m_original);
}
