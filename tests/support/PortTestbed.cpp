// GLib's headers name struct members "signals", which Qt's headers define
// as a keyword: they come first.
#include <umockdev.h>

#include "PortTestbed.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace {

// Named without a folder, so the dynamic loader finds it on its search path; the checks of
// LD_PRELOAD look for the name without its version suffix.
constexpr const char* PreloadLibrary = "libumockdev-preload.so.0";

// GObject signals call plain functions, so the testbed comes along as the user data given to
// g_signal_connect. TRUE tells umockdev that the request has been dealt with.
gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer testbed) {
    return static_cast<TPortTestbed*>(testbed)->HandleIoctl(client) ? TRUE : FALSE;
}

// The umockdev calls take constData() of the returned temporary, which lives until the end of the
// full expression and so through the call.
QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

// Takes ownership of a string that GLib allocated: it is copied, then freed, and the caller must
// not use it afterwards.
QString TakeString(gchar* text) {
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// What TIOCGSERIAL answers for the port: the settings of a 16550A on an
// I/O port, with the baud base the port holds; a USB port has neither I/O
// port nor interrupt.
serial_struct Reported(const TPortTestbed::TPortState& port) {
    serial_struct settings{};
    // The braces above set the fields to 0, so what is not assigned here, such as type, port and
    // irq, reads as 0 for a USB port.
    if (port.Kind != TPortTestbed::TDriverKind::Serial8250) {
        settings.line = port.Line;
        settings.baud_base = port.BaudBase;
        settings.close_delay = 50;
        settings.closing_wait = 3000;
        return settings;
    }
    settings.type = PORT_16550A;
    settings.line = port.Line;
    // Steps of eight keep the address ranges of neighbouring lines apart: ttyS4 gets 0xe020 and
    // ttyS5 gets 0xe028.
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
    // Compared field by field, as memcmp would also see the baud base and the padding bytes. A
    // program passes when it sends back the structure TIOCGSERIAL gave it with only baud_base
    // altered.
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
    // Checked before anything is allocated: without the library the process would look at the
    // machine's own /sys and /dev.
    if (!qgetenv("LD_PRELOAD").contains("libumockdev-preload"))
        throw std::runtime_error("the port testbed needs umockdev's preload library; "
                                 "call TPortTestbed::RunPreloaded(argv) first in main()");
    m_testbed = umockdev_testbed_new();
    m_handler = umockdev_ioctl_base_new();
    // The handler keeps this object's address, so the testbed must stay where it is while nodes
    // are attached.
    g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(OnIoctl), this);
}

TPortTestbed::~TPortTestbed() {
    {
        std::lock_guard lock(m_mutex);
        // Nodes are detached while the handler and the testbed still exist; only then are the two
        // references dropped.
        for (const auto& [node, state] : m_ports)
            umockdev_testbed_detach_ioctl(m_testbed, Utf8(node).constData(), nullptr);
        m_ports.clear();
    }
    g_object_unref(m_handler);
    g_object_unref(m_testbed);
}

// Runs the program twice: the first process sets the environment and replaces itself through
// execv, the second finds the library in LD_PRELOAD and returns to main(). Call it before other
// work, which would otherwise be done in both. The arguments reach the second process unchanged.
void TPortTestbed::RunPreloaded(char** argv) {
    const QByteArray preload = qgetenv("LD_PRELOAD");
    if (preload.contains("libumockdev-preload"))
        return;
    // Entries already there are kept behind the library: libfoo.so becomes
    // libumockdev-preload.so.0 libfoo.so.
    qputenv("LD_PRELOAD", preload.isEmpty() ? QByteArray(PreloadLibrary) : PreloadLibrary + (' ' + preload));
    // The preload library comes before the sanitizers' runtime, which would
    // otherwise refuse to start.
    QByteArray asanOptions = qgetenv("ASAN_OPTIONS");
    // Options are separated by colons, so detect_leaks=0 becomes
    // detect_leaks=0:verify_asan_link_order=0.
    asanOptions += asanOptions.isEmpty() ? "verify_asan_link_order=0" : ":verify_asan_link_order=0";
    qputenv("ASAN_OPTIONS", asanOptions);
    // execv returns only on failure, so the throw below is reached in no other case.
    execv("/proc/self/exe", argv);
    throw std::runtime_error("cannot start the test again under umockdev's preload library");
}

