// GLib's headers name struct members "signals", which Qt's headers define
// as a keyword: they come first.
#include <umockdev.h>

#include "LoopbackTestbed.h"
#include "porttest/TSerialLine.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Hands the C callback on to the testbed given at g_signal_connect. The result tells umockdev
// whether the request was dealt with.
gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer testbed) {
    return static_cast<TLoopbackTestbed*>(testbed)->HandleIoctl(client) ? TRUE : FALSE;
}

// Takes over a string that GLib allocated and frees it. Null becomes an empty string, which the
// constructor checks for after adding the card.
std::string Take(gchar* text) {
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// The bits of one character on the line: start, data, parity and stop.
int BitsPerCharacter(const termios& settings) {
    // CS8 and anything unexpected stay at eight data bits.
    int data = 8;
    switch (settings.c_cflag & CSIZE) {
    case CS5:
        data = 5;
        break;
    case CS6:
        data = 6;
        break;
    case CS7:
        data = 7;
        break;
    default:
        break;
    }
    // With 8 data bits, no parity and one stop bit this is 1 + 8 + 0 + 1 = 10; with 7 data bits,
    // parity and two stop bits it is 1 + 7 + 1 + 2 = 11.
    return 1 + data + ((settings.c_cflag & PARENB) ? 1 : 0) + ((settings.c_cflag & CSTOPB) ? 2 : 1);
}

// The speed is a termios code, not necessarily the number of bits per second, hence the table. B0
// and a speed that is not listed give 0, which TakeSent treats as a line without delay.
int RateOf(const termios& settings) {
    static const std::pair<speed_t, int> rates[] = {
        {B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
        {B200, 200},       {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
        {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
        {B57600, 57600},   {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B500000, 500000},
        {B576000, 576000}, {B921600, 921600}};
    const speed_t speed = cfgetospeed(&settings);
    for (const auto& [code, rate] : rates)
        if (code == speed)
            return rate;
    return 0;
}

// What a request the handler does not answer itself does: it runs on the
// pseudo terminal, as the program asked.
void PassOn(UMockdevIoctlClient* client) {
    int error = 0;
    GError* failure = nullptr;
    // The result and errno of the real call go back to the program unchanged, so a failing request
    // fails for it in the same way.
    const int result = umockdev_ioctl_client_execute(client, &error, &failure);
    g_clear_error(&failure);
    umockdev_ioctl_client_complete(client, result, error);
}

// Gives access to the structure that the request's argument points to. The pointer returned lies
// inside *data, so it must not outlive the reference that HandleIoctl drops at its end. If the
// memory cannot be reached, both are null and the request is still unanswered.
template <typename T> T* Argument(UMockdevIoctlClient* client, UMockdevIoctlData** data) {
    GError* error = nullptr;
    *data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, sizeof(T), &error);
    g_clear_error(&error);
    return *data ? reinterpret_cast<T*>((*data)->data) : nullptr;
}

} // namespace

TLoopbackTestbed::TLoopbackTestbed() {
    const char* preload = std::getenv("LD_PRELOAD");
    // Checked before the first umockdev call, because a library can be preloaded only when the
    // process starts.
    if (!preload || !std::strstr(preload, "libumockdev-preload"))
        throw std::runtime_error("the loopback testbed needs umockdev's preload library; "
                                 "call TPortTestbed::RunPreloaded(argv) first in main()");
    m_testbed = umockdev_testbed_new();
    m_handler = umockdev_ioctl_base_new();
    g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(OnIoctl), this);
    m_cardPath = Take(umockdev_testbed_add_device(
        m_testbed, "pci", CardSlot, nullptr, "vendor", "0x5a17", "device", "0x0c42", "class", "0x070002",
        nullptr, "PCI_ID", "5A17:0C42", "PCI_SLOT_NAME", CardSlot, "DRIVER", "serial", nullptr));
    if (m_cardPath.empty())
        throw std::runtime_error("umockdev could not add the PCI controller");
    umockdev_testbed_set_attribute_link(m_testbed, m_cardPath.c_str(), "driver",
                                        "../../../bus/pci/drivers/serial");
    // A folder named by the environment wins. m_lockFolder then stays empty, which tells the
    // destructor to leave the variable alone.
    if (!std::getenv("SETTINGS_SERIAL_LOCK_DIR")) {
        m_lockFolder = Take(umockdev_testbed_get_root_dir(m_testbed)) + "/lock";
        if (mkdir(m_lockFolder.c_str(), 0755) != 0)
            throw std::runtime_error("cannot make the testbed's lock folder");
        setenv("SETTINGS_SERIAL_LOCK_DIR", m_lockFolder.c_str(), 1);
    }
    // Non-blocking, so that RunLine can empty it without ever getting stuck in the read.
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Started last: the thread uses m_wake and m_ports from its first turn.
    m_line = std::thread([this] { RunLine(); });
}

TLoopbackTestbed::~TLoopbackTestbed() {
    // The flag must be set before the wake-up. The other way round, the thread could use up the
    // wake-up, still see false and sleep on, and the join would never return.
    m_stopping = true;
    const std::uint64_t one = 1;
    if (write(m_wake, &one, sizeof one) < 0)
        std::abort();
    // The thread polls the descriptors and walks the ports that are taken down below, so it has to
    // be gone first.
    m_line.join();
    for (auto& [number, port] : m_ports) {
        umockdev_testbed_detach_ioctl(m_testbed, port.Node.c_str(), nullptr);
        close(port.Slave);
    }
    close(m_wake);
    if (!m_lockFolder.empty())
        unsetenv("SETTINGS_SERIAL_LOCK_DIR");
    g_object_unref(m_handler);
    g_object_unref(m_testbed);
}

std::string TLoopbackTestbed::AddPort(const TPortSetup& setup) {
    const std::string name = "ttyS" + std::to_string(setup.Number);
    const std::string node = "/dev/" + name;
    // A tty described with no contents gets a pseudo terminal for its node,
    // whose other side umockdev_testbed_get_dev_fd() hands out.
    const int minor = 64 + setup.Number;
    // The path in a description goes without its leading "/sys", which substr(4) cuts off. Port 4
    // with a baud base of 115200 becomes ttyS4 with device number 4:68 and a uartclk of 115200 *
    // 16 = 1843200.
    const std::string description = "P: " + m_cardPath.substr(4) + "/" + name + "\nN: " + name +
                                    "\nE: DEVNAME=" + node +
                                    "\nE: MAJOR=4\nE: MINOR=" + std::to_string(minor) +
                                    "\nE: SUBSYSTEM=tty\nA: dev=4:" + std::to_string(minor) +
                                    "\nA: uartclk=" + std::to_string(setup.LinuxBaudBase * 16) +
                                    "\nA: type=4\nA: line=" + std::to_string(setup.Number) + "\n";
    GError* error = nullptr;
    // The handler is attached only once the device exists; whichever call fails leaves its reason
    // in error.
    if (!umockdev_testbed_add_from_string(m_testbed, description.c_str(), &error) ||
        !umockdev_testbed_attach_ioctl(m_testbed, node.c_str(), m_handler, &error)) {
        const std::string message = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("umockdev could not add the port " + name + ": " + message);
    }
    const int master = umockdev_testbed_get_dev_fd(m_testbed, node.c_str());
    if (master < 0)
        throw std::runtime_error("umockdev gave no pseudo terminal for " + name);
    // RunLine reads from every port at each turn, ready or not. A blocking read would stop the
    // whole line while it holds m_mutex.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // The testbed holds the terminal's other side open too: the master side
    // would otherwise report a hang-up whenever the program has closed the
    // port, and the terminal would forget its settings.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        throw std::runtime_error("cannot open the pseudo terminal of " + name);
    {
        // The line's thread and the ioctl handler look through m_ports too; under the lock they
        // see the port either complete or not at all.
        std::lock_guard lock(m_mutex);
        TPort& port = m_ports[setup.Number];
        port.Setup = setup;
        port.Node = node;
        port.Master = master;
        port.Slave = slave;
        port.ModemLines = setup.ModemLines;
    }
    const std::uint64_t one = 1;
    // The thread may be asleep on a list of descriptors without this port; waking it makes it
    // build the list anew.
    if (write(m_wake, &one, sizeof one) < 0)
        throw std::runtime_error("cannot wake the line's thread");
    return node;
}

termios TLoopbackTestbed::Settings(int number) const {
    termios settings{};
    std::lock_guard lock(m_mutex);
    // The master side reads the settings of the terminal's slave side.
    if (tcgetattr(PortOf(number).Master, &settings) != 0)
        throw std::runtime_error("cannot read the port's settings");
    return settings;
}

void TLoopbackTestbed::SetSettings(int number, const termios& settings) {
    std::lock_guard lock(m_mutex);
    if (tcsetattr(PortOf(number).Master, TCSANOW, &settings) != 0)
        throw std::runtime_error("cannot set the port's settings");
}

int TLoopbackTestbed::ModemLines(int number) const {
    std::lock_guard lock(m_mutex);
    return PortOf(number).ModemLines;
}

bool TLoopbackTestbed::Exclusive(int number) const {
    std::lock_guard lock(m_mutex);
    return PortOf(number).Exclusive;
}

// Counts what was taken from the terminal, including bytes that were dropped or met no loopback.
// BytesEchoed counts only what was written back, so it lags behind while bytes are still due.
int TLoopbackTestbed::BytesSent(int number) const {
    std::lock_guard lock(m_mutex);
    return PortOf(number).Sent;
}

int TLoopbackTestbed::BytesEchoed(int number) const {
    std::lock_guard lock(m_mutex);
    return PortOf(number).Echoed;
}

// Throws std::out_of_range for a number that was never added. The callers hold m_mutex, here and
// in the const overload.
TLoopbackTestbed::TPort& TLoopbackTestbed::PortOf(int number) {
    return m_ports.at(number);
}

const TLoopbackTestbed::TPort& TLoopbackTestbed::PortOf(int number) const {
    return m_ports.at(number);
}

// Null when no port has that node. The pointer stays good when ports are added later, as a
// std::map does not move its elements.
TLoopbackTestbed::TPort* TLoopbackTestbed::PortOfNode(const std::string& node) {
    for (auto& [number, port] : m_ports)
        if (port.Node == node)
            return &port;
    return nullptr;
}

// Runs on umockdev's worker thread, once per ioctl a client makes on one of
// the nodes.
bool TLoopbackTestbed::HandleIoctl(void* clientPointer) {
    auto* client = static_cast<UMockdevIoctlClient*>(clientPointer);
    const gulong request = umockdev_ioctl_client_get_request(client);
    // A unique_lock, since the default case has to let go of it early.
    std::unique_lock lock(m_mutex);
    TPort* port = PortOfNode(umockdev_ioctl_client_get_devnode(client));
    if (!port) {
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return true;
    }
    UMockdevIoctlData* data = nullptr;
    switch (request) {
    case TIOCGSERIAL:
        if (auto* settings = Argument<serial_struct>(client, &data)) {
            *settings = serial_struct{};
            settings->type = PORT_16550A;
            settings->line = port->Setup.Number;
            // Eight addresses for each port: port 4 lies at 0xe000 + 32 = 0xe020.
            settings->port = 0xe000 + 8 * port->Setup.Number;
            settings->irq = 17;
            settings->xmit_fifo_size = 16;
            settings->baud_base = port->Setup.LinuxBaudBase;
            umockdev_ioctl_client_complete(client, 0, 0);
        }
        break;
    case TIOCMGET:
        if (int* lines = Argument<int>(client, &data)) {
            *lines = port->ModemLines;
            umockdev_ioctl_client_complete(client, 0, 0);
        }
        break;
    case TIOCMBIS:
    case TIOCMBIC:
    case TIOCMSET:
        if (int* lines = Argument<int>(client, &data)) {
            // TIOCMSET replaces the lines, TIOCMBIS adds the given bits and TIOCMBIC clears them.
            // Echo looks at TIOCM_LOOP in this value, so a change counts for bytes taken from the
            // terminal afterwards, not for those already pending.
            port->ModemLines = request == TIOCMSET   ? *lines
                               : request == TIOCMBIS ? port->ModemLines | *lines
                                                     : port->ModemLines & ~*lines;
            umockdev_ioctl_client_complete(client, 0, 0);
        }
        break;
    case TIOCGICOUNT:
        if (auto* counts = Argument<serial_icounter_struct>(client, &data)) {
            *counts = serial_icounter_struct{};
            counts->frame = port->FrameErrors;
            counts->rx = port->Echoed;
            counts->tx = port->Sent;
            umockdev_ioctl_client_complete(client, 0, 0);
        }
        break;
    case TIOCEXCL:
    case TIOCNXCL:
        // Only recorded, for Exclusive() to report. There is no argument to resolve, so the case
        // answers and returns by itself.
        port->Exclusive = request == TIOCEXCL;
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    default:
        // The request runs on the terminal without the lock, so that the line and the tests'
        // queries go on meanwhile. The port must not be touched after this.
        lock.unlock();
        PassOn(client);
        return true;
    }
    // No data means that Argument failed and its case answered nothing. Each request needs exactly
    // one completion, so it is given here; otherwise only the reference is left to drop.
    if (!data)
        umockdev_ioctl_client_complete(client, -1, EFAULT);
    else
        g_object_unref(data);
    return true;
}

// Each turn sleeps until a program writes, the eventfd is signalled or the earliest pending byte
// is due, then serves all ports.
void TLoopbackTestbed::RunLine() {
    while (!m_stopping) {
        // The eventfd is kept at index 0, where it is looked up after the wait; the ports follow.
        std::vector<pollfd> watched{{m_wake, POLLIN, 0}};
        Clock::time_point due;
        {
            // Held only while the list is gathered, never during the wait, or AddPort and the
            // ioctl handler would be shut out for as long as the line is idle.
            std::lock_guard lock(m_mutex);
            for (const auto& [number, port] : m_ports)
                watched.push_back({port.Master, POLLIN, 0});
            due = NextDue();
        }
        const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(due - Clock::now());
        // A byte already overdue gives a negative wait, which becomes 0. A wait of 1.5 seconds
        // splits into 1 and 500000000.
        const timespec timeout{time_t(std::max<long long>(wait.count(), 0) / 1000000000),
                               long(std::max<long long>(wait.count(), 0) % 1000000000)};
        if (ppoll(watched.data(), watched.size(), due == Clock::time_point::max() ? nullptr : &timeout,
                  nullptr) < 0 &&
            errno != EINTR)
            return;
        // Reading sets the eventfd back to 0; left as it is, it would end every later wait at
        // once.
        if (watched[0].revents & POLLIN) {
            std::uint64_t count = 0;
            if (read(m_wake, &count, sizeof count) < 0 && errno != EAGAIN)
                return;
        }
        std::lock_guard lock(m_mutex);
        for (auto& [number, port] : m_ports) {
            TakeSent(port);
            SendDue(port);
        }
    }
}

// Looking at the front of each queue is enough: LineFreeAt never goes back, so Pending is in order
// of time. With nothing pending the result is max(), which RunLine turns into a wait without a
// timeout.
Clock::time_point TLoopbackTestbed::NextDue() const {
    Clock::time_point due = Clock::time_point::max();
    for (const auto& [number, port] : m_ports)
        if (!port.Pending.empty())
            due = std::min(due, port.Pending.front().first);
    return due;
}

// Reads what the program wrote and puts each byte on the line.
void TLoopbackTestbed::TakeSent(TPort& port) {
    // What does not fit stays in the terminal and makes the next wait return at once.
    unsigned char bytes[4096];
    const ssize_t count = read(port.Master, bytes, sizeof bytes);
    if (count <= 0)
        return;
    termios settings{};
    tcgetattr(port.Master, &settings);
    const int rate = RateOf(settings);
    // Faults are counted from the first byte at a rate. A change is noticed only when bytes
    // arrive, so switching away and back with nothing sent in between does not restart the index.
    if (rate != port.CurrentRate) {
        port.CurrentRate = rate;
        port.IndexAtRate = 0;
    }
    // The UART divides the clock it really has by the divisor that Linux
    // chose for the clock it assumes.
    const double lineRate = double(rate) * port.Setup.ClockBaudBase / port.Setup.LinuxBaudBase;
    const auto byteTime = std::chrono::nanoseconds(
        rate == 0 || port.Setup.Virtual ? 0 : (long long)(BitsPerCharacter(settings) * 1e9 / lineRate));
    for (ssize_t i = 0; i < count; ++i)
        Echo(port, bytes[i], byteTime);
}

void TLoopbackTestbed::Echo(TPort& port, unsigned char byte, std::chrono::nanoseconds byteTime) {
    ++port.Sent;
    const int index = port.IndexAtRate++;
    const Clock::time_point now = Clock::now();
    // A byte starts when the one before it has left the line, or now if the line is idle. Three
    // bytes of 1 ms read together end after about 1, 2 and 3 ms. Bytes that do not come back take
    // up their time as well.
    port.LineFreeAt = std::max(port.LineFreeAt, now) + byteTime;
    const bool looped = (port.ModemLines & TIOCM_LOOP) || port.Setup.Plug;
    if (!looped)
        return;
    // Faults for the same byte apply in their listed order, and a Drop ends the matter.
    for (const TFault& fault : port.Setup.Faults) {
        if (fault.Rate != port.CurrentRate || fault.Index != index)
            continue;
        if (fault.Kind == TFaultKind::Drop)
            return;
        if (fault.Kind == TFaultKind::Change)
            byte ^= 1;
        if (fault.Kind == TFaultKind::FramingError) {
            byte = 0;
            ++port.FrameErrors;
        }
    }
    port.Pending.emplace_back(port.LineFreeAt, byte);
}

// Writes the bytes whose time has come to the master side, where they become the program's input.
// The rest wait for a later turn.
void TLoopbackTestbed::SendDue(TPort& port) {
    unsigned char bytes[4096];
    std::size_t count = 0;
    const Clock::time_point now = Clock::now();
    while (!port.Pending.empty() && port.Pending.front().first <= now && count < sizeof bytes) {
        bytes[count++] = port.Pending.front().second;
        port.Pending.pop_front();
    }
    if (count > 0 && write(port.Master, bytes, count) == ssize_t(count))
        port.Echoed += int(count);
}
