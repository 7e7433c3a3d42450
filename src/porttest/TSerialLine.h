#pragma once

#include "porttest/LoopbackTypes.h"
#include "porttest/TPortLock.h"

#include <linux/serial.h>
#include <termios.h>

#include <memory>
#include <optional>
#include <string>

// The kernel's modem line bits that glibc's headers leave out (they stand
// in asm-generic/termios.h, which clashes with <termios.h>).
#ifndef TIOCM_OUT1
#define TIOCM_OUT1 0x2000
#endif
#ifndef TIOCM_OUT2
#define TIOCM_OUT2 0x4000
#endif
#ifndef TIOCM_LOOP
#define TIOCM_LOOP 0x8000
#endif

// One serial port opened for a test, and only that: the device file named,
// refused unless the kernel answers for it as a serial port with a UART, and
// not while another program holds it. It is held exclusively while open;
// its terminal settings and modem lines are put back as they were when it
// closes, whatever happened meanwhile.
class TSerialLine {
public:
    enum class TProblem {
        None,
        Missing,    // no such device, or it went away
        NotSerial,  // the file is no serial port
        NoUart,     // a serial port's device file with no UART behind it
        NotAllowed, // this user may not open it
        Busy,       // another program uses it
        Failure,    // the system refused something else
    };
    struct TOpened {
        TProblem Problem = TProblem::None;
        int Error = 0; // the system's errno, where it said one
        std::optional<TPortLock::THolder> Holder;
    };

    TSerialLine() = default;
    ~TSerialLine();
    TSerialLine(const TSerialLine&) = delete;
    TSerialLine& operator=(const TSerialLine&) = delete;

    TOpened Open(const std::string& device);
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // The baud base Linux uses for the port.
    int LinuxBaudBase() const { return m_serial.baud_base; }

    // Raw 8N1 at rate with no flow control, both queues emptied. Returns the
    // system's errno, 0 when the port runs at rate.
    int SetRate(int rate);
    // The UART's own loopback on or off (TIOCM_LOOP); returns errno or 0.
    int SetInternalLoopback(bool on);
    // The driver's counts of line errors so far; Counted false where it
    // keeps none.
    TLineErrors Counts() const;

    // Puts the settings back and closes the port; closing does it too.
    void Close();

private:
    TOpened OpenChecked(const std::string& device);
    void Restore();

    int m_fd = -1;
    serial_struct m_serial{};
    termios m_saved{};
    bool m_settingsSaved = false;
    std::optional<int> m_savedLines;
    bool m_exclusive = false;
    std::unique_ptr<TPortLock> m_lock;
};