TPortTestbed::TPciFunction TPortTestbed::StandardCard() {
    TPciFunction card;
    card.Slot = CardSlot;
    card.Vendor = CardVendor;
    card.Device = CardDevice;
    card.Driver = CardDriver;
    card.VendorName = QStringLiteral("Serial card maker");
    card.ModelName = QStringLiteral("Two-port serial card");
    return card;
}

// The short layout: the card lies directly below /sys/devices without a root port, and its ttys
// lie directly in the function's folder, as AddPort is called without the tty folder that
// AddSerialPort puts between.
QString TPortTestbed::AddStandardCard() {
    TPciFunction standard = StandardCard();
    standard.Parent = QStringLiteral("/sys/devices");
    const QString card = AddPciFunction(standard);
    AddPort(4, card);
    AddPort(5, card);
    AddPlatformPort();
    return card;
}

// Adds the root port, the card, then ttyS4 and ttyS5 in the given layout, and the main board's
// ttyS0. The returned path is the card's PCI function, not the root port.
QString TPortTestbed::AddCard(TLayout layout) {
    TPciFunction card = StandardCard();
    card.Parent = AddPciBridge(RootPortSlot);
    const QString function = AddPciFunction(card);
    AddSerialPort(4, function, layout);
    AddSerialPort(5, function, layout);
    AddPlatformPort();
    return function;
}

QString TPortTestbed::HostBridge() const {
    // The host bridge's folder is a device without a subsystem, which
    // umockdev cannot make; a plain folder stands for it, which libudev
    // passes over on its way up as it passes over "tty".
    const QString folder = QStringLiteral("/sys/devices/pci0000:00");
    // mkpath also succeeds when the folder exists, so each device added without a parent can come
    // through here. The returned path leaves out RootDir(), as umockdev's calls take paths that
    // start at /sys.
    QDir().mkpath(RootDir() + folder);
    return folder;
}

// Attributes and properties alternate name and value. An empty parent means the host bridge,
// /sys/devices means none; other parents must exist already. The returned sysfs path serves
// callers as the parent of the next device.
QString TPortTestbed::AddDevice(const QString& subsystem, const QString& name, const QString& parent,
                                const QStringList& attributes, const QStringList& properties) {
    // Owns the text that the pointer lists below refer to, so it must outlive the umockdev call.
    std::vector<QByteArray> bytes;
    const auto list = [&bytes](const QStringList& texts) {
        std::vector<gchar*> pointers;
        for (const QString& text : texts) {
            bytes.push_back(Utf8(text));
            pointers.push_back(bytes.back().data());
        }
        // umockdev finds the end of a list by this null pointer.
        pointers.push_back(nullptr);
        return pointers;
    };
    // Room for both lists at once, so that bytes does not reallocate while pointers into its
    // elements are handed out.
    bytes.reserve(std::size_t(attributes.size() + properties.size()));
    std::vector<gchar*> attributeList = list(attributes);
    std::vector<gchar*> propertyList = list(properties);
    const QString under = parent.isEmpty() ? HostBridge() : parent;
    // umockdev takes no parent for a device directly under /sys/devices.
    const QByteArray underBytes = Utf8(under);
    gchar* path = umockdev_testbed_add_devicev(
        m_testbed, Utf8(subsystem).constData(), Utf8(name).constData(),
        under == QLatin1String("/sys/devices") ? nullptr : underBytes.constData(), attributeList.data(),
        propertyList.data());
    if (!path)
        throw std::runtime_error("umockdev could not add the device " + name.toStdString());
    return TakeString(path);
}

