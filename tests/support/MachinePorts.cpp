/*
 * Builds sysfs device trees below a port testbed's root, so that a serial port can be found behind
 * different kinds of hardware. AddDevice makes one folder with its uevent file and links, and the
 * other functions chain it from parent to child before TPortTestbed::AddPort puts the tty at the
 * end. Paths are passed around without the root, so each result can serve as the next parent. A
 * step that fails here throws std::runtime_error and leaves what was made before it.
 */
#include "MachinePorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

// A write that falls short counts as a failure too. An existing file is replaced.
void WriteFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Fails if the link is already there, so adding the same device twice throws.
void Link(const QString& target, const QString& link) {
    if (!QFile::link(target, link))
        throw std::runtime_error("cannot link " + link.toStdString());
}

// The bus of the USB controller at the PCI function controller, made at its
// first use.
QString UsbBus(const TPortTestbed& testbed, const QString& controller) {
    const QString bus = controller + QStringLiteral("/usb1");
    // Ports on the same controller share this bus; making it again would fail at its links.
    if (!QFileInfo::exists(testbed.RootDir() + bus))
        MachinePorts::AddDevice(testbed, controller, QStringLiteral("usb1"), QStringLiteral("usb"),
                                QStringLiteral("usb"));
    return bus;
}

} // namespace

namespace MachinePorts {

QString AddDevice(const TPortTestbed& testbed, const QString& parent, const QString& name,
                  const QString& subsystem, const QString& driver) {
    // Returned without the testbed's root, which is put in front only to reach the real folder.
    const QString sysPath = parent + u'/' + name;
    const QString folder = testbed.RootDir() + sysPath;
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make " + folder.toStdString());
    // udev takes a folder of /sys/devices for a device only when it has a
    // uevent file; the subsystem and the driver are the names of the links'
    // targets.
    WriteFile(folder + QStringLiteral("/uevent"),
              driver.isEmpty() ? QByteArray() : "DRIVER=" + driver.toUtf8() + '\n');
    Link(QStringLiteral("/sys/bus/") + subsystem, folder + QStringLiteral("/subsystem"));
    if (!driver.isEmpty())
        Link(QStringLiteral("/sys/bus/") + subsystem + QStringLiteral("/drivers/") + driver,
             folder + QStringLiteral("/driver"));
    return sysPath;
}

QString AddPciFunction(const TPortTestbed& testbed, const QString& parent, const QString& slot,
                       const QString& vendor, const QString& device, const QString& driver) {
    // The IDs are written as given, each with a line end, so the caller chooses their form.
    const QString function = AddDevice(testbed, parent, slot, QStringLiteral("pci"), driver);
    WriteFile(testbed.RootDir() + function + QStringLiteral("/vendor"), vendor.toUtf8() + '\n');
    WriteFile(testbed.RootDir() + function + QStringLiteral("/device"), device.toUtf8() + '\n');
    return function;
}

QString AddPortThroughSerialBase(TPortTestbed& testbed, int number, const QString& function, int uartType) {
    // The two layers are named after the last part of the path: below 0000:03:00.0 come
    // 0000:03:00.0:0 and, inside it, 0000:03:00.0:0.0.
    const QString deviceName = function.section(u'/', -1);
    const QString controller = AddDevice(testbed, function, deviceName + QStringLiteral(":0"),
                                         QStringLiteral("serial-base"), QStringLiteral("ctrl"));
    const QString port = AddDevice(testbed, controller, deviceName + QStringLiteral(":0.0"),
                                   QStringLiteral("serial-base"), QStringLiteral("port"));
    return testbed.AddPort(number, port + QStringLiteral("/tty"), 1843200, uartType);
}

QString AddUsbSerialPort(TPortTestbed& testbed, int number, const QString& controller) {
    // The names are fixed, so a controller takes one such adapter; a second call for it throws.
    const QString adapter = AddDevice(testbed, UsbBus(testbed, controller), QStringLiteral("1-2"),
                                      QStringLiteral("usb"), QStringLiteral("usb"));
    const QString interface = AddDevice(testbed, adapter, QStringLiteral("1-2:1.0"), QStringLiteral("usb"),
                                        QStringLiteral("ftdi_sio"));
    const QString serial = AddDevice(testbed, interface, QStringLiteral("ttyUSB0"),
                                     QStringLiteral("usb-serial"), QStringLiteral("ftdi_sio"));
    return testbed.AddPort(number, serial + QStringLiteral("/tty"));
}

QString AddCdcAcmPort(TPortTestbed& testbed, int number, const QString& controller) {
    const QString modem = AddDevice(testbed, UsbBus(testbed, controller), QStringLiteral("1-3"),
                                    QStringLiteral("usb"), QStringLiteral("usb"));
    // Here the tty sits directly below the USB interface, without the usb-serial device that
    // AddUsbSerialPort puts between.
    const QString interface = AddDevice(testbed, modem, QStringLiteral("1-3:1.0"), QStringLiteral("usb"),
                                        QStringLiteral("cdc_acm"));
    return testbed.AddPort(number, interface + QStringLiteral("/tty"));
}

QString AddLpssPort(TPortTestbed& testbed, int number, const QString& function) {
    // The platform device takes the place of the PCI function as the parent, so the layers below
    // it are called dw-apb-uart.0:0 and dw-apb-uart.0:0.0.
    const QString uart = AddDevice(testbed, function, QStringLiteral("dw-apb-uart.0"),
                                   QStringLiteral("platform"), QStringLiteral("dw-apb-uart"));
    return AddPortThroughSerialBase(testbed, number, uart);
}

} // namespace MachinePorts
