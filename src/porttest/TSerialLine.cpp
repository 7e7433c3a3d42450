/*
 * Opens a serial port for a test, sets its rate and loopback, and puts it back as it was. Open
 * refuses in steps, and from the moment the terminal settings are saved, Close undoes the changes
 * through Restore. m_fd says whether a port is open and m_settingsSaved whether there is anything
 * to restore. SetRate, SetInternalLoopback and Counts work on the open descriptor, so they need a
 * successful Open first.
 */
#include "porttest/TSerialLine.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// The modem lines a test may change and puts back.
constexpr int ChangedLines = TIOCM_LOOP | TIOCM_DTR | TIOCM_RTS | TIOCM_OUT1 | TIOCM_OUT2;

// B0 stands for a rate not in the table. It is no usable rate, as termios takes it as a request to
// hang up, so SetRate turns it into EINVAL.
speed_t SpeedCode(int rate) {
    static const std::pair<int, speed_t> codes[] = {
        {300, B300},       {600, B600},       {1200, B1200},    {2400, B2400},   {4800, B4800},
        {9600, B9600},     {19200, B19200},   {38400, B38400},  {57600, B57600}, {115200, B115200},
        {230400, B230400}, {460800, B460800}, {921600, B921600}};
    for (const auto& [known, code] : codes)
        if (known == rate)
            return code;
    return B0;
}

TSerialLine::TOpened Refused(TSerialLine::TProblem problem, int error) {
    return {problem, error, std::nullopt};
}

TSerialLine::TProblem OpenProblem(int error) {
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return TSerialLine::TProblem::Missing;
    case EACCES:
    case EPERM:
        return TSerialLine::TProblem::NotAllowed;
    case EBUSY:
        return TSerialLine::TProblem::Busy;
    // The serial core refuses to open a port whose UART it did not find.
    case EIO:
        return TSerialLine::TProblem::NoUart;
    default:
        return TSerialLine::TProblem::Failure;
    }
}

} // namespace

TSerialLine::~TSerialLine() {
    Close();
}

// OpenChecked may fail after it has stored the descriptor; closing here keeps a refused port from
// staying open. The result is taken beforehand, so its errno survives the closing.
TSerialLine::TOpened TSerialLine::Open(const std::string& device) {
    Close();
    TOpened opened = OpenChecked(device);
    if (opened.Problem != TProblem::None)
        Close();
    return opened;
}

// The file's type and the lock are checked before the open, because opening a port can already
// disturb whoever uses it.
TSerialLine::TOpened TSerialLine::OpenChecked(const std::string& device) {
    struct stat file {};
    if (stat(device.c_str(), &file) != 0)
        return Refused(errno == EACCES ? TProblem::NotAllowed : TProblem::Missing, errno);
    if (!S_ISCHR(file.st_mode))
        return Refused(TProblem::NotSerial, 0);
    if (std::optional<TPortLock::THolder> holder = TPortLock::Holder(device))
        return {TProblem::Busy, 0, std::move(holder)};
    // Without O_NONBLOCK the open would wait for a modem's carrier.
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // No lock file named a holder, yet the port is in use, so the holder is looked for among the
    // processes that have the device open.
    if (fd < 0 && errno == EBUSY)
        return {TProblem::Busy, EBUSY, TPortLock::OpenedBy(file.st_rdev)};
    if (fd < 0)
        return Refused(OpenProblem(errno), errno);
    m_fd = fd;
    if (!isatty(m_fd) || ioctl(m_fd, TIOCGSERIAL, &m_serial) != 0)
        return Refused(TProblem::NotSerial, 0);
    if (m_serial.type == PORT_UNKNOWN)
        return Refused(TProblem::NoUart, 0);
    if (tcgetattr(m_fd, &m_saved) != 0)
        return Refused(TProblem::Failure, errno);
    // Restore does nothing until this is set, so a refusal before this point changes no settings
    // on the way out.
    m_settingsSaved = true;
    // From here on, closing puts the settings back.
    m_exclusive = ioctl(m_fd, TIOCEXCL) == 0;
    int lines = 0;
    if (ioctl(m_fd, TIOCMGET, &lines) == 0)
        m_savedLines = lines;
    m_lock = std::make_unique<TPortLock>(device);
    return {};
}