QString TPortTestbed::AddPciFunction(const TPciFunction& function) {
    // mid(2) drops the 0x: 0x8086 and 0x9da8 become 8086:9DA8, the form PCI_ID has in a uevent.
    // The vendor and device attributes keep the 0x, as sysfs shows them.
    const QString pciId = function.Vendor.mid(2).toUpper() + u':' + function.Device.mid(2).toUpper();
    QStringList properties{QStringLiteral("PCI_ID"),        pciId,
                           QStringLiteral("PCI_SLOT_NAME"), function.Slot,
                           QStringLiteral("PCI_CLASS"),     function.Class.mid(2).toUpper()};
    if (!function.Driver.isEmpty())
        properties << QStringLiteral("DRIVER") << function.Driver;
    if (!function.VendorName.isEmpty())
        properties << QStringLiteral("ID_VENDOR_FROM_DATABASE") << function.VendorName;
    if (!function.ModelName.isEmpty())
        properties << QStringLiteral("ID_MODEL_FROM_DATABASE") << function.ModelName;
    const QString sysPath = AddDevice(QStringLiteral("pci"), function.Slot, function.Parent,
                                      {QStringLiteral("vendor"), function.Vendor, QStringLiteral("device"),
                                       function.Device, QStringLiteral("class"), function.Class},
                                      properties);
    // A bound driver shows twice, as the DRIVER property and as this link; a function without a
    // driver gets neither.
    if (!function.Driver.isEmpty())
        umockdev_testbed_set_attribute_link(m_testbed, Utf8(sysPath).constData(), "driver",
                                            Utf8("/sys/bus/pci/drivers/" + function.Driver).constData());
    return sysPath;
}

QString TPortTestbed::AddPciController(const QString& slot, const QString& vendor, const QString& device,
                                       const QString& driver) {
    TPciFunction function;
    function.Parent = QStringLiteral("/sys/devices");
    function.Slot = slot;
    function.Vendor = vendor;
    function.Device = device;
    function.Driver = driver;
    return AddPciFunction(function);
}

// The values follow the field order of TPciFunction, from Slot to Parent; a field put in between
// would shift them.
QString TPortTestbed::AddPciBridge(const QString& slot, const QString& parent) {
    return AddPciFunction({slot, QStringLiteral("0x8086"), QStringLiteral("0xa33c"),
                           QStringLiteral("pcieport"), QStringLiteral("0x060400"),
                           QStringLiteral("Intel Corporation"), QStringLiteral("PCI Express Root Port"),
                           parent});
}

// Returns the port device that the tty goes below. The controller device is made with a device's
// first port only, and m_serialBasePorts numbers the ports: for 0000:03:00.0 the first call makes
// 0000:03:00.0:0 and 0000:03:00.0:0.0, the second adds 0000:03:00.0:0.1.
QString TPortTestbed::AddSerialBaseDevices(const QString& device) {
    const QString name = QFileInfo(device).fileName();
    const QString controller = device + u'/' + name + QStringLiteral(":0");
    int& ports = m_serialBasePorts[device];
    if (ports == 0)
        AddDevice(QStringLiteral("serial-base"), name + QStringLiteral(":0"), device, {},
                  {QStringLiteral("DEVTYPE"), QStringLiteral("ctrl"), QStringLiteral("DRIVER"),
                   QStringLiteral("ctrl")});
    const QString port = name + QStringLiteral(":0.%1").arg(ports++);
    return AddDevice(QStringLiteral("serial-base"), port, controller, {},
                     {QStringLiteral("DEVTYPE"), QStringLiteral("port"), QStringLiteral("DRIVER"),
                      QStringLiteral("port")});
}

// Makes the device from its text description, then routes its ioctls to the shared handler. The
// state is stored last; until then the handler answers an ioctl on the node with ENODEV.
void TPortTestbed::AddNode(const QString& node, const QString& description, TPortState state) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(m_testbed, Utf8(description).constData(), &error) ||
        !umockdev_testbed_attach_ioctl(m_testbed, Utf8(node).constData(), m_handler, &error)) {
        // Copied before g_clear_error frees it; when the first call fails, the second is not made.
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("umockdev could not add the port " + node.toStdString() + ": " + message);
    }
    std::lock_guard lock(m_mutex);
    m_ports[node] = state;
}

