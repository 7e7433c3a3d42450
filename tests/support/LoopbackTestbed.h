#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _UMockdevTestbed;
struct _UMockdevIoctlBase;

// Serial ports of a test's own that loop back, made with umockdev: the
// card's PCI controller in sysfs with its ports, each port's node a pseudo
// terminal whose other side this testbed holds. What the program writes to
// a port comes back, byte by byte, at the time the byte would take on a real
// line: the rate that the port's terminal settings ask for, multiplied by
// the card's clock over the baud base Linux assumes. Bytes come back while
// the UART's own loopback is on (TIOCM_LOOP) or a loopback plug is fitted.
//
// The ioctl handler answers as the serial driver does: TIOCGSERIAL (the
// baud base Linux uses), TIOCMGET / TIOCMBIS / TIOCMBIC / TIOCMSET (the
// modem lines, among them the loopback), TIOCGICOUNT (the line errors
// counted) and TIOCEXCL / TIOCNXCL; the terminal settings go on to the
// pseudo terminal, which keeps them.
//
// Lock files of serial ports go to a folder of the testbed's own
// (SETTINGS_SERIAL_LOCK_DIR, unless the test has named one already), so that
// tests of its ports lock nothing of the machine's and other suites' ports.
//
// Like TPortTestbed it needs umockdev's preload library in the process from
// its start (TPortTestbed::RunPreloaded, as PortTestMain.cpp does); only one
// of the two may exist at a time.
class TLoopbackTestbed {
public:
    static constexpr const char* CardSlot = "0000:03:00.0";

    enum class TFaultKind {
        Drop,         // the byte does not come back
        Change,       // it comes back with its lowest bit flipped
        FramingError, // it comes back as a NUL and the driver counts a framing error
    };
    struct TFault {
        int Rate = 0;  // the rate the port is set to when it happens
        int Index = 0; // which byte since the port was set to that rate, from 0
        TFaultKind Kind = TFaultKind::Drop;
    };
    struct TPortSetup {
        int Number = 4;             // the port is ttySn
        int LinuxBaudBase = 115200; // what TIOCGSERIAL reports
        int ClockBaudBase = 115200; // what the card's clock gives: its frequency over 16
        bool Plug = false;          // a loopback plug is fitted
        bool Virtual = false;       // bytes come back at once, as on a virtual UART
        int ModemLines = 0;         // the modem lines as the port starts
        std::vector<TFault> Faults;
    };

    // The card's PCI controller, no ports yet.
    TLoopbackTestbed();
    ~TLoopbackTestbed();
    TLoopbackTestbed(const TLoopbackTestbed&) = delete;
    TLoopbackTestbed& operator=(const TLoopbackTestbed&) = delete;

    // Adds /dev/ttySn under the card. Returns its device node.
    std::string AddPort(const TPortSetup& setup);

    // The port's terminal settings as the pseudo terminal holds them.
    termios Settings(int number) const;
    // Sets them, as another program would have left them.
    void SetSettings(int number, const termios& settings);
    // The modem lines as the handler holds them.
    int ModemLines(int number) const;
    // Whether a program holds the port in exclusive mode right now.
    bool Exclusive(int number) const;
    // How many bytes the program sent to the port, and how many came back.
    int BytesSent(int number) const;
    int BytesEchoed(int number) const;

    // The handler's and the line's side; public only for the C callbacks.
    bool HandleIoctl(void* client);

private:
    struct TPort {
        TPortSetup Setup;
        std::string Node;
        int Master = -1;
        int Slave = -1;
        int ModemLines = 0;
        bool Exclusive = false;
        int FrameErrors = 0;
        int Sent = 0;
        int Echoed = 0;
        int CurrentRate = 0;
        int IndexAtRate = 0;
        std::chrono::steady_clock::time_point LineFreeAt;
        std::deque<std::pair<std::chrono::steady_clock::time_point, unsigned char>> Pending;
    };

    TPort& PortOf(int number);
    const TPort& PortOf(int number) const;
    TPort* PortOfNode(const std::string& node);
    void RunLine();
    void TakeSent(TPort& port);
    void Echo(TPort& port, unsigned char byte, std::chrono::nanoseconds byteTime);
    void SendDue(TPort& port);
    std::chrono::steady_clock::time_point NextDue() const;

    _UMockdevTestbed* m_testbed = nullptr;
    _UMockdevIoctlBase* m_handler = nullptr;
    std::string m_cardPath;
    mutable std::mutex m_mutex;
    std::map<int, TPort> m_ports;
    std::string m_lockFolder; // empty where the test named one
    int m_wake = -1;          // an eventfd that stops the line's thread or makes it look again
    std::atomic<bool> m_stopping{false};
    std::thread m_line;
};
