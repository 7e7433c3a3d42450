// GLib's headers name struct members "signals", which Qt's headers define
// as a keyword: they come first.
#include <umockdev.h>

#include "PortTestbed.h"

#include <QByteArray>
#include <QFile>

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr const char* PreloadLibrary = "libumockdev-preload.so.0";

gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer testbed) {
    return static_cast<TPortTestbed*>(testbed)->HandleIoctl(client) ? TRUE : FALSE;
}

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

QString TakeString(gchar* text) {
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// What TIOCGSERIAL answers for the port: the settings of a 16550A on an
// I/O port, with the baud base the port holds.
serial_struct Reported(const TPortTestbed::TPortState& port) {
    serial_struct settings{};
    settings.type = PORT_16550A;
    settings.line = port.Line;
    settings.port = 0xe000 + 8 * port.Line;
    settings.irq = 17;
    settings.flags = ASYNC_SKIP_TEST;
    settings.xmit_fifo_size = 16;
    settings.baud_base = port.BaudBase;
    settings.close_delay = 50;
    settings.closing_wait = 3000;
    return settings;
}

// Whether a request sets nothing but the baud base of what the port reported.
bool SameButBaudBase(const serial_struct& request, const serial_struct& reported) {
    return request.type == reported.type && request.line == reported.line && request.port == reported.port &&
           request.irq == reported.irq && request.flags == reported.flags &&
           request.xmit_fifo_size == reported.xmit_fifo_size &&
           request.custom_divisor == reported.custom_divisor && request.close_delay == reported.close_delay &&
           request.io_type == reported.io_type && request.hub6 == reported.hub6 &&
           request.closing_wait == reported.closing_wait && request.closing_wait2 == reported.closing_wait2 &&
           request.iomem_base == reported.iomem_base && request.iomem_reg_shift == reported.iomem_reg_shift &&
           request.port_high == reported.port_high && request.iomap_base == reported.iomap_base;
}

} // namespace

TPortTestbed::TPortTestbed() {
    if (!qgetenv("LD_PRELOAD").contains("libumockdev-preload"))
        throw std::runtime_error("the port testbed needs umockdev's preload library; "
                                 "call TPortTestbed::RunPreloaded(argv) first in main()");
    m_testbed = umockdev_testbed_new();
    m_handler = umockdev_ioctl_base_new();
    g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(OnIoctl), this);
}

TPortTestbed::~TPortTestbed() {
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [node, state] : m_ports)
            umockdev_testbed_detach_ioctl(m_testbed, Utf8(node).constData(), nullptr);
        m_ports.clear();
    }
    g_object_unref(m_handler);
    g_object_unref(m_testbed);
}

void TPortTestbed::RunPreloaded(char** argv) {
    const QByteArray preload = qgetenv("LD_PRELOAD");
    if (preload.contains("libumockdev-preload"))
        return;
    qputenv("LD_PRELOAD", preload.isEmpty() ? QByteArray(PreloadLibrary) : PreloadLibrary + (' ' + preload));
    // The preload library comes before the sanitizers' runtime, which would
    // otherwise refuse to start.
    QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
    asanOptions += asanOptions.isEmpty() ? "verify_asan_link_order=0" : ":verify_asan_link_order=0";
    qputenv("ASAN_OPTIONS", asanOptions);
    execv("/proc/self/exe", argv);
    throw std::runtime_error("cannot start the test again under umockdev's preload library");
}

void TPortTestbed::AddStandardCard() {
    const QString card = AddPciController(CardSlot, CardVendor, CardDevice, CardDriver);
    AddPort(4, card);
    AddPort(5, card);
    AddPlatformPort();
}

QString TPortTestbed::AddPciController(const QString& slot, const QString& vendor, const QString& device,
                                       const QString& driver) {
    const QByteArray pciId = Utf8(vendor.mid(2).toUpper() + u':' + device.mid(2).toUpper());
    gchar* path = umockdev_testbed_add_device(
        m_testbed, "pci", Utf8(slot).constData(), nullptr, "vendor", Utf8(vendor).constData(), "device",
        Utf8(device).constData(), "class", "0x070002", nullptr, "PCI_ID", pciId.constData(), "PCI_SLOT_NAME",
        Utf8(slot).constData(), "DRIVER", Utf8(driver).constData(), nullptr);
    if (!path)
        throw std::runtime_error("umockdev could not add the PCI controller");
    const QString sysPath = TakeString(path);
    umockdev_testbed_set_attribute_link(m_testbed, Utf8(sysPath).constData(), "driver",
                                        Utf8("../../../bus/pci/drivers/" + driver).constData());
    return sysPath;
}