// uartclk is 16 times the baud base: 1843200 is stored as 115200. The number gives the name, the
// minor and the line, so ttyS4 has minor 68. An empty parent puts the port among the virtual ttys.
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
    // P takes the path without /sys, which mid(4) cuts off; N carries the node's contents in hex,
    // here the one byte 00.
    const QString description = QStringLiteral("P: %1\nN: %2=00\nE: DEVNAME=%3\nE: MAJOR=4\nE: MINOR=%4\n"
                                               "E: SUBSYSTEM=tty\nA: dev=4:%4\nA: uartclk=%5\nA: type=%6\n"
                                               "A: line=%7\n")
                                    .arg(sysPath.mid(4), name, node)
                                    .arg(minor)
                                    .arg(uartclk)
                                    .arg(uartType)
                                    .arg(number);
    AddNode(node, description, {sysPath, uartclk / 16, number, 0, 0, 0, TDriverKind::Serial8250});
    return sysPath;
}

// Flat gives device/tty/ttyS4; the serial core's layout puts its controller and port devices
// between, as in 0000:03:00.0/0000:03:00.0:0/0000:03:00.0:0.0/tty/ttyS4.
QString TPortTestbed::AddSerialPort(int number, const QString& device, TLayout layout, int uartclk,
                                    int uartType) {
    const QString owner = layout == TLayout::Flat ? device : AddSerialBaseDevices(device);
    return AddPort(number, owner + QStringLiteral("/tty"), uartclk, uartType);
}

// Gives /sys/devices/platform/serial8250/tty/ttyS0: no PCI function lies above it, so a search
// upwards from this tty finds none.
QString TPortTestbed::AddPlatformPort() {
    return AddSerialPort(0,
                         AddPlatformDevice(QStringLiteral("serial8250"), QStringLiteral("serial8250"),
                                           QStringLiteral("/sys/devices/platform")),
                         TLayout::Flat);
}

QString TPortTestbed::AddPlatformDevice(const QString& name, const QString& driver, const QString& parent) {
    // The platform folder is no device of the testbed and must exist before one goes into it;
    // another parent is expected to be a device already added.
    if (parent == QLatin1String("/sys/devices/platform"))
        QDir().mkpath(RootDir() + parent);
    return AddDevice(
        QStringLiteral("platform"), name, parent, {},
        {QStringLiteral("DRIVER"), driver, QStringLiteral("MODALIAS"), QStringLiteral("platform:") + driver});
}

// Returns the root hub usb1, not the controller, because adapters plug into the hub. Slot and bus
// name are fixed, so a testbed takes one such controller.
QString TPortTestbed::AddUsbController() {
    const QString controller = AddPciFunction({QStringLiteral("0000:00:14.0"),
                                               QStringLiteral("0x8086"),
                                               QStringLiteral("0xa36d"),
                                               QStringLiteral("xhci_hcd"),
                                               QStringLiteral("0x0c0330"),
                                               QStringLiteral("Intel Corporation"),
                                               QStringLiteral("Cannon Lake PCH USB 3.1 xHCI Host Controller"),
                                               {}});
    return AddDevice(QStringLiteral("usb"), QStringLiteral("usb1"), controller,
                     {QStringLiteral("idVendor"), QStringLiteral("1d6b"), QStringLiteral("idProduct"),
                      QStringLiteral("0002")},
                     {QStringLiteral("DEVTYPE"), QStringLiteral("usb_device"), QStringLiteral("DRIVER"),
                      QStringLiteral("usb")});
}

// Adds a USB device and its interface, to which the driver binds: hub port 2 gives 1-2 and below
// it 1-2:1.0, whose path is returned. The leading 1 is the bus of usb1.
QString TPortTestbed::AddUsbInterface(const QString& rootHub, int hubPort, const QString& vendor,
                                      const QString& product, const QString& driver) {
    const QString name = QStringLiteral("1-%1").arg(hubPort);
    const QString device =
        AddDevice(QStringLiteral("usb"), name, rootHub,
                  {QStringLiteral("idVendor"), vendor, QStringLiteral("idProduct"), product},
                  {QStringLiteral("DEVTYPE"), QStringLiteral("usb_device"), QStringLiteral("DRIVER"),
                   QStringLiteral("usb")});
    return AddDevice(
        QStringLiteral("usb"), name + QStringLiteral(":1.0"), device, {},
        {QStringLiteral("DEVTYPE"), QStringLiteral("usb_interface"), QStringLiteral("DRIVER"), driver});
}