// Each rate starts from the saved settings, not from those of the rate before.
int TSerialLine::SetRate(int rate) {
    const speed_t code = SpeedCode(rate);
    if (code == B0)
        return EINVAL;
    termios settings = m_saved;
    cfmakeraw(&settings);
    settings.c_iflag = 0;
    // Set before the speeds, since Linux keeps the speed bits in c_cflag and this assignment would
    // wipe them. CLOCAL ignores the carrier, and CREAD turns the receiver on.
    settings.c_cflag = CS8 | CREAD | CLOCAL;
    // With both at 0 a read returns at once with whatever has arrived, even nothing.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, code);
    cfsetospeed(&settings, code);
    if (tcsetattr(m_fd, TCSANOW, &settings) != 0)
        return errno;
    // The kernel takes what it can and says nothing; what it took tells.
    termios taken{};
    if (tcgetattr(m_fd, &taken) != 0)
        return errno;
    if (cfgetospeed(&taken) != code || (taken.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS)) != CS8)
        return EINVAL;
    // Drops bytes left from the rate before, which would otherwise be taken for this one's.
    return tcflush(m_fd, TCIOFLUSH) == 0 ? 0 : errno;
}

int TSerialLine::SetInternalLoopback(bool on) {
    const int loop = TIOCM_LOOP;
    if (ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &loop) != 0)
        return errno;
    int lines = 0;
    if (ioctl(m_fd, TIOCMGET, &lines) != 0)
        return errno;
    // A driver without a loopback takes the request and does nothing.
    return bool(lines & TIOCM_LOOP) == on ? 0 : EOPNOTSUPP;
}

TLineErrors TSerialLine::Counts() const {
    serial_icounter_struct counts{};
    TLineErrors errors;
    if (ioctl(m_fd, TIOCGICOUNT, &counts) != 0)
        return errors;
    errors.Counted = true;
    errors.Framing = counts.frame;
    errors.Parity = counts.parity;
    // Bytes lost in the UART and bytes lost in the kernel's buffer count alike.
    errors.Overrun = counts.overrun + counts.buf_overrun;
    errors.Break = counts.brk;
    return errors;
}

// A second call returns at once, so the destructor may follow an explicit Close. Restore needs the
// descriptor and therefore runs before close.
void TSerialLine::Close() {
    if (m_fd < 0)
        return;
    Restore();
    m_lock.reset();
    close(m_fd);
    m_fd = -1;
    m_savedLines.reset();
    m_exclusive = false;
}

void TSerialLine::Restore() {
    if (!m_settingsSaved)
        return;
    m_settingsSaved = false;
    if (m_savedLines) {
        int lines = 0;
        if (ioctl(m_fd, TIOCMGET, &lines) == 0) {
            // Only lines that differ now are touched. Saved DTR and RTS against DTR and LOOP now
            // gives set = RTS and cleared = LOOP; input lines such as CTS are masked out.
            const int set = *m_savedLines & ~lines & ChangedLines;
            const int cleared = ~*m_savedLines & lines & ChangedLines;
            if (cleared)
                ioctl(m_fd, TIOCMBIC, &cleared);
            if (set)
                ioctl(m_fd, TIOCMBIS, &set);
        }
    }
    // Bytes still waiting to go out at the test's rate would leave at the old one.
    tcflush(m_fd, TCIOFLUSH);
    tcsetattr(m_fd, TCSANOW, &m_saved);
    // The exclusive mark belongs to the terminal, not to this descriptor, so it could outlast the
    // close while another process has the port open.
    if (m_exclusive)
        ioctl(m_fd, TIOCNXCL);
}
