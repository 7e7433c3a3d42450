// The loopback test on ports of the test's own that loop back at the line
// time of a chosen clock: what each rate found, what the times tell of the
// card's clock, the ports that are refused, and the port's settings put
// back whatever happened.
#include "LoopbackTestbed.h"
#include "porttest/LoopbackText.h"
#include "porttest/TLoopbackRun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <thread>

namespace {

using TFault = TLoopbackTestbed::TFault;
using TFaultKind = TLoopbackTestbed::TFaultKind;
using TOutcome = ClockMeasure::TOutcome;
using TEnd = TLoopbackRun::TEnd;

// Settings another program left on the port: 4800 7E1, cooked, with
// hardware flow control; and DTR without RTS.
termios Left() {
    termios settings{};
    // The flag words assigned below replace what cfmakeraw set in them; from it stay the control
    // characters, a read minimum of one byte with no timeout.
    cfmakeraw(&settings);
    settings.c_iflag = ICRNL | IXON;
    settings.c_oflag = OPOST | ONLCR;
    settings.c_lflag = ICANON | ECHO | ISIG;
    settings.c_cflag = CS7 | PARENB | CREAD | CRTSCTS | HUPCL;
    // Linux keeps the speed in bits of c_cflag, so the speeds are set after that word is assigned;
    // the other way round the assignment would wipe them out.
    cfsetispeed(&settings, B4800);
    cfsetospeed(&settings, B4800);
    return settings;
}
// RTS is off here, so a test that raises it and does not lower it again is noticed.
constexpr int LeftLines = TIOCM_DTR;

// left: the settings as the port held them before the test.
void ExpectSettingsBack(const TLoopbackTestbed& testbed, int number, const termios& left) {
    const termios now = testbed.Settings(number);
    EXPECT_EQ(now.c_iflag, left.c_iflag);
    EXPECT_EQ(now.c_oflag, left.c_oflag);
    EXPECT_EQ(now.c_lflag, left.c_lflag);
    EXPECT_EQ(now.c_cflag, left.c_cflag);
    EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&left));
    EXPECT_EQ(testbed.ModemLines(number), LeftLines);
    // Exclusive mode is a state of the port apart from its termios settings, so comparing those
    // would not show it left on.
    EXPECT_FALSE(testbed.Exclusive(number));
}

// A testbed of one port, ttyS4, that starts as another program left it.
struct TLoopedPort {
    explicit TLoopedPort(TLoopbackTestbed::TPortSetup setup) {
        setup.ModemLines = LeftLines;
        Node = testbed.AddPort(setup);
        testbed.SetSettings(setup.Number, Left());
        // What the terminal kept of them.
        Before = testbed.Settings(setup.Number);
        // Guards the later comparison: had the terminal not taken the cooked mode, finding the
        // settings unchanged after a run would prove little.
        EXPECT_EQ(Before.c_lflag, Left().c_lflag);
    }
    // The leading :: is needed because this member hides the free function of the same name. The
    // number is fixed at 4, so a setup must keep that port number.
    void ExpectSettingsBack() const { ::ExpectSettingsBack(testbed, 4, Before); }
    TLoopbackTestbed testbed;
    std::string Node;
    termios Before{};
};

// One port and loop to run, followed by what the report must say of them.
struct TRunCase {
    const char* Name;
    TLoopbackTestbed::TPortSetup Setup;
    TLoopbackRun::TLoop Loop;
    TEnd End;
    bool Passed;
    TOutcome Clock;
    int ClockBaudBase; // where measured
    int FailingRate;   // the one rate that fails; 0 for none
    // Counted from 0 in the bytes sent at the failing rate; not looked at when nothing came back.
    int FirstDifference;
    int FramingErrors;
};

// gtest finds this by its name and the argument's namespace, and shows the case's name in messages
// instead of the struct's bytes.
void PrintTo(const TRunCase& c, std::ostream* out) {
    *out << c.Name;
}

// The first base is what Linux reckons its rates from, the second what the looped bytes are timed
// by. With 115200 and 460800 a byte asked for at 1200 baud passes at 4800, in about 2.1 ms instead
// of 8.3.
TLoopbackTestbed::TPortSetup Port(int linuxBaudBase, int clockBaudBase, std::vector<TFault> faults = {}) {
    TLoopbackTestbed::TPortSetup setup;
    setup.LinuxBaudBase = linuxBaudBase;
    setup.ClockBaudBase = clockBaudBase;
    setup.Faults = std::move(faults);
    return setup;
}

TLoopbackTestbed::TPortSetup Virtual() {
    TLoopbackTestbed::TPortSetup setup = Port(115200, 115200);
    setup.Virtual = true;
    return setup;
}

TLoopbackTestbed::TPortSetup Plugged(bool plug) {
    TLoopbackTestbed::TPortSetup setup = Port(115200, 115200);
    setup.Plug = plug;
    return setup;
}