// usb-serial has a device of its own between the interface and the tty, so on hub port 2 the path
// ends in 1-2:1.0/ttyUSB0/tty/ttyUSB0.
QString TPortTestbed::AddFtdiAdapter(int number, const QString& rootHub, int hubPort) {
    const QString interface = AddUsbInterface(rootHub, hubPort, QStringLiteral("0403"),
                                              QStringLiteral("6001"), QStringLiteral("ftdi_sio"));
    const QString name = QStringLiteral("ttyUSB%1").arg(number);
    const QString serialPort = AddDevice(QStringLiteral("usb-serial"), name, interface,
                                         {QStringLiteral("port_number"), QStringLiteral("0")},
                                         {QStringLiteral("DRIVER"), QStringLiteral("ftdi_sio")});
    // usb-serial's numbers: major 188; its tty has none of the serial
    // core's attributes. An FT232R's baud base: its 48 MHz clock over 2.
    return AddUsbTty(serialPort, name, 188, number, 24000000, TDriverKind::Ftdi);
}

// Unlike an FTDI adapter's, this tty lies directly on the interface: on hub port 3 the path ends
// in 1-3:1.0/tty/ttyACM0.
QString TPortTestbed::AddCdcModem(int number, const QString& rootHub, int hubPort) {
    const QString interface = AddUsbInterface(rootHub, hubPort, QStringLiteral("2341"),
                                              QStringLiteral("0043"), QStringLiteral("cdc_acm"));
    const QString name = QStringLiteral("ttyACM%1").arg(number);
    // cdc-acm reports the line's rate, 9600 until a program sets another.
    return AddUsbTty(interface, name, 166, number, 9600, TDriverKind::CdcAcm);
}

// The minor doubles as the line number. The base is stored as given, without the division by 16 in
// AddPort, and the description has no uartclk, type or line attribute.
QString TPortTestbed::AddUsbTty(const QString& device, const QString& name, int major, int minor,
                                int baudBase, TDriverKind kind) {
    const QString sysPath = device + QStringLiteral("/tty/") + name;
    const QString node = QStringLiteral("/dev/") + name;
    AddNode(node,
            QStringLiteral("P: %1\nN: %2=00\nE: DEVNAME=%3\nE: MAJOR=%4\nE: MINOR=%5\nE: SUBSYSTEM=tty\n"
                           "A: dev=%4:%5\n")
                .arg(sysPath.mid(4), name, node)
                .arg(major)
                .arg(minor),
            {sysPath, baudBase, minor, 0, 0, 0, kind});
    return sysPath;
}

// Throws for a number the testbed does not hold. The entry is erased last, as the device's path is
// read from it.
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

// Takes away the ports below sysPath, then the device itself. A port's own path does not match, so
// a single port goes through RemovePort.
void TPortTestbed::RemoveDevice(const QString& sysPath) {
    std::lock_guard lock(m_mutex);
    for (auto port = m_ports.begin(); port != m_ports.end();) {
        // The slash keeps neighbours apart: removing 1-1 must not take the ports below 1-10.
        if (port->second.SysPath.startsWith(sysPath + u'/')) {
            umockdev_testbed_detach_ioctl(m_testbed, Utf8(port->first).constData(), nullptr);
            umockdev_testbed_remove_device(m_testbed, Utf8(port->second.SysPath).constData());
            port = m_ports.erase(port);
        } else {
            ++port;
        }
    }
    umockdev_testbed_remove_device(m_testbed, Utf8(sysPath).constData());
}

int TPortTestbed::BaudBase(int number) const {
    return BaudBase(Node(number));
}

// Gives the base the port was made with or the last one a set request stored, and -1 for an
// unknown node.
int TPortTestbed::BaudBase(const QString& node) const {
    std::lock_guard lock(m_mutex);
    const auto port = m_ports.find(node);
    return port == m_ports.end() ? -1 : port->second.BaudBase;
}

int TPortTestbed::SetRequests(int number) const {
    return SetRequests(Node(number));
}

// Counts the TIOCSSERIAL requests, with those an FTDI port turns down but without those refused
// through RefuseSet; -1 stands for an unknown node.
int TPortTestbed::SetRequests(const QString& node) const {
    std::lock_guard lock(m_mutex);
    const auto port = m_ports.find(node);
    return port == m_ports.end() ? -1 : port->second.SetRequests;
}

