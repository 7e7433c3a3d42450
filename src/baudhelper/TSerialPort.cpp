/*
 * Opens one serial port's device file once it is known to belong to the right card, and changes
 * its baud base through ioctl. The constructor looks the file up, checks it, opens it and compares
 * the two, then keeps the settings it found for Restore. SetBaudBase and Restore both write
 * through Apply, and SetBaudBase reads the settings again to see what the kernel kept.
 */
#include "TSerialPort.h"

#include "THelperError.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

TSerialPort::TSerialPort(const std::string& device, const std::string& slot, const std::string& cardIds)
    : m_device(device) {
    // lstat describes a link itself, where stat would follow it and S_ISLNK could not be true.
    struct stat link = {};
    if (lstat(device.c_str(), &link) != 0)
        throw THelperError::Failed(device, errno);
    if (S_ISLNK(link.st_mode))
        throw THelperError::Refused(device + " is a symbolic link; name the device file itself");
    if (!S_ISCHR(link.st_mode))
        throw THelperError::Refused(device + " is not a character device");
    CheckIsCardPort(link.st_rdev, slot, cardIds);
    // O_NOFOLLOW fails if a link took the file's place after lstat. O_NONBLOCK keeps open from
    // waiting for a carrier, and O_NOCTTY keeps the port from becoming the controlling terminal.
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

void TSerialPort::CheckIsCardPort(dev_t deviceNumber, const std::string& slot, const std::string& cardIds) {
    const TCardFunction card = TCardFunction::OfPort(deviceNumber, m_device);
    if (card.Slot() != slot)
        throw THelperError::Refused(m_device + " is a port of " + card.Slot() + ", not of the card at " +
                                    slot);
    if (!card.IsAmong(cardIds))
        throw THelperError::Refused(m_device + " is a port of a PCI device with the IDs " +
                                    card.Vendor().substr(2) + ":" + card.Device().substr(2) +
                                    ", not of the card");
    m_card = card;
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
    // TIOCSSERIAL takes the whole structure, so the change starts from the current settings to
    // hand the other fields back as they were.
    struct serial_struct settings = Settings();
    settings.baud_base = baudBase;
    Apply(settings);
    // A successful ioctl does not prove that the driver took this value, so it is read back.
    const int kept = Settings().baud_base;
    if (kept != baudBase)
        throw THelperError(THelperError::TKind::Failed, m_device + ": the kernel kept the baud base at " +
                                                            std::to_string(kept) + " instead of " +
                                                            std::to_string(baudBase));
}

void TSerialPort::Restore() {
    // Writes the whole structure, so other settings changed since opening go back too.
    Apply(m_original);
}
