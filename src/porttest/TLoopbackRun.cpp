/*
 * Sends a known pattern through a serial port at one rate after another and records what came
 * back, when, and with which line errors. Run() opens the port, switches on the internal loopback
 * if asked and passes the planned rates to RunRates(), which stops at the first that is cancelled,
 * fails or brings nothing back. RunRate() does the transfer, waiting in Wait() on the port and the
 * cancel eventfd together, so that Cancel() wakes it from outside. The arrival times it gathers go
 * to ClockMeasure at the end.
 */
#include "porttest/TLoopbackRun.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int StandardRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800};
constexpr int BitsPerByte = 10; // 8N1: start, eight data bits, stop
// The slowest a card's byte can come back, against the rate asked for:
// Linux at 4X's baud base with the jumper at 1X.
constexpr double SlowestRatio = 0.25;

// How long the line may stay quiet before the bytes still missing count as
// lost: longer than a UART holds bytes in its FIFO at the slowest clock.
int SilenceMs(int rate) {
    // At 1200 a byte may take 10 / 300 s, about 33.3 ms, and 16 of them 533.3 ms, so the wait is
    // 534 ms. From 2400 up the product is below 500 and the floor applies.
    const double slowestByte = BitsPerByte / (rate * SlowestRatio);
    return std::max(500, int(std::ceil(16 * slowestByte * 1000)));
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Compare(const std::vector<unsigned char>& sent, const std::vector<unsigned char>& received,
             TRateResult& result) {
    result.Sent = int(sent.size());
    result.Received = int(received.size());
    const std::size_t common = std::min(sent.size(), received.size());
    for (std::size_t i = 0; i < common; ++i)
        if (sent[i] != received[i]) {
            result.FirstDifference = int(i);
            result.Expected = sent[i];
            result.Got = received[i];
            return;
        }
    // What came back agrees but is too short, so the first missing byte is the difference: 24 sent
    // and 20 back give index 20, with Got left at -1.
    if (received.size() < sent.size()) {
        result.FirstDifference = int(common);
        result.Expected = sent[common];
    }
}

// The driver's counts run on from rate to rate, so one rate's errors are the difference of two
// readings. Without both readings the zeros stay, and line errors cannot fail the rate.
TLineErrors Since(const TLineErrors& before, const TLineErrors& after) {
    TLineErrors errors;
    errors.Counted = before.Counted && after.Counted;
    if (!errors.Counted)
        return errors;
    errors.Framing = after.Framing - before.Framing;
    errors.Parity = after.Parity - before.Parity;
    errors.Overrun = after.Overrun - before.Overrun;
    errors.Break = after.Break - before.Break;
    return errors;
}

} // namespace

