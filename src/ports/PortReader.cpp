#include "ports/PortReader.h"

#include "config/SettingsConfig.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <libudev.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace PortReader {

namespace {

struct TUdevUnref {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumerate) const { udev_enumerate_unref(enumerate); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};
using TUdev = std::unique_ptr<udev, TUdevUnref>;
using TUdevEnumerate = std::unique_ptr<udev_enumerate, TUdevUnref>;
using TUdevDevice = std::unique_ptr<udev_device, TUdevUnref>;

QString Text(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// "0x5A17" as sysfs writes it, "5a17" as the build setting may: "5a17".
QString PlainHex(const QString& id) {
    QString plain = id.trimmed().toLower();
    if (plain.startsWith(QLatin1String("0x")))
        plain.remove(0, 2);
    return plain;
}

int Number(const char* text) {
    bool ok = false;
    const int number = Text(text).trimmed().toInt(&ok);
    return ok ? number : 0;
}

bool Is(udev_device* device, const char* subsystem) {
    const char* own = udev_device_get_subsystem(device);
    return own && std::strcmp(own, subsystem) == 0;
}

// The PCI function whose serial-core port tty is: its device itself, or,
// from Linux 6.3 on, the device above the serial core's controller and port
// devices between them. Nothing for a tty of another kind (a USB adapter's,
// a modem's, a console's) or whose device is no PCI function (a platform,
// ACPI or PNP device, also where a PCI function lies further up, as with a
// chipset's UART below its PCI function).
udev_device* PciFunctionOf(udev_device* tty) {
    // The serial core gives each of its ports these attributes, and no other
    // tty has them.
    if (!udev_device_get_sysattr_value(tty, "uartclk") || !udev_device_get_sysattr_value(tty, "type"))
        return nullptr;
    udev_device* device = udev_device_get_parent(tty);
    while (device && Is(device, "serial-base"))
        device = udev_device_get_parent(device);
    return device && Is(device, "pci") ? device : nullptr;
}

TCardPort PortOf(udev_device* tty, udev_device* pci) {
    TCardPort port;
    port.Name = Text(udev_device_get_sysname(tty));
    port.Device = Text(udev_device_get_devnode(tty));
    if (port.Device.isEmpty())
        port.Device = QStringLiteral("/dev/") + port.Name;
    port.Slot = Text(udev_device_get_sysname(pci));
    port.VendorId = PlainHex(Text(udev_device_get_sysattr_value(pci, "vendor")));
    port.DeviceId = PlainHex(Text(udev_device_get_sysattr_value(pci, "device")));
    port.Driver = Text(udev_device_get_driver(pci));
    port.VendorName = Text(udev_device_get_property_value(pci, "ID_VENDOR_FROM_DATABASE"));
    port.ModelName = Text(udev_device_get_property_value(pci, "ID_MODEL_FROM_DATABASE"));
    port.UartType = Number(udev_device_get_sysattr_value(tty, "type"));
    port.BaudBase = Number(udev_device_get_sysattr_value(tty, "uartclk")) / 16;
    return port;
}

// ttyS4 before ttyS10: by the name without its number, then by the number.
std::pair<QString, qlonglong> KernelOrder(const QString& name) {
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit())
        --digits;
    return {name.left(digits), name.mid(digits).toLongLong()};
}

} // namespace

QStringList ParseIds(const QString& setting) {
    static const QRegularExpression pair(QStringLiteral("^(0x)?[0-9a-f]{1,4}:(0x)?[0-9a-f]{1,4}$"));
    QStringList ids;
    for (const QString& entry :
         setting.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts)) {
        const QString id = entry.trimmed().toLower();
        if (!pair.match(id).hasMatch())
            continue;
        const qsizetype colon = id.indexOf(u':');
        const QString vendor = PlainHex(id.left(colon)).rightJustified(4, u'0');
        const QString device = PlainHex(id.mid(colon + 1)).rightJustified(4, u'0');
        ids << vendor + u':' + device;
    }
    return ids;
}

QStringList CardIds() {
    return ParseIds(QString::fromUtf8(SettingsConfig::CardPciIds));
}

bool Listed(const QString& vendorId, const QString& deviceId, const QStringList& ids) {
    if (ids.isEmpty())
        return true;
    const QString id =
        PlainHex(vendorId).rightJustified(4, u'0') + u':' + PlainHex(deviceId).rightJustified(4, u'0');
    return ids.contains(id);
}

std::vector<TCardPort> Read(const QStringList& ids) {
    std::vector<TCardPort> ports;
    const TUdev context(udev_new());
    if (!context)
        return ports;
    const TUdevEnumerate enumerate(udev_enumerate_new(context.get()));
    udev_enumerate_add_match_subsystem(enumerate.get(), "tty");
    udev_enumerate_scan_devices(enumerate.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        const TUdevDevice tty(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!tty)
            continue;
        // The parent belongs to the tty and goes with it.
        udev_device* pci = PciFunctionOf(tty.get());
        if (!pci)
            continue;
        TCardPort port = PortOf(tty.get(), pci);
        if (Listed(port.VendorId, port.DeviceId, ids))
            ports.push_back(port);
    }
    std::sort(ports.begin(), ports.end(), [](const TCardPort& a, const TCardPort& b) {
        return KernelOrder(a.Name) < KernelOrder(b.Name);
    });
    return ports;
}

std::vector<TSerialDevice> Devices(const QStringList& ids) {
    std::vector<TSerialDevice> devices;
    for (const TCardPort& port : Read(ids)) {
        auto device = std::find_if(devices.begin(), devices.end(),
                                   [&port](const TSerialDevice& known) { return known.Slot == port.Slot; });
        if (device == devices.end())
            device = devices.insert(
                devices.end(),
                {port.Slot, port.VendorId, port.DeviceId, port.Driver, port.VendorName, port.ModelName, {}});
        device->Ports.push_back(port);
    }
    return devices;
}

QString UartName(int uartType) {
    // The serial core's PORT_* numbers of the 8250 family, which PCI serial
    // cards use.
    static const char* const names[] = {
        "no UART found",
        "8250",
        "16450",
        "16550",
        "16550A",
        "Cirrus",
        "16650",
        "16650V2",
        "16750",
        "Startech",
        "16C950",
        "16654",
        "16850",
        "RSA",
        "NS16550A",
        "XScale",
        "RM9000",
        "Octeon",
        "AR7",
        "U6_16550A",
        "Tegra",
        "XR17D15x",
        "LPC3220",
        "8250_CIR",
        "XR17V35x",
        "BRCM_TruManage",
        "ALTR_16550_F32",
        "ALTR_16550_F64",
        "ALTR_16550_F128",
        "RT2880",
        "16550A_FSL64",
    };
    if (uartType >= 0 && uartType < int(std::size(names)))
        return QString::fromLatin1(names[uartType]);
    return QStringLiteral("type %1").arg(uartType);
}

} // namespace PortReader