QString TPortTestbed::AddPort(int number, const QString& parent, int uartclk, int uartType) {
    const QString name = QStringLiteral("ttyS%1").arg(number);
    const QString node = Node(number);
    // The 8250 driver's numbers: major 4, minors from 64. umockdev makes a
    // device node only for a device described in its text format, and for a
    // tty with no contents a symbolic link to a pseudo terminal, which a
    // program that opens with O_NOFOLLOW (as the helper does) cannot open:
    // one byte of contents makes it a plain file that reads as a character
    // device, its ioctls answered by the handler.
    const int minor = 64 + number;
    const QString sysPath =
        (parent.isEmpty() ? QStringLiteral("/sys/devices/virtual/tty") : parent) + u'/' + name;
    const QString description = QStringLiteral("P: %1\nN: %2=00\nE: DEVNAME=%3\nE: MAJOR=4\nE: MINOR=%4\n"
                                               "E: SUBSYSTEM=tty\nA: dev=4:%4\nA: uartclk=%5\nA: type=%6\n"
                                               "A: line=%7\n")
                                    .arg(sysPath.mid(4), name, node)
                                    .arg(minor)
                                    .arg(uartclk)
                                    .arg(uartType)
                                    .arg(number);
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(m_testbed, Utf8(description).constData(), &error) ||
        !umockdev_testbed_attach_ioctl(m_testbed, Utf8(node).constData(), m_handler, &error)) {
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("umockdev could not add the port " + name.toStdString() + ": " + message);
    }
    std::lock_guard lock(m_mutex);
    m_ports[node] = {sysPath, uartclk / 16, number, 0, 0};
    return sysPath;
}

QString TPortTestbed::AddPlatformPort() {
    gchar* platform = umockdev_testbed_add_device(m_testbed, "platform", "serial8250", nullptr, nullptr,
                                                  "DRIVER", "serial8250", nullptr);
    if (!platform)
        throw std::runtime_error("umockdev could not add the platform device");
    return AddPort(0, TakeString(platform));
}

void TPortTestbed::RemovePort(int number) {
    const QString node = Node(number);
    std::lock_guard lock(m_mutex);
    const auto port = m_ports.find(node);
    if (port == m_ports.end())
        throw std::runtime_error("no such port in the testbed: " + node.toStdString());
    umockdev_testbed_detach_ioctl(m_testbed, Utf8(node).constData(), nullptr);
    umockdev_testbed_remove_device(m_testbed, Utf8(port->second.SysPath).constData());
    m_ports.erase(port);
}

int TPortTestbed::BaudBase(int number) const {
    std::lock_guard lock(m_mutex);
    const auto port = m_ports.find(Node(number));
    return port == m_ports.end() ? -1 : port->second.BaudBase;
}

int TPortTestbed::SetRequests(int number) const {
    std::lock_guard lock(m_mutex);
    const auto port = m_ports.find(Node(number));
    return port == m_ports.end() ? -1 : port->second.SetRequests;
}

int TPortTestbed::SetsChangingMore(int number) const {
    std::lock_guard lock(m_mutex);
    const auto port = m_ports.find(Node(number));
    return port == m_ports.end() ? -1 : port->second.SetsChangingMore;
}

void TPortTestbed::RefuseSet(int number, int error) {
    std::lock_guard lock(m_mutex);
    m_ports.at(Node(number)).RefuseError = error;
}

QProcessEnvironment TPortTestbed::Environment() {
    return QProcessEnvironment::systemEnvironment();
}

QString TPortTestbed::RootDir() const {
    return TakeString(umockdev_testbed_get_root_dir(m_testbed));
}

QString TPortTestbed::Node(int number) {
    return QStringLiteral("/dev/ttyS%1").arg(number);
}

// Runs on umockdev's worker thread, once per ioctl a client makes on one of
// the nodes.
bool TPortTestbed::HandleIoctl(void* clientPointer) {
    auto* client = static_cast<UMockdevIoctlClient*>(clientPointer);
    const gulong request = umockdev_ioctl_client_get_request(client);
    const QString node = QString::fromUtf8(umockdev_ioctl_client_get_devnode(client));
    std::lock_guard lock(m_mutex);
    const auto found = m_ports.find(node);
    if (found == m_ports.end()) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return true;
    }
    TPortState& port = found->second;
    if (request != TIOCGSERIAL && request != TIOCSSERIAL) {
        // Enough of a terminal for isatty() and tcgetattr(); the settings
        // themselves are of no interest here.
        const bool terminal =
            request == TCGETS || request == TCSETS || request == TCSETSW || request == TCSETSF;
        umockdev_ioctl_client_complete(client, terminal ? 0 : -1, terminal ? 0 : ENOTTY);
        return true;
    }
    GError* error = nullptr;
    UMockdevIoctlData* data =
        umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, sizeof(serial_struct), &error);
    if (!data) {
        g_clear_error(&error);
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return true;
    }
    auto* settings = reinterpret_cast<serial_struct*>(data->data);
    if (request == TIOCGSERIAL) {
        *settings = Reported(port);
        umockdev_ioctl_client_complete(client, 0, 0);
    } else if (port.RefuseError != 0) {
        umockdev_ioctl_client_complete(client, -1, port.RefuseError);
    } else {
        ++port.SetRequests;
        if (!SameButBaudBase(*settings, Reported(port)))
            ++port.SetsChangingMore;
        port.BaudBase = settings->baud_base;
        // The serial core keeps the clock, not the baud base: uartclk reads 16 times it.
        QFile uartclk(RootDir() + port.SysPath + QStringLiteral("/uartclk"));
        if (uartclk.open(QIODevice::WriteOnly | QIODevice::Truncate))
            uartclk.write(QByteArray::number(port.BaudBase * 16) + '\n');
        umockdev_ioctl_client_complete(client, 0, 0);
    }
    g_object_unref(data);
    return true;
}
