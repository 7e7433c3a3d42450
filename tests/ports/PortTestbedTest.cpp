// The testbed itself, seen as the program and the helper see it: through
// libudev, sysfs and the device nodes' ioctls. A testbed that did not hold
// what it claims would let every port test pass on nothing.
#include "PortTestbed.h"

#include <QFile>
#include <gtest/gtest.h>
#include <libudev.h>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// One tty as libudev reports it. The strings are copies, so they stay valid after the udev device
// they came from is released.
struct TSeenPort {
    std::string Node;
    std::string Slot; // empty without a PCI parent
    std::string Vendor;
    std::string Driver;
    std::string Uartclk;
};

// libudev returns null for an attribute or parent value that is absent, and a std::string must not
// be built from null. Absent and empty therefore both read as "" here.
std::string Text(const char* text) {
    return text ? text : "";
}

// A new udev context and scan are made on every call, so the map shows the ttys as they are at
// that moment and a test can call it again after a change. The key is the kernel name, such as
// ttyS4, without /dev/.
std::map<std::string, TSeenPort> TtysThroughUdev() {
    std::map<std::string, TSeenPort> ports;
    udev* context = udev_new();
    udev_enumerate* enumerate = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(enumerate, "tty");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry* entry = nullptr;
    // The entries belong to the enumeration and their names are sysfs paths, so the enumeration
    // has to live until the loop is over.
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
        TSeenPort port;
        port.Node = Text(udev_device_get_devnode(device));
        port.Uartclk = Text(udev_device_get_sysattr_value(device, "uartclk"));
        // This finds the nearest PCI ancestor: for the card that is its own function, not the
        // bridge above it. The parent belongs to the child device, so it gets no unref of its own,
        // and its strings must be copied before the child is released.
        if (udev_device* pci = udev_device_get_parent_with_subsystem_devtype(device, "pci", nullptr)) {
            port.Slot = Text(udev_device_get_sysname(pci));
            port.Vendor = Text(udev_device_get_sysattr_value(pci, "vendor"));
            port.Driver = Text(udev_device_get_driver(pci));
        }
        ports[Text(udev_device_get_sysname(device))] = port;
        udev_device_unref(device);
    }
    udev_enumerate_unref(enumerate);
    udev_unref(context);
    return ports;
}

// Nonblocking, so that opening does not wait for a carrier; the port does not become the
// controlling terminal, and programs started later do not inherit it. The result is negative with
// errno set on failure; otherwise the caller closes it.
int Open(const char* node) {
    return open(node, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

TEST(PortTestbedTest, UdevSeesTheCardsPortsUnderThePciControllerAndTheBoardsPortWithoutOne) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    const std::map<std::string, TSeenPort> ports = TtysThroughUdev();
    // The exact count matters as much as the names: with the card's two ports and the board's one,
    // a tty of the machine that runs the tests would make it four.
    ASSERT_EQ(ports.size(), 3u);
    for (const char* name : {"ttyS4", "ttyS5"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ports.count(name));
        const TSeenPort& port = ports.at(name);
        EXPECT_EQ(port.Node, std::string("/dev/") + name);
        EXPECT_EQ(port.Slot, TPortTestbed::CardSlot);
        EXPECT_EQ(port.Vendor, TPortTestbed::CardVendor);
        EXPECT_EQ(port.Driver, TPortTestbed::CardDriver);
        // The clock is 16 times the baud base: 16 x 115200 = 1843200.
        EXPECT_EQ(port.Uartclk, "1843200");
    }
    ASSERT_TRUE(ports.count("ttyS0"));
    EXPECT_EQ(ports.at("ttyS0").Slot, "");
}

TEST(PortTestbedTest, NodesAreCharacterDevicesThatUdevFindsByNumber) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    struct stat status = {};
    // lstat does not follow links, so a symbolic link to a device would fail the check below.
    ASSERT_EQ(lstat("/dev/ttyS5", &status), 0) << std::strerror(errno);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    udev* context = udev_new();
    // st_rdev is the number of the device the node stands for, while st_dev would be that of the
    // file system holding it. The lookup succeeds only if the node and sysfs agree on the number.
    udev_device* device = udev_device_new_from_devnum(context, 'c', status.st_rdev);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Text(udev_device_get_sysname(device)), "ttyS5");
    udev_device_unref(device);
    udev_unref(context);
}

