#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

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
// The standard card: a PCI serial controller at 0000:03:00.0 (vendor
// 0x5a17, device 0x0c42, driver "serial") with the ports ttyS4 and ttyS5,
// each with uartclk 1843200 (a baud base of 115,200) and UART type 4
// (16550A); and the main board's own ttyS0 on a platform device, which is
// no PCI device's port.
class TPortTestbed {
public:
    static constexpr const char* CardSlot = "0000:03:00.0";
    static constexpr const char* CardVendor = "0x5a17";
    static constexpr const char* CardDevice = "0x0c42";
    static constexpr const char* CardDriver = "serial";

    // An empty testbed: no devices at all.
    TPortTestbed();
    ~TPortTestbed();
    TPortTestbed(const TPortTestbed&) = delete;
    TPortTestbed& operator=(const TPortTestbed&) = delete;

    // Re-executes the program with umockdev's preload library when it is not
    // loaded yet; returns when it is. argv is main()'s.
    static void RunPreloaded(char** argv);

    // The standard card's controller and both ports, and the platform ttyS0.
    void AddStandardCard();
    // A PCI serial controller at slot; returns its sysfs path.
    QString AddPciController(const QString& slot, const QString& vendor, const QString& device,
                             const QString& driver);
    // A port ttySn under parent (a sysfs path, or empty for none) with the
    // given uartclk and UART type, its node /dev/ttySn answered by the
    // handler. Returns its sysfs path.
    QString AddPort(int number, const QString& parent, int uartclk = 1843200, int uartType = 4);
    // The main board's ttyS0, on a platform device.
    QString AddPlatformPort();
    // Takes the port away, as unplugging the card does: its sysfs entry and
    // its node go, and the handler no longer answers for it.
    void RemovePort(int number);

    // The baud base that the handler holds for /dev/ttySn: the one last set
    // through TIOCSSERIAL, or uartclk / 16 as the port was added.
    int BaudBase(int number) const;
    // How many TIOCSSERIAL requests the handler has taken for /dev/ttySn.
    int SetRequests(int number) const;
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
    };
    bool HandleIoctl(void* client);

private:
    static QString Node(int number);

    _UMockdevTestbed* m_testbed = nullptr;
    _UMockdevIoctlBase* m_handler = nullptr;
    mutable std::mutex m_mutex;
    std::map<QString, TPortState> m_ports; // by device node
};