constexpr auto Internal = TLoopbackRun::TLoop::Internal;
constexpr auto Plug = TLoopbackRun::TLoop::Plug;

// The faults sit at one rate per case, and the clock must still be measured although that rate
// fails. A byte dropped at index 5 puts the next one in its place, so the first difference is 5 as
// well.
const TRunCase RunCases[] = {
    {"GoodPortAt1X", Port(115200, 115200), Internal, TEnd::Done, true, TOutcome::Measured, 115200, 0, 0, 0},
    {"GoodPortAt4X", Port(460800, 460800), Internal, TEnd::Done, true, TOutcome::Measured, 460800, 0, 0, 0},
    {"JumperAt4XLinuxAt1X", Port(115200, 460800), Internal, TEnd::Done, true, TOutcome::Measured, 460800, 0,
     0, 0},
    {"JumperAt1XLinuxAt4X", Port(460800, 115200), Internal, TEnd::Done, true, TOutcome::Measured, 115200, 0,
     0, 0},
    {"VirtualUart", Virtual(), Internal, TEnd::Done, true, TOutcome::TooFast, 0, 0, 0, 0},
    {"ThroughAPlug", Plugged(true), Plug, TEnd::Done, true, TOutcome::Measured, 115200, 0, 0, 0},
    {"NoPlugFitted", Plugged(false), Plug, TEnd::NothingBack, false, TOutcome::Irregular, 0, 1200, 0, 0},
    {"LostByte", Port(115200, 115200, {{9600, 5, TFaultKind::Drop}}), Internal, TEnd::Done, false,
     TOutcome::Measured, 115200, 9600, 5, 0},
    {"ChangedByte", Port(115200, 115200, {{19200, 3, TFaultKind::Change}}), Internal, TEnd::Done, false,
     TOutcome::Measured, 115200, 19200, 3, 0},
    {"FramingErrors",
     Port(115200, 115200, {{4800, 2, TFaultKind::FramingError}, {4800, 7, TFaultKind::FramingError}}),
     Internal, TEnd::Done, false, TOutcome::Measured, 115200, 4800, 2, 2},
};

class LoopbackRun : public ::testing::TestWithParam<TRunCase> {};

TEST_P(LoopbackRun, FindsWhatThePortDoesAndPutsItsSettingsBack) {
    const TRunCase& c = GetParam();
    TLoopedPort port(c.Setup);
    TLoopbackRun run({port.Node, c.Loop, 0});
    const TLoopbackRun::TReport report = run.Run();

    EXPECT_EQ(report.End, c.End) << LoopbackText::Problem(QString(), report).toStdString();
    EXPECT_EQ(report.LinuxBaudBase, c.Setup.LinuxBaudBase);
    EXPECT_EQ(LoopbackText::Passed(report), c.Passed);
    ASSERT_FALSE(report.Rates.empty());
    // Linux's base is the highest rate it can ask for, so the plan ends there even where the
    // card's clock is faster.
    EXPECT_EQ(report.Planned.back(), c.Setup.LinuxBaudBase);
    for (const TRateResult& rate : report.Rates) {
        SCOPED_TRACE(rate.Rate);
        // Checks both ways at once: the faulty rate fails and no other does. With no plug fitted
        // only 1200 may be reported, since any further silent rate would fail here.
        EXPECT_EQ(rate.Passed(), rate.Rate != c.FailingRate) << LoopbackText::RateLine(rate).toStdString();
        if (rate.Rate != c.FailingRate || c.End == TEnd::NothingBack)
            continue;
        ASSERT_TRUE(rate.FirstDifference.has_value());
        EXPECT_EQ(*rate.FirstDifference, c.FirstDifference);
        // The pattern depends on the rate, so the byte expected is looked up in this rate's own.
        EXPECT_EQ(rate.Expected, TLoopbackRun::Pattern(rate.Rate)[std::size_t(c.FirstDifference)]);
        EXPECT_EQ(rate.Errors.Framing, c.FramingErrors);
    }
    // A rate that fails does not end the run: the ones after it are still tried.
    if (c.End == TEnd::Done) {
        EXPECT_EQ(report.Rates.size(), report.Planned.size());
    }
    EXPECT_EQ(report.Clock.Outcome, c.Clock) << report.Clock.MeasuredRatio;
    if (c.Clock == TOutcome::Measured) {
        EXPECT_EQ(report.Clock.BaudBase, c.ClockBaudBase) << report.Clock.MeasuredRatio;
    }
    port.ExpectSettingsBack();
}