TEST(PortTestbedTest, HandlerAnswersGetAndRemembersSetWithUartclkFollowing) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    const int fd = Open("/dev/ttyS4");
    ASSERT_GE(fd, 0) << std::strerror(errno);
    serial_struct settings = {};
    ASSERT_EQ(ioctl(fd, TIOCGSERIAL, &settings), 0) << std::strerror(errno);
    EXPECT_EQ(settings.baud_base, 115200);
    EXPECT_EQ(settings.type, PORT_16550A);
    // One field is changed in the struct just read, so the request carries the driver's own values
    // for all the others.
    settings.baud_base = 460800;
    ASSERT_EQ(ioctl(fd, TIOCSSERIAL, &settings), 0) << std::strerror(errno);
    // A second, zeroed struct shows that the value came back from the handler and is not what was
    // sent.
    serial_struct again = {};
    ASSERT_EQ(ioctl(fd, TIOCGSERIAL, &again), 0);
    close(fd);
    EXPECT_EQ(again.baud_base, 460800);
    EXPECT_EQ(testbed.BaudBase(4), 460800);
    EXPECT_EQ(testbed.SetRequests(4), 1);
    // The other port of the same card keeps its value: settings are held per port.
    EXPECT_EQ(testbed.BaudBase(5), 115200);
    // The sysfs file has to follow the ioctl: 16 x 460800 = 7372800. The text is trimmed before it
    // is compared.
    QFile uartclk(QStringLiteral("/sys/class/tty/ttyS4/uartclk"));
    ASSERT_TRUE(uartclk.open(QIODevice::ReadOnly));
    EXPECT_EQ(uartclk.readAll().trimmed(), "7372800");
}

TEST(PortTestbedTest, RefusedSetFailsWithTheErrorAndKeepsTheBaudBase) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    // The refusal covers setting alone; the TIOCGSERIAL below still has to succeed.
    testbed.RefuseSet(5, EPERM);
    const int fd = Open("/dev/ttyS5");
    ASSERT_GE(fd, 0);
    serial_struct settings = {};
    ASSERT_EQ(ioctl(fd, TIOCGSERIAL, &settings), 0);
    settings.baud_base = 460800;
    EXPECT_EQ(ioctl(fd, TIOCSSERIAL, &settings), -1);
    // errno is read before close, which could overwrite it.
    EXPECT_EQ(errno, EPERM);
    close(fd);
    EXPECT_EQ(testbed.BaudBase(5), 115200);
}

// The subsystems libudev meets walking up from a tty to the top.
std::vector<std::string> SubsystemsAbove(const char* tty) {
    // Entries read "subsystem:name", nearest parent first, and the tty itself is left out. An
    // unknown tty gives an empty chain.
    std::vector<std::string> chain;
    udev* context = udev_new();
    udev_device* device = udev_device_new_from_subsystem_sysname(context, "tty", tty);
    // Parents belong to the device the walk starts from, so that one is released, and not before
    // the walk ends.
    for (udev_device* parent = device ? udev_device_get_parent(device) : nullptr; parent;
         parent = udev_device_get_parent(parent))
        chain.push_back(Text(udev_device_get_subsystem(parent)) + ":" +
                        Text(udev_device_get_sysname(parent)));
    if (device)
        udev_device_unref(device);
    udev_unref(context);
    return chain;
}

// Name becomes the end of the test's name, so GoogleTest takes letters, digits and underscores
// there, with no two alike.
struct TChainCase {
    const char* Name;
    const char* Tty;
    std::vector<std::string> Chain;
};

class PortTestbedChains : public ::testing::TestWithParam<TChainCase> {};

