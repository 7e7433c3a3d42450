/*
 * Runs the loopback test from a terminal and turns its report into printed lines and an exit code.
 * Run() builds the test, has TSignalsCancel route the ending signals to its Cancel() while it
 * runs, and prints a line as a rate finishes; the reason for an early end or the clock's verdict
 * follows. EndCode() then maps the report to the code, with RefusalCode() for a port that would
 * not open. The signal handler finds the test through the shared RunningTest, so one run at a time
 * is the limit.
 */
#include "porttest/PortTestCommandLine.h"

#include "platform/ConsoleMessages.h"
#include "platform/SystemReason.h"
#include "porttest/LoopbackText.h"
#include "porttest/TLoopbackRun.h"

#include <QFile>

#include <cerrno>
#include <csignal>

namespace PortTestCommandLine {

namespace {

TLoopbackRun* RunningTest = nullptr;

extern "C" void CancelOnSignal(int) {
    // Cancel() only writes to an eventfd, which a signal handler may do.
    if (RunningTest)
        RunningTest->Cancel();
}

// Ends the test, rather than the program, on the signals that end programs
// at a terminal, so that the port gets its settings back.
class TSignalsCancel {
public:
    explicit TSignalsCancel(TLoopbackRun& run) {
        // Set before the handlers go in, so that a signal arriving in between already finds the
        // test to cancel.
        RunningTest = &run;
        struct sigaction action {};
        action.sa_handler = CancelOnSignal;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i)
            sigaction(Signals[i], &action, &m_previous[i]);
    }
    ~TSignalsCancel() {
        for (int i = 0; i < 3; ++i)
            sigaction(Signals[i], &m_previous[i], nullptr);
        RunningTest = nullptr;
    }
    // A copy's destructor would put the old handlers back and clear RunningTest while the test
    // still runs.
    TSignalsCancel(const TSignalsCancel&) = delete;
    TSignalsCancel& operator=(const TSignalsCancel&) = delete;

private:
    static constexpr int Signals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_previous[3]{};
};

TExitCode RefusalCode(TSerialLine::TProblem problem) {
    switch (problem) {
    case TSerialLine::TProblem::Missing:
    case TSerialLine::TProblem::NotSerial:
    case TSerialLine::TProblem::NoUart:
        return TExitCode::UsageError;
    case TSerialLine::TProblem::NotAllowed:
    case TSerialLine::TProblem::Busy:
        return TExitCode::PortUnavailable;
    default:
        return TExitCode::Failure;
    }
}

// The order matters: how the run ended, then bytes and line errors, then the clock. A lost byte
// gives TestFailed whatever the clock; with every rate passed, 115200 measured against Linux's
// 460800 gives PortsDiffer.
TExitCode EndCode(const TLoopbackRun::TReport& report) {
    using TEnd = TLoopbackRun::TEnd;
    switch (report.End) {
    case TEnd::Refused:
        return RefusalCode(report.Opened.Problem);
    case TEnd::NothingBack:
    case TEnd::NoLoopback:
        return TExitCode::TestFailed;
    case TEnd::Cancelled:
    case TEnd::Failure:
        return TExitCode::Failure;
    case TEnd::Done:
        break;
    }
    if (!LoopbackText::Passed(report))
        return TExitCode::TestFailed;
    if (report.Clock.Outcome != ClockMeasure::TOutcome::Measured)
        return TExitCode::ClockUnknown;
    return report.Clock.BaudBase == report.LinuxBaudBase ? TExitCode::Success : TExitCode::PortsDiffer;
}

} // namespace

TExitCode Run(const QString& program, const QString& device, bool plug) {
    TLoopbackRun run({QFile::encodeName(device).toStdString(),
                      plug ? TLoopbackRun::TLoop::Plug : TLoopbackRun::TLoop::Internal, 0});
    TLoopbackRun::TReport report;
    // As GNU programs do: lines that did not reach their reader make a failure.
    int writeError = 0;
    const auto print = [&writeError](const QString& line) {
        if (writeError == 0 && !ConsoleMessages::PrintLine(line, stdout))
            writeError = errno == 0 ? EIO : errno;
    };
    {
        // This scope puts the previous handlers back as soon as the test ends, so a signal during
        // the printing below acts as it did before.
        const TSignalsCancel cancelling(run);
        report = run.Run([&print](int, int, const TRateResult* finished) {
            if (finished)
                print(LoopbackText::RateLine(*finished));
        });
    }
    const QString problem = LoopbackText::Problem(device, report);
    if (!problem.isEmpty())
        ConsoleMessages::PrintError(program, problem);
    if (report.End == TLoopbackRun::TEnd::Done)
        print(LoopbackText::ClockVerdict(report, std::nullopt, LoopbackText::TAudience::CommandLine));
    // Lost output outranks the test's result: a run that passed still ends in Failure.
    if (writeError != 0) {
        ConsoleMessages::PrintError(program, QStringLiteral("write error: ") + SystemReason(writeError));
        return TExitCode::Failure;
    }
    return EndCode(report);
}

} // namespace PortTestCommandLine
