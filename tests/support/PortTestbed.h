#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct _UMockdevTestbed;
struct _UMockdevIoctlBase;

// Serial ports of a test's own, made with umockdev: sysfs, udev's database,
// device nodes under /dev and an ioctl handler that answers the serial
// driver's TIOCGSERIAL and TIOCSSERIAL on those nodes and remembers the
// baud base each was given. Setting a baud base also sets the port's sysfs
// uartclk to 16 times it, as the kernel's serial core does.
//
// Everything the process (and the programs it starts with the environment
// of Environment()) does through libudev, sysfs and /dev then sees only the
// testbed. That needs umockdev's preload library in the process from its
// start: call RunPreloaded() first thing in main().
//
// The devices are laid out as on real machines: PCI functions below the
// host bridge's folder (pci0000:00) and, where there is one, below their
// bridge; serial-core ports either directly below their device (kernels
// before 6.3) or below the serial-core controller and port devices of the
// "serial-base" bus (6.3 and later); USB serial adapters and modems below
// their USB interface, which lies below the PCI USB controller.
//
// The standard card: a PCI serial controller at 0000:03:00.0 (vendor
// 0x5a17, device 0x0c42, driver "serial") behind the root port 0000:00:1c.0,
// with the ports ttyS4 and ttyS5, each with uartclk 1843200 (a baud base of
// 115,200) and UART type 4 (16550A); and the main board's own ttyS0 on a
// platform device, which is no PCI device's port.
//
// The handler answers each port as its driver does: an 8250-family port
// takes a new baud base and its uartclk follows; an FTDI adapter refuses
// one (EINVAL); a CDC ACM modem reports its line rate as the baud base and
// ignores what it is given.
class TPortTestbed {
public:
    static constexpr const char* CardSlot = "0000:03:00.0";
    static constexpr const char* CardVendor = "0x5a17";
    static constexpr const char* CardDevice = "0x0c42";
    static constexpr const char* CardDriver = "serial";
    // The root port the standard card sits behind.
    static constexpr const char* RootPortSlot = "0000:00:1c.0";

    // Where the kernel puts a serial-core port's tty.
    enum class TLayout {
        Flat,       // before 6.3: .../0000:03:00.0/tty/ttyS4
        SerialBase, // from 6.3: .../0000:03:00.0/0000:03:00.0:0/0000:03:00.0:0.0/tty/ttyS4
    };
    // How the port's driver answers TIOCGSERIAL and TIOCSSERIAL.
    enum class TDriverKind { Serial8250, Ftdi, CdcAcm };

    // A PCI function as sysfs and udev's hardware database describe it.
    struct TPciFunction {
        QString Slot;
        QString Vendor; // "0x5a17"
        QString Device;
        QString Driver;                             // empty for none bound
        QString Class = QStringLiteral("0x070002"); // a 16550-compatible serial controller
        QString VendorName;                         // ID_VENDOR_FROM_DATABASE; empty for none
        QString ModelName;                          // ID_MODEL_FROM_DATABASE
        QString Parent;                             // a bridge's sysfs path; empty for the host bridge
    };

    // The standard card's function, with the names udev's hardware database
    // gives it, below the host bridge.
    static TPciFunction StandardCard();

    // An empty testbed: no devices at all.
    TPortTestbed();
    ~TPortTestbed();
    TPortTestbed(const TPortTestbed&) = delete;
    TPortTestbed& operator=(const TPortTestbed&) = delete;

    // Re-executes the program with umockdev's preload library when it is not
    // loaded yet; returns when it is. argv is main()'s.
    static void RunPreloaded(char** argv);