// Each layout as libudev walks it on a real machine.
TEST_P(PortTestbedChains, TtysParentsAreTheDevicesOfARealMachine) {
    // All the layouts stand side by side in one testbed and a case looks at one tty, so devices
    // that disturbed each other's parents would show up too.
    TPortTestbed testbed;
    testbed.AddCard(TPortTestbed::TLayout::SerialBase);
    const QString rootHub = testbed.AddUsbController();
    // The last number is the hub port and shows in the USB name: port 2 on bus 1 becomes 1-2, and
    // its interface 1-2:1.0.
    testbed.AddFtdiAdapter(0, rootHub, 2);
    testbed.AddCdcModem(0, rootHub, 3);
    TPortTestbed::TPciFunction lpss;
    lpss.Slot = QStringLiteral("0000:00:1e.0");
    lpss.Vendor = QStringLiteral("0x8086");
    lpss.Device = QStringLiteral("0x9da8");
    lpss.Driver = QStringLiteral("intel-lpss");
    // Built from the outside in, as a child needs its parent's path: the PCI function, the
    // platform device in it, then the UART's port.
    const QString uart = testbed.AddPlatformDevice(
        QStringLiteral("dw-apb-uart.0"), QStringLiteral("dw-apb-uart"), testbed.AddPciFunction(lpss));
    testbed.AddSerialPort(6, uart, TPortTestbed::TLayout::SerialBase, 100000000, 4);
    EXPECT_EQ(SubsystemsAbove(GetParam().Tty), GetParam().Chain);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PortTestbedChains,
    ::testing::Values(
        TChainCase{"CardFrom63",
                   "ttyS4",
                   {"serial-base:0000:03:00.0:0.0", "serial-base:0000:03:00.0:0", "pci:0000:03:00.0",
                    "pci:0000:00:1c.0"}},
        TChainCase{"Ftdi",
                   "ttyUSB0",
                   {"usb-serial:ttyUSB0", "usb:1-2:1.0", "usb:1-2", "usb:usb1", "pci:0000:00:14.0"}},
        TChainCase{"CdcAcm", "ttyACM0", {"usb:1-3:1.0", "usb:1-3", "usb:usb1", "pci:0000:00:14.0"}},
        TChainCase{"Lpss",
                   "ttyS6",
                   {"serial-base:dw-apb-uart.0:0.0", "serial-base:dw-apb-uart.0:0", "platform:dw-apb-uart.0",
                    "pci:0000:00:1e.0"}},
        TChainCase{"BoardsOwn", "ttyS0", {"platform:serial8250"}}),
    [](const ::testing::TestParamInfo<TChainCase>& info) { return std::string(info.param.Name); });

// What a driver reports first, what it returns for a request of 460800, and what it reports
// afterwards.
struct TDriverCase {
    const char* Name;
    const char* Node;
    int Reported; // the baud base TIOCGSERIAL gives first
    int SetResult;
    int Kept; // the baud base it gives after a request for 460800
};

class PortTestbedDrivers : public ::testing::TestWithParam<TDriverCase> {};

// The handler answers as each kind of driver does.
TEST_P(PortTestbedDrivers, SetSerialIsAnsweredAsTheDriverAnswersIt) {
    const TDriverCase& c = GetParam();
    TPortTestbed testbed;
    testbed.AddStandardCard();
    const QString rootHub = testbed.AddUsbController();
    testbed.AddFtdiAdapter(0, rootHub, 2);
    testbed.AddCdcModem(0, rootHub, 3);
    const int fd = Open(c.Node);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    serial_struct settings = {};
    ASSERT_EQ(ioctl(fd, TIOCGSERIAL, &settings), 0);
    EXPECT_EQ(settings.baud_base, c.Reported);
    settings.baud_base = 460800;
    EXPECT_EQ(ioctl(fd, TIOCSSERIAL, &settings), c.SetResult);
    serial_struct again = {};
    ASSERT_EQ(ioctl(fd, TIOCGSERIAL, &again), 0);
    close(fd);
    EXPECT_EQ(again.baud_base, c.Kept);
    // A refused request counts as well, and the node is listed once although it was asked three
    // times.
    EXPECT_EQ(testbed.SetRequests(QString::fromLatin1(c.Node)), 1);
    EXPECT_EQ(testbed.NodesAsked(), QStringList{QString::fromLatin1(c.Node)});
}

// The result of the set call alone does not tell whether the rate changed: the modem's driver
// returns 0 and stays at 9600. Code that sets a baud base has to read it back.
INSTANTIATE_TEST_SUITE_P(Drivers, PortTestbedDrivers,
                         ::testing::Values(TDriverCase{"Serial8250", "/dev/ttyS4", 115200, 0, 460800},
                                           TDriverCase{"FtdiRefuses", "/dev/ttyUSB0", 24000000, -1, 24000000},
                                           TDriverCase{"CdcAcmIgnores", "/dev/ttyACM0", 9600, 0, 9600}),
                         [](const ::testing::TestParamInfo<TDriverCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(PortTestbedTest, RemovedPortIsGoneFromUdevAndDev) {
    TPortTestbed testbed;
    testbed.AddStandardCard();
    testbed.RemovePort(4);
    // The enumeration is made anew here, so it cannot show a port remembered from before the
    // removal.
    EXPECT_FALSE(TtysThroughUdev().count("ttyS4"));
    EXPECT_TRUE(TtysThroughUdev().count("ttyS5"));
    EXPECT_LT(Open("/dev/ttyS4"), 0);
}

} // namespace
