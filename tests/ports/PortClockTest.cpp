// The card's clock from the arrival times of looped bytes, on arrivals made
// as UARTs and drivers hand them over; and the loopback test on the
// machine's own ttyS0, where it has one.
#include "porttest/ClockMeasure.h"
#include "porttest/LoopbackText.h"
#include "porttest/TLoopbackRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>
#include <ostream>

namespace {

using TOutcome = ClockMeasure::TOutcome;

// One rate's bytes as a UART hands them over: each byte takes ten bit times
// at rate times ratio, the reads bring burst bytes at a time, and the read
// of the byte at lateIndex comes lateSeconds late, bringing the bytes that
// arrived meanwhile with it.
struct TRateShape {
    int Rate = 1200;
    double Ratio = 1;
    int Burst = 1;
    int LateIndex = -1;
    double LateSeconds = 0;
    bool AllAtOnce = false; // a virtual UART: every byte at once
};

TRateResult Shaped(const TRateShape& shape) {
    TRateResult result;
    result.Rate = shape.Rate;
    result.Sent = result.Received = int(TLoopbackRun::Pattern(shape.Rate).size());
    const double byteTime = 10 / (shape.Rate * shape.Ratio);
    double lateUntil = -1;
    for (int index = shape.Burst - 1; index < result.Sent; index += shape.Burst) {
        double seconds = shape.AllAtOnce ? 0.0004 : (index + 1) * byteTime;
        if (index >= shape.LateIndex && shape.LateIndex >= 0 && lateUntil < 0)
            lateUntil = seconds + shape.LateSeconds;
        if (seconds < lateUntil)
            continue; // brought by the late read
        if (lateUntil >= 0 && !result.Arrivals.empty() && result.Arrivals.back().Seconds < lateUntil) {
            result.Arrivals.push_back({index - 1, lateUntil});
            lateUntil = 1e9;
        }
        result.Arrivals.push_back({index, seconds});
    }
    return result;
}

struct TClockCase {
    const char* Name;
    std::vector<TRateShape> Rates;
    int LinuxBaudBase;
    TOutcome Outcome;
    int BaudBase; // where measured
};

void PrintTo(const TClockCase& c, std::ostream* out) {
    *out << c.Name;
}

std::vector<TRateShape> Slow(double ratio, int burst = 1) {
    return {{1200, ratio, burst}, {2400, ratio, burst}, {4800, ratio, burst}};
}

const TClockCase ClockCases[] = {
    {"OneXByteByByte", Slow(1), 115200, TOutcome::Measured, 115200},
    {"FourXWithLinuxAtOneX", Slow(4), 115200, TOutcome::Measured, 460800},
    {"OneXWithLinuxAtFourX", Slow(0.25), 460800, TOutcome::Measured, 115200},
    // A 16550's receive FIFO hands over eight bytes at a time.
    {"FourXInFifoBursts", Slow(4, 8), 115200, TOutcome::Measured, 460800},
    {"OneXWithALateRead",
     {{1200, 1, 1, 9, 0.03}, {2400, 1, 1, 5, 0.02}, {4800, 1}},
     115200,
     TOutcome::Measured,
     115200},
    {"VirtualUart", {{1200, 1, 1, -1, 0, true}, {2400, 1, 1, -1, 0, true}}, 115200, TOutcome::TooFast, 0},
    {"FasterThanAnyClock", Slow(40), 115200, TOutcome::TooFast, 0},
    {"RatesDisagree", {{1200, 1}, {2400, 4}, {4800, 1}, {1200, 4}}, 115200, TOutcome::Irregular, 0},
    {"TwiceNoSetting", Slow(2), 115200, TOutcome::NoCardClock, 0},
    {"OnlyFastRates", {{9600, 1}, {115200, 1}}, 115200, TOutcome::Irregular, 0},
};

class ClockMeasured : public ::testing::TestWithParam<TClockCase> {};

TEST_P(ClockMeasured, TellsTheCardsClockOrThatItCannot) {
    const TClockCase& c = GetParam();
    std::vector<TRateResult> rates;
    for (const TRateShape& shape : c.Rates)
        rates.push_back(Shaped(shape));
    const ClockMeasure::TMeasurement measured = ClockMeasure::Measure(rates, c.LinuxBaudBase);
    EXPECT_EQ(measured.Outcome, c.Outcome) << measured.MeasuredRatio;
    if (c.Outcome == TOutcome::Measured) {
        EXPECT_EQ(measured.BaudBase, c.BaudBase) << measured.MeasuredRatio;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockMeasured, ::testing::ValuesIn(ClockCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The bytes a rate sends: every value in turn, enough of them at the slow
// rates for their times to tell the clock.
TEST(LoopbackPattern, HoldsEveryBitPatternAndTellsTheClockAtTheSlowRates) {
    const std::vector<unsigned char> fast = TLoopbackRun::Pattern(460800);
    ASSERT_GE(fast.size(), 256u);
    std::vector<bool> seen(256);
    for (std::size_t i = 0; i < 256; ++i)
        seen[fast[i]] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
    for (int rate : {1200, 2400, 4800})
        EXPECT_TRUE(ClockMeasure::LongEnough(rate, int(TLoopbackRun::Pattern(rate).size()))) << rate;
    EXPECT_EQ(TLoopbackRun::Rates(115200).back(), 115200);
    EXPECT_EQ(TLoopbackRun::Rates(460800).back(), 460800);
}

struct TPortState {
    termios Settings{};
    int Lines = 0;
};

std::optional<TPortState> ReadState(const char* device) {
    const int fd = open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    TPortState state;
    const bool read = tcgetattr(fd, &state.Settings) == 0 && ioctl(fd, TIOCMGET, &state.Lines) == 0;
    close(fd);
    return read ? std::optional(state) : std::nullopt;
}

// The machine's own first serial port through the UART's own loopback. A
// real UART gives its clock; a virtual one hands the bytes back at once.
TEST(MachinePort, InternalLoopbackPassesAndTheClockIsToldOrNotMeasurable) {
    const char* device = "/dev/ttyS0";
    struct stat node {};
    if (stat(device, &node) != 0 || !S_ISCHR(node.st_mode))
        GTEST_SKIP() << "this machine has no " << device;
    const std::optional<TPortState> before = ReadState(device);
    if (!before)
        GTEST_SKIP() << device << " cannot be opened here: " << std::strerror(errno);
    const TLoopbackRun::TReport report = TLoopbackRun({device, TLoopbackRun::TLoop::Internal, 0}).Run();
    if (report.End == TLoopbackRun::TEnd::Refused || report.End == TLoopbackRun::TEnd::NoLoopback)
        GTEST_SKIP() << LoopbackText::Problem(QString::fromLatin1(device), report).toStdString();
    EXPECT_EQ(report.End, TLoopbackRun::TEnd::Done)
        << LoopbackText::Problem(QString::fromLatin1(device), report).toStdString();
    EXPECT_TRUE(LoopbackText::Passed(report));
    for (const TRateResult& rate : report.Rates)
        EXPECT_TRUE(rate.Passed()) << LoopbackText::RateLine(rate).toStdString();
    const QString verdict =
        LoopbackText::ClockVerdict(report, std::nullopt, LoopbackText::TAudience::CommandLine);
    std::cout << "[          ] " << device << ": " << verdict.toStdString() << '\n';
    if (report.Clock.Outcome == TOutcome::Measured) {
        EXPECT_TRUE(verdict.startsWith(QStringLiteral("The card runs at "))) << verdict.toStdString();
    } else {
        EXPECT_EQ(report.Clock.Outcome, TOutcome::TooFast) << verdict.toStdString();
        EXPECT_TRUE(verdict.endsWith(QStringLiteral("the clock cannot be measured on this port.")));
    }
    const std::optional<TPortState> after = ReadState(device);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(std::memcmp(&after->Settings, &before->Settings, sizeof(termios)), 0);
    EXPECT_EQ(after->Lines, before->Lines);
}

} // namespace
