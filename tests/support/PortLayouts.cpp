/*
 * Builds ten machines, each by a function that fills a port testbed, and lists them in All()
 * beside the device nodes and device counts expected of a program that looks for the card. Builder
 * and entry must change together: a port added to a builder belongs in AllNodes and, if it hangs
 * directly on a PCI function, in CandidateNodes too. Parents are added first, since each call
 * returns the sysfs path that the next one builds on.
 */
#include "PortLayouts.h"

#include <stdexcept>

namespace {

using TLayout = TPortTestbed::TLayout;

// The last argument is a count, not a last number: prefix ttyS with 4 and 2 gives /dev/ttyS4 and
// /dev/ttyS5, and a count of 0 gives an empty list.
QStringList Nodes(const char* prefix, int first, int count) {
    QStringList nodes;
    for (int number = first; number < first + count; ++number)
        nodes << QStringLiteral("/dev/%1%2").arg(QLatin1String(prefix)).arg(number);
    return nodes;
}

// Initialised at program start, so All() must not be called from another file's static
// initialiser, where these may still be empty.
const QStringList Card = Nodes("ttyS", 4, 2);
const QString BoardPort = QStringLiteral("/dev/ttyS0");

// Class and Parent keep the struct's defaults; a caller that wants the function below a bridge
// sets Parent itself, as CardBehindBridge does.
TPortTestbed::TPciFunction Function(const char* slot, const char* vendor, const char* device,
                                    const char* driver, const char* vendorName, const char* modelName) {
    TPortTestbed::TPciFunction function;
    function.Slot = QString::fromLatin1(slot);
    function.Vendor = QString::fromLatin1(vendor);
    function.Device = QString::fromLatin1(device);
    function.Driver = QString::fromLatin1(driver);
    function.VendorName = QString::fromLatin1(vendorName);
    function.ModelName = QString::fromLatin1(modelName);
    return function;
}

// The card as kernels before 6.3 lay it out (Debian 12's), and from 6.3 on
// (Debian 13's).
void CardBefore63(TPortTestbed& testbed) {
    testbed.AddCard(TLayout::Flat);
}

void CardFrom63(TPortTestbed& testbed) {
    testbed.AddCard(TLayout::SerialBase);
}

// AddCard puts the card below one root port; here a second bridge lies between, so a search
// upwards from the tty passes two more PCI devices after the card's function.
void CardBehindBridge(TPortTestbed& testbed) {
    const QString rootPort = testbed.AddPciBridge(QStringLiteral("0000:00:1c.0"));
    const QString bridge = testbed.AddPciBridge(QStringLiteral("0000:02:00.0"), rootPort);
    TPortTestbed::TPciFunction card =
        Function(TPortTestbed::CardSlot, TPortTestbed::CardVendor, TPortTestbed::CardDevice,
                 TPortTestbed::CardDriver, "Serial card maker", "Two-port serial card");
    card.Parent = bridge;
    const QString function = testbed.AddPciFunction(card);
    testbed.AddSerialPort(4, function, TLayout::Flat);
    testbed.AddSerialPort(5, function, TLayout::Flat);
    testbed.AddPlatformPort();
}

// An FTDI adapter and a CDC ACM modem on the chipset's USB controller.
void UsbSerialDevices(TPortTestbed& testbed) {
    testbed.AddCard(TLayout::Flat);
    // Both devices get number 0, as ttyUSB and ttyACM nodes are numbered apart; hub ports 2 and 3
    // keep their USB names, 1-2 and 1-3, distinct.
    const QString rootHub = testbed.AddUsbController();
    testbed.AddFtdiAdapter(0, rootHub, 2);
    testbed.AddCdcModem(0, rootHub, 3);
}

// A chipset UART of Intel's LPSS: a dw-apb-uart platform device below its
// PCI function, its port below the serial core's devices.
void LpssUart(TPortTestbed& testbed) {
    testbed.AddCard(TLayout::SerialBase);
    const QString lpss =
        testbed.AddPciFunction(Function("0000:00:1e.0", "0x8086", "0x9da8", "intel-lpss", "Intel Corporation",
                                        "Cannon Point-LP Serial IO UART Controller #0"));
    // This device between the PCI function and the port is why All() keeps ttyS6 out of the
    // candidates here, although a PCI function lies above it.
    const QString uart =
        testbed.AddPlatformDevice(QStringLiteral("dw-apb-uart.0"), QStringLiteral("dw-apb-uart"), lpss);
    // Its 100 MHz clock over 16 into uartclk, as the LPSS driver sets it.
    testbed.AddSerialPort(6, uart, TLayout::SerialBase, 100000000, 4);
}

// The chipset's serial-over-LAN function, a PCI serial port of its own.
void SerialOverLan(TPortTestbed& testbed) {
    testbed.AddCard(TLayout::Flat);
    const QString sol =
        testbed.AddPciFunction(Function("0000:00:16.3", "0x8086", "0xa363", "serial", "Intel Corporation",
                                        "Cannon Lake PCH Active Management Technology - SOL"));
    // This port hangs directly on its PCI function, so without IDs it may be the card as well: two
    // candidate devices, but one with the card's IDs.
    testbed.AddSerialPort(6, sol, TLayout::Flat);
}

// Cards of other makers, each with the driver Linux binds to it.
void OtherVendorsCards(TPortTestbed& testbed) {
    testbed.AddCard(TLayout::Flat);
    const QString exar = testbed.AddPciFunction(
        Function("0000:04:00.0", "0x13a8", "0x0352", "exar_serial", "Exar Corp.", "XR17V352"));
    // The baud base is the clock over 16 in whole numbers: 125000000 / 8 is 15625000, which gives
    // 976562. The 14745600 of ttyS8 gives 921600.
    testbed.AddSerialPort(6, exar, TLayout::Flat, 125000000 / 8, 24);
    testbed.AddSerialPort(7, exar, TLayout::Flat, 125000000 / 8, 24);
    const QString pericom = testbed.AddPciFunction(
        Function("0000:05:00.0", "0x12d8", "0x7952", "8250_pericom", "Pericom Semiconductor", "PI7C9X7952"));
    testbed.AddSerialPort(8, pericom, TLayout::Flat, 14745600, 4);
    const QString parport = testbed.AddPciFunction(
        Function("0000:06:00.0", "0x9710", "0x9865", "parport_serial",
                 "MosChip Semiconductor Technology Ltd.", "PCI 9865 Multi-I/O Controller"));
    testbed.AddSerialPort(9, parport, TLayout::Flat);
}

void TwoCards(TPortTestbed& testbed) {
    testbed.AddCard(TLayout::Flat);
    // The same IDs in another slot: they select four nodes on two devices, while CardNodes holds
    // only the first card's ttyS4 and ttyS5.
    const QString second = testbed.AddPciFunction(Function("0000:05:00.0", TPortTestbed::CardVendor,
                                                           TPortTestbed::CardDevice, TPortTestbed::CardDriver,
                                                           "Serial card maker", "Two-port serial card"));
    testbed.AddSerialPort(6, second, TLayout::Flat);
    testbed.AddSerialPort(7, second, TLayout::Flat);
}

void SixteenPorts(TPortTestbed& testbed) {
    const QString card = testbed.AddPciFunction(Function(TPortTestbed::CardSlot, TPortTestbed::CardVendor,
                                                         TPortTestbed::CardDevice, TPortTestbed::CardDriver,
                                                         "Serial card maker", "Two-port serial card"));
    // Numbers 4 to 19 go from one digit to two, so a list sorted as text, with ttyS10 before
    // ttyS4, would differ from the expected order.
    for (int number = 4; number < 20; ++number)
        testbed.AddSerialPort(number, card, TLayout::Flat);
    testbed.AddPlatformPort();
}

// A port the driver found no UART at: its type is 0.
void PortWithoutUart(TPortTestbed& testbed) {
    const QString card = testbed.AddPciFunction(Function(TPortTestbed::CardSlot, TPortTestbed::CardVendor,
                                                         TPortTestbed::CardDevice, TPortTestbed::CardDriver,
                                                         "Serial card maker", "Two-port serial card"));
    testbed.AddSerialPort(4, card, TLayout::Flat);
    // ttyS5 stays among the card's nodes and the candidates but is missing from SettableNodes,
    // which holds ttyS4 alone.
    testbed.AddSerialPort(5, card, TLayout::Flat, 1843200, 0);
    testbed.AddPlatformPort();
}

} // namespace