// Holds each node once, in the order of its first ioctl of whatever kind, and keeps it after the
// port is removed. The result is a copy, since the worker thread may add to the list.
QStringList TPortTestbed::NodesAsked() const {
    std::lock_guard lock(m_mutex);
    return m_nodesAsked;
}

// Counts accepted set requests that differ from the reported settings in a compared field other
// than the baud base; -1 stands for an unknown port.
int TPortTestbed::SetsChangingMore(int number) const {
    std::lock_guard lock(m_mutex);
    const auto port = m_ports.find(Node(number));
    return port == m_ports.end() ? -1 : port->second.SetsChangingMore;
}

// The error is an errno value with which later set requests fail; 0 lifts the refusal. Reading the
// settings still works. An unknown number makes at() throw std::out_of_range.
void TPortTestbed::RefuseSet(int number, int error) {
    std::lock_guard lock(m_mutex);
    m_ports.at(Node(number)).RefuseError = error;
}

// Read at the call, so a child process started with it gets LD_PRELOAD too. Call it once the
// testbed exists, as umockdev has then set the variable that names its root folder.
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
    // Each path below completes the client once, with a result and an errno, before it returns
    // true; a request left incomplete would keep the program waiting in its ioctl.
    auto* client = static_cast<UMockdevIoctlClient*>(clientPointer);
    const gulong request = umockdev_ioctl_client_get_request(client);
    const QString node = QString::fromUtf8(umockdev_ioctl_client_get_devnode(client));
    // The test's own thread reads and changes the same ports and counters, so the lock is held
    // until the request is answered.
    std::lock_guard lock(m_mutex);
    if (!m_nodesAsked.contains(node))
        m_nodesAsked << node;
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
    // Fetches the caller's serial_struct, which data holds until it is released at the end. An
    // address that cannot be read gives EFAULT, as from the kernel.
    UMockdevIoctlData* data =
        umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, sizeof(serial_struct), &error);
    if (!data) {
        g_clear_error(&error);
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return true;
    }
    auto* settings = reinterpret_cast<serial_struct*>(data->data);
    // The order of the branches matters: reading is answered before a refusal can apply, and a
    // refusal set by RefuseSet comes before the counters, so it leaves them unchanged.
    if (request == TIOCGSERIAL) {
        *settings = Reported(port);
        umockdev_ioctl_client_complete(client, 0, 0);
    } else if (port.RefuseError != 0) {
        umockdev_ioctl_client_complete(client, -1, port.RefuseError);
    } else if (port.Kind == TDriverKind::Ftdi && settings->baud_base != port.BaudBase) {
        // ftdi_sio's baud base is its chip's clock: it takes no other.
        ++port.SetRequests;
        // Counted although it fails. A request that keeps the base goes on to the last branch
        // instead.
        umockdev_ioctl_client_complete(client, -1, EINVAL);
    } else if (port.Kind == TDriverKind::CdcAcm) {
        // cdc-acm takes the closing delays and leaves its line rate.
        ++port.SetRequests;
        // Success without effect: BaudBase stays as it was, so only reading the settings back
        // shows that the rate was not taken.
        umockdev_ioctl_client_complete(client, 0, 0);
    } else {
        ++port.SetRequests;
        if (!SameButBaudBase(*settings, Reported(port)))
            ++port.SetsChangingMore;
        // Later TIOCGSERIAL answers give this base, so a program can read back its own change.
        port.BaudBase = settings->baud_base;
        // The serial core keeps the clock, not the baud base: uartclk reads 16 times it.
        QFile uartclk(RootDir() + port.SysPath + QStringLiteral("/uartclk"));
        // A base of 921600 is written as 14745600. Truncating matters when the new number has
        // fewer digits than the old; if the file cannot be opened, the request still succeeds.
        if (uartclk.open(QIODevice::WriteOnly | QIODevice::Truncate))
            uartclk.write(QByteArray::number(port.BaudBase * 16) + '\n');
        umockdev_ioctl_client_complete(client, 0, 0);
    }
    g_object_unref(data);
    return true;
}