TLoopbackRun::TLoopbackRun(TOptions options)
    : m_options(std::move(options)), m_cancel(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TLoopbackRun::~TLoopbackRun() {
    if (m_cancel >= 0)
        close(m_cancel);
}

void TLoopbackRun::Cancel() {
    const std::uint64_t one = 1;
    // An eventfd takes a write unless its counter is full, which one write never makes it.
    [[maybe_unused]] const ssize_t written = write(m_cancel, &one, sizeof one);
}

// Looks without waiting and leaves the eventfd unread, so a cancelled test stays cancelled, for a
// later Run() too.
bool TLoopbackRun::Cancelled() const {
    pollfd cancel{m_cancel, POLLIN, 0};
    return poll(&cancel, 1, 0) > 0;
}

std::vector<int> TLoopbackRun::Rates(int mostRate) {
    std::vector<int> rates;
    for (int rate : StandardRates)
        if (rate <= mostRate)
            rates.push_back(rate);
    return rates;
}

std::vector<unsigned char> TLoopbackRun::Pattern(int rate) {
    // At ten bits a byte, rate / 500 bytes last about 20 ms at the nominal rate. 115200 gives 230
    // bytes; 1200 would give 2 and is raised to 24, about 200 ms.
    const std::size_t length = std::size_t(std::clamp(rate / 500, 24, 1024));
    std::vector<unsigned char> pattern(length);
    // 167 is odd, so 256 bytes in a row are all 256 values, 0x55 and 0xAA among them.
    for (std::size_t i = 0; i < length; ++i)
        pattern[i] = static_cast<unsigned char>(i * 167 + 0x55);
    return pattern;
}

TLoopbackRun::TReport TLoopbackRun::Run(const TProgress& progress) {
    TReport report;
    TSerialLine line;
    report.Opened = line.Open(m_options.Device);
    if (report.Opened.Problem != TSerialLine::TProblem::None) {
        report.End = TEnd::Refused;
        return report;
    }
    report.LinuxBaudBase = line.LinuxBaudBase();
    const int most =
        m_options.MostRate > 0 ? std::min(m_options.MostRate, report.LinuxBaudBase) : report.LinuxBaudBase;
    report.Planned = Rates(most);
    if (m_options.Loop == TLoop::Internal) {
        report.Error = line.SetInternalLoopback(true);
        if (report.Error != 0) {
            // These errors are taken to mean that the driver has no such control; others count as
            // a refused step.
            report.End = report.Error == EOPNOTSUPP || report.Error == ENOTTY || report.Error == EINVAL
                             ? TEnd::NoLoopback
                             : TEnd::Failure;
            return report;
        }
    }
    report.End = RunRates(line, report, progress);
    // The measurement needs just the recorded times, so the port is let go first. It is made after
    // an early end too, from the rates that finished.
    line.Close();
    report.Clock = ClockMeasure::Measure(report.Rates, report.LinuxBaudBase, BitsPerByte);
    return report;
}

TLoopbackRun::TEnd TLoopbackRun::RunRates(TSerialLine& line, TReport& report, const TProgress& progress) {
    const int count = int(report.Planned.size());
    for (int i = 0; i < count; ++i) {
        if (Cancelled())
            return TEnd::Cancelled;
        if (progress)
            progress(i, count, nullptr);
        TRateResult result;
        result.Rate = report.Planned[std::size_t(i)];
        const TEnd end = RunRate(line, result.Rate, result, report.Error);
        if (end == TEnd::Cancelled || end == TEnd::Failure)
            return end;
        report.Rates.push_back(result);
        if (progress)
            progress(i, count, &report.Rates.back());
        // Checked after the result is stored and reported, so the silent rate still shows in the
        // report. Going on would cost a full silence timeout at each further rate.
        if (result.Received == 0)
            return TEnd::NothingBack;
    }
    return TEnd::Done;
}

TLoopbackRun::TEnd TLoopbackRun::RunRate(TSerialLine& line, int rate, TRateResult& result, int& error) {
    error = line.SetRate(rate);
    if (error != 0)
        return TEnd::Failure;
    const std::vector<unsigned char> pattern = Pattern(rate);
    // Read once the rate is set and before the first byte goes out, so that earlier errors are not
    // charged to this rate.
    const TLineErrors before = line.Counts();
    const Clock::time_point start = Clock::now();
    const int fd = line.Descriptor();
    std::size_t written = 0;
    std::vector<unsigned char> received;
    unsigned char buffer[4096];
    while (received.size() < pattern.size()) {
        const bool sending = written < pattern.size();
        // POLLOUT is asked for just while bytes remain to be sent. Kept on longer, it would make
        // poll() return at once on a writable port, and the silence timeout could never run out.
        const TWait wait = Wait(fd, short(POLLIN | (sending ? POLLOUT : 0)), SilenceMs(rate));
        if (wait == TWait::Cancelled)
            return TEnd::Cancelled;
        if (wait == TWait::Failed) {
            error = errno;
            return TEnd::Failure;
        }
        // Silence is a finding, not a failure: Compare() below reports the bytes still missing.
        if (wait == TWait::Silent)
            break;
        if (sending) {
            const ssize_t count = write(fd, pattern.data() + written, pattern.size() - written);
            if (count < 0 && errno != EAGAIN && errno != EINTR) {
                error = errno;
                return TEnd::Failure;
            }
            written += std::size_t(std::max<ssize_t>(count, 0));
        }
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno != EAGAIN && errno != EINTR) {
            error = errno;
            return TEnd::Failure;
        }
        if (count > 0) {
            // Bytes beyond the pattern's length are dropped, so Received never exceeds Sent. Reads
            // of 8 and then 16 bytes leave arrivals with LastIndex 7 and 23.
            const std::size_t kept = std::min(std::size_t(count), pattern.size() - received.size());
            received.insert(received.end(), buffer, buffer + kept);
            result.Arrivals.push_back({int(received.size()) - 1, SecondsSince(start)});
        }
    }
    Compare(pattern, received, result);
    result.Errors = Since(before, line.Counts());
    return TEnd::Done;
}

TLoopbackRun::TWait TLoopbackRun::Wait(int fd, short events, int timeoutMs) {
    pollfd watched[] = {{fd, events, 0}, {m_cancel, POLLIN, 0}};
    int ready = 0;
    do
        ready = poll(watched, 2, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return TWait::Failed;
    // Looked at before silence and port errors, so that a cancel wins when they coincide.
    if (watched[1].revents & POLLIN)
        return TWait::Cancelled;
    if (ready == 0)
        return TWait::Silent;
    if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
        // These poll() flags leave no errno, yet RunRate() takes its error from there after
        // Failed.
        errno = EIO;
        return TWait::Failed;
    }
    return TWait::Ready;
}