namespace PortLayouts {

std::vector<TPortLayout> All() {
    const QStringList usb{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyACM0")};
    const QStringList board{BoardPort};
    const QStringList sol = Nodes("ttyS", 6, 1);
    const QStringList sixteen = Nodes("ttyS", 4, 16);
    // Name, build, the card's nodes, those with a UART, the candidates' nodes,
    // the nodes of the card's IDs, every node, the candidate devices and
    // the devices of the card's IDs.
    return {
        {"CardBefore63", CardBefore63, Card, Card, Card, Card, Card + board, 1, 1},
        {"CardFrom63", CardFrom63, Card, Card, Card, Card, Card + board, 1, 1},
        {"CardBehindBridge", CardBehindBridge, Card, Card, Card, Card, Card + board, 1, 1},
        {"UsbSerialDevices", UsbSerialDevices, Card, Card, Card, Card, Card + board + usb, 1, 1},
        {"LpssUart", LpssUart, Card, Card, Card, Card, Card + board + Nodes("ttyS", 6, 1), 1, 1},
        {"SerialOverLan", SerialOverLan, Card, Card, Card + sol, Card, Card + board + sol, 2, 1},
        {"OtherVendorsCards", OtherVendorsCards, Card, Card, Nodes("ttyS", 4, 6), Card,
         Nodes("ttyS", 4, 6) + board, 4, 1},
        {"TwoCards", TwoCards, Card, Card, Nodes("ttyS", 4, 4), Nodes("ttyS", 4, 4),
         Nodes("ttyS", 4, 4) + board, 2, 2},
        {"SixteenPorts", SixteenPorts, sixteen, sixteen, sixteen, sixteen, sixteen + board, 1, 1},
        {"PortWithoutUart", PortWithoutUart, Card, Nodes("ttyS", 4, 1), Card, Card, Card + board, 1, 1},
    };
}

// All() returns a temporary that lives as long as the loop, so the match is returned as a copy.
// Names are compared by content, with case.
TPortLayout Named(const char* name) {
    for (const TPortLayout& layout : All())
        if (QLatin1String(layout.Name) == QLatin1String(name))
            return layout;
    throw std::invalid_argument(std::string("no port layout ") + name);
}

} // namespace PortLayouts