    // The standard card's controller directly under /sys/devices with both
    // ports directly under it, and the platform ttyS0. Returns the card's
    // sysfs path.
    QString AddStandardCard();
    // The standard card as a real machine has it: behind the root port
    // 0000:00:1c.0, its ports laid out as the kernel does (AddSerialPort),
    // and the platform ttyS0. Returns the card's sysfs path.
    QString AddCard(TLayout layout);
    // A PCI function; returns its sysfs path.
    QString AddPciFunction(const TPciFunction& function);
    // A PCI serial controller at slot directly under /sys/devices; returns
    // its sysfs path.
    QString AddPciController(const QString& slot, const QString& vendor, const QString& device,
                             const QString& driver);
    // A PCI-to-PCI bridge (or a PCI Express port) at slot; returns its sysfs path.
    QString AddPciBridge(const QString& slot, const QString& parent = {});
    // A port ttySn directly under parent (a sysfs path, or empty for none)
    // with the given uartclk and UART type, its node /dev/ttySn answered by
    // the handler. Returns its sysfs path.
    QString AddPort(int number, const QString& parent, int uartclk = 1843200, int uartType = 4);
    // A serial-core port ttySn of device where the kernel puts it: in
    // device's tty folder, or below the serial core's controller and port
    // devices. Returns its sysfs path.
    QString AddSerialPort(int number, const QString& device, TLayout layout, int uartclk = 1843200,
                          int uartType = 4);
    // The main board's ttyS0, on a platform device.
    QString AddPlatformPort();
    // A platform device name (e.g. an LPSS "dw-apb-uart.0") below parent;
    // returns its sysfs path.
    QString AddPlatformDevice(const QString& name, const QString& driver, const QString& parent = {});
    // The PCI USB host controller at 0000:00:14.0 with its root hub usb1;
    // returns the root hub's sysfs path.
    QString AddUsbController();
    // An FTDI USB serial adapter on port hubPort of the root hub rootHub,
    // with its ttyUSBn; returns the tty's sysfs path.
    QString AddFtdiAdapter(int number, const QString& rootHub, int hubPort);
    // A CDC ACM modem on port hubPort of rootHub, with its ttyACMn; returns
    // the tty's sysfs path.
    QString AddCdcModem(int number, const QString& rootHub, int hubPort);
    // Takes the port away, as unplugging the card does: its sysfs entry and
    // its node go, and the handler no longer answers for it.
    void RemovePort(int number);
    // Takes a device away with everything below it, its ports among them,
    // as taking a card out does.
    void RemoveDevice(const QString& sysPath);

    // The baud base that the handler holds for /dev/ttySn: the one last set
    // through TIOCSSERIAL, or uartclk / 16 as the port was added.
    int BaudBase(int number) const;
    int BaudBase(const QString& node) const;
    // How many TIOCSSERIAL requests the handler has taken for /dev/ttySn.
    int SetRequests(int number) const;
    int SetRequests(const QString& node) const;
    // The device nodes that were sent any ioctl at all, each once, in the
    // order of their first request.
    QStringList NodesAsked() const;
    // How many of those changed anything but the baud base of what
    // TIOCGSERIAL reported.
    int SetsChangingMore(int number) const;
    // Makes the handler refuse TIOCSSERIAL on /dev/ttySn with error (an
    // errno), as a kernel that does not allow the change does; 0 accepts.
    void RefuseSet(int number, int error);

    // The environment that puts a program started from here into the
    // testbed (it carries the preload library and the testbed's folder).
    static QProcessEnvironment Environment();
    // The testbed's root folder, under which /sys and /dev lie.
    QString RootDir() const;

    // The handler's side; public only for its C callback.
    struct TPortState {
        QString SysPath;
        int BaudBase = 0;
        int Line = 0;
        int SetRequests = 0;
        int RefuseError = 0;
        int SetsChangingMore = 0;
        TDriverKind Kind = TDriverKind::Serial8250;
    };
    bool HandleIoctl(void* client);

private:
    static QString Node(int number);
    // A device of subsystem named name below parent (a sysfs path, or the
    // host bridge's folder when empty), with sysfs attributes and udev
    // properties given as name, value, name, value...
    QString AddDevice(const QString& subsystem, const QString& name, const QString& parent,
                      const QStringList& attributes, const QStringList& properties);
    // The serial-core controller and port devices between device and its
    // port's tty, as kernels from 6.3 make them; returns the port device.
    QString AddSerialBaseDevices(const QString& device);
    // A tty node answered by the handler: its sysfs entry from description.
    void AddNode(const QString& node, const QString& description, TPortState state);
    // A USB device on hubPort of rootHub and its first interface, bound to
    // driver; returns the interface.
    QString AddUsbInterface(const QString& rootHub, int hubPort, const QString& vendor,
                            const QString& product, const QString& driver);
    // The tty name of a USB serial device (the usb-serial port or the
    // interface), its node of major and minor answered by the handler as a
    // driver of kind with baudBase; returns the tty's sysfs path.
    QString AddUsbTty(const QString& device, const QString& name, int major, int minor, int baudBase,
                      TDriverKind kind);
    QString HostBridge() const;

    _UMockdevTestbed* m_testbed = nullptr;
    _UMockdevIoctlBase* m_handler = nullptr;
    mutable std::mutex m_mutex;
    std::map<QString, TPortState> m_ports;    // by device node
    std::map<QString, int> m_serialBasePorts; // ports below each device's serial-core controller
    QStringList m_nodesAsked;
};