// The names become part of the test names, so each must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Cases, LoopbackRun, ::testing::ValuesIn(RunCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The verdict in words names the clock and what follows for the rates.
TEST(LoopbackVerdict, SaysWhatTheMeasuredClockMeansForTheRates) {
    // One report is read against two chosen clock settings: 460800 matches the measured clock, so
    // applying is enough, while 115200 has to be changed first.
    TLoopedPort port(Port(115200, 460800));
    const TLoopbackRun::TReport report = TLoopbackRun({port.Node, Internal, 0}).Run();
    EXPECT_EQ(LoopbackText::ClockVerdict(report, 460800, LoopbackText::TAudience::Window),
              QStringLiteral("The card runs at 4X; Linux uses 115,200, so every rate is four times too fast: "
                             "Apply sets it."));
    EXPECT_EQ(LoopbackText::ClockVerdict(report, 115200, LoopbackText::TAudience::Window),
              QStringLiteral("The card runs at 4X; Linux uses 115,200, so every rate is four times too fast: "
                             "choose 4X for the clock setting, then Apply sets it."));
}

// A test stopped in the middle of a rate ends at once and leaves the port as
// it found it.
TEST(LoopbackCancel, StopsMidRateAndPutsTheSettingsBack) {
    // At 1X with Linux at 4X the slow rates take a second each.
    TLoopedPort port(Port(460800, 115200));
    TLoopbackRun run({port.Node, Internal, 0});
    // Written by the running thread and read only after join, so it needs no lock.
    TLoopbackRun::TReport report;
    std::thread running([&] { report = run.Run(); });
    // Once a byte has come back the run is inside its first rate. At a quarter of 1200 baud each
    // byte takes about 33 ms, which leaves time to cancel before the rate ends.
    while (port.testbed.BytesEchoed(4) == 0)
        std::this_thread::yield();
    run.Cancel();
    running.join();
    EXPECT_EQ(report.End, TEnd::Cancelled);
    // The rate that was cut short is not reported, and it was the first.
    EXPECT_TRUE(report.Rates.empty());
    // Fewer bytes than the whole pattern show that the run stopped within the rate and not at its
    // end.
    EXPECT_LT(port.testbed.BytesEchoed(4), int(TLoopbackRun::Pattern(1200).size()));
    port.ExpectSettingsBack();
}

// Lock files in a folder of the test's own.
class LoopbackLock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        setenv("SETTINGS_SERIAL_LOCK_DIR", folder.path().toLocal8Bit().constData(), 1);
    }
    // Runs before the folder member is destroyed, so the variable does not outlive the folder it
    // names.
    void TearDown() override { unsetenv("SETTINGS_SERIAL_LOCK_DIR"); }
    void WriteLock(qint64 pid) {
        // The process ID is right-aligned in ten characters: 1234 gets six spaces before it. It
        // may have ten digits at most, or the padding length would wrap round.
        std::ofstream(LockPath()) << std::string(10 - std::to_string(pid).size(), ' ') << pid << '\n';
    }
    std::string LockPath() const { return folder.filePath(QStringLiteral("LCK..ttyS4")).toStdString(); }
    QTemporaryDir folder;
};

TEST_F(LoopbackLock, APortHeldByAnotherProgramIsNotOpened) {
    TLoopedPort port(Port(115200, 115200));
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(holder.waitForStarted());
    const qint64 pid = holder.processId();
    WriteLock(pid);
    const TLoopbackRun::TReport report = TLoopbackRun({port.Node, Internal, 0}).Run();
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(report.End, TEnd::Refused);
    EXPECT_EQ(report.Opened.Problem, TSerialLine::TProblem::Busy);
    ASSERT_TRUE(report.Opened.Holder.has_value());
    EXPECT_EQ(report.Opened.Holder->Pid, pid);
    EXPECT_EQ(report.Opened.Holder->Program, "sleep");
    const QString said = LoopbackText::Problem(QStringLiteral("/dev/ttyS4"), report);
    EXPECT_TRUE(said.contains(QStringLiteral("sleep (process %1) holds it").arg(pid))) << said.toStdString();
    // The refusal comes before anything is written to the line.
    EXPECT_EQ(port.testbed.BytesSent(4), 0);
    port.ExpectSettingsBack();
}

TEST_F(LoopbackLock, AStaleLockDoesNotHoldThePortAndTheTestLocksItWhileItRuns) {
    TLoopedPort port(Port(460800, 115200));
    // A process that has ended: its lock is stale.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    WriteLock(ended.processId());
    EXPECT_FALSE(TPortLock::Holder(port.Node).has_value());
    TLoopbackRun run({port.Node, Internal, 0});
    TLoopbackRun::TReport report;
    std::thread running([&] { report = run.Run(); });
    while (port.testbed.BytesEchoed(4) == 0)
        std::this_thread::yield();
    // While the test runs, its own lock names it.
    std::ifstream lock(LockPath());
    // No process of ours has ID 0, so a lock file that is absent or unreadable fails the
    // comparison below.
    long pid = 0;
    lock >> pid;
    // The run is on another thread but in this same process, so the IDs agree.
    EXPECT_EQ(pid, long(getpid()));
    run.Cancel();
    running.join();
    EXPECT_EQ(report.End, TEnd::Cancelled);
    // Looked for only after join: the run takes its lock away as it ends, also when cancelled.
    EXPECT_FALSE(std::ifstream(LockPath()).good());
}

} // namespace
